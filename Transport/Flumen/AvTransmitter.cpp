/*
 * Checks the arguments of each call and passes it to the session manager, or to the session that
 * Lookup finds by handle. The manager exists only between Init and Fini; outside that time calls
 * answer with an error code, an empty value or nothing at all. A found session is held by shared
 * pointer, so it outlives the call even if another thread stops it meanwhile. manager_ itself is
 * read without a lock, so Init and Fini must not overlap other calls.
 */
#include "Transport/Flumen/AvTransmitter.h"

#include <new>

#include "Common/Technic/IpAddress.h"
#include "Platform/Tarn/TcpServer.h"
#include "Transport/Birra/UdpServer.h"
#include "Transport/Flumen/AvTransLog.h"
#include "Transport/Flumen/CAvSessionManager.h"
#include "Transport/Flumen/CAvTransSession.h"
#include "Transport/Flumen/CAvUdpServer.h"

using KvDOMAIN::InetAddress;

namespace {

bool IsKnownFamily(int family) { return family == 0 || family == 1; }

}  // namespace

AvTransmitter::AvTransmitter(IAvNotifer* notifier) : notifier_(notifier) {}

AvTransmitter::~AvTransmitter() { Fini(); }

long AvTransmitter::Init() {
    // A repeated Init counts as success and leaves the manager and its running sessions as they
    // are.
    if (initialised_) {
        AvTransLog(4, "AvTransmitter::Init 请勿重复初始化！");
        return 0;
    }
    OpenAvTransLogs();
    AvTransLog(2, "正在初始化AvTransLayer...");
    TcpServer::Init();
    UdpServer::Init();
    manager_.reset(new (std::nothrow) CAvSessionManager(notifier_));
    if (!manager_) {
        AvTransLog(4, "AvTransmitter::Init 创建Av 会话管理器失败！");
        return kErrAvInit;
    }
    // Set only once the manager exists: after a failed creation Init can be tried again, and Fini
    // has nothing to undo.
    initialised_ = true;
    return 0;
}

// Also run by the destructor, so it must bear being called twice: the second call finds
// initialised_ false and returns 0.
long AvTransmitter::Fini() {
    if (!initialised_) return 0;
    UdpServer::Fini();
    TcpServer::Fini();
    // Sessions were given raw pointers to the manager's transports, so they are stopped while
    // those still exist. The manager's destructor stops the listeners but no sessions.
    manager_->StopAll();
    manager_.reset();
    CloseAvTransTrace();
    initialised_ = false;
    // Lets the UDP base port be chosen anew after the next Init.
    udpBasePortSet_ = false;
    return 0;
}

long AvTransmitter::SetSessionBasePort(const InetAddress& local, EnSessionType type) {
    // Tested before the manager, so a bad IP gives -7992 even without Init.
    if (!IsValidIPAddress(local.IP)) {
        AvTransLog(4, "AvTransmitter::SetSessionBasePort 非法IP地址！");
        return kErrAvBadIp;
    }
    if (!manager_) return kErrAvNotInitialised;
    const long result = manager_->SetSessionBasePort(local, type, udpBasePortSet_);
    // Both UDP types share one port and one flag: once it is set for the client type, a call for
    // the server type answers -7989. A failed call leaves the flag alone, so another port can be
    // tried.
    if (result == 0 && (type == kUdpClientSession || type == kUdpServerSession)) {
        udpBasePortSet_ = true;
    }
    return result;
}

int AvTransmitter::GetSessionBasePort(EnSessionType type) const {
    if (!manager_) return static_cast<int>(kErrAvNotInitialised);
    // The unsigned cast refuses both ends with one comparison: -1 becomes 4294967295, which is
    // above 3.
    if (static_cast<unsigned>(type) > kUdpServerSession)
        return static_cast<int>(kErrAvBasePortType);
    return manager_->GetBasePort(type);
}

// The third argument, the payload type, is ignored here; each RTP send names its own.
long AvTransmitter::StartAvSession(int ssrc, EnSessionType type, int, void* user) {
    if (!manager_) return kErrAvNotInitialised;
    return manager_->StartAvSession(ssrc, type, user);
}

// Tells the two failures apart through `error`: no manager is logged and gives -7987, an unknown
// handle gives -7994 without a log entry. On success `error` is not touched.
std::shared_ptr<CAvTransSession> AvTransmitter::Lookup(const char* noManagerText, long handle,
                                                       long& error) const {
    if (!manager_) {
        AvTransLog(4, noManagerText);
        error = kErrAvNotInitialised;
        return nullptr;
    }
    std::shared_ptr<CAvTransSession> session = manager_->Find(handle);
    if (!session) error = kErrAvNoSession;
    return session;
}

long AvTransmitter::JoinAvSession(long handle, int ssrc) {
    long error = 0;
    auto session = Lookup("AvTransmitter::JoinAvSession 会话管理指针为空", handle, error);
    return session ? session->Join(ssrc) : error;
}

long AvTransmitter::LeaveAvSession(long handle, int ssrc) {
    long error = 0;
    auto session = Lookup("AvTransmitter::LeaveAvSession 会话管理指针为空", handle, error);
    return session ? session->Leave(ssrc) : error;
}

long AvTransmitter::AddDestination(long handle, const InetAddress& address, bool flag) {
    long error = 0;
    auto session = Lookup("AvTransmitter::AddDestination 会话管理指针为空", handle, error);
    return session ? session->AddDestination(address, flag) : error;
}

long AvTransmitter::DelDestination(long handle, const InetAddress& address) {
    long error = 0;
    auto session = Lookup("AvTransmitter::DelDestination 会话管理指针为空", handle, error);
    if (!session) return error;
    // The 0 that follows says only that the session was found, not that the address was among its
    // destinations.
    session->DelDestination(address);
    return 0;
}

long AvTransmitter::SetReceiveDataMode(long handle, bool frameMode) {
    long error = 0;
    auto session = Lookup("AvTransmitter::SetReceiveDataMode 会话管理指针为空", handle, error);
    if (!session) return error;
    session->SetFrameMode(frameMode);
    return 0;
}

long AvTransmitter::SendRtpData(long handle, char* data, int len, int payloadType, int extension) {
    // The lambda may capture by reference because SendChecked runs it before returning.
    return SendChecked(handle, data, len, [&](CAvTransSession& session) {
        return session.SendRtpData(data, len, payloadType, extension);
    });
}

long AvTransmitter::SendRtpDataAs(long handle, int ssrc, char* data, int len, int payloadType,
                                  int extension) {
    return SendChecked(handle, data, len, [&](CAvTransSession& session) {
        return session.SendRtpDataAs(ssrc, data, len, payloadType, extension);
    });
}

long AvTransmitter::SendChecked(long handle, const char* data, int len,
                                const std::function<long(CAvTransSession&)>& send) {
    long error = 0;
    auto session = Lookup("AvTransmitter::SendRtpData 会话管理指针为空", handle, error);
    // Tests the manager and not the session, so that bad arguments take precedence over an unknown
    // handle: an unknown handle with len 0 gives -7993, not -7994.
    if (!manager_) return error;
    if (data == nullptr || len <= 0) {
        AvTransLog(4, "AvTransmitter::SendRtpData pszData/nSize 参数错误");
        return kErrAvBadArgument;
    }
    return session ? send(*session) : error;
}

long AvTransmitter::SendRTPTo(long handle, char* data, int len, const InetAddress& address) {
    long error = 0;
    auto session = Lookup("AvTransmitter::SendRTPTo 会话管理指针为空", handle, error);
    if (!manager_) return error;
    if (data == nullptr || len <= 0) {
        AvTransLog(4, "AvTransmitter::SendRtpData pszData/nSize 参数错误");
        return kErrAvBadArgument;
    }
    if (!session) return error;
    // Comes last, so an unknown handle is reported before a bad family, which shares -7993 with
    // bad data.
    if (!IsKnownFamily(address.Family)) return kErrAvBadArgument;
    return session->SendRtpTo(data, len, address);
}

long AvTransmitter::SendRTCPTo(long handle, int subtype, char* const name, char* appData,
                               int appLen, const InetAddress& address) {
    long error = 0;
    auto session = Lookup("AvTransmitter::SendRTCPTo 会话管理指针为空", handle, error);
    if (!manager_) return error;
    // appLen must be at least 1, so an APP packet without data is refused.
    if (appData == nullptr || appLen <= 0) {
        AvTransLog(4, "AvTransmitter::SendRtpData pszAppData/nAppLen 参数错误");
        return kErrAvBadArgument;
    }
    if (!session) return error;
    if (!IsKnownFamily(address.Family)) return kErrAvBadArgument;
    return session->SendRtcpAppTo(subtype, name, appData, appLen, address);
}

// The handle is ignored: the manager keeps one local IP for all sessions.
std::string AvTransmitter::GetLocalAddr(long) {
    if (!manager_) {
        AvTransLog(4, "AvTransmitter::GetLocalAddr 会话管理指针为空");
        return std::string();
    }
    return manager_->GetLocalIp();
}

int AvTransmitter::GetLocalBasePort(long handle) {
    long error = 0;
    auto session = Lookup("AvTransmitter::GetLocalBasePort 会话管理指针为空", handle, error);
    // Port and error share the int, so a caller must check for a negative result before using it
    // as a port.
    return session ? session->GetLocalBasePort() : static_cast<int>(error);
}

void AvTransmitter::SetRtpPacketSize(long handle, unsigned int size) {
    long error = 0;
    if (auto session = Lookup("AvTransmitter::SetRtpPacketSize 会话管理指针为空", handle, error)) {
        session->SetPacketSize(size);
    }
}

long AvTransmitter::StopAvSession(long handle) {
    if (!manager_) {
        AvTransLog(4, "AvTransmitter::StopAvSession 会话管理指针为空");
        return kErrAvNotInitialised;
    }
    // Goes to the manager instead of using Lookup, because the session must also leave the table.
    return manager_->StopAvSession(handle);
}

void AvTransmitter::SetSendCacheSize(int bytes) {
    // Without a manager the size is dropped, not kept for later, so it has to be set after Init,
    // and again after Fini and a new Init.
    if (manager_) manager_->SetSendCacheSize(bytes);
}

void AvTransmitter::SetReceiveCacheSize(int bytes) {
    if (manager_) manager_->SetReceiveCacheSize(bytes);
}

long AvTransmitter::GetRejectedDatagramCount() const {
    // Asked of the UDP transport as a whole, which the manager creates in its constructor, so no
    // base port or session is needed first.
    return manager_ ? manager_->GetUdpTransport()->GetRejectedCount() : 0;
}

long AvTransmitter::GetDroppedFrameCount() const {
    return manager_ ? manager_->GetUdpTransport()->GetDroppedFrames()->load() : 0;
}
