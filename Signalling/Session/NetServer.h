#pragma once
// One signalling server: the library's own SIP endpoint and the sessions built on it (the
// platform session this client logs in with, and one per peer that registers with us).
// The slot order is the contract between the two libraries.
namespace SOKEL_LIB {

class INetNotifier;
class NetSession;

class NetServer {
public:
    NetServer(const NetServer&) {}
    NetServer& operator=(const NetServer&) { return *this; }
    virtual ~NetServer();

    // Starts listening and the peers' liveness check; -1 when the SIP server is gone.
    virtual long Start() = 0;
    virtual long Stop() = 0;
    // 1 not listening, 0 listening, -1 the SIP server is gone.
    virtual long GetState() = 0;
    // A null notifier is ignored. Sessions made earlier keep the one they copied.
    virtual void SetNotifier(INetNotifier* notifier) = 0;
    virtual INetNotifier* GetNotifier() = 0;
    // A session for our own login with the platform; null on failure.
    virtual NetSession* CreateSession() = 0;
    virtual NetSession* GetSession(long id) = 0;
    // Stops the session's threads and deletes it; -1 when unknown.
    virtual long DestroySession(long id) = 0;
    virtual long GetServerID() = 0;

protected:
    NetServer() {}
};

}  // namespace SOKEL_LIB
