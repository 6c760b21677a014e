#pragma once
// A small SIP client for the platform's tests, built on sofia-sip's user agent (NUA) and its own
// digest client, so that it checks the platform with code of neither the client nor the
// platform. It runs its stack on a thread of its own; every operation waits for its answer.
#include <sofia-sip/nua.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kvtest {

class SofiaTestClient {
public:
    struct Answer {
        int status = 0;  // 0 when no answer came in time
        std::string body;
    };
    // A request the platform sent to this client.
    struct Incoming {
        std::string method;
        std::string body;  // bytes as received (GBK)
        std::string callId;
    };

    // `user` is the SIP user (From) and digest user; transport "udp" or "tcp".
    SofiaTestClient(std::string user, std::string transport = "udp");
    ~SofiaTestClient();
    SofiaTestClient(const SofiaTestClient&) = delete;
    SofiaTestClient& operator=(const SofiaTestClient&) = delete;

    bool Start();
    void Stop();

    // REGISTER at the platform ("sip:<id>@127.0.0.1:<port>"), answering its digest challenge.
    Answer Register(const std::string& platformUri, const std::string& password,
                    int expires = 3600);
    Answer Unregister();
    Answer SendMessage(const std::string& body);
    // The answer comes later; several messages can wait at once.
    std::future<Answer> SendMessageAsync(const std::string& body);

    // The requests the platform sent, in arrival order; waits until `count` of them are there.
    bool WaitForIncoming(std::size_t count, std::chrono::milliseconds timeout);
    std::vector<Incoming> IncomingRequests() const;
    // Answers the platform's MESSAGEs with this status from now on (200 by default).
    void AnswerMessagesWith(int status);

    // A media call with the platform: INVITE (ACKed by the stack), INFO, BYE.
    Answer Invite(const std::string& deviceId, const std::string& sdp);
    Answer Info(const std::string& body);
    Answer Bye();

    static constexpr auto kTimeout = std::chrono::seconds(10);

private:
    struct Pending;

    void Run(std::promise<bool>* started);
    // Runs `start` on the stack's thread; the answer is the final one on the handle it returns.
    std::future<Answer> Begin(const std::function<nua_handle_t*()>& start);
    Answer Wait(std::future<Answer> answer);
    void OnEvent(nua_event_t event, int status, nua_handle_t* nh, const sip_t* sip);
    void Complete(nua_handle_t* nh, int status, const sip_t* sip);
    void Execute(const std::function<void()>& work);
    std::string HostPort() const;  // of the platform: "127.0.0.1:<port>"
    std::string RequestUri(const std::string& user) const;

    static void Callback(nua_event_t event, int status, char const* phrase, nua_t* nua,
                         nua_magic_t* magic, nua_handle_t* nh, nua_hmagic_t* hmagic,
                         sip_t const* sip, tagi_t tags[]);

    const std::string user_;
    const std::string transport_;
    std::string platformUri_;  // the stack's thread and the test's thread, one after the other
    std::string password_;
    int authAttempts_ = 0;
    std::thread thread_;
    su_root_t* root_ = nullptr;
    nua_t* nua_ = nullptr;
    nua_handle_t* registration_ = nullptr;  // the stack's thread only
    nua_handle_t* call_ = nullptr;          // the stack's thread only

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<nua_handle_t*, std::shared_ptr<Pending>> pending_;  // guarded by mutex_
    std::vector<Incoming> incoming_;                             // guarded by mutex_
    int messageStatus_ = 200;                                    // guarded by mutex_
};

}  // namespace kvtest
