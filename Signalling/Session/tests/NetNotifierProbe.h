#pragma once
// A notifier for tests: records the callbacks the library makes (name, session and the
// numbers and texts that matter) and lets a test wait for them. Answers onLogout with a
// value the test chooses.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Signalling/Session/INetNotifier.h"

namespace kvsokeltest {

struct NotifierEvent {
    std::string name;  // the callback's name
    SOKEL_LIB::NetSession* session = nullptr;
    long a = 0;             // the first number after the session (id, SN, code ...)
    long b = 0;             // the second
    std::string text;       // a text argument (peer id ...)
    std::string text2;      // a second one (digest response ...)
    std::size_t count = 0;  // the length of a list argument
};

class NetNotifierProbe : public SOKEL_LIB::INetNotifier {
public:
    using Events = std::vector<NotifierEvent>;

    Events All() const;
    Events Of(const std::string& name) const;
    bool WaitFor(const std::string& name, std::size_t count = 1,
                 std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;
    void SetLogoutResult(long result) { logoutResult_.store(result); }
    // Runs inside onException, on the library's thread (a test's reaction to it).
    void OnException(std::function<void(SOKEL_LIB::NetSession*, int)> hook);

    long onException(SOKEL_LIB::NetSession* session, int code) override;
    long onLogin(SOKEL_LIB::NetSession* session, long id, int kind, const char* peerId,
                 const char* response) override;
    long onLogout(SOKEL_LIB::NetSession* session, long id) override;
    long onQueryCameraR(SOKEL_LIB::NetSession* session, int sn, int result,
                        std::vector<KvDOMAIN::Camera>& cameras) override;
    long onSearchRecordFileByTimeR(SOKEL_LIB::NetSession* session, const char* deviceId, int sn,
                                   int result, int total,
                                   std::vector<KvDOMAIN::RecordInfo>& records) override;

private:
    void Record(NotifierEvent event);

    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    Events events_;                                          // guarded by lock_
    std::function<void(SOKEL_LIB::NetSession*, int)> hook_;  // guarded by lock_
    std::atomic<long> logoutResult_{0};
};

}  // namespace kvsokeltest
