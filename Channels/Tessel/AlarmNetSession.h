#pragma once
// The session to the alarm server around one signalling session of the server (not owned).
#include <mutex>
#include <shared_mutex>
#include <string>

namespace SOKEL_LIB {
class NetSession;
}

constexpr const char* kAlarmClientId = "11111111100000120125";

class CAlarmNetSession {
public:
    explicit CAlarmNetSession(SOKEL_LIB::NetSession* session);
    virtual ~CAlarmNetSession();
    CAlarmNetSession(const CAlarmNetSession&) = delete;
    CAlarmNetSession& operator=(const CAlarmNetSession&) = delete;

    long GetSessionID();
    long Login(const char* serverIp, int serverPort, const char* user, const char* password,
               int userType);
    long Logout();
    long StartReconnect(bool enable);
    long SubscribeGPSInfo(const std::string& id, int value);
    // Forgets the signalling session; waits for the requests under way.
    void Detach();

private:
    std::shared_mutex lock_;
    SOKEL_LIB::NetSession* session_;  // guarded by lock_
};
