// Stream lock and close notices inside a media call. A lock is answered by the peer's
// ResponseStatus of its SN inside the call; the notices are not answered.
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/NetSessionImpl.h"
#include "Signalling/Session/SipLayer/SipSession.h"

namespace SOKEL_LIB {

long NetSessionImpl::LockStream(long handle, bool lock, std::string& info) {
    if (GetState() != kOnline) return kErrNotDone;
    RequestHold hold = streamLockSlot_.Hold();
    LockStreamCmd record;
    record.SN = NextSn();
    record.Handle = handle;
    record.Enable = lock;
    std::string xml;
    if (!GetLockStreamCmdXML(record, xml)) return kErrNotDone;
    std::shared_ptr<SipSession> sip = GetSipSession();
    if (!sip) return kErrNotDone;
    if (!lock) {
        long sent = sip->SendInfo(handle, xml.c_str(), static_cast<int>(xml.size()), 0);
        return sent < 0 ? sent : 0;
    }
    info.clear();
    // Expected before the send: the answer names the SN.
    lockAnswers_.Expect(record.SN);
    long sent = sip->SendInfo(handle, xml.c_str(), static_cast<int>(xml.size()), 0);
    if (sent < 0) {
        lockAnswers_.Forget(record.SN);
        return sent;
    }
    KeyedAnswers<std::string>::Answer answer;
    if (lockAnswers_.Await(record.SN, kStatusSeconds, &answer) !=
        KeyedAnswers<std::string>::Outcome::kAnswered) {
        return kErrNotDone;
    }
    info = std::move(answer.payload);
    return answer.code;
}

void NetSessionImpl::SetLockStreamAnswer(int sn, int status, std::string info) {
    if (GetNotifier() == nullptr) return;
    // Only a lock waiting for this SN takes it; a status for any other request is dropped.
    if (!lockAnswers_.IsExpected(sn)) return;
    lockAnswers_.Deliver(sn, status, std::move(info));
}

long NetSessionImpl::LockStreamNotify(long handle, bool lock) {
    if (GetState() != kOnline) return kErrNotDone;
    RequestHold hold = lockNoticeSlot_.Hold();
    LockStreamNotifyCmd record;
    record.SN = NextSn();
    record.Handle = handle;
    record.Enable = lock;
    std::string xml;
    if (!GetLockStreamNotifyCmdXML(record, xml)) return kErrNotDone;
    std::shared_ptr<SipSession> sip = GetSipSession();
    if (!sip) return kErrNotDone;
    long sent = sip->SendInfo(handle, xml.c_str(), static_cast<int>(xml.size()), 0);
    return sent < 0 ? sent : 0;
}

long NetSessionImpl::ForceCloseStreamNotify(int type, long handle, int status) {
    if (GetState() != kOnline) return kErrNotDone;
    CommonResponseCmd record;
    record.CmdType = kCmdForceCloseStreamNotify;
    record.SN = NextSn();
    record.Type = type;
    record.Status = status;
    std::string xml;
    if (!GetCommonResponseCmdXML(record, xml)) return kErrNotDone;
    std::shared_ptr<SipSession> sip = GetSipSession();
    if (!sip) return kErrNotDone;
    long sent = sip->SendCallMessage(handle, xml.c_str(), static_cast<int>(xml.size()), 0);
    return sent < 0 ? sent : 0;
}

}  // namespace SOKEL_LIB
