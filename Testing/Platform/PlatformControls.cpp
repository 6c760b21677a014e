/*
 * Keeps the settings that steer the platform's answers, all behind one mutex that each public
 * method holds for its whole body. Readers get copies, never references, so a value stays valid
 * after the lock is gone. Settings persist until they are set again; reading one does not use it
 * up. Looking up a password and changing one share the same user search, while adding and removing
 * users go by the exact name.
 */
#include "Testing/Platform/PlatformControls.h"

namespace kvtest {
namespace {

// "2:admin" -> "admin": the client prefixes its kind (a number) to the user name.
std::string WithoutKind(const std::string& user) {
    // An empty result means that there is no usable prefix, as in "admin" or ":admin".
    const std::size_t colon = user.find(':');
    if (colon == std::string::npos || colon == 0) {
        return std::string();
    }
    // Only digits make a prefix: "12:admin" gives "admin", "a:admin" gives nothing.
    for (std::size_t i = 0; i < colon; ++i) {
        if (user[i] < '0' || user[i] > '9') {
            return std::string();
        }
    }
    // Cut at the first colon, so "2:a:b" gives "a:b".
    return user.substr(colon + 1);
}

// The user as named, else without its kind.
template <typename Users>
auto FindUser(Users& users, const std::string& user) {
    // The exact name wins: a stored "2:admin" is found before "admin". The caller must hold mutex_
    // for as long as it uses the iterator.
    auto it = users.find(user);
    if (it == users.end()) {
        const std::string plain = WithoutKind(user);
        // An empty name is not looked up, so "2:" finds nobody.
        it = plain.empty() ? users.end() : users.find(plain);
    }
    return it;
}

}  // namespace

// Adds the user or overwrites the password of an existing one.
void PlatformControls::SetUser(const std::string& name, const std::string& password) {
    std::lock_guard<std::mutex> lock(mutex_);
    users_[name] = password;
}

// An unknown name is ignored, and "2:admin" does not remove "admin".
void PlatformControls::RemoveUser(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    users_.erase(name);
}

bool PlatformControls::ChangePassword(const std::string& user, const std::string& password) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = FindUser(users_, user);
    if (it == users_.end()) {
        return false;
    }
    // Written through the iterator, so a change for "2:admin" updates the "admin" entry it found
    // instead of adding a second one.
    it->second = password;
    return true;
}

// On false `*password` is left untouched; the pointer must not be null.
bool PlatformControls::FindPassword(const std::string& user, std::string* password) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = FindUser(users_, user);
    if (it == users_.end()) {
        return false;
    }
    *password = it->second;
    return true;
}

// A default SipRefusal, with status 0, lifts the refusal.
void PlatformControls::SetRegisterRefusal(const SipRefusal& refusal) {
    std::lock_guard<std::mutex> lock(mutex_);
    registerRefusal_ = refusal;
}

SipRefusal PlatformControls::RegisterRefusal() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return registerRefusal_;
}

void PlatformControls::SetAnswerKeepalives(bool answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answerKeepalives_ = answer;
}

bool PlatformControls::AnswerKeepalives() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return answerKeepalives_;
}

void PlatformControls::SetMessageRefusal(const std::string& cmdType, const SipRefusal& refusal) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Erased rather than stored, so the map holds only refusals in force.
    if (refusal.status == 0) {
        messageRefusals_.erase(cmdType);
    } else {
        messageRefusals_[cmdType] = refusal;
    }
}

SipRefusal PlatformControls::MessageRefusal(const std::string& cmdType) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = messageRefusals_.find(cmdType);
    // A type without an entry yields status 0, meaning no refusal.
    return it == messageRefusals_.end() ? SipRefusal() : it->second;
}

// Both values change under one lock, so InviteRefusal cannot return the status of one call with
// the return value of another.
void PlatformControls::SetInviteRefusal(int status, int returnValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    inviteStatus_ = status;
    inviteReturnValue_ = returnValue;
}

// Writes through both pointers, so neither may be null.
void PlatformControls::InviteRefusal(int* status, int* returnValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    *status = inviteStatus_;
    *returnValue = inviteReturnValue_;
}

void PlatformControls::SetAnswerInvites(bool answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answerInvites_ = answer;
}

bool PlatformControls::AnswerInvites() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return answerInvites_;
}

void PlatformControls::SetStrategyStatus(int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    strategyStatus_ = status;
}

int PlatformControls::StrategyStatus() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return strategyStatus_;
}

void PlatformControls::SetEmergencyStatus(int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    emergencyStatus_ = status;
}

int PlatformControls::EmergencyStatus() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return emergencyStatus_;
}

void PlatformControls::SetLockStatus(int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    lockStatus_ = status;
}

int PlatformControls::LockStatus() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lockStatus_;
}

void PlatformControls::SetFileEndNotifyType(int notifyType) {
    std::lock_guard<std::mutex> guard(mutex_);
    fileEndNotifyType_ = notifyType;
}

// Gives kFileEndNotifyType until a test sets another value.
int PlatformControls::FileEndNotifyType() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return fileEndNotifyType_;
}

}  // namespace kvtest
