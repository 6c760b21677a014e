/*
 * Owns the TCP and UDP transports and the table of sessions by handle. SetSessionBasePort starts a
 * transport's listener; StartAvSession creates a session, gives it the local address, starts it
 * and only then enters it in the table, where the lookups by handle, connection, address or SSRC
 * find it. configLock_ guards the local IP and base ports, tableLock_ the table and the count of
 * TCP clients. The two are not nested here, and neither is held while a session starts or stops.
 */
#include "Transport/Flumen/CAvSessionManager.h"

#include "Platform/Tarn/TcpServer.h"
#include "Transport/Birra/UdpServer.h"
#include "Transport/Flumen/AvTransLog.h"
#include "Transport/Flumen/CAvTcpClientSession.h"
#include "Transport/Flumen/CAvTcpServer.h"
#include "Transport/Flumen/CAvTcpServerSession.h"
#include "Transport/Flumen/CAvUdpClientSession.h"
#include "Transport/Flumen/CAvUdpServer.h"
#include "Transport/Flumen/CAvUdpServerSession.h"
#include "Transport/Flumen/SameAddress.h"

using KvDOMAIN::InetAddress;

namespace {

// Handles are never reused within a process, not even across Fini and Init.
std::atomic<long> g_lastHandle{0};

bool IsUdpKind(int type) { return type == kUdpClientSession || type == kUdpServerSession; }

}  // namespace

// Both transports exist from here on, listening or not, so sessions can be given their pointers at
// any time. They receive `this` before construction has finished, so their constructors must not
// call back into it.
CAvSessionManager::CAvSessionManager(IAvNotifer* notifier)
    : notifier_(notifier),
      tcp_(new CAvTcpServer(notifier, this)),
      udp_(new CAvUdpServer(notifier, this)) {}

// Each listener is stopped before its transport goes. The resets in the body destroy the
// transports while the table and the locks, which their calls back may need, still exist.
CAvSessionManager::~CAvSessionManager() {
    if (tcpStarted_) tcp_->StopListen();
    tcp_.reset();
    if (udpStarted_) udp_->StopListen();
    udp_.reset();
}

long CAvSessionManager::SetSessionBasePort(const InetAddress& local, EnSessionType type,
                                           bool udpBasePortSet) {
    std::lock_guard<std::mutex> guard(configLock_);
    // One IP serves TCP and UDP alike, so a later call for either kind changes what sessions
    // started afterwards are given.
    localIp_ = local.IP;
    if (static_cast<unsigned>(type) > kUdpServerSession) {
        AvTransLog(4, "AvTransmitter::SetSessionBasePort 端口类型错误");
        return -7990;
    }
    const InetAddress listen(local.IP, local.Port, 0);
    if (!IsUdpKind(type)) {
        tcpBasePort_ = local.Port;
        if (tcpStarted_) return 0;
        if (tcp_->StartListen(listen) < 0) return -1;
        // Set only after success, so a failed listen can be tried again and the destructor stops
        // only what runs.
        tcpStarted_ = true;
        // Port 0 asked for any free port: sessions report the one taken.
        if (local.Port == 0) tcpBasePort_ = tcp_->GetListenPort();
        return 0;
    }
    if (udpBasePortSet) {
        AvTransLog(4, "AvTransmitter::SetSessionBasePort 重复设置UDP基端口！");
        return -7989;
    }
    udpBasePort_ = local.Port;
    if (!udpStarted_) {
        if (udp_->StartListen(listen) < 0) return -1;
        udpStarted_ = true;
        if (local.Port == 0) udpBasePort_ = udp_->GetListenPort();
    }
    return 0;
}

int CAvSessionManager::GetBasePort(EnSessionType type) const {
    std::lock_guard<std::mutex> guard(configLock_);
    return IsUdpKind(type) ? udpBasePort_ : tcpBasePort_;
}

// Null is the answer to a type outside the four, which StartAvSession refuses beforehand and so
// need not test for.
std::unique_ptr<CAvTransSession> CAvSessionManager::CreateSession(int ssrc, EnSessionType type,
                                                                  void* user) {
    switch (type) {
        case kTcpClientSession:
            return std::make_unique<CAvTcpClientSession>(ssrc, user, tcp_.get(), notifier_);
        case kTcpServerSession:
            return std::make_unique<CAvTcpServerSession>(ssrc, user, tcp_.get(), notifier_);
        case kUdpClientSession:
            return std::make_unique<CAvUdpClientSession>(ssrc, user, udp_.get(), notifier_);
        case kUdpServerSession:
            return std::make_unique<CAvUdpServerSession>(ssrc, user, udp_.get(), notifier_);
    }
    return nullptr;
}

bool CAvSessionManager::AdmitTcpClient() {
    std::unique_lock<std::shared_mutex> guard(tableLock_);
    // The first client is admitted whatever the cache size, which also avoids dividing by zero.
    // The divisor leaves out the newcomer: a cache of three shares admits a fourth client, since
    // with 3 counted the quotient is exactly one share, and refuses the fifth, since with 4 it
    // falls below.
    if (tcpClientCount_ > 0 && receiveCacheSize_ / tcpClientCount_ < kTcpClientCacheShare) {
        return false;
    }
    ++tcpClientCount_;
    return true;
}

void CAvSessionManager::ReleaseTcpClient() {
    std::unique_lock<std::shared_mutex> guard(tableLock_);
    --tcpClientCount_;
}

long CAvSessionManager::StartAvSession(int ssrc, EnSessionType type, void* user) {
    if (static_cast<unsigned>(type) > kUdpServerSession) return -7996;
    // A TCP client is counted when it is admitted, so that concurrent starts cannot all pass
    // the check; a start that fails gives its place back.
    const bool tcpClient = type == kTcpClientSession;
    if (tcpClient && !AdmitTcpClient()) {
        AvTransLog(4, "客户端接收缓存沾满，创建客户端Av会话失败");
        return -7996;
    }
    std::shared_ptr<CAvTransSession> session = CreateSession(ssrc, type, user);
    {
        // The session takes the IP and port in force now; SetSessionBasePort does not pass later
        // changes on to running sessions.
        std::lock_guard<std::mutex> guard(configLock_);
        session->SetLocal(localIp_, IsUdpKind(type) ? udpBasePort_ : tcpBasePort_);
    }
    // Runs without a lock, so that a session calling back into the manager from Start does not
    // deadlock. The table does not list it yet, and a failed start uses up no handle.
    if (session->Start() != 0) {
        if (tcpClient) ReleaseTcpClient();
        return -7995;
    }

    std::unique_lock<std::shared_mutex> guard(tableLock_);
    // Handles begin at 1, so a caller can tell them from the negative error codes. The session
    // learns its handle before the table shows it to other threads.
    const long handle = ++g_lastHandle;
    session->SetHandle(handle);
    sessions_[handle] = session;
    return handle;
}

long CAvSessionManager::StopAvSession(long handle) {
    std::shared_ptr<CAvTransSession> session;
    {
        // Taking the session out under the exclusive lock decides between two stops of one handle:
        // one gets the session, the other -7994. Stop then runs unlocked, on an object this
        // pointer keeps alive.
        std::unique_lock<std::shared_mutex> guard(tableLock_);
        auto it = sessions_.find(handle);
        if (it == sessions_.end()) return -7994;
        session = std::move(it->second);
        sessions_.erase(it);
        if (session->GetSessionType() == kTcpClientSession) --tcpClientCount_;
    }
    session->Stop();
    return 0;
}

void CAvSessionManager::StopAll() {
    std::vector<std::shared_ptr<CAvTransSession>> all;
    {
        std::unique_lock<std::shared_mutex> guard(tableLock_);
        for (auto& [handle, session] : sessions_) {
            // Starts still under way keep their places.
            if (session->GetSessionType() == kTcpClientSession) --tcpClientCount_;
            all.push_back(std::move(session));
        }
        // The moved-from entries are null and the lookups dereference every entry, so the table
        // must be emptied before the lock is released.
        sessions_.clear();
    }
    for (auto& session : all) session->Stop();
}

std::shared_ptr<CAvTransSession> CAvSessionManager::Find(long handle) const {
    // A shared lock lets several threads look up sessions at once; the returned copy keeps the
    // session alive after it is released.
    std::shared_lock<std::shared_mutex> guard(tableLock_);
    auto it = sessions_.find(handle);
    return it == sessions_.end() ? nullptr : it->second;
}

std::string CAvSessionManager::GetLocalIp() const {
    std::lock_guard<std::mutex> guard(configLock_);
    return localIp_;
}

std::shared_ptr<CAvTransSession> CAvSessionManager::SessionByConnection(long connection) const {
    std::shared_lock<std::shared_mutex> guard(tableLock_);
    for (const auto& [handle, session] : sessions_) {
        if (session->GetConnection() == connection) return session;
    }
    return nullptr;
}

long CAvSessionManager::HandleOfConnection(long connection) const {
    std::shared_ptr<CAvTransSession> session = SessionByConnection(connection);
    // The table lock is already free here, but the shared pointer still holds the session.
    return session ? session->GetHandle() : -1;
}

long CAvSessionManager::TcpServerSessionByAddress(const InetAddress& address) const {
    std::shared_lock<std::shared_mutex> guard(tableLock_);
    for (const auto& [handle, session] : sessions_) {
        // Limited to TCP server sessions, so a session of another kind with the same destination
        // is passed over.
        if (session->GetSessionType() == kTcpServerSession &&
            SameAddress(session->GetDestination(), address)) {
            return handle;
        }
    }
    return -1;
}

long CAvSessionManager::SessionBySsrc(int ssrc) const {
    std::shared_lock<std::shared_mutex> guard(tableLock_);
    for (const auto& [handle, session] : sessions_) {
        // Looks at sessions of every kind. StartAvSession does not refuse a duplicate SSRC, so
        // among equals the table's order decides.
        if (session->GetSsrc() == ssrc) return handle;
    }
    return -1;
}

void* CAvSessionManager::UserOf(long handle) const {
    std::shared_ptr<CAvTransSession> session = Find(handle);
    // Null can mean an unknown handle or a session started with a null user.
    return session ? session->GetUser() : nullptr;
}

void CAvSessionManager::Bind(long handle, long connection) const {
    // A handle that has been stopped meanwhile is ignored. The method can be const because it
    // changes the session, not the table.
    if (std::shared_ptr<CAvTransSession> session = Find(handle)) session->SetConnection(connection);
}

std::shared_ptr<CAvTransSession> CAvSessionManager::SessionByDestination(
    const InetAddress& from) const {
    std::shared_lock<std::shared_mutex> guard(tableLock_);
    for (const auto& [handle, session] : sessions_) {
        // The session is asked under the shared lock, so its matching code must not start or stop
        // sessions through the manager, which needs the lock exclusively.
        if (IsUdpKind(session->GetSessionType()) && session->MatchDestination(from)) return session;
    }
    return nullptr;
}

std::shared_ptr<CAvTransSession> CAvSessionManager::SessionByConnectionSsrc(
    int ssrc, long& id, InetAddress& destination) const {
    std::shared_lock<std::shared_mutex> guard(tableLock_);
    for (const auto& [handle, session] : sessions_) {
        // Each UDP session asked gets `id` and `destination` to fill, so a caller should read them
        // only when a session is returned.
        if (IsUdpKind(session->GetSessionType()) &&
            session->FindConnectionBySsrc(ssrc, id, destination)) {
            return session;
        }
    }
    return nullptr;
}
