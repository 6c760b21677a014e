/*
 * Runs the SIP stack behind the application's calls and turns what the network and the timers
 * bring into queued events. Run on the stack thread and WaitEvent on an application thread share
 * the polling role, and its holder runs Turn, which sleeps in the transport, gives packets to
 * HandlePacket and then runs due work. Transactions report back through OnTransactionEvent, which
 * posts to events_ or passes call matters to calls_. The recursive mutex_ is not held during the
 * sleep, so other threads can build and send meanwhile. Listen needs a prior Init, and Quit ends
 * the polling before it clears anything.
 */
#include "Platform/SipStack/SipStackContext.h"

#include <netinet/in.h>
#include <osipparser2/osip_port.h>
#include <sys/socket.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/SipStack/SipMessageReader.h"
#include "Platform/Win/DebugOutput.h"

namespace kvsip {
namespace {

// Registrations kept: each login makes a new one and only the latest is refreshed, so the
// oldest go beyond this.
constexpr size_t kMaxRegistrations = 64;
// A peer's TCP connection may take 64*T1 to complete a message, and as long without a
// session between messages.
constexpr int kConnectionLimitMs = 64 * SipTransactions::kT1Ms;
constexpr const char* kTimerPercentSetting = "KV_SIP_TIMER_PERCENT";
constexpr int kMaxTimerPercent = 10000;

bool ValidPercent(int percent) { return percent >= 1 && percent <= kMaxTimerPercent; }

// An unset variable, text that atoi reads as 0 and a number outside 1 to 10000 all give 100, so a
// bad setting leaves the timers unscaled.
int TimerPercentFromEnvironment() {
    const char* text = std::getenv(kTimerPercentSetting);
    if (text == nullptr) return 100;
    int percent = std::atoi(text);
    return ValidPercent(percent) ? percent : 100;
}

// RFC 3261 18.2.1 and RFC 3581: the address the request really came from goes into its top
// Via, so that the answer and the application find the peer behind a NAT.
void MarkSource(osip_message_t* request, const std::string& ip, int port) {
    auto* via = static_cast<osip_via_t*>(osip_list_get(&request->vias, 0));
    if (via == nullptr) return;
    osip_generic_param_t* rport = nullptr;
    // The parameter counts by its presence, not its value: a peer sends a bare rport to ask that
    // the port be filled in.
    bool wantsRport =
        osip_generic_param_get_byname(&via->via_params, const_cast<char*>("rport"), &rport) == 0 &&
        rport != nullptr;
    // A peer that asked for rport gets received even when its Via host already equals the source
    // address; otherwise it is added only when the two differ or the host is missing.
    if (wantsRport || via->host == nullptr || ip != via->host) {
        SipMessageFactory::SetParam(&via->via_params, "received", ip);
    }
    if (wantsRport) SipMessageFactory::SetParam(&via->via_params, "rport", std::to_string(port));
    // oSIP keeps the text of a parsed message, so without this a later conversion to text could
    // still show the Via as it arrived.
    osip_message_force_update(request);
}

// The list stores void pointers, so the typed free function is cast to the callback type that oSIP
// expects. The list is empty afterwards.
void FreeList(osip_list_t* list, void (*freeOne)(osip_authorization_t*)) {
    osip_list_special_free(list, reinterpret_cast<void (*)(void*)>(freeOne));
}

}  // namespace

// The registration owns both messages. Either may be null: last when its clone failed,
// lastResponse until a final answer has come.
SipStackContext::Registration::~Registration() {
    if (last != nullptr) osip_message_free(last);
    if (lastResponse != nullptr) osip_message_free(lastResponse);
}

SipStackContext::SipStackContext()
    : transactions_(transport_, *this), calls_(transport_, transactions_, factory_, events_) {}

SipStackContext::~SipStackContext() { Quit(); }

int SipStackContext::Init() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (initialised_) return OSIP_SUCCESS;
    // A failure here leaves initialised_ false and no thread started, so Init can be called again.
    int r = transactions_.Init();
    if (r != 0) return r;
    SetTimerPercent(TimerPercentFromEnvironment());
    initialised_ = true;
    running_ = true;
    events_.SetPollerWake([this] { transport_.Wake(); });
    // Clears the stop left by an earlier Quit. It has to come before the thread starts, or
    // AcquireForStack could return false at once and Run would end.
    pollRole_.Restart();
    thread_ = std::thread(&SipStackContext::Run, this);
    return OSIP_SUCCESS;
}

void SipStackContext::Quit() {
    running_ = false;
    pollRole_.Stop();
    // Whoever polls leaves its wait; nobody takes the role again.
    transport_.Wake();
    // The role may be held by an application thread inside WaitEvent, which the join below does
    // not cover. Both waits happen without mutex_, because Turn needs that mutex to finish and
    // would otherwise deadlock with this thread.
    pollRole_.WaitFree();
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    calls_.Clear();
    transactions_.Clear();
    registrations_.clear();
    transport_.Close();
    events_.Clear();
    initialised_ = false;
}

void SipStackContext::SetTimerPercent(int percent) {
    // The percent goes in first, since the scaled times below are derived from it. The grace is a
    // fifth of the scaled T1: a T1 of 500 ms gives 100 ms, and one of 50 ms gives 10 ms.
    transactions_.SetTimerPercent(percent);
    int limit = transactions_.ScaledMs(kConnectionLimitMs);
    transport_.SetConnectionLimits(limit, limit);
    // A waiter that left may come back at once: the role goes to the stack thread only after
    // this.
    pollRole_.SetGrace(
        std::chrono::milliseconds(transactions_.ScaledMs(SipTransactions::kT1Ms) / 5));
}

int SipStackContext::Listen(int transport, const char* addr, int port) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!initialised_) return OSIP_WRONG_STATE;
    int r = transport_.Listen(transport, addr, port);
    if (r != 0) return r;
    // The protocol and port are read back from the transport rather than taken from the arguments,
    // so the factory describes what is really bound.
    factory_.SetEndpoint(transport_.ProtocolName(), transport_.Port());
    // A thread already asleep in Poll went to sleep before this socket existed; waking it makes it
    // start a new turn.
    transport_.Wake();
    return OSIP_SUCCESS;
}

void SipStackContext::SetUserAgent(const char* userAgent) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    factory_.SetUserAgent(userAgent != nullptr ? userAgent : "");
}

int SipStackContext::SetOption(int option, const void* value) {
    if (value == nullptr) return OSIP_BADPARAMETER;
    // The value is read as an int before the option is looked at, so the caller must pass a
    // pointer to an int whatever the option is.
    int number = *static_cast<const int*>(value);
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    switch (option) {
        case EXOSIP_OPT_ENABLE_AUTOANSWERBYE:
            calls_.SetAutoAnswerBye(number != 0);
            return OSIP_SUCCESS;
        case EXOSIP_OPT_TIMER_PERCENT:
            // A number outside 1 to 10000 is refused and the scale in use stays as it was.
            if (!ValidPercent(number)) return OSIP_BADPARAMETER;
            SetTimerPercent(number);
            return OSIP_SUCCESS;
        default:
            return OSIP_BADPARAMETER;
    }
}

int SipStackContext::GuessLocalIp(int family, char* address, int size) {
    if (family != AF_INET || address == nullptr || size <= 0) return OSIP_BADPARAMETER;
    std::string local;
    if (!SipTransport::GuessLocalAddress(&local)) return OSIP_NO_NETWORK;
    // Room for the terminator is required: a text of 9 characters needs a size of at least 10. An
    // address that does not fit is refused rather than cut short.
    if (local.size() >= static_cast<size_t>(size)) return OSIP_BADPARAMETER;
    std::snprintf(address, static_cast<size_t>(size), "%s", local.c_str());
    return OSIP_SUCCESS;
}

void SipStackContext::MasqueradeContact(const char* address, int port) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    factory_.SetContactAddress(address != nullptr ? address : "", port);
}

eXosip_event_t* SipStackContext::WaitEvent(int seconds, int milliseconds) {
    // The sum is made in long long so that large seconds do not overflow an int: 2 seconds and 500
    // milliseconds give 2500. A negative sum becomes 0, a look without a wait.
    long long ms = std::max(0LL, seconds * 1000LL + milliseconds);
    eXosip_event_t* event = nullptr;
    // A look without a wait reads no socket: the stack thread stays the poller, else looks
    // made often enough would keep it parked with nobody reading.
    if (ms == 0) {
        events_.TryTake(&event);
        return event;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The stack thread leaves its poll and parks while we wait.
    if (pollRole_.EnterWaiter()) transport_.Wake();
    // The queue is looked at before the deadline, so an event brought by the last turn is still
    // returned although the time has run out.
    while (!events_.TryTake(&event)) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        // A poller that lets go after this look nudges the wait below.
        unsigned long long seen = events_.Nudges();
        // Another thread is polling, so this one sleeps until the queue changes or the deadline
        // passes. Passing the count read before the attempt means that a nudge in between is not
        // missed.
        if (!pollRole_.TryAcquireForWaiter()) {
            events_.WaitForChange(seen, deadline);
            continue;
        }
        // Turn takes an int, so a longer wait is cut to INT_MAX milliseconds and the loop goes
        // round again. waiterPackets_ is used here only while the role is held, which keeps two
        // waiters from filling it at once.
        Turn(static_cast<int>(std::min<long long>(left.count(), INT_MAX)), &waiterPackets_);
        // The role is given up before the nudge; the other way round, a woken waiter could find it
        // still taken and go back to sleep.
        pollRole_.Release();
        events_.Nudge();
    }
    // Every path after EnterWaiter must reach this line. A count left too high would keep the
    // stack thread parked for good.
    pollRole_.LeaveWaiter();
    return event;
}

int SipStackContext::AddAuthenticationInfo(const char* username, const char* userid,
                                           const char* password, const char* ha1,
                                           const char* realm) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return credentials_.Add(username, userid, password, ha1, realm);
}

int SipStackContext::ClearAuthenticationInfo() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    credentials_.Clear();
    return OSIP_SUCCESS;
}

// Success returns the id of the new registration, not OSIP_SUCCESS. The caller owns the message in
// reg, while the registration keeps a clone from which later refreshes are built.
int SipStackContext::BuildInitialRegister(const char* from, const char* proxy, const char* contact,
                                          int expires, osip_message_t** reg) {
    if (reg == nullptr) return OSIP_BADPARAMETER;
    *reg = nullptr;
    if (from == nullptr || proxy == nullptr || expires < 0) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    osip_message_t* m = nullptr;
    // The same address goes in as To and From, because the user registers its own address.
    int r = factory_.BuildRequest("REGISTER", proxy, from, from, nullptr, &m);
    if (r != 0) return r;
    if (contact != nullptr && contact[0] != '\0') {
        r = osip_message_set_contact(m, contact);
    } else {
        std::string host;
        int port = 0;
        // Without a contact from the caller, one is made from the From user name and the host this
        // request goes to first.
        SipMessageFactory::NextHop(m, &host, &port);
        r = osip_message_set_contact(m, factory_.Contact(m->from->url->username, host).c_str());
    }
    if (r != 0) {
        osip_message_free(m);
        return OSIP_SYNTAXERROR;
    }
    osip_message_set_expires(m, std::to_string(expires).c_str());
    auto registration = std::make_unique<Registration>();
    if (osip_message_clone(m, &registration->last) != 0) {
        osip_message_free(m);
        return OSIP_NOMEM;
    }
    registration->rid = nextRid_++;
    registration->cseq = SipMessageFactory::CSeqNumber(m);
    registration->expires = expires;
    int rid = registration->rid;
    registrations_[rid] = std::move(registration);
    while (registrations_.size() > kMaxRegistrations) registrations_.erase(registrations_.begin());
    *reg = m;
    return rid;
}

// Builds a refresh from a clone of the last REGISTER, so it stays in the same Call-ID with the
// next CSeq: after 7 it carries 8. The stored number moves on only in SendRegister, so two builds
// without a send between them carry the same CSeq.
int SipStackContext::BuildRegister(int rid, int expires, osip_message_t** reg) {
    if (reg == nullptr) return OSIP_BADPARAMETER;
    *reg = nullptr;
    if (expires < 0) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = registrations_.find(rid);
    if (it == registrations_.end()) return OSIP_NOTFOUND;
    Registration& registration = *it->second;
    osip_message_t* m = nullptr;
    if (osip_message_clone(registration.last, &m) != 0) return OSIP_NOMEM;
    osip_free(m->cseq->number);
    m->cseq->number = osip_strdup(std::to_string(registration.cseq + 1).c_str());
    osip_message_replace_header(m, "Expires", std::to_string(expires).c_str());
    // Old credentials are dropped, or they would travel beside the new ones. New ones are added
    // only when the last final answer was a 401 or 407; after a 200 the refresh goes out without
    // any.
    FreeList(&m->authorizations, &osip_authorization_free);
    FreeList(&m->proxy_authorizations, &osip_authorization_free);
    // A refresh is a new transaction and must not reuse the Via branch of the request it was
    // cloned from.
    int r = factory_.ResetVia(m);
    if (r != 0) {
        osip_message_free(m);
        return r;
    }
    const osip_message_t* answer = registration.lastResponse;
    if (answer != nullptr && (answer->status_code == 401 || answer->status_code == 407)) {
        credentials_.Authorize(m, answer);
    }
    osip_message_force_update(m);
    *reg = m;
    return OSIP_SUCCESS;
}

// Takes over reg: it is freed on the errors found here and otherwise handed to StartClient. A null
// reg means a plain refresh with the lifetime last used; BuildRegister can lock mutex_ again
// because it is recursive.
int SipStackContext::SendRegister(int rid, osip_message_t* reg) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = registrations_.find(rid);
    if (it == registrations_.end()) {
        if (reg != nullptr) osip_message_free(reg);
        return OSIP_NOTFOUND;
    }
    Registration& registration = *it->second;
    if (reg == nullptr) {
        int r = BuildRegister(rid, registration.expires, &reg);
        if (r != 0) return r;
    }
    osip_message_t* copy = nullptr;
    // The clone is made only for a REGISTER, and before StartClient, since reg no longer belongs
    // to this method after that call.
    if (!SipMessageFactory::IsRequest(reg, "REGISTER") || osip_message_clone(reg, &copy) != 0) {
        osip_message_free(reg);
        return OSIP_BADPARAMETER;
    }
    osip_message_free(registration.last);
    registration.last = copy;
    // CSeq and lifetime are taken from the message itself, as the caller may have edited it after
    // building. If it carries an Expires of 0, the next refresh with a null reg asks for 0 too;
    // without the header the former lifetime stays.
    registration.cseq = SipMessageFactory::CSeqNumber(reg);
    std::string expires = SipMessageFactory::HeaderValue(reg, "expires");
    if (!expires.empty()) registration.expires = std::atoi(expires.c_str());
    SipTransactionRecord* record = transactions_.StartClient(reg, SipTransactionKind::kRegister);
    if (record == nullptr) return OSIP_UNDEFINED_ERROR;
    // OnRegisterAnswer finds the registration again by this id.
    record->rid = rid;
    return OSIP_SUCCESS;
}

int SipStackContext::BuildRequest(osip_message_t** message, const char* method, const char* to,
                                  const char* from, const char* route) {
    if (message == nullptr) return OSIP_BADPARAMETER;
    *message = nullptr;
    // Calls and registrations have calls of their own.
    if (method == nullptr || std::strcmp(method, "INVITE") == 0 ||
        std::strcmp(method, "ACK") == 0 || std::strcmp(method, "CANCEL") == 0 ||
        std::strcmp(method, "REGISTER") == 0) {
        return OSIP_BADPARAMETER;
    }
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return factory_.BuildRequest(method, nullptr, to, from, route, message);
}

// Takes over the message, also when it is refused. Success returns the transaction id, which the
// events for its answers carry as tid.
int SipStackContext::SendRequest(osip_message_t* message) {
    if (message == nullptr || message->status_code != 0 || message->sip_method == nullptr) {
        if (message != nullptr) osip_message_free(message);
        return OSIP_BADPARAMETER;
    }
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    SipTransactionRecord* record =
        transactions_.StartClient(message, SipTransactionKind::kOutOfDialog);
    return record == nullptr ? OSIP_UNDEFINED_ERROR : record->tid;
}

int SipStackContext::BuildAnswer(int tid, int status, osip_message_t** answer) {
    if (answer == nullptr) return OSIP_BADPARAMETER;
    *answer = nullptr;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    SipTransactionRecord* record = transactions_.Find(tid);
    if (record == nullptr || !record->server || record->kind != SipTransactionKind::kOutOfDialog) {
        return OSIP_NOTFOUND;
    }
    // The tag comes from the transaction's record, so a provisional and a final answer to one
    // request carry the same one.
    return factory_.BuildResponse(record->tr->orig_request, status, record->localTag, answer);
}

// Takes over the answer and frees it on the errors found here. With a null answer it builds a
// plain one from the status; otherwise the status inside the message counts and the argument is
// not used.
int SipStackContext::SendAnswer(int tid, int status, osip_message_t* answer) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    SipTransactionRecord* record = transactions_.Find(tid);
    if (record == nullptr || !record->server || record->kind != SipTransactionKind::kOutOfDialog) {
        if (answer != nullptr) osip_message_free(answer);
        return OSIP_NOTFOUND;
    }
    if (answer == nullptr) {
        int r = BuildAnswer(tid, status, &answer);
        if (r != 0) return r;
    }
    if (answer->status_code < 100 || answer->status_code > 699) {
        osip_message_free(answer);
        return OSIP_BADPARAMETER;
    }
    return transactions_.Answer(*record, answer);
}

void SipStackContext::OnTransactionEvent(SipTransactionRecord& record, int type,
                                         osip_message_t* message) {
    switch (record.kind) {
        case SipTransactionKind::kRegister:
            OnRegisterAnswer(record, type, message);
            return;
        case SipTransactionKind::kOutOfDialog:
            if (record.server) {
                // Requests that Refuse has answered are flagged, so the application does not hear
                // of them and cannot answer a second time.
                if (!SipTransactions::IsRequestEvent(type) || record.answeredByStack) return;
                SipEventFields f;
                f.type = EXOSIP_MESSAGE_NEW;
                f.request = message;
                f.tid = record.tid;
                // The event takes the request itself; the transaction keeps only what its
                // answers are built from, which costs less than a copy of the whole.
                osip_transaction_t* tr = record.tr;
                // The request may be given away only if it is the very one the transaction holds.
                // When AnswerFields returns null the transaction keeps its request, and the event
                // has just the plain pointer in f.request.
                if (message != nullptr && message == tr->orig_request) {
                    if (osip_message_t* kept = SipMessageFactory::AnswerFields(message)) {
                        f.givenRequest = message;
                        tr->orig_request = kept;
                    }
                }
                events_.Post(f);
            } else {
                OnRequestAnswer(record, type, message);
            }
            return;
        case SipTransactionKind::kInvite:
        case SipTransactionKind::kInCall:
            calls_.OnTransactionEvent(record, type, message);
            return;
    }
}

void SipStackContext::OnRegisterAnswer(SipTransactionRecord& record, int type,
                                       osip_message_t* response) {
    bool timeout = SipTransactions::IsTimeoutEvent(type);
    bool final =
        SipTransactions::IsAnswerEvent(type) && response != nullptr && response->status_code >= 200;
    // Provisional answers change nothing here and post no event.
    if (!timeout && !final) return;
    // The registration may have been dropped in the meantime; the event is posted all the same,
    // just without keeping the answer.
    auto it = registrations_.find(record.rid);
    if (it != registrations_.end() && final) {
        osip_message_t* copy = nullptr;
        // BuildRegister reads the challenge from this copy. If the clone fails, the earlier answer
        // stays in place.
        if (osip_message_clone(response, &copy) == 0) {
            if (it->second->lastResponse != nullptr) osip_message_free(it->second->lastResponse);
            it->second->lastResponse = copy;
        }
    }
    SipEventFields f;
    // Only a 2xx is a success. A 401 is reported as a failure with its response attached, and a
    // following BuildRegister can then add credentials; a timeout is a failure with no response.
    f.type = final && response->status_code < 300 ? EXOSIP_REGISTRATION_SUCCESS
                                                  : EXOSIP_REGISTRATION_FAILURE;
    f.request = record.tr->orig_request;
    f.response = final ? response : nullptr;
    f.tid = record.tid;
    f.rid = record.rid;
    events_.Post(f);
}

void SipStackContext::OnRequestAnswer(SipTransactionRecord& record, int type,
                                      osip_message_t* response) {
    SipEventFields f;
    f.request = record.tr->orig_request;
    f.tid = record.tid;
    if (SipTransactions::IsTimeoutEvent(type)) {
        f.type = EXOSIP_MESSAGE_REQUESTFAILURE;
    } else if (SipTransactions::IsAnswerEvent(type) && response != nullptr) {
        f.type = SipEventQueue::AnswerEvent(EXOSIP_MESSAGE_PROCEEDING, response->status_code);
        f.response = response;
        // The final answer ends our transaction: the event takes its request and answer
        // rather than copies of them.
        osip_transaction_t* tr = record.tr;
        // Ownership moves only for a final answer in a client non-INVITE transaction that still
        // holds this very response. In other cases the event gets the plain pointers and the
        // transaction keeps its messages.
        if (response->status_code >= 200 && tr->ctx_type == NICT && tr->last_response == response) {
            f.givenRequest = tr->orig_request;
            f.givenResponse = response;
            // Cleared so that the transaction does not free messages that now belong to the event.
            tr->orig_request = nullptr;
            tr->last_response = nullptr;
        }
    } else {
        return;
    }
    events_.Post(f);
}

void SipStackContext::OnTransactionEnded(const SipTransactionRecord& record) {
    if (record.kind == SipTransactionKind::kInvite || record.kind == SipTransactionKind::kInCall) {
        calls_.OnTransactionEnded(record);
    }
}

void SipStackContext::Run() {
    std::vector<SipPacket> packets;
    while (pollRole_.AcquireForStack()) {
        // No limit of its own: the sleep ends with a packet, a due timer or a wake. The vector
        // lives outside the loop, so its storage is reused from turn to turn.
        Turn(-1, &packets);
        pollRole_.Release();
        events_.Nudge();
    }
}

void SipStackContext::Turn(int limitMs, std::vector<SipPacket>* packets) {
    int wait = -1;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        int transactions = transactions_.NextTimeoutMs();
        int calls = calls_.NextTimeoutMs();
        // The shortest limit that is not negative wins, and a negative one means none. Limits of
        // 200, -1 and 50 give 50; three negative ones leave -1, a sleep without an end.
        for (int limit : {transactions, calls, limitMs}) {
            if (limit >= 0 && (wait < 0 || limit < wait)) wait = limit;
        }
        // Tells the transactions, in microseconds, when this thread will wake by itself: a wait of
        // 50 ms becomes now plus 50000.
        transactions_.SetWaitingUntil(wait < 0 ? LLONG_MAX
                                               : SipTransactions::NowUs() + wait * 1000LL);
    }
    // Asleep until a packet comes, a timer is due or another thread wakes us. A waiter that
    // polls is woken by events of other threads as well.
    bool waiter = limitMs >= 0;
    if (!waiter || events_.BeginPolling()) {
        transport_.Poll(wait, packets);
        if (waiter) events_.EndPolling();
    } else {
        // The vector still holds the packets of an earlier turn, which would be handled twice if
        // it were not emptied. Signalled and due work below runs even though the poll was skipped.
        packets->clear();
    }
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        // Events posted during this turn are held until mutex_ has been given up, so a thread that
        // wakes for one does not run straight into the lock.
        events_.Hold();
        // No timer can be due earlier than this, which marks the poller as awake while it works.
        transactions_.SetWaitingUntil(LLONG_MIN);
        // Packets go before the timers, so an answer that has already arrived is handled before a
        // retransmission or timeout due at the same moment. Ended transactions are collected last,
        // after the steps that may still use them.
        for (const SipPacket& packet : *packets) HandlePacket(packet);
        transactions_.RunSignalled();
        transactions_.RunDue();
        calls_.Tick();
        transactions_.CollectEnded();
    }
    events_.Release();
}

void SipStackContext::HandlePacket(const SipPacket& packet) {
    // Such a packet carries no message to read, only the address of a peer that refused ours.
    if (packet.refused) {
        transactions_.Refused(packet.ip, packet.port);
        return;
    }
    SipReading reading = SipMessageReader::Read(packet.data.data(), packet.data.size());
    osip_event_t* event = reading.event;
    if (event == nullptr) {
        OutputDebugStringA("\r\nSipStack--->unreadable SIP message dropped.\r\n");
        return;
    }
    osip_message_t* message = event->sip;
    if (message->status_code != 0) {
        // A true result means the event has been taken over. Otherwise it still belongs to this
        // method, which lets the calls look at the response and then frees it.
        if (transactions_.Deliver(event)) return;
        calls_.HandleStrayResponse(message);
        osip_event_free(event);
        return;
    }
    // Done before the request is handed on, because answers are built from the request and take
    // their Via from it.
    MarkSource(message, packet.ip, packet.port);
    // Matching comes before the refusal, so a repeat of a request already refused goes to its
    // existing transaction instead of starting another.
    if (transactions_.Deliver(event)) return;
    if (reading.refuse != 0) {
        Refuse(event, reading.refuse, reading.unsupported, packet.connection);
        return;
    }
    // Calls get the first claim. An ACK that they do not take is dropped, as SIP has no answer to
    // an ACK; any other request becomes a transaction outside a dialog.
    if (calls_.HandleRequest(event, packet.connection)) return;
    if (SipMessageFactory::IsRequest(message, "ACK")) {
        osip_event_free(event);
        return;
    }
    transactions_.StartServer(event, SipTransactionKind::kOutOfDialog, packet.connection);
}

void SipStackContext::Refuse(osip_event_t* event, int status, const std::string& unsupported,
                             int connection) {
    if (SipMessageFactory::IsRequest(event->sip, "ACK")) {
        osip_event_free(event);
        return;
    }
    osip_message_t* answer = nullptr;
    // The answer is built while the event is still ours, since StartServer takes it over. No
    // dialog exists here, so a fresh random tag serves.
    if (factory_.BuildResponse(event->sip, status, SipMessageFactory::RandomHex(10), &answer) !=
        0) {
        osip_event_free(event);
        return;
    }
    // Read fills in these tags only together with a 420, so other refusals go without the header.
    if (!unsupported.empty()) osip_message_set_header(answer, "Unsupported", unsupported.c_str());
    SipTransactionRecord* record =
        transactions_.StartServer(event, SipTransactionKind::kOutOfDialog, connection);
    // Only the answer is left to free here; the event went to StartServer.
    if (record == nullptr) {
        osip_message_free(answer);
        return;
    }
    // Set before answering, so that OnTransactionEvent keeps this request from the application.
    record->answeredByStack = true;
    transactions_.Answer(*record, answer);
}

}  // namespace kvsip
