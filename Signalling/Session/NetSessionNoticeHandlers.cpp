// Handlers of the peer's notices, and of the commands that come inside a call.
#include <cstdlib>
#include <cstring>

#include "Platform/Win/DebugOutput.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/DeviceIdText.h"
#include "Signalling/Session/HandlerPattern.h"
#include "Signalling/Session/SokelTime.h"

namespace SOKEL_LIB {
namespace {

// Both timing notices end in onTimingNotify, and this value is all that tells the application
// which one came.
constexpr int kServerTiming = 2;
constexpr int kDeviceTiming = 1;

// The type code of a 20-character device id (its characters 11 to 13); 0 for another length.
int TypeCodeOf(const char* id) {
    // Looks at one character more than a valid id has, which is enough to tell a longer text from
    // a fitting one without reading further. A 25-character id gives 21, not 20, and so yields 0.
    if (strnlen(id, kDeviceIdLength + 1) != kDeviceIdLength) return 0;
    // Indexes count from 0, so 10 to 12 are characters 11 to 13: "34020000001310000001" gives
    // "131" and the result 131. Text that does not begin with a digit becomes 0 in atoi, which
    // matches none of the types tested here.
    char digits[4] = {id[10], id[11], id[12], '\0'};
    return std::atoi(digits);
}

// In OnNotifyKeepalive only these two types raise onNotifyDeviceStatus; other ids count as a sign
// of life and nothing more.
bool IsCamera(int type) { return type == 131 || type == 132; }

// The devices whose status notices this library sends in a keepalive's body.
bool IsNotifiedDevice(int type) {
    // Wider than IsCamera: it decides which slot receives the answer to a notice of ours. A type
    // added to the status notices must be added here too, or its answers go to the keepalive slot.
    return type == 111 || type == 112 || type == 113 || type == 114 || type == 118 ||
           IsCamera(type);
}

// The body is not read: the notice itself is the news.
bool TakeAnyBody(std::string&, const std::string&) { return true; }

}  // namespace

// A peer's keepalive (or a device's status in one). The answer depends on the session: a peer
// that is not logged in is refused, one that is Lost gets no answer.
int NetSessionImpl::OnNotifyKeepalive(SipSession* sip, int mode, int tid, std::string body,
                                      int code) {
    KeepAliveNotifyCmd record;
    if (mode == kRequestMode) {
        // A peer reaches here only Online, revived by this very keepalive if it was Lost; the
        // server's check thread may have lost it again on its old stamp meanwhile, so the
        // stamp comes first and the revival is repeated.
        if (!IsInitiatedHere()) {
            SetLastKeepalive(SokelTime::Now());
            // Moves the session only out of Lost; one that is Idle stays so and is refused below.
            ChangeState(kLost, kOnline);
        }
        // Read once, so both tests below judge the same value even if another thread changes the
        // state in between.
        long state = GetState();
        if (state == kIdle) return static_cast<int>(AnswerFailure(sip, tid));
        // Silence covers each state other than Online and Idle, Lost among them.
        if (state != kOnline) return 0;
        // For a session initiated here this is the first stamp, since the block above was skipped;
        // for a peer it renews the one just set.
        SetLastKeepalive(SokelTime::Now());
        Answer200(sip, tid);
        INetNotifier* notifier = GetNotifier();
        // Stamp and answer are already done, so an unreadable body still keeps the session alive
        // and costs only the device notice.
        if (!ParseKeepAliveNotifyCmdXML(record, body)) return 0;
        if (IsCamera(TypeCodeOf(record.DeviceID)) && notifier != nullptr) {
            OutputDebugStringA("\r\nSokel--->设备状态通知.\r\n");
            // Status 1 is reported as true, any other value as false.
            notifier->onNotifyDeviceStatus(this, record.DeviceID, record.Status == 1);
        }
        return 0;
    }
    // The body is needed to choose the slot, so an answer whose body cannot be read completes
    // neither of them.
    if (mode != kAnswerMode || !ParseKeepAliveNotifyCmdXML(record, body)) return 0;
    // Our keepalive and our device-status notices share the body: the device id tells them.
    if (strnlen(record.DeviceID, kDeviceIdLength + 1) != kDeviceIdLength) {
        // An id of any other length, an empty one included, cannot name a device, so this answers
        // a plain keepalive.
        keepaliveSlot_.Answer(tid, code);
        OutputDebugStringA("\r\nSokel--->心跳编号.\r\n");
    } else if (IsNotifiedDevice(TypeCodeOf(record.DeviceID))) {
        OutputDebugStringA("\r\nSokel--->接收设备状态通知回应.\r\n");
        deviceStatusNoticeSlot_.Answer(tid, code);
    } else {
        // A full-length id whose type is not a notified one belongs to a keepalive as well: type
        // 200 ends here, while type 132 goes to the device-status slot.
        keepaliveSlot_.Answer(tid, code);
    }
    return 0;
}

int NetSessionImpl::OnNotifyDecStrategy(SipSession* sip, int mode, int tid, std::string body,
                                        int code) {
    // The pattern shared by most handlers below: the template argument is the record, which the
    // parser fills and the lambda turns into one callback. The slot is where the answer to our own
    // notice of this kind goes. All three must belong to the same command; the slot is the one the
    // compiler cannot check.
    return HandleMessage<DecoderStrategyNotifyCmd>(
        *this, sip, mode, tid, body, code, &strategyChangeSlot_, AnswerRule::kAlways,
        ParseDecoderStrategyNotifyCmdXML, [this](INetNotifier& n, DecoderStrategyNotifyCmd& r) {
            // The callback takes a list of devices, but the notice names one, so it is wrapped in
            // a list of one.
            std::vector<std::string> ids{r.DeviceID};
            n.onNotifyDecStrategyChange(this, r.SN, r.OperateType, ids);
        });
}

int NetSessionImpl::OnNotifyDecStrategySync(SipSession* sip, int mode, int tid, std::string body,
                                            int code) {
    return HandleMessage<DecoderStrategyRunSynNotifyCmd>(
        *this, sip, mode, tid, body, code, &strategySyncSlot_, AnswerRule::kAlways,
        ParseDecoderStrategyRunSynNotifyCmdXML,
        [this](INetNotifier& n, DecoderStrategyRunSynNotifyCmd& r) {
            // The third argument is a fixed 0, not a value from the notice.
            n.onNotifyDecStrategySync(this, r.SN, 0, r.DecStrategyList);
        });
}

int NetSessionImpl::OnNotifySynRunningDecStrategy(SipSession* sip, int mode, int tid,
                                                  std::string body, int code) {
    return HandleMessage<DecoderStrategyIsRunningNotifyCmd>(
        *this, sip, mode, tid, body, code, &runningStrategySlot_, AnswerRule::kAlways,
        ParseDecoderStrategyIsRunningNotifyCmdXML,
        [this](INetNotifier& n, DecoderStrategyIsRunningNotifyCmd& r) {
            n.onSynRuningQueryDec(this, r.SN, r.OperateType);
        });
}

int NetSessionImpl::OnNotifyDeviceOnOffStatusList(SipSession* sip, int mode, int tid,
                                                  std::string body, int code) {
    // The whole device list goes to the application in a single callback, not one callback per
    // device.
    return HandleMessage<DeviceOnOffStatusNotifyCmd>(
        *this, sip, mode, tid, body, code, &deviceOnOffSlot_, AnswerRule::kAlways,
        ParseDeviceOnOffStatusNotifyCmdXML, [this](INetNotifier& n, DeviceOnOffStatusNotifyCmd& r) {
            n.onDeviceOnOffStatusNotify(this, r.SN, r.DeviceList);
        });
}

int NetSessionImpl::OnNotifyServiceImplStatus(SipSession* sip, int mode, int tid, std::string body,
                                              int code) {
    // Uses the same deviceOnOffSlot_ as OnNotifyDeviceOnOffStatusList, so the answers to both
    // notices arrive in one slot. Whoever changes how that slot is used has to consider both.
    return HandleMessage<ServiceImplStatusNotifyCmd>(
        *this, sip, mode, tid, body, code, &deviceOnOffSlot_, AnswerRule::kAlways,
        ParseServiceImplStatusNotifyCmdXML, [this](INetNotifier& n, ServiceImplStatusNotifyCmd& r) {
            // front() needs at least one element, so an empty list ends here without a callback.
            if (r.ServiceStatusList.empty()) return;
            // The callback takes one status: of a list of three, the first is reported and the
            // other two are dropped.
            n.onServiceImplStatusNotify(this, r.SN, r.ServiceStatusList.front());
        });
}

int NetSessionImpl::OnNotifyServerTiming(SipSession* sip, int mode, int tid, std::string body,
                                         int code) {
    // TakeAnyBody accepts whatever comes, so an empty or malformed body cannot hold the news back.
    // The record is a plain string because the template needs a type, and the lambda ignores it.
    // There is no slot, as no answer is waited for.
    return HandleMessage<std::string>(
        *this, sip, mode, tid, body, code, nullptr, AnswerRule::kAlways, TakeAnyBody,
        [this](INetNotifier& n, std::string&) { n.onTimingNotify(this, kServerTiming); });
}

int NetSessionImpl::OnNotifyDeviceTiming(SipSession* sip, int mode, int tid, std::string body,
                                         int code) {
    // Differs from the server's timing notice only in the constant it passes on.
    return HandleMessage<std::string>(
        *this, sip, mode, tid, body, code, nullptr, AnswerRule::kAlways, TakeAnyBody,
        [this](INetNotifier& n, std::string&) { n.onTimingNotify(this, kDeviceTiming); });
}

int NetSessionImpl::OnNotifyVodAlarmInfo(SipSession* sip, int mode, int tid, std::string body,
                                         int code) {
    // The alarm details pass through as parsed, with the notice's SN beside them.
    return HandleMessage<VodAlarmInfoNotifyCmd>(
        *this, sip, mode, tid, body, code, &alarmNoticeSlot_, AnswerRule::kAlways,
        ParseVodAlarmInfoNotifyCmdXML, [this](INetNotifier& n, VodAlarmInfoNotifyCmd& r) {
            n.onVodAlarmInfoNotify(this, r.SN, r.Info);
        });
}

int NetSessionImpl::OnNotifyGrabDevice(SipSession* sip, int mode, int tid, std::string body,
                                       int code) {
    return HandleMessage<GrabDeviceNotifyCmd>(*this, sip, mode, tid, body, code, &grabNoticeSlot_,
                                              AnswerRule::kAlways, ParseGrabDeviceNotifyCmdXML,
                                              [this](INetNotifier& n, GrabDeviceNotifyCmd& r) {
                                                  n.onDeviceGrabNotify(this, r.SN, r.Info);
                                              });
}

int NetSessionImpl::OnNotifyClientTriggerInfo(SipSession* sip, int mode, int tid, std::string body,
                                              int code) {
    // Client and record triggers have a slot each, so an answer to one does not complete a wait
    // for the other.
    return HandleMessage<ClientTriggerInfoNotifyCmd>(
        *this, sip, mode, tid, body, code, &clientTriggerSlot_, AnswerRule::kAlways,
        ParseClientTriggerInfoNotifyCmdXML, [this](INetNotifier& n, ClientTriggerInfoNotifyCmd& r) {
            n.onNotifyClientTrigger(this, r.SN, r.Info);
        });
}

int NetSessionImpl::OnNotifyRecordTriggerInfo(SipSession* sip, int mode, int tid, std::string body,
                                              int code) {
    return HandleMessage<RecordTriggerInfoNotifyCmd>(
        *this, sip, mode, tid, body, code, &recordTriggerSlot_, AnswerRule::kAlways,
        ParseRecordTriggerInfoNotifyCmdXML, [this](INetNotifier& n, RecordTriggerInfoNotifyCmd& r) {
            n.onNotifyRecordTrigger(this, r.SN, r.Info);
        });
}

// The same user logged in elsewhere: this session's threads end. Only the platform this
// client logged in with may say so; a peer that registered with us is refused.
int NetSessionImpl::OnNotifyClientUserReLogin(SipSession* sip, int mode, int tid, std::string body,
                                              int code) {
    // Only the answer to our own notice is handled here. It stops no threads and, unlike a
    // request, is taken whichever side initiated the session.
    if (mode == kAnswerMode) return static_cast<int>(reloginNoticeSlot_.Answer(tid, code));
    if (mode != kRequestMode) return 0;
    // The refusal comes before anything else, so a peer that registered with us cannot end this
    // session's threads.
    if (!IsInitiatedHere()) return static_cast<int>(AnswerFailure(sip, tid));
    // The answer goes out before the threads are stopped, so it does not depend on anything that
    // the stop ends.
    Answer200(sip, tid);
    // Comes before the notifier test and the parsing: the login is over even if the body is
    // unreadable or nobody listens. The application hears of it only afterwards, with the stop
    // already requested.
    StopThreadGroup();
    ClientUserReLoginNotifyCmd record;
    INetNotifier* notifier = GetNotifier();
    if (notifier == nullptr || !ParseClientUserReLoginNotifyCmdXML(record, body)) return 0;
    notifier->onClientUserReLoginNotify(this, record.SN, record.ReLoginInfo);
    return 0;
}

int NetSessionImpl::OnNotifyUpdateDecOutStrategyPos(SipSession* sip, int mode, int tid,
                                                    std::string body, int code) {
    return HandleMessage<UpdateDecOutStrategyPosCmd>(
        *this, sip, mode, tid, body, code, &strategyPositionSlot_, AnswerRule::kAlways,
        ParseUpdateDecOutStrategyPosCmdXML, [this](INetNotifier& n, UpdateDecOutStrategyPosCmd& r) {
            // The position is given by two ids, the strategy and its output, together with the new
            // rectangle.
            n.onUpdateDecOutStrategyPos(this, r.SN, r.DecStrategyID, r.DecOutStrategyID, r.Rect);
        });
}

int NetSessionImpl::OnNotifyCommonMsgNotify(SipSession* sip, int mode, int tid, std::string body,
                                            int code) {
    return HandleMessage<CommonMsgNotifyCmd>(*this, sip, mode, tid, body, code, &commonMsgSlot_,
                                             AnswerRule::kAlways, ParseCommonMsgNotifyCmdXML,
                                             [this](INetNotifier& n, CommonMsgNotifyCmd& r) {
                                                 n.onCommonMsgNotify(this, r.SN, r.Message);
                                             });
}

int NetSessionImpl::OnNotifyUpdateRTStreamLevelNotify(SipSession* sip, int mode, int tid,
                                                      std::string body, int code) {
    return HandleMessage<UpdateRTStreamLevelNotifyCmd>(
        *this, sip, mode, tid, body, code, &streamLevelSlot_, AnswerRule::kAlways,
        ParseUpdateRTStreamLevelNotifyCmdXML,
        [this](INetNotifier& n, UpdateRTStreamLevelNotifyCmd& r) {
            // The stream is named by the handle in the body, and the SN is not passed on.
            n.onUpdateRTStreamLevelNotify(this, r.Handle, r.Level);
        });
}

// Forced log-offs and restarts are taken only from the platform this client logged in with.
int NetSessionImpl::OnNotifyForceUserOffline(SipSession* sip, int mode, int tid, std::string body,
                                             int code) {
    // The test covers requests only; an answer goes on to HandleMessage, where the null slot means
    // that nobody waits for it. It must stay ahead of that call, which would otherwise accept the
    // request and tell the application.
    if (mode == kRequestMode && !IsInitiatedHere())
        return static_cast<int>(AnswerFailure(sip, tid));
    return HandleMessage<ForceUserOfflineNotifyCmd>(
        *this, sip, mode, tid, body, code, nullptr, AnswerRule::kAlways,
        ParseForceUserOfflineNotifyCmdXML, [this](INetNotifier& n, ForceUserOfflineNotifyCmd& r) {
            // The application gets the duration and the response code, but not the SN.
            n.onForceUserOfflineNotify(this, r.PersistTime, r.RespCode);
        });
}

int NetSessionImpl::OnNotifyRestartEncoder(SipSession* sip, int mode, int tid, std::string body,
                                           int code) {
    // The same gate as for a forced log-off: a restart asked for by a peer that registered with us
    // is refused and does not reach the application.
    if (mode == kRequestMode && !IsInitiatedHere())
        return static_cast<int>(AnswerFailure(sip, tid));
    // Encoder restart, decoder restart and gateway id share one record and one parser, so the
    // parsed data does not show which notice it was. Only the callback in the lambda tells them
    // apart; a handler copied from this one must change it.
    return HandleMessage<CommonNotifyCmd>(*this, sip, mode, tid, body, code, nullptr,
                                          AnswerRule::kAlways, ParseCommonNotifyCmdXML,
                                          [this](INetNotifier& n, CommonNotifyCmd& r) {
                                              n.onEncoderRestartNotify(this, r.SN, r.ID);
                                          });
}

int NetSessionImpl::OnNotifyRestartDecoder(SipSession* sip, int mode, int tid, std::string body,
                                           int code) {
    // Repeated in each restricted handler, because HandleMessage is not told who initiated the
    // session; a new restricted notice needs it as well.
    if (mode == kRequestMode && !IsInitiatedHere())
        return static_cast<int>(AnswerFailure(sip, tid));
    return HandleMessage<CommonNotifyCmd>(*this, sip, mode, tid, body, code, nullptr,
                                          AnswerRule::kAlways, ParseCommonNotifyCmdXML,
                                          [this](INetNotifier& n, CommonNotifyCmd& r) {
                                              n.onDecoderRestartNotify(this, r.SN, r.ID);
                                          });
}

int NetSessionImpl::OnNotifyGatewayIDNotify(SipSession* sip, int mode, int tid, std::string body,
                                            int code) {
    // Has no test for the initiating side, so a gateway id is taken from either kind of peer.
    return HandleMessage<CommonNotifyCmd>(
        *this, sip, mode, tid, body, code, nullptr, AnswerRule::kAlways, ParseCommonNotifyCmdXML,
        [this](INetNotifier& n, CommonNotifyCmd& r) { n.onGatewayIDNotify(this, r.SN, r.ID); });
}

int NetSessionImpl::OnNotifyDataUpdateNotify(SipSession* sip, int mode, int tid, std::string body,
                                             int code) {
    return HandleMessage<DataUpdateNotifyCmd>(
        *this, sip, mode, tid, body, code, nullptr, AnswerRule::kAlways,
        ParseDataUpdateNotifyCmdXML, [this](INetNotifier& n, DataUpdateNotifyCmd& r) {
            // Only the three type codes are passed on: they tell what kind of data changed,
            // without the SN.
            n.onDataUpdateNotify(this, r.DataModuleType, r.DataOperateType, r.DataType);
        });
}

// The GPS notices are answered like their siblings; the answer to our own GPS notices is
// not waited for, so answer mode does nothing.
int NetSessionImpl::OnNotifySubscribeGPSInfo(SipSession* sip, int mode, int tid, std::string body,
                                             int code) {
    // A subscription uses its own record, with an ID and a SubType, in place of the common
    // notice's ID and SN.
    return HandleMessage<CommonSubscribeCmd>(*this, sip, mode, tid, body, code, nullptr,
                                             AnswerRule::kAlways, ParseCommonSubscribeCmdXml,
                                             [this](INetNotifier& n, CommonSubscribeCmd& r) {
                                                 n.onSubscribeGPSInfo(this, r.ID, r.SubType);
                                             });
}

int NetSessionImpl::OnNotifyNotifyGPSInfo(SipSession* sip, int mode, int tid, std::string body,
                                          int code) {
    // The lambda captures nothing, because onSendGPSInfo takes no session; the application has
    // just the ID and the data to tell where a position came from.
    return HandleMessage<NotifyGPSInfoCmd>(
        *this, sip, mode, tid, body, code, nullptr, AnswerRule::kAlways, ParseNotifyGPSInfoCmdXML,
        [](INetNotifier& n, NotifyGPSInfoCmd& r) { n.onSendGPSInfo(r.ID, r.Info); });
}

// In a call the caller answers the request; the call stands in for the body's handle.
int NetSessionImpl::OnQueryLockStream(SipSession*, int call, std::string body) {
    INetNotifier* notifier = GetNotifier();
    LockStreamCmd record;
    // RouteLiveCallBody ignores this result, and for a request the answer has already been sent,
    // so a failure here does not reach the peer.
    if (notifier == nullptr || !ParseLockStreamCmdXML(record, body)) return kErrNotDone;
    // Passing call rather than a handle from the body ties the lock to the call the command came
    // in.
    notifier->onLockStream(this, record.SN, call, record.Enable);
    return 0;
}

int NetSessionImpl::OnNotifyLockStreamNotify(SipSession*, int call, std::string body) {
    INetNotifier* notifier = GetNotifier();
    LockStreamNotifyCmd record;
    // The record is parsed only when there is a notifier to receive it.
    if (notifier == nullptr || !ParseLockStreamNotifyCmdXML(record, body)) return kErrNotDone;
    notifier->onLockStreamNotify(this, record.SN, call, record.Enable);
    return 0;
}

// The status of our stream lock, answered inside its call.
int NetSessionImpl::OnCallResponseStatus(SipSession*, int, std::string body) {
    ResponseStatusCmd record;
    // No notifier is asked for: the status is kept in the session, not handed to a callback, so it
    // is taken even when no application listens.
    if (!ParseResponseStatusCmdXML(record, body)) return kErrNotDone;
    // The SN goes along with the status, so the stored answer can be matched to the lock request
    // it belongs to. An unreadable body stores nothing.
    SetLockStreamAnswer(record.SN, record.Status, record.Info);
    return 0;
}

}  // namespace SOKEL_LIB
