/*
 * Forwards requests to a signalling session owned elsewhere, and answers -1 once it has been
 * detached. Each request holds the lock shared for its whole call, so requests may overlap, while
 * Detach needs it exclusively and so cannot clear the pointer under a running one.
 */
#include "Channels/Tessel/AlarmNetSession.h"

#include "Signalling/Session/NetSession.h"

namespace {
constexpr int kAlarmReconnectSeconds = 60;
}

CAlarmNetSession::CAlarmNetSession(SOKEL_LIB::NetSession* session) : session_(session) {}

CAlarmNetSession::~CAlarmNetSession() = default;

// Must not be called from inside a request on the same thread: that thread still holds the shared
// lock, and the exclusive one would never come.
void CAlarmNetSession::Detach() {
    std::unique_lock<std::shared_mutex> guard(lock_);
    session_ = nullptr;
}

long CAlarmNetSession::GetSessionID() {
    std::shared_lock<std::shared_mutex> guard(lock_);
    return session_ == nullptr ? -1 : session_->GetSessionID();
}

long CAlarmNetSession::Login(const char* serverIp, int serverPort, const char* user,
                             const char* password, int userType) {
    std::shared_lock<std::shared_mutex> guard(lock_);
    if (session_ == nullptr) return -1;
    const long result =
        session_->Login(serverIp, serverPort, kAlarmClientId, user, password, userType);
    // A positive result is folded to 0, so 7 becomes 0 while -3 is passed on as it is.
    return result < 0 ? result : 0;
}

long CAlarmNetSession::Logout() {
    std::shared_lock<std::shared_mutex> guard(lock_);
    if (session_ == nullptr) return -1;
    session_->Logout();
    return 0;
}

long CAlarmNetSession::StartReconnect(bool enable) {
    std::shared_lock<std::shared_mutex> guard(lock_);
    if (session_ == nullptr) return -1;
    return session_->StartReconnect(enable, kAlarmReconnectSeconds);
}

long CAlarmNetSession::SubscribeGPSInfo(const std::string& id, int value) {
    std::shared_lock<std::shared_mutex> guard(lock_);
    if (session_ == nullptr) return -1;
    return session_->SubscribeGPSInfo(id, value);
}
