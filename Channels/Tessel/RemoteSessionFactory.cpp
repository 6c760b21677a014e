/*
 * Builds and tears down the signalling server, and keeps the current main and alarm session
 * wrappers in two slots. CreateServer must succeed first, since the two session creators return -1
 * while server_ is null. Each creator asks the server for a signalling session, wraps it and swaps
 * the wrapper into its slot; the release methods and DestroyServer detach wrappers before their
 * signalling sessions go away.
 */
#include "Channels/Tessel/RemoteSessionFactory.h"

#include <new>

#include "Channels/Tessel/TesselLog.h"
#include "Signalling/Session/NetServer.h"
#include "Signalling/Session/NetSession.h"
#include "Signalling/Session/SokelDll.h"

namespace {
constexpr size_t kMaxLocalIp = 51;
// The cut is applied before both comparing and recording, so an address longer than 48 characters
// still matches itself on the next login.
constexpr size_t kMaxServerIp = 48;
}  // namespace

CRemoteSessionFactory::~CRemoteSessionFactory() { DestroyServer(); }

// The bridge is set before Start so that callbacks have a receiver from the first moment. Address,
// port and transport are stored only after Start succeeds; a failed call leaves their earlier
// values.
int CRemoteSessionFactory::CreateServer(const char* localIp, int sipPort, int transport,
                                        int mediaPort) {
    bridge_.reset(new (std::nothrow) CNetNotifierImpl);
    if (!bridge_) {
        TesselLog(1, "Tessel::Alloc CNetNotifierImple failed!");
        return -5;
    }
    server_ = SOKEL_LIB::SokelDll::CreateServer("", localIp, sipPort, 2, "255.255.255.0");
    if (server_ == nullptr) {
        bridge_.reset();
        TesselLog(1, "SokelDll::CreateServer return NULL!");
        return -1400;
    }
    server_->SetNotifier(bridge_.get());
    if (server_->Start() < 0) {
        DestroyServer();
        return -1401;
    }
    localIp_ = std::string(localIp == nullptr ? "" : localIp).substr(0, kMaxLocalIp);
    mediaPort_ = mediaPort;
    transport_ = transport;
    TesselLog(1, "SokelDll::CreateServer success!");
    return 0;
}

int CRemoteSessionFactory::DestroyServer() {
    std::shared_ptr<CRemoteNetSession> main;
    std::shared_ptr<CAlarmNetSession> alarm;
    {
        // Only the copies are taken under slotLock_. Detach waits for requests under way, and
        // waiting with the lock held would block everyone asking for a session.
        std::lock_guard<std::mutex> guard(slotLock_);
        main = main_;
        alarm = alarm_;
    }
    // The server frees its sessions: the wrappers that streams may still hold forget them.
    if (main) main->Detach();
    if (alarm) alarm->Detach();
    if (server_ != nullptr) {
        server_->Stop();
        SOKEL_LIB::SokelDll::DestroyServer(server_->GetServerID());
        server_ = nullptr;
        // The server was given a raw pointer to the bridge, so the bridge goes only after the
        // server is destroyed.
        bridge_.reset();
    }
    TesselLog(1, "SokelDll::DestroyServer Success!");
    return 0;
}

// Wrappers take the port at construction and keep it const, so a change reaches only sessions
// created afterwards.
void CRemoteSessionFactory::SetMediaPort(int port) { mediaPort_ = port; }

int CRemoteSessionFactory::CreateRemoteSession() {
    if (server_ == nullptr) return -1;
    SOKEL_LIB::NetSession* session = server_->CreateSession();
    if (session == nullptr) return -1;
    std::shared_ptr<CRemoteNetSession> wrapper(
        new (std::nothrow) CRemoteNetSession(session, localIp_.c_str(), mediaPort_, transport_));
    if (!wrapper) {
        server_->DestroySession(session->GetSessionID());
        return -5;
    }
    // Declared outside the locked block, so if this is the last reference the old wrapper is
    // destroyed after slotLock_ is released.
    std::shared_ptr<CRemoteNetSession> previous;
    {
        std::lock_guard<std::mutex> guard(slotLock_);
        previous = main_;
        main_ = wrapper;
    }
    // The replaced session's signalling session is left to the server, as it always was.
    return 0;
}

int CRemoteSessionFactory::CreateAlarmSession() {
    if (server_ == nullptr) return -1;
    SOKEL_LIB::NetSession* session = server_->CreateSession();
    if (session == nullptr) return -1;
    std::shared_ptr<CAlarmNetSession> wrapper(new (std::nothrow) CAlarmNetSession(session));
    if (!wrapper) {
        server_->DestroySession(session->GetSessionID());
        return -5;
    }
    std::shared_ptr<CAlarmNetSession> previous;
    {
        std::lock_guard<std::mutex> guard(slotLock_);
        previous = alarm_;
        alarm_ = wrapper;
    }
    return 0;
}

void CRemoteSessionFactory::DestroySignallingSession(long id) {
    if (server_ != nullptr && id >= 0) server_->DestroySession(id);
}

void CRemoteSessionFactory::ReleaseRemoteSession() {
    std::shared_ptr<CRemoteNetSession> main;
    {
        std::lock_guard<std::mutex> guard(slotLock_);
        main.swap(main_);
    }
    if (!main) return;
    // The id is read before Detach, because a detached wrapper no longer knows its signalling
    // session. Detach then drains running requests before the session is destroyed.
    const long id = main->GetSessionID();
    main->Detach();
    DestroySignallingSession(id);
}

void CRemoteSessionFactory::ReleaseAlarmSession() {
    std::shared_ptr<CAlarmNetSession> alarm;
    {
        std::lock_guard<std::mutex> guard(slotLock_);
        alarm.swap(alarm_);
    }
    if (!alarm) return;
    const long id = alarm->GetSessionID();
    alarm->Detach();
    DestroySignallingSession(id);
}

bool CRemoteSessionFactory::IsSameLoginTarget(const char* serverIp, int serverPort) {
    const std::string ip = std::string(serverIp == nullptr ? "" : serverIp).substr(0, kMaxServerIp);
    // Comparing and recording happen under one lock: of two threads bringing the same new target,
    // one gets false and the other true.
    std::lock_guard<std::mutex> guard(slotLock_);
    if (ip == lastServerIp_ && serverPort == lastServerPort_) return true;
    lastServerIp_ = ip;
    lastServerPort_ = serverPort;
    return false;
}

void CRemoteSessionFactory::ClearLoginTarget() {
    std::lock_guard<std::mutex> guard(slotLock_);
    lastServerIp_.clear();
    lastServerPort_ = 0;
}

std::shared_ptr<CRemoteNetSession> CRemoteSessionFactory::MainSession() const {
    std::lock_guard<std::mutex> guard(slotLock_);
    return main_;
}

std::shared_ptr<CAlarmNetSession> CRemoteSessionFactory::AlarmSession() const {
    std::lock_guard<std::mutex> guard(slotLock_);
    return alarm_;
}
