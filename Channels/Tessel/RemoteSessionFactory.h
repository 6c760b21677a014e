#pragma once
// The one signalling server of a CTessel with its callback bridge, the main session to the
// platform and the alarm session. The session slots are swapped under a lock; holders copy
// the shared reference and work on the copy.
#include <memory>
#include <mutex>
#include <string>

#include "Channels/Tessel/AlarmNetSession.h"
#include "Channels/Tessel/NetNotifierImpl.h"
#include "Channels/Tessel/RemoteNetSession.h"

namespace SOKEL_LIB {
class NetServer;
}

class CRemoteSessionFactory {
public:
    CRemoteSessionFactory() = default;
    ~CRemoteSessionFactory();
    CRemoteSessionFactory(const CRemoteSessionFactory&) = delete;
    CRemoteSessionFactory& operator=(const CRemoteSessionFactory&) = delete;

    // 0, -5 (no bridge), -1400 (no server), -1401 (the server did not start).
    int CreateServer(const char* localIp, int sipPort, int transport, int mediaPort);
    // Detaches both sessions, stops and destroys the server; 0.
    int DestroyServer();
    // The port the media offers carry: the one the transport really bound.
    void SetMediaPort(int port);

    int CreateRemoteSession();
    int CreateAlarmSession();
    void ReleaseRemoteSession();
    void ReleaseAlarmSession();
    // True when the target is the one recorded; otherwise records it.
    bool IsSameLoginTarget(const char* serverIp, int serverPort);
    void ClearLoginTarget();

    std::shared_ptr<CRemoteNetSession> MainSession() const;
    std::shared_ptr<CAlarmNetSession> AlarmSession() const;
    CNetNotifierImpl* Bridge() const { return bridge_.get(); }
    int Transport() const { return transport_; }

private:
    void DestroySignallingSession(long id);

    std::unique_ptr<CNetNotifierImpl> bridge_;
    SOKEL_LIB::NetServer* server_ = nullptr;
    mutable std::mutex slotLock_;
    std::shared_ptr<CRemoteNetSession> main_;  // guarded by slotLock_
    std::shared_ptr<CAlarmNetSession> alarm_;  // guarded by slotLock_
    std::string localIp_;
    int mediaPort_ = 6000;
    int transport_ = 2;
    std::string lastServerIp_;  // guarded by slotLock_
    int lastServerPort_ = 0;    // guarded by slotLock_
};
