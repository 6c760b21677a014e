/*
 * Drives a Sofia-SIP user agent on its own thread and gives tests blocking calls for register,
 * message, invite, info and bye. A call hands its work to that thread through Execute, files a
 * promise under the request's handle and waits; OnEvent later finds the promise by that handle and
 * fulfils it. The mutex guards what both threads touch: the pending requests, the received
 * messages and the status to answer them with. Start comes first, then Register, which stores the
 * platform's address that later requests are built from.
 */
#include "Testing/Platform/tests/SofiaTestClient.h"

#include <sofia-sip/msg_header.h>
#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_tag.h>
#include <sofia-sip/su_tag.h>

#include <future>

namespace kvtest {

// Holds the promise for one outstanding request. It is shared, so Complete can still fulfil it
// after taking the entry out of the map.
struct SofiaTestClient::Pending {
    std::promise<Answer> answer;
};

namespace {

// Adapter for su_task_execute, which takes a plain function and a pointer. The pointer is the
// std::function that Execute was given.
int RunWork(void* arg) {
    (*static_cast<const std::function<void()>*>(arg))();
    return 0;
}

// Gives an empty string when the event has no message or the message no payload. The length comes
// from the payload, so a body is not cut at a NUL.
std::string BodyOf(const sip_t* sip) {
    return sip != nullptr && sip->sip_payload != nullptr && sip->sip_payload->pl_data != nullptr
               ? std::string(sip->sip_payload->pl_data, sip->sip_payload->pl_len)
               : std::string();
}

}  // namespace

SofiaTestClient::SofiaTestClient(std::string user, std::string transport)
    : user_(std::move(user)), transport_(std::move(transport)) {}

SofiaTestClient::~SofiaTestClient() { Stop(); }

// Returns once the new thread has reported whether its stack came up, so the stack exists before a
// test makes a request. su_init runs once per process, however many clients there are.
bool SofiaTestClient::Start() {
    static std::once_flag once;
    std::call_once(once, [] { su_init(); });
    std::promise<bool> started;
    std::future<bool> result = started.get_future();
    thread_ = std::thread(&SofiaTestClient::Run, this, &started);
    if (!result.get()) {
        // Joining here leaves the thread not joinable, which turns a later Stop, also the
        // destructor's, into a no-op.
        thread_.join();
        return false;
    }
    return true;
}

// Body of the client thread: the stack is created, run and destroyed here. After set_value the
// promise must not be touched again, since it lives on the stack of Start, which may already have
// returned.
void SofiaTestClient::Run(std::promise<bool>* started) {
    root_ = su_root_create(nullptr);
    // The "*" lets the system choose a free port. With media disabled the stack leaves SDP alone,
    // so bodies pass as the test wrote them, and naming MESSAGE as an application method leaves
    // its answer to OnEvent.
    nua_ = root_ == nullptr
               ? nullptr
               : nua_create(
                     root_, &SofiaTestClient::Callback, reinterpret_cast<nua_magic_t*>(this),
                     NUTAG_URL("sip:127.0.0.1:*"), NUTAG_MEDIA_ENABLE(0), NUTAG_ENABLEMESSAGE(1),
                     NUTAG_APPL_METHOD("MESSAGE"), NUTAG_ALLOW("INFO"), NUTAG_KEEPALIVE(0),
                     NUTAG_OUTBOUND("no-options-keepalive no-validate no-natify"), TAG_END());
    if (nua_ == nullptr) {
        if (root_ != nullptr) {
            su_root_destroy(root_);
            root_ = nullptr;
        }
        started->set_value(false);
        return;
    }
    started->set_value(true);
    // Blocks here, handling events, until the shutdown event breaks the loop. Only then may the
    // agent be destroyed, and the root after it.
    su_root_run(root_);
    nua_destroy(nua_);
    nua_ = nullptr;
    su_root_destroy(root_);
    root_ = nullptr;
}

// Must be called from a thread other than the client's own, because it waits for that thread to
// end. A second call finds nothing to join and returns.
void SofiaTestClient::Stop() {
    if (!thread_.joinable()) {
        return;
    }
    // The stack ends its calls and registrations and then reports nua_r_shutdown.
    Execute([this] {
        for (nua_handle_t** handle : {&call_, &registration_}) {
            if (*handle != nullptr) {
                nua_handle_destroy(*handle);
                *handle = nullptr;
            }
        }
        nua_shutdown(nua_);
    });
    thread_.join();
}

// Waits until the work has run on the client thread, so callers may capture their locals by
// reference. RunWork restores the const that the cast removes.
void SofiaTestClient::Execute(const std::function<void()>& work) {
    int result = 0;
    su_task_execute(su_root_task(root_), &RunWork, const_cast<std::function<void()>*>(&work),
                    &result);
}

std::string SofiaTestClient::HostPort() const {
    const std::size_t at = platformUri_.find('@');
    return at == std::string::npos ? platformUri_.substr(4) : platformUri_.substr(at + 1);
}

std::string SofiaTestClient::RequestUri(const std::string& user) const {
    return "sip:" + user + "@" + HostPort() + (transport_ == "tcp" ? ";transport=tcp" : "");
}

// Starts a request on the client thread and returns the future of its answer. Entries are keyed by
// handle, so a second request on the same handle before the first is answered would replace the
// first one's promise.
std::future<SofiaTestClient::Answer> SofiaTestClient::Begin(
    const std::function<nua_handle_t*()>& start) {
    auto pending = std::make_shared<Pending>();
    std::future<Answer> answer = pending->answer.get_future();
    // The answer event runs on the same thread after this work, so it finds the entry.
    Execute([&] {
        nua_handle_t* handle = start();
        std::lock_guard<std::mutex> lock(mutex_);
        pending_[handle] = pending;
    });
    return answer;
}

// On timeout the caller gets a default Answer. The entry stays in the map, and an answer that
// comes late fulfils a promise nobody reads.
SofiaTestClient::Answer SofiaTestClient::Wait(std::future<Answer> answer) {
    if (answer.wait_for(kTimeout) != std::future_status::ready) {
        return Answer();
    }
    return answer.get();
}

// Takes the entry out under the lock and fulfils it after release, so a request is completed once
// at most. An answer for a handle without an entry is ignored.
void SofiaTestClient::Complete(nua_handle_t* nh, int status, const sip_t* sip) {
    std::shared_ptr<Pending> pending;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = pending_.find(nh);
        if (it == pending_.end()) {
            return;
        }
        pending = it->second;
        pending_.erase(it);
    }
    pending->answer.set_value(Answer{status, BodyOf(sip)});
}

SofiaTestClient::Answer SofiaTestClient::Register(const std::string& platformUri,
                                                  const std::string& password, int expires) {
    platformUri_ = platformUri;
    password_ = password;
    // The count is per registration; without this reset, challenges used up by an earlier call
    // would leave none for this one.
    authAttempts_ = 0;
    const std::string aor = "sip:" + user_ + "@127.0.0.1";
    const std::string registrar =
        "sip:" + HostPort() + (transport_ == "tcp" ? ";transport=tcp" : "");
    const std::string seconds = std::to_string(expires);
    return Wait(Begin([&] {
        // The handle is kept, so registering again refreshes the same registration and Unregister
        // can end it.
        if (registration_ == nullptr) {
            registration_ = nua_handle(nua_, nullptr, SIPTAG_TO_STR(aor.c_str()), TAG_END());
        }
        nua_register(registration_, NUTAG_REGISTRAR(registrar.c_str()),
                     SIPTAG_FROM_STR(aor.c_str()), SIPTAG_EXPIRES_STR(seconds.c_str()),
                     NUTAG_M_USERNAME(user_.c_str()), TAG_END());
        return registration_;
    }));
}

SofiaTestClient::Answer SofiaTestClient::Unregister() {
    return Wait(Begin([this] {
        nua_unregister(registration_, TAG_END());
        return registration_;
    }));
}

SofiaTestClient::Answer SofiaTestClient::SendMessage(const std::string& body) {
    return Wait(SendMessageAsync(body));
}

// Each message gets a handle of its own, so several can be outstanding at once; OnEvent frees the
// handle after the final answer. The target's user is the part between "sip:" and "@": with the
// "@" at index 24, substr(4, 20) takes it.
std::future<SofiaTestClient::Answer> SofiaTestClient::SendMessageAsync(const std::string& body) {
    const std::string platform = platformUri_;
    const std::string target = RequestUri(platform.substr(4, platform.find('@') - 4));
    const std::string from = "sip:" + user_ + "@127.0.0.1";
    return Begin([&] {
        nua_handle_t* handle =
            nua_handle(nua_, nullptr, SIPTAG_TO_STR(platform.c_str()), TAG_END());
        nua_message(handle, NUTAG_URL(target.c_str()), SIPTAG_FROM_STR(from.c_str()),
                    SIPTAG_CONTENT_TYPE_STR("Application/MANSCDP+xml"),
                    SIPTAG_PAYLOAD_STR(body.c_str()), TAG_END());
        return handle;
    });
}

SofiaTestClient::Answer SofiaTestClient::Invite(const std::string& deviceId,
                                                const std::string& sdp) {
    const std::string target = RequestUri(deviceId);
    const std::string to = "sip:" + deviceId + "@127.0.0.1";
    const std::string from = "sip:" + user_ + "@127.0.0.1";
    const std::string subject = deviceId + ":1," + user_ + ":1";
    return Wait(Begin([&] {
        // One call is kept at a time: a new invite gives up the previous handle, and Info and Bye
        // act on the latest.
        if (call_ != nullptr) {
            nua_handle_destroy(call_);
        }
        call_ = nua_handle(nua_, nullptr, SIPTAG_TO_STR(to.c_str()), TAG_END());
        nua_invite(call_, NUTAG_URL(target.c_str()), SIPTAG_FROM_STR(from.c_str()),
                   SIPTAG_SUBJECT_STR(subject.c_str()), SIPTAG_CONTENT_TYPE_STR("APPLICATION/SDP"),
                   SIPTAG_PAYLOAD_STR(sdp.c_str()), NUTAG_MEDIA_ENABLE(0), TAG_END());
        return call_;
    }));
}

SofiaTestClient::Answer SofiaTestClient::Info(const std::string& body) {
    return Wait(Begin([&] {
        nua_info(call_, SIPTAG_CONTENT_TYPE_STR("Application/MANSRTSP"),
                 SIPTAG_PAYLOAD_STR(body.c_str()), TAG_END());
        return call_;
    }));
}

// The handle stays in call_ after the call has ended; the next Invite or Stop frees it.
SofiaTestClient::Answer SofiaTestClient::Bye() {
    return Wait(Begin([this] {
        nua_bye(call_, TAG_END());
        return call_;
    }));
}

// The count is a total over the messages stored so far, not of new ones, so a test waiting for a
// second message passes 2. Returns false on timeout.
bool SofiaTestClient::WaitForIncoming(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return incoming_.size() >= count; });
}

std::vector<SofiaTestClient::Incoming> SofiaTestClient::IncomingRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return incoming_;
}

void SofiaTestClient::AnswerMessagesWith(int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    messageStatus_ = status;
}

void SofiaTestClient::Callback(nua_event_t event, int status, char const*, nua_t*,
                               nua_magic_t* magic, nua_handle_t* nh, nua_hmagic_t*,
                               sip_t const* sip, tagi_t[]) {
    reinterpret_cast<SofiaTestClient*>(magic)->OnEvent(event, status, nh, sip);
}

void SofiaTestClient::OnEvent(nua_event_t event, int status, nua_handle_t* nh, const sip_t* sip) {
    switch (event) {
        case nua_r_register:
            // Answers at most two challenges for each Register. A wrong password therefore ends
            // with the refusal as its Answer and does not go round for ever.
            if ((status == 401 || status == 407) && authAttempts_ < 2 && sip != nullptr &&
                sip->sip_www_authenticate != nullptr) {
                ++authAttempts_;
                // The realm comes back with its quotation marks, which the credentials string
                // needs; hence the fallback is a pair of quotes and not an empty string.
                const char* realm = msg_params_find(sip->sip_www_authenticate->au_params, "realm");
                const std::string credentials =
                    "Digest:" + std::string(realm ? realm : "\"\"") + ":" + user_ + ":" + password_;
                nua_authenticate(nh, NUTAG_AUTH(credentials.c_str()), TAG_END());
                // The request goes out again on the same handle, so its entry must stay pending
                // for the next answer.
                return;
            }
            // Statuses below 200 are provisional, and the caller goes on waiting for the final
            // one.
            if (status >= 200) {
                Complete(nh, status, sip);
            }
            return;
        case nua_r_unregister:
        case nua_r_invite:
        case nua_r_info:
        case nua_r_bye:
            if (status >= 200) {
                Complete(nh, status, sip);
            }
            return;
        case nua_r_message:
            if (status >= 200) {
                Complete(nh, status, sip);
                // Freed only after Complete has removed the entry, so no entry is left under a
                // handle that is gone.
                nua_handle_destroy(nh);
            }
            return;
        case nua_i_message: {
            int answer = 200;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // The message is stored and the status read under one lock, so a change by
                // AnswerMessagesWith applies to whole messages.
                incoming_.push_back({"MESSAGE", BodyOf(sip),
                                     sip && sip->sip_call_id ? sip->sip_call_id->i_id : ""});
                answer = messageStatus_;
            }
            changed_.notify_all();
            // NUTAG_WITH_THIS ties the answer to the request now being handled. Waiting tests were
            // woken just before, so they may run before the answer is sent.
            nua_respond(nh, answer, answer == 200 ? "OK" : "Refused", NUTAG_WITH_THIS(nua_),
                        TAG_END());
            // A message can arrive on the call's or the registration's handle, which is still in
            // use. Any other handle was made for this message and is freed here.
            if (nh != call_ && nh != registration_) {
                nua_handle_destroy(nh);
            }
            return;
        }
        case nua_r_shutdown:
            // Earlier reports only tell of progress; breaking the loop on one would destroy the
            // agent before its shutdown is complete.
            if (status >= 200) {
                su_root_break(root_);
            }
            return;
        default:
            return;
    }
}

}  // namespace kvtest
