/*
 * Creates a session, runs its threads and takes it down, and serves the small getters from the SIP
 * layer. Create starts the threads once a shared owner exists, and each thread holds the session
 * while its body runs. OperationScope counts the operations in flight; the destructor stops the
 * threads, waits for that count to reach zero and only then destroys the SIP session. The getters
 * look the SIP session up afresh by server and session id, and return a fallback when there is
 * none.
 */
#include "Signalling/Session/NetSessionImpl.h"

#include <osipparser2/osip_port.h>

#include "Platform/Win/DebugOutput.h"
#include "Signalling/Session/INetNotifier.h"
#include "Signalling/Session/SipLayer/ISipLayer.h"
#include "Signalling/Session/SipLayer/SipServer.h"
#include "Signalling/Session/SipLayer/SipSession.h"

namespace SOKEL_LIB {
namespace {

// StopThreadGroup gives waiting operations this long to see the flag before joining.
constexpr auto kStopGrace = std::chrono::milliseconds(10);

}  // namespace

std::shared_ptr<NetSessionImpl> NetSessionImpl::Create(long serverId, long sessionId) {
    // The threads can start only after this owner exists: StartGroupThread uses weak_from_this,
    // which is empty inside the constructor, and the bodies would then be skipped.
    std::shared_ptr<NetSessionImpl> session(new NetSessionImpl(serverId, sessionId));
    session->StartThreads();
    return session;
}

NetSessionImpl::NetSessionImpl(long serverId, long sessionId)
    : serverId_(serverId), sessionId_(sessionId) {}

NetSessionImpl::OperationScope::OperationScope(NetSessionImpl& session) : session_(session) {
    std::lock_guard<std::mutex> guard(session_.busyLock_);
    ++session_.busy_;
}

NetSessionImpl::OperationScope::~OperationScope() {
    std::lock_guard<std::mutex> guard(session_.busyLock_);
    // Notified under the lock: the destructor may free the session once it sees zero.
    if (--session_.busy_ == 0) session_.idle_.notify_all();
}

NetSessionImpl::~NetSessionImpl() {
    OutputDebugStringA("Sokel--->网络回话销毁.");
    StopThreadGroup();
    {
        std::unique_lock<std::mutex> lock(busyLock_);
        idle_.wait(lock, [this] { return busy_ == 0; });
    }
    if (std::shared_ptr<SipServer> sip = CurrentSipLayer().GetServer(serverId_)) {
        sip->DestroySession(sessionId_);
    }
}

void NetSessionImpl::StartThreads() {
    StartGroupThread([](NetSessionImpl& self) { self.SessionThread(); });
    StartGroupThread([](NetSessionImpl& self) { self.TimerThread(); });
    timerWake_.Reset();
}

bool NetSessionImpl::StartGroupThread(std::function<void(NetSessionImpl&)> body) {
    // The thread captures only a weak reference, so one that has yet to run does not keep the
    // session alive; if the session is gone by then, the body is skipped.
    std::weak_ptr<NetSessionImpl> weak = weak_from_this();
    return threads_.Start([weak, body = std::move(body)] {
        // Held for the thread's run: a session destroyed meanwhile goes when it ends.
        std::shared_ptr<NetSessionImpl> self = weak.lock();
        if (self) body(*self);
    });
}

void NetSessionImpl::StopThreadGroup() {
    if (!stop_.Stop()) return;
    state_.store(kStopping);
    // Every answer table woke with the flag; these events wake the rest.
    timerWake_.Set();
    { std::lock_guard<std::mutex> guard(loginMutex_); }
    // The empty lock of loginMutex_ just above lets a waiter that has already tested its condition
    // under that mutex reach its wait; without it, this notify could come too early and be missed.
    loginAnswered_.notify_all();
    std::this_thread::sleep_for(kStopGrace);
    OutputDebugStringA("\r\nSokel--->准备退出线程组.\r\n");
    threads_.JoinAll();
    OutputDebugStringA("\r\nSokel--->线程组内的所有线程退出.\r\n");
}

std::shared_ptr<SipSession> NetSessionImpl::GetSipSession() {
    std::shared_ptr<SipServer> sip = CurrentSipLayer().GetServer(serverId_);
    return sip ? sip->GetSession(sessionId_) : nullptr;
}

std::string NetSessionImpl::OwnDeviceId() {
    std::lock_guard<std::mutex> guard(loginDataLock_);
    return deviceId_;
}

void NetSessionImpl::CallException(int code) {
    // Read once, so the null test and the call use the same pointer even if SetNotifier runs in
    // between.
    INetNotifier* notifier = GetNotifier();
    if (notifier == nullptr || IsStopping()) return;
    notifier->onException(this, code);
}

// An empty result stands alike for a missing SIP session, a null password and a null digest.
std::string NetSessionImpl::CheckAuthorization(const char* password) {
    std::shared_ptr<SipSession> sip = GetSipSession();
    if (!sip || password == nullptr) return std::string();
    char* digest = sip->CheckAuthorization(password);
    if (digest == nullptr) return std::string();
    std::string text = digest;
    // The digest has been copied into text, so the C string is released here, with osip's own
    // function.
    osip_free(digest);
    return text;
}

long NetSessionImpl::GetSessionID() { return sessionId_; }

std::string NetSessionImpl::GetSipName() {
    std::shared_ptr<SipSession> sip = GetSipSession();
    return sip ? sip->GetLocalUser() : std::string();
}

std::string NetSessionImpl::GetRemoteIP() {
    std::shared_ptr<SipSession> sip = GetSipSession();
    return sip ? sip->GetRemoteIP() : std::string();
}

long NetSessionImpl::GetRemotePort() {
    std::shared_ptr<SipSession> sip = GetSipSession();
    return sip ? sip->GetRemotePort() : -1;
}

// False also when there is no SIP session, so false alone does not show that the peer is reached
// directly.
bool NetSessionImpl::GetSipFlag() {
    std::shared_ptr<SipSession> sip = GetSipSession();
    return sip ? sip->IsBehindNat() : false;
}

std::string NetSessionImpl::GetPeerIP() {
    std::shared_ptr<SipSession> sip = GetSipSession();
    return sip ? sip->GetRemoteNatIP() : std::string();
}

long NetSessionImpl::GetPeerPort() {
    std::shared_ptr<SipSession> sip = GetSipSession();
    return sip ? sip->GetRemoteNatPort() : -1;
}

}  // namespace SOKEL_LIB
