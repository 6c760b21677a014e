/*
 * Runs a sofia-sip event loop on its own thread and moves requests and answers between it and the
 * handlers. Start launches Run and waits until the agent listens or has failed. Incoming requests
 * reach a handler through the context of their leg; outgoing ones are kept in outgoing_ until
 * OnAnswer delivers the final status. Other threads enter through Execute, which blocks, or Post,
 * whose queue a timer drains. Stop releases everything on the SIP thread before joining it.
 */
#include "Testing/Platform/SipAgent.h"

#include <arpa/inet.h>
#include <sofia-sip/msg_addr.h>
#include <sofia-sip/nta_tport.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_tag.h>
#include <sofia-sip/su_tag.h>

#include <future>

namespace kvtest {
namespace {

// Work posted from other threads waits at most this long for the SIP thread.
constexpr su_duration_t kPostPollMs = 5;
// Catalogue parts can be large; sofia would move requests above its default 1300 bytes to TCP,
// which a client that registered over UDP may not listen on.
constexpr unsigned kUdpMtu = 65535;

void InitSofiaOnce() {
    // The library is initialised once per process, however many agents are started.
    static std::once_flag once;
    std::call_once(once, [] { su_init(); });
}

// Has the signature su_task_execute wants. The argument points at the caller's function object,
// which outlives the call because Execute blocks.
int RunWork(void* arg) {
    (*static_cast<const std::function<void()>*>(arg))();
    return 0;
}

}  // namespace

SipAgent::SipAgent() = default;

SipAgent::~SipAgent() { Stop(nullptr); }

bool SipAgent::Start(const std::string& host, int port, RequestHandler handler,
                     std::string* error) {
    if (running_) {
        *error = "already started";
        return false;
    }
    InitSofiaOnce();
    // Both are set before the thread starts, since Run builds its listening URL from them.
    host_ = host;
    port_ = port;
    std::promise<std::string> started;
    std::future<std::string> result = started.get_future();
    // Run reports through the promise: an empty string means it is listening, other text is the
    // error. On failure Run has ended by itself and only needs joining.
    thread_ = std::thread(&SipAgent::Run, this, &started, std::move(handler));
    *error = result.get();
    if (!error->empty()) {
        thread_.join();
        return false;
    }
    // Until this is set, Execute and Stop return without doing anything.
    running_ = true;
    return true;
}

void SipAgent::Run(std::promise<std::string>* started, RequestHandler handler) {
    // Execute compares against this id to see whether it is already on the SIP thread.
    sipThread_ = std::this_thread::get_id();
    root_ = su_root_create(nullptr);
    const std::string url =
        "sip:" + host_ + ":" + (port_ > 0 ? std::to_string(port_) : std::string("*"));
    // As a user agent server the stack repeats our 2xx to an INVITE until the ACK comes.
    agent_ = root_ == nullptr
                 ? nullptr
                 : nta_agent_create(root_, URL_STRING_MAKE(url.c_str()), nullptr, nullptr,
                                    NTATAG_UA(1), NTATAG_UDP_MTU(kUdpMtu), TAG_END());
    // The leg keeps the raw address of this context as its magic pointer. Moving the unique_ptr
    // into legs_ later does not move the context itself, so that address stays valid.
    auto context = std::make_unique<LegContext>(LegContext{this, std::move(handler)});
    // A leg without a dialog is the fallback: it receives the requests that match no leg made by
    // AcceptDialog.
    nta_leg_t* defaultLeg = agent_ == nullptr
                                ? nullptr
                                : nta_leg_tcreate(agent_, &SipAgent::OnLegRequest,
                                                  reinterpret_cast<nta_leg_magic_t*>(context.get()),
                                                  NTATAG_NO_DIALOG(1), TAG_END());
    if (defaultLeg == nullptr) {
        // Each step may have failed, so only what exists is undone, the agent before the root it
        // runs on.
        if (agent_ != nullptr) {
            nta_agent_destroy(agent_);
            agent_ = nullptr;
        }
        if (root_ != nullptr) {
            su_root_destroy(root_);
            root_ = nullptr;
        }
        started->set_value("cannot listen on " + url);
        return;
    }
    legs_[defaultLeg] = std::move(context);
    const sip_contact_t* contact = nta_agent_contact(agent_);
    // Replaces the requested port with the bound one, which matters when 0 asked for a free port.
    // It is done before the promise is fulfilled, so Port() is right as soon as Start returns.
    port_ = contact && contact->m_url->url_port ? std::atoi(contact->m_url->url_port) : 0;
    timer_ = su_timer_create(su_root_task(root_), kPostPollMs);
    su_timer_set_for_ever(timer_, &SipAgent::OnTimer, reinterpret_cast<su_timer_arg_t*>(this));
    {
        // Work posted before this point is dropped, not kept for later.
        std::lock_guard<std::mutex> lock(postedMutex_);
        accepting_ = true;
    }
    started->set_value(std::string());
    // Blocks until Stop breaks the loop. By then ReleaseAll has removed legs, transactions and the
    // timer, so just the agent and its root remain to be destroyed, in that order.
    su_root_run(root_);
    nta_agent_destroy(agent_);
    agent_ = nullptr;
    su_root_destroy(root_);
    root_ = nullptr;
}

// Must be called from a thread other than the SIP thread, which cannot join itself. A second call
// after a finished stop does nothing.
void SipAgent::Stop(const std::function<void()>& beforeStop) {
    if (!running_) {
        return;
    }
    {
        // Closes the queue first, so nothing posted from now on, even by `beforeStop`, is run.
        std::lock_guard<std::mutex> lock(postedMutex_);
        accepting_ = false;
        posted_.clear();
    }
    // Runs while running_ is still true, because Execute would otherwise skip the work and the
    // loop would never be broken. `beforeStop` goes first, while the legs and the agent still
    // exist.
    Execute([this, &beforeStop] {
        if (beforeStop) {
            beforeStop();
        }
        ReleaseAll();
        su_root_break(root_);
    });
    running_ = false;
    thread_.join();
}

void SipAgent::ReleaseAll() {
    // Waiting senders learn that no answer will come.
    while (!outgoing_.empty()) {
        // The map is read afresh on every round and the entry leaves it before its handler runs,
        // because a handler may change outgoing_.
        auto it = outgoing_.begin();
        nta_outgoing_t* orq = it->first;
        std::unique_ptr<Outgoing> outgoing = std::move(it->second);
        outgoing_.erase(it);
        nta_outgoing_destroy(orq);
        if (outgoing->ownLeg != nullptr) {
            nta_leg_destroy(outgoing->ownLeg);
        }
        if (outgoing->onAnswer) {
            outgoing->onAnswer(0, nullptr);
        }
    }
    // Legs go after the requests sent on them, and their contexts are freed only once no leg
    // points at them.
    for (auto& entry : legs_) {
        nta_leg_destroy(entry.first);
    }
    legs_.clear();
    su_timer_destroy(timer_);
    timer_ = nullptr;
}

void SipAgent::Execute(const std::function<void()>& work) {
    if (!running_) {
        return;
    }
    // Waiting for the SIP thread from the SIP thread itself would block forever, so the work runs
    // directly.
    if (std::this_thread::get_id() == sipThread_.load()) {
        work();
        return;
    }
    int result = 0;
    su_task_execute(su_root_task(root_), &RunWork, const_cast<std::function<void()>*>(&work),
                    &result);
}

// Work runs in posting order at a later timer tick, even when posted from the SIP thread.
void SipAgent::Post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(postedMutex_);
    if (accepting_) {
        posted_.push_back(std::move(work));
    }
}

void SipAgent::DrainPosted() {
    std::deque<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        // Taking the whole queue lets the work run without the lock, so an item may call Post;
        // what it adds waits for the next tick.
        work.swap(posted_);
    }
    for (auto& item : work) {
        item();
    }
}

void SipAgent::OnTimer(su_root_magic_t*, su_timer_t*, su_timer_arg_t* arg) {
    reinterpret_cast<SipAgent*>(arg)->DrainPosted();
}

int SipAgent::OnLegRequest(nta_leg_magic_t* magic, nta_leg_t*, nta_incoming_t* irq,
                           const sip_t* sip) {
    auto* context = reinterpret_cast<LegContext*>(magic);
    return context->handler(irq, sip);
}

nta_leg_t* SipAgent::AcceptDialog(nta_incoming_t* irq, const sip_t* sip, RequestHandler handler) {
    auto context = std::make_unique<LegContext>(LegContext{this, std::move(handler)});
    // Our side of the call is the INVITE's To, the peer its From.
    nta_leg_t* leg = nta_leg_tcreate(
        agent_, &SipAgent::OnLegRequest, reinterpret_cast<nta_leg_magic_t*>(context.get()),
        SIPTAG_CALL_ID(sip->sip_call_id), SIPTAG_FROM(sip->sip_to), SIPTAG_TO(sip->sip_from),
        NTATAG_REMOTE_CSEQ(sip->sip_cseq ? sip->sip_cseq->cs_seq : 0), TAG_END());
    if (leg == nullptr) {
        return nullptr;
    }
    // Gives our side a tag and puts the same one on the responses to this INVITE. The peer repeats
    // it in later requests, and that is how they are matched to this leg.
    nta_leg_tag(leg, nullptr);
    nta_incoming_tag(irq, nta_leg_get_tag(leg));
    // Takes the route and the peer's target from the INVITE, so requests sent in the dialog can
    // leave requestUri empty.
    nta_leg_server_route(leg, sip->sip_record_route, sip->sip_contact);
    legs_[leg] = std::move(context);
    return leg;
}

void SipAgent::CloseDialog(nta_leg_t* leg) {
    // Only a leg still in the map is destroyed, so closing one twice is harmless.
    if (legs_.erase(leg) > 0) {
        nta_leg_destroy(leg);
    }
}

// True means that the request was handed to sofia, not that it was answered; after false the
// handler is never called. The leg made here belongs to the request and is destroyed with it by
// OnAnswer or ReleaseAll.
bool SipAgent::Send(const Request& request, AnswerHandler onAnswer) {
    if (agent_ == nullptr) {
        return false;
    }
    nta_leg_t* leg =
        nta_leg_tcreate(agent_, nullptr, nullptr, SIPTAG_FROM_STR(request.from.c_str()),
                        SIPTAG_TO_STR(request.to.c_str()), TAG_END());
    if (leg == nullptr) {
        return false;
    }
    if (!Create(leg, leg, request, std::move(onAnswer))) {
        nta_leg_destroy(leg);
        return false;
    }
    return true;
}

bool SipAgent::SendInDialog(nta_leg_t* leg, const Request& request, AnswerHandler onAnswer) {
    // A leg that was already closed is refused. Passing no own leg keeps the dialog alive after
    // the answer.
    return agent_ != nullptr && legs_.count(leg) > 0 &&
           Create(leg, nullptr, request, std::move(onAnswer));
}

bool SipAgent::Create(nta_leg_t* leg, nta_leg_t* ownLeg, const Request& request,
                      AnswerHandler onAnswer) {
    auto outgoing = std::make_unique<Outgoing>(Outgoing{this, std::move(onAnswer), ownLeg});
    // Maps the name to sofia's method code; the name itself is passed along too, for methods
    // without a code of their own.
    const sip_method_t method = sip_method_code(request.method.c_str());
    nta_outgoing_t* orq = nta_outgoing_tcreate(
        leg, &SipAgent::OnAnswer, reinterpret_cast<nta_outgoing_magic_t*>(outgoing.get()), nullptr,
        method, request.method.c_str(),
        request.requestUri.empty() ? nullptr : URL_STRING_MAKE(request.requestUri.c_str()),
        TAG_IF(!request.contentType.empty(), SIPTAG_CONTENT_TYPE_STR(request.contentType.c_str())),
        TAG_IF(!request.body.empty(), SIPTAG_PAYLOAD_STR(request.body.c_str())),
        TAG_IF(request.tport != nullptr, NTATAG_TPORT(request.tport)), TAG_END());
    if (orq == nullptr) {
        return false;
    }
    // From here the map owns the record that the transaction's magic pointer refers to.
    outgoing_[orq] = std::move(outgoing);
    return true;
}

int SipAgent::OnAnswer(nta_outgoing_magic_t* magic, nta_outgoing_t* orq, const sip_t* sip) {
    const int status = nta_outgoing_status(orq);
    // Provisional answers such as 100 or 180 leave the transaction waiting for its final one.
    if (status < 200) {
        return 0;
    }
    SipAgent* self = reinterpret_cast<Outgoing*>(magic)->agent;
    const auto it = self->outgoing_.find(orq);
    if (it == self->outgoing_.end()) {
        return 0;
    }
    // Taken out of the map before the handler runs, so requests the handler sends cannot disturb
    // this entry, while the local pointer keeps the record alive to the end.
    std::unique_ptr<Outgoing> outgoing = std::move(it->second);
    self->outgoing_.erase(it);
    // The answer belongs to the transaction: hand it on before the transaction goes.
    if (outgoing->onAnswer) {
        outgoing->onAnswer(status, sip);
    }
    nta_outgoing_destroy(orq);
    if (outgoing->ownLeg != nullptr) {
        nta_leg_destroy(outgoing->ownLeg);
    }
    return 0;
}

tport_t* SipAgent::TransportOf(nta_incoming_t* irq) const {
    return nta_incoming_transport(agent_, irq, nullptr);
}

std::string SipAgent::SourceOf(nta_incoming_t* irq) {
    // This call returns a reference of its own, which is why msg_destroy follows below.
    msg_t* msg = nta_incoming_getrequest(irq);
    if (msg == nullptr) {
        return std::string();
    }
    std::string source;
    const su_addrinfo_t* info = msg_addrinfo(msg);
    // Only IPv4 sources are written out; for others the result is empty.
    if (info != nullptr && info->ai_addr != nullptr && info->ai_family == AF_INET) {
        const auto* address = reinterpret_cast<const sockaddr_in*>(info->ai_addr);
        char ip[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &address->sin_addr, ip, sizeof(ip));
        source = std::string(ip) + ":" + std::to_string(ntohs(address->sin_port));
    }
    msg_destroy(msg);
    return source;
}

// Copies by length, because the payload may contain zero bytes and need not end with one.
std::string BodyOf(const sip_t* sip) {
    return sip->sip_payload != nullptr && sip->sip_payload->pl_data != nullptr
               ? std::string(sip->sip_payload->pl_data, sip->sip_payload->pl_len)
               : std::string();
}

}  // namespace kvtest
