#pragma once
// What tests steer while the platform runs: accepted users, refusals, silence. Written by the
// test's thread, read by the SIP thread.
#include <map>
#include <mutex>
#include <string>

namespace kvtest {

// A SIP status with the body that goes with it (the client reads a number from the body).
struct SipRefusal {
    int status = 0;  // 0: no refusal
    std::string body;
};

class PlatformControls {
public:
    void SetUser(const std::string& name, const std::string& password);
    void RemoveUser(const std::string& name);
    // The password of a user. A client of kind k registers as "k:name"; that finds "name" too.
    bool FindPassword(const std::string& user, std::string* password) const;
    // A user's password change, found as FindPassword finds the user; false for an unknown one.
    bool ChangePassword(const std::string& user, const std::string& password);

    void SetRegisterRefusal(const SipRefusal& refusal);
    SipRefusal RegisterRefusal() const;

    void SetAnswerKeepalives(bool answer);
    bool AnswerKeepalives() const;

    // Answers MESSAGEs of one CmdType with this status instead of 200 (status 0 removes it).
    void SetMessageRefusal(const std::string& cmdType, const SipRefusal& refusal);
    SipRefusal MessageRefusal(const std::string& cmdType) const;

    // The INVITE answer: status 0 accepts; otherwise that status with the SDP ReturnValue.
    void SetInviteRefusal(int status, int returnValue);
    void InviteRefusal(int* status, int* returnValue) const;

    // false leaves INVITEs without a final answer, to drive the client's answer time-out.
    void SetAnswerInvites(bool answer);
    bool AnswerInvites() const;

    // The Status of the ResponseStatus that follows each decoding-strategy edit.
    void SetStrategyStatus(int status);
    int StrategyStatus() const;

    // The Status of the EmergencyResponse to each EmergencyRequest, and of the ResponseStatus
    // to each stream lock inside a live call.
    void SetEmergencyStatus(int status);
    int EmergencyStatus() const;
    void SetLockStatus(int status);
    int LockStatus() const;

    // The NotifyType of the notice that a played-back or downloaded file has come to its end:
    // 0, which the client reads as the file sent whole.
    static constexpr int kFileEndNotifyType = 0;
    void SetFileEndNotifyType(int notifyType);
    int FileEndNotifyType() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> users_;           // guarded by mutex_
    SipRefusal registerRefusal_;                         // guarded by mutex_
    bool answerKeepalives_ = true;                       // guarded by mutex_
    std::map<std::string, SipRefusal> messageRefusals_;  // guarded by mutex_
    int inviteStatus_ = 0;                               // guarded by mutex_
    int inviteReturnValue_ = 0;                          // guarded by mutex_
    int strategyStatus_ = 0;                             // guarded by mutex_
    int emergencyStatus_ = 0;                            // guarded by mutex_
    int lockStatus_ = 0;                                 // guarded by mutex_
    bool answerInvites_ = true;                          // guarded by mutex_
    int fileEndNotifyType_ = kFileEndNotifyType;         // guarded by mutex_
};

}  // namespace kvtest
