// Login, logout, keepalive and re-login of a session, and its session thread.
#include <cstdio>

#include "Common/Domain/CopyText.h"
#include "Platform/Win/DebugOutput.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/INetNotifier.h"
#include "Signalling/Session/NetSessionImpl.h"
#include "Signalling/Session/SipLayer/SipLayerResults.h"
#include "Signalling/Session/SipLayer/SipSession.h"
#include "Signalling/Session/SokelLog.h"
#include "Signalling/Session/SokelTime.h"

namespace SOKEL_LIB {
namespace {

constexpr int kLoginExpires = 3600;
constexpr int kMaxClientKind = 4;  // kinds 0 to 4 are sent before the user name
constexpr int kDefaultKeepaliveCount = 3;  // what a count below 1 stands for
constexpr auto kKeepaliveRetryPause = std::chrono::seconds(2);
constexpr auto kSessionTick = std::chrono::seconds(1);
constexpr std::size_t kDeviceIdWidth = 20;

std::string RegisterUser(int kind, const char* user) {
    std::string name = user != nullptr ? user : "";
    if (kind < 0 || kind > kMaxClientKind) return name;
    return std::to_string(kind) + ":" + name;
}

}  // namespace

long NetSessionImpl::Register(const std::string& user, const char* serverIp, int serverPort,
                              const std::string& password, int expires) {
    std::shared_ptr<SipSession> sip = GetSipSession();
    if (!sip) return kErrNotDone;
    return sip->Register(user.c_str(), serverIp, serverPort, password.c_str(), expires, 0);
}

long NetSessionImpl::Login(const char* serverIp, int serverPort, const char* deviceId,
                           const char* user, const char* password, int kind) {
    OperationScope busy(*this);
    std::unique_lock<std::mutex> lock(loginMutex_);
    pendingRegistration_ = -1;
    if (IsStopping() || !GetSipSession()) return kErrNotDone;
    loginCode_ = -1;
    loginHasAnswer_ = false;
    std::string secret = password != nullptr ? password : "";
    long registration =
        Register(RegisterUser(kind, user), serverIp, serverPort, secret, kLoginExpires);
    pendingRegistration_ = registration;
    if (registration < 0) {
        SetState(kLoginFailed);
        OutputDebugStringA("Sokel--->调用Register失败。\r\n");
        return registration;
    }
    auto deadline = SokelTime::DeadlineAfter(kLoginSeconds);
    loginAnswered_.wait_until(lock, deadline, [&] { return loginHasAnswer_ || IsStopping(); });
    if (IsStopping()) return kErrNotDone;
    // A platform whose port is closed answers nothing, as one that is silent, but says so at
    // once: the login ends the same way without waiting out its time.
    if (!loginHasAnswer_ || loginCode_ == kSipNoAnswer) {
        OutputDebugStringA("Sokel--->登陆超时\r\n");
        // A late answer for this registration is refused from now on.
        pendingRegistration_ = kErrLoginTimeout;
        SetState(kLoginFailed);
        return kErrLoginTimeout;
    }
    if (loginCode_ != 0) {
        SetState(kLoginFailed);
        // A refusal is negative, also when the platform's code is not: a positive result
        // would read as a registration number.
        return loginCode_ < 0 ? loginCode_ : -loginCode_;
    }
    if (GetState() != kLost) {
        // Kept whole: a re-login must present exactly what the first login did.
        std::lock_guard<std::mutex> guard(loginDataLock_);
        kind_ = kind;
        user_ = user != nullptr ? user : "";
        password_ = secret;
        deviceId_ = std::string(deviceId != nullptr ? deviceId : "").substr(0, kDeviceIdWidth);
    }
    SetState(kOnline);
    lastLoginTick_.store(SokelTime::Now());
    return registration;
}

long NetSessionImpl::SetLoginAnswer(long registration, long code) {
    {
        std::lock_guard<std::mutex> guard(loginMutex_);
        if (registration != pendingRegistration_ || loginHasAnswer_) return -1;
        loginCode_ = code;
        loginHasAnswer_ = true;
    }
    loginAnswered_.notify_all();
    return 0;
}

long NetSessionImpl::Logout() {
    OperationScope busy(*this);
    std::lock_guard<std::mutex> guard(logoutMutex_);
    if (GetState() == kIdle) return 0;
    std::shared_ptr<SipSession> sip = GetSipSession();
    if (!sip) return kErrNotDone;
    {
        std::lock_guard<std::mutex> login(loginMutex_);
        loginCode_ = -1;
        loginHasAnswer_ = false;
    }
    std::string user;
    std::string password;
    {
        std::lock_guard<std::mutex> data(loginDataLock_);
        user = RegisterUser(kind_, user_.c_str());
        password = password_;
    }
    sip->Register(user.c_str(), sip->GetRemoteIP().c_str(), sip->GetRemotePort(), password.c_str(),
                  0, 0);
    SetState(kIdle);
    return 0;
}

long NetSessionImpl::StartReconnect(bool enable, int seconds) {
    reloginEnabled_.store(enable);
    reloginSeconds_.store(seconds);
    return 0;
}

long NetSessionImpl::SetKeepAlive(int seconds, int count) {
    // A zero or negative interval would send back to back: the default stays.
    keepaliveSeconds_.store(seconds < 1 ? kDefaultKeepaliveSeconds : seconds);
    keepaliveCount_.store(count < 1 ? kDefaultKeepaliveCount : count);
    return 0;
}

long NetSessionImpl::Relogin() {
    OutputDebugStringA("Sokel--->重新登陆.\r\n");
    std::shared_ptr<SipSession> sip = GetSipSession();
    if (!sip) return kErrNotDone;
    std::string ip = sip->GetRemoteIP();
    int port = sip->GetRemotePort();
    std::string deviceId;
    std::string user;
    std::string password;
    int kind = -1;
    {
        std::lock_guard<std::mutex> guard(loginDataLock_);
        deviceId = deviceId_;
        user = user_;
        password = password_;
        kind = kind_;
    }
    NetSession& self = *this;
    long result =
        self.Login(ip.c_str(), port, deviceId.c_str(), user.c_str(), password.c_str(), kind);
    lastLoginTick_.store(SokelTime::Now());
    return result;
}

long NetSessionImpl::SendKeepalive() {
    if (GetState() != kOnline) return kErrNotDone;
    // The caller's interval and missed-answer count: the shell asks for 5 s and 2, so that a
    // silent platform is noticed within about 17 s rather than the 43 s of the defaults.
    const auto intervalMs = static_cast<uint32_t>(keepaliveSeconds_.load() * 1000);
    if (SokelTime::Since(lastKeepalive_.load()) < SokelTime::ScaledMs(intervalMs)) return 0;
    const long attempts = keepaliveCount_.load();
    if (!GetSipSession()) return kErrNotDone;
    long result = kErrNotDone;
    RequestHold hold = keepaliveSlot_.Hold();
    for (long attempt = 0; attempt < attempts; ++attempt) {
        if (IsStopping()) return kErrNotDone;
        ExchangeSpec spec;
        spec.seconds = kDialogSeconds;
        Exchange x = SendAndWait(
            hold,
            [this](int sn, std::string& xml) {
                KeepAliveNotifyCmd record;
                record.SN = sn;
                CopyText(record.DeviceID, OwnDeviceId());
                return GetKeepAliveNotifyCmdXML(record, xml);
            },
            spec);
        if (x.outcome == Exchange::Outcome::kStopping) return kErrNotDone;
        if (x.outcome == Exchange::Outcome::kSendFailed ||
            x.outcome == Exchange::Outcome::kNoSipSession ||
            x.outcome == Exchange::Outcome::kNotOnline ||
            x.outcome == Exchange::Outcome::kBuildFailed) {
            return kErrNotDone;
        }
        if (x.Ok()) {
            result = 0;
            break;
        }
        DebugText("Sokel--->发送心跳失败,错误码：%ld  %ld.\r\n", x.sent, x.code);
        result = kErrNotDone;
        if (attempt + 1 < attempts && !stop_.Sleep(kKeepaliveRetryPause)) return kErrNotDone;
    }
    lastKeepalive_.store(SokelTime::Now());
    return result;
}

void NetSessionImpl::SessionThread() {
    bool refusalReported = false;
    while (!IsStopping()) {
        SessionTick(&refusalReported);
        stop_.Sleep(kSessionTick);
    }
    OutputDebugStringA("\r\nSokel--->回话线程退出.\r\n");
}

void NetSessionImpl::SessionTick(bool* refusalReported) {
    // Only a session still Online is lost: a Logout meanwhile leaves it Idle.
    if (IsInitiatedHere() && GetState() == kOnline && SendKeepalive() < 0 && !IsStopping() &&
        ChangeState(kOnline, kLost)) {
        if (GetNotifier() != nullptr) {
            OutputDebugStringA("\r\nSokel--->回调异常前.\r\n");
            CallException(kExceptionLost);
            OutputDebugStringA("\r\nSokel--->回调异常后.\r\n");
        }
    }
    if (GetState() != kLost || !reloginEnabled_.load()) return;
    long interval =
        static_cast<long>(SokelTime::Scaled(std::chrono::seconds(reloginSeconds_.load())).count());
    if (static_cast<long>(SokelTime::Since(lastLoginTick_.load())) <= interval) return;
    long result = Relogin();
    // A refusal's code may be positive: only a login that went Online counts as one.
    if (result >= 0 && GetState() == kOnline) {
        SetState(kOnline);
        CallException(kExceptionLoggedInAgain);
        return;
    }
    SetState(kLost);
    if (result == kErrLoginRefused && !*refusalReported) {
        CallException(kExceptionReloginRefused);
        *refusalReported = true;
        reloginEnabled_.store(false);
    }
}

}  // namespace SOKEL_LIB
