#pragma once
// One listening SIP endpoint: its stack context, its listen thread and its table of peer
// sessions. Made and destroyed through SipLayer.
#include <memory>
#include <string>

class INotifier;
class SipSession;

class SipServer {
public:
    static constexpr int kListening = 0;
    static constexpr int kStopped = 1;

    virtual ~SipServer() = default;

    // 0 started; -1 when already running or destroyed.
    virtual long Start() = 0;
    // 0 stopped (the listen thread has ended); -1 when not running, or when called on the
    // listen thread itself.
    virtual long Stop() = 0;
    // Not owned; it must outlive the server's listening.
    virtual void SetNotifier(INotifier* notifier) = 0;
    virtual INotifier* GetNotifier() = 0;
    virtual std::shared_ptr<SipSession> CreateSession() = 0;
    // 0, or -1 when unknown. A holder of the session keeps it; it can no longer be found.
    virtual long DestroySession(long sessionId) = 0;
    virtual std::shared_ptr<SipSession> GetSession(long sessionId) = 0;
    // The first session in id order with this remote NAT address that was neither replaced
    // by a newer login nor is waiting for its login to be accepted.
    virtual std::shared_ptr<SipSession> FindSessionByAddress(std::string ip, int port) = 0;
    virtual std::shared_ptr<SipSession> FindSessionByUser(std::string user, std::string ip,
                                                          int port) = 0;
    virtual int GetState() = 0;
    virtual const char* GetLocalIP() = 0;
    virtual int GetPort() = 0;
    virtual long GetServerID() = 0;
    // The local SIP user id; the realm of our digest challenges.
    virtual const char* GetServerName() = 0;
    // The password our REGISTER answers a challenge with when its session has none.
    virtual void SetDefaultRegisterPassword(const std::string& password) = 0;
};
