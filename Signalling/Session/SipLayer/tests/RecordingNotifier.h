#pragma once
// A notifier that records every call with the thread it came on and whether the stack's lock
// was free then, runs a hook (playing the signalling facade) and lets tests wait for calls.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Signalling/Session/SipLayer/INotifier.h"

namespace kvsession {

struct NotifierCall {
    std::string op;  // register, message, invite, ack, info, callMessage, bye
    SipSession* session = nullptr;
    long sessionId = 0;
    int id = 0;  // registration or transaction id (register, message), call id (the others)
    int transactionId = 0;  // info, callMessage
    int isAnswer = 0;
    int expires = 0;
    int result = 0;
    bool textNull = true;  // method (message), subject (invite), user (register)
    std::string text;
    std::string response;  // register
    bool bodyNull = true;
    std::string body;
    int length = 0;
    bool bodyTerminated = true;  // texts reach the notifier as C texts
    std::thread::id thread;
    bool stackLockFree = false;
};

class RecordingNotifier : public INotifier {
public:
    using Hook = std::function<void(const NotifierCall&)>;
    using Calls = std::vector<NotifierCall>;

    RecordingNotifier() = default;
    ~RecordingNotifier() override;
    RecordingNotifier(const RecordingNotifier&) = delete;
    RecordingNotifier& operator=(const RecordingNotifier&) = delete;

    // Runs on the listen thread inside each call, after it is recorded.
    void SetHook(Hook hook);

    Calls All() const;
    Calls Of(const std::string& op) const;
    // Waits until the predicate holds for the calls so far; false after the deadline.
    bool WaitUntil(const std::function<bool(const Calls&)>& ready,
                   std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;
    // Waits for the count-th call (from 1) of the operation.
    bool WaitFor(const std::string& op, size_t count = 1,
                 std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;

    int onRegister(SipSession* session, int id, int isAnswer, int expires, const char* user,
                   const char* response, int result, int extra) override;
    int onMessage(SipSession* session, int transactionId, const char* method, int isAnswer,
                  int result, const char* body, int length) override;
    int onInvite(SipSession* session, const char* subject, int callId, int isAnswer, int result,
                 const char* body, int length) override;
    int onAck(SipSession* session, int callId, int one, int zero, const char* body,
              int length) override;
    int onInfo(SipSession* session, int callId, int transactionId, int isAnswer, int result,
               const char* body, int length) override;
    int onCallMessage(SipSession* session, int callId, int transactionId, int isAnswer, int result,
                      const char* body, int length) override;
    int onBye(SipSession* session, int callId, int isAnswer, int result) override;

private:
    NotifierCall Make(const char* op, SipSession* session, const char* text, const char* body,
                      int length);
    void Record(const NotifierCall& call);

    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    Calls calls_;                            // guarded by lock_
    Hook hook_;                              // guarded by lock_
    std::vector<std::future<void>> probes_;  // guarded by lock_; kept so none blocks a call
};

}  // namespace kvsession
