/*
 * Turns each notifier callback into a record that tests can inspect later or wait for. A callback
 * has Make fill in the common fields, adds its own numbers and hands the record to Record, which
 * stores it, runs the hook and wakes the waiters. All of this happens on the calling thread, while
 * tests read from theirs, so lock_ guards the calls, the hook and the pending probes. The lock is
 * never held while a hook runs or while the stack's lock is probed.
 */
#include "Signalling/Session/SipLayer/tests/RecordingNotifier.h"

#include "Platform/SipStack/eXosip2.h"
#include "Signalling/Session/SipLayer/SipSession.h"

namespace kvsession {
namespace {

// Whether another thread can take the stack's lock while the notifier runs: it cannot when
// the listen thread still holds it.
bool StackLockFree(SipSession* session, std::vector<std::future<void>>* probes) {
    // Without a session or a context there is no lock to test, which counts as free.
    eXosip_t* context = session != nullptr ? session->GetContext() : nullptr;
    if (context == nullptr) return true;
    // The attempt needs a thread of its own: tried on the calling thread it could not tell whether
    // that same thread already holds the lock.
    std::future<void> probe = std::async(std::launch::async, [context] {
        eXosip_lock(context);
        eXosip_unlock(context);
    });
    // If the caller holds the stack's lock the probe cannot finish, so such a call is delayed by
    // the full five seconds before it is recorded as not free.
    bool free = probe.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // The destructor of a future from std::async waits for its task. Dropping it here would hang
    // this call for as long as the caller keeps the lock, so it is handed out instead.
    probes->push_back(std::move(probe));
    return free;
}

}  // namespace

// Returns once every probe has had the stack's lock, so that lock must be released and the context
// still exist by then. Holding lock_ meanwhile is harmless to the probes, which do not use it.
RecordingNotifier::~RecordingNotifier() {
    std::lock_guard<std::mutex> guard(lock_);
    for (auto& probe : probes_) probe.wait();
}

// Applies from the next recorded call on; a call that has already copied the old hook still runs
// that one.
void RecordingNotifier::SetHook(Hook hook) {
    std::lock_guard<std::mutex> guard(lock_);
    hook_ = std::move(hook);
}

RecordingNotifier::Calls RecordingNotifier::All() const {
    std::lock_guard<std::mutex> guard(lock_);
    return calls_;
}

// Filters the copy that All returns, so lock_ is taken once, inside All, and is free again during
// the filtering.
RecordingNotifier::Calls RecordingNotifier::Of(const std::string& op) const {
    Calls out;
    for (const NotifierCall& c : All()) {
        if (c.op == op) out.push_back(c);
    }
    return out;
}

// The predicate runs with lock_ held and gets the calls as its argument. It must not call All, Of
// or SetHook, which would lock the same non-recursive mutex again.
bool RecordingNotifier::WaitUntil(const std::function<bool(const Calls&)>& ready,
                                  std::chrono::milliseconds deadline) const {
    std::unique_lock<std::mutex> guard(lock_);
    // The predicate is tested before the first wait, so calls recorded earlier count too.
    return changed_.wait_for(guard, deadline, [&] { return ready(calls_); });
}

// Counts from the notifier's creation and not from this call: to wait for a second "message" after
// one has been seen, pass 2.
bool RecordingNotifier::WaitFor(const std::string& op, size_t count,
                                std::chrono::milliseconds deadline) const {
    return WaitUntil(
        [&](const Calls& calls) {
            size_t n = 0;
            for (const NotifierCall& c : calls) n += c.op == op ? 1 : 0;
            return n >= count;
        },
        deadline);
}

NotifierCall RecordingNotifier::Make(const char* op, SipSession* session, const char* text,
                                     const char* body, int length) {
    NotifierCall c;
    c.op = op;
    c.session = session;
    c.sessionId = session != nullptr ? session->GetSessionID() : 0;
    c.textNull = text == nullptr;
    c.text = text != nullptr ? text : "";
    c.bodyNull = body == nullptr;
    // The length decides what is copied, so zeros inside a body survive; it must not be negative
    // when there is a body.
    c.body = body != nullptr ? std::string(body, static_cast<size_t>(length)) : "";
    c.length = length;
    // Reads the byte just behind the body: for a length of 3 that is body[3], so the caller's
    // buffer must reach one byte further than the length says.
    c.bodyTerminated = body == nullptr || body[length] == '\0';
    c.thread = std::this_thread::get_id();
    // Collected locally first, because the probe may take seconds and lock_ should stay free for
    // waiting tests until it is over.
    std::vector<std::future<void>> probes;
    c.stackLockFree = StackLockFree(session, &probes);
    std::lock_guard<std::mutex> guard(lock_);
    for (auto& p : probes) probes_.push_back(std::move(p));
    return c;
}

void RecordingNotifier::Record(const NotifierCall& call) {
    Hook hook;
    {
        std::lock_guard<std::mutex> guard(lock_);
        calls_.push_back(call);
        // Copied so that it can run without lock_; a hook may therefore call All or even SetHook.
        hook = hook_;
    }
    // The hook runs before the waiters are woken, so a test woken by this call finds the hook's
    // work done. A test that begins to wait in between can already see the stored call while the
    // hook is still running.
    if (hook) hook(call);
    changed_.notify_all();
}

// The user is kept as the record's text; the last argument is not recorded.
int RecordingNotifier::onRegister(SipSession* session, int id, int isAnswer, int expires,
                                  const char* user, const char* response, int result, int) {
    NotifierCall c = Make("register", session, user, nullptr, 0);
    c.id = id;
    c.isAnswer = isAnswer;
    c.expires = expires;
    c.response = response != nullptr ? response : "";
    c.result = result;
    Record(c);
    return 0;
}

int RecordingNotifier::onMessage(SipSession* session, int transactionId, const char* method,
                                 int isAnswer, int result, const char* body, int length) {
    NotifierCall c = Make("message", session, method, body, length);
    c.id = transactionId;
    c.isAnswer = isAnswer;
    c.result = result;
    Record(c);
    return 0;
}

// The subject is kept as the record's text, and id holds the call id, unlike in onMessage, where
// it holds the transaction id.
int RecordingNotifier::onInvite(SipSession* session, const char* subject, int callId, int isAnswer,
                                int result, const char* body, int length) {
    NotifierCall c = Make("invite", session, subject, body, length);
    c.id = callId;
    c.isAnswer = isAnswer;
    c.result = result;
    Record(c);
    return 0;
}

// The two numbers have no fields of their own: one is kept as isAnswer and zero as result, where a
// test can check them.
int RecordingNotifier::onAck(SipSession* session, int callId, int one, int zero, const char* body,
                             int length) {
    NotifierCall c = Make("ack", session, nullptr, body, length);
    c.id = callId;
    c.isAnswer = one;
    c.result = zero;
    Record(c);
    return 0;
}

// Has both a call id and a transaction id, so id takes the first and transactionId the second.
int RecordingNotifier::onInfo(SipSession* session, int callId, int transactionId, int isAnswer,
                              int result, const char* body, int length) {
    NotifierCall c = Make("info", session, nullptr, body, length);
    c.id = callId;
    c.transactionId = transactionId;
    c.isAnswer = isAnswer;
    c.result = result;
    Record(c);
    return 0;
}

int RecordingNotifier::onCallMessage(SipSession* session, int callId, int transactionId,
                                     int isAnswer, int result, const char* body, int length) {
    NotifierCall c = Make("callMessage", session, nullptr, body, length);
    c.id = callId;
    c.transactionId = transactionId;
    c.isAnswer = isAnswer;
    c.result = result;
    Record(c);
    return 0;
}

// No text and no body, so the record has both marked as null and bodyTerminated stays true.
int RecordingNotifier::onBye(SipSession* session, int callId, int isAnswer, int result) {
    NotifierCall c = Make("bye", session, nullptr, nullptr, 0);
    c.id = callId;
    c.isAnswer = isAnswer;
    c.result = result;
    Record(c);
    return 0;
}

}  // namespace kvsession
