// Record marks, subscriptions, service addresses, the password change and the notices of a
// session.
#include <cstring>

#include "Common/Domain/CopyText.h"
#include "Common/Technic/TimeText.h"
#include "Platform/Win/DebugOutput.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/DeviceIdText.h"
#include "Signalling/Session/NetSessionImpl.h"

namespace SOKEL_LIB {
namespace {

using Outcome = Exchange::Outcome;

// The one subscription type Subscribe accepts; with another value it returns kErrNotDone before a
// message is built.
constexpr int kDecWallSubscription = 1;
// TimingNotify sends kCmdDeviceTiming for this kind and kCmdServerTiming for the rest, so an
// unknown kind goes out as the server command and is not refused.
constexpr int kDeviceTimingKind = 1;
// These three numbers go out as ServiceImplType in an address query and tell the peer which
// address is wanted. They are part of the message, so both ends must agree on them.
constexpr int kServiceType = 10;
constexpr int kAlarmServiceType = 11;
constexpr int kWebServiceType = 18;


// For calls that need no more than success or failure: the reason kept in the Exchange's outcome
// (refused, no answer, not sent) is folded into kErrNotDone.
long ZeroOrFailed(const Exchange& x) { return x.Ok() ? 0 : kErrNotDone; }

// A notice whose send result must be positive.
long SentOrFailed(const Exchange& x) {
    // Being sent is not enough here: a kSent exchange whose sent value is 0 still gives
    // kErrNotDone, while one with sent = 7 gives 0.
    return x.outcome == Outcome::kSent && x.sent > 0 ? 0 : kErrNotDone;
}

// A notice that returns what the SIP layer said.
long SendResult(const Exchange& x) {
    // A failed send hands back the SIP layer's own code in x.sent, so the caller can see why it
    // failed. Outcomes in which the SIP layer was not the one to answer give kErrNotDone.
    return x.outcome == Outcome::kSent || x.outcome == Outcome::kSendFailed ? x.sent : kErrNotDone;
}

// A null time is allowed and becomes empty text, which leaves that end of a query's time range
// blank.
std::string TimeTextOf(const HLV_TIME* time) {
    return time != nullptr ? FormatTimeText(*time) : std::string();
}

}  // namespace

// The common path of the requests that wait for the peer's acknowledgement. The slot belongs to
// one family of requests and is held from before the send until SendAndWait returns. The builder
// runs inside this call, which is why the callers' lambdas may capture their arguments by
// reference.
Exchange NetSessionImpl::Acknowledged(AnswerSlot& slot, const BodyBuilder& build,
                                      const ExchangeSpec& spec) {
    // Offline, the slot is not touched and a default Exchange goes back, which the callers' result
    // helpers then judge.
    if (GetState() != kOnline) return Exchange();
    RequestHold hold = slot.Hold();
    return SendAndWait(hold, build, spec);
}

// Sends without a slot, since no answer is expected. The result therefore says only how the send
// went, not whether the peer acted on the notice.
Exchange NetSessionImpl::Unacknowledged(const BodyBuilder& build, bool requireOnline) {
    ExchangeSpec spec;
    // Zero seconds means SendAndWait does not wait for an answer.
    spec.seconds = 0;
    spec.requireOnline = requireOnline;
    return SendAndWait(build, spec);
}

// ---- Record marks ----

long NetSessionImpl::QueryRecordMark(const char* cameraId, HLV_TIME* start, HLV_TIME* end) {
    // Tested before a number is drawn or a message built, because the id is copied into the
    // record's DeviceID field below.
    if (!FitsDeviceId(cameraId)) return kErrNotDone;
    ExchangeSpec spec;
    // The number is chosen here, from NextHandleSn, because it is also the return value of a
    // successful query.
    spec.sn = NextHandleSn();
    Exchange x = Acknowledged(recordMarkSlot_, [&](int sn, std::string& xml) {
        RecordMarkQueryCmd record;
        record.SN = sn;
        CopyText(record.DeviceID, cameraId);
        record.StartTime = TimeTextOf(start);
        record.EndTime = TimeTextOf(end);
        return GetRecordMarkQueryCmdXML(record, xml);
    }, spec);
    // Success returns the SN the query went out with, not 0 as in the other mark calls. A caller
    // that tests for 0 would take a good query for a failed one.
    return x.Ok() ? x.sn : kErrNotDone;
}

long NetSessionImpl::UploadRecordMark(std::vector<KvDOMAIN::RecordMark>& marks) {
    return ZeroOrFailed(Acknowledged(recordMarkSlot_, [&](int sn, std::string& xml) {
        RecordMarkOperationCmd record;
        record.OperateType = RecordMarkOperationCmd::kUploadMarks;
        record.SN = sn;
        CopyText(record.DeviceID, OwnDeviceId());
        // The whole list travels in one message, so the total and the count in this message are
        // equal: 3 marks give SumNum = 3 and Num = 3, and an empty list is still sent with both at
        // 0. Splitting the list over several messages would need the two to differ.
        record.SumNum = static_cast<int>(marks.size());
        record.Num = record.SumNum;
        record.RecordMarkList = marks;
        return GetRecordMarkOperationCmdXML(record, xml);
    }));
}

// A deletion names each mark by its id alone.
long NetSessionImpl::DeleteRecordMark(std::vector<std::string>& markIds) {
    // The marks are value-initialized, and only MarkID is filled in below.
    std::vector<KvDOMAIN::RecordMark> marks(markIds.size());
    for (size_t i = 0; i < markIds.size(); ++i) {
        // One unfit id ends the call before a message is sent, so a deletion is never sent for
        // part of the list: with 5 ids of which the third does not fit, none of the 5 is
        // requested.
        if (!FitsDeviceId(markIds[i].c_str())) return kErrNotDone;
        CopyText(marks[i].MarkID, markIds[i]);
    }
    return ZeroOrFailed(Acknowledged(recordMarkSlot_, [&](int sn, std::string& xml) {
        RecordMarkOperationCmd record;
        record.OperateType = RecordMarkOperationCmd::kDeleteMarks;
        record.SN = sn;
        CopyText(record.DeviceID, OwnDeviceId());
        record.SumNum = static_cast<int>(marks.size());
        record.Num = record.SumNum;
        record.RecordMarkList = marks;
        return GetRecordMarkOperationCmdXML(record, xml);
    }));
}

// Answers a peer's mark query. The caller passes the SN of that query, and setting it in the spec
// keeps a fresh number from being used, so the peer can match the marks to its question. It takes
// the same slot as the query, upload and deletion.
long NetSessionImpl::SendRecordMark(int sn, std::vector<KvDOMAIN::RecordMark>& marks) {
    ExchangeSpec spec;
    spec.sn = sn;
    return ZeroOrFailed(Acknowledged(
        recordMarkSlot_,
        [&](int number, std::string& xml) {
            RecordMarkResponseCmd record;
            record.SN = number;
            CopyText(record.DeviceID, OwnDeviceId());
            record.SumNum = static_cast<int>(marks.size());
            record.Num = record.SumNum;
            record.RecordMarkList = marks;
            return GetRecordMarkResponseCmdXML(record, xml);
        },
        spec));
}

// ---- Subscriptions ----

long NetSessionImpl::Subscribe(int type, bool enable) {
    // The type serves only as a gate; the message itself carries the fixed command
    // kCmdSubscribeDecWall.
    if (type != kDecWallSubscription) return kErrNotDone;
    Exchange x = Acknowledged(subscriptionSlot_, [&](int sn, std::string& xml) {
        MessageSubscribeCmd record;
        record.CmdType = kCmdSubscribeDecWall;
        record.SN = sn;
        CopyText(record.DeviceID, OwnDeviceId());
        // The same command both subscribes and cancels: Enable is 1 for the first and 0 for the
        // second.
        record.Enable = enable ? 1 : 0;
        return GetMessageSubscribeCmdXML(record, xml);
    });
    if (x.Ok()) return 0;
    // Only a refusal or a missing answer is written to the debug output. Being offline or failing
    // to send returns kErrNotDone without a line there.
    if (x.outcome == Outcome::kRefused || x.outcome == Outcome::kNoAnswer) {
        OutputDebugStringA("\r\nSokel--->订阅失败.\r\n");
    }
    return kErrNotDone;
}

// Passes false for requireOnline, so the request is not held to the online state. The return value
// is the SIP layer's own result, not 0 for success.
long NetSessionImpl::SubscribeGPSInfo(std::string id, int subType) {
    return SendResult(Unacknowledged(
        [&](int sn, std::string& xml) {
            CommonSubscribeCmd record;
            record.CmdType = kCmdSubscribeGPSInfo;
            record.SubType = subType;
            record.SN = sn;
            record.ID = id;
            return GetCommonSubscribeCmdXml(record, xml);
        },
        false));
}

// The notice has no SN field filled in, so the number offered to the builder is ignored. As in
// SubscribeGPSInfo, the online state is not required and the SIP layer's result is returned.
long NetSessionImpl::SendGPSInfo(std::string id, std::string info) {
    return SendResult(Unacknowledged(
        [&](int, std::string& xml) {
            NotifyGPSInfoCmd record;
            record.ID = id;
            record.Info = info;
            return GetNotifyGPSInfoCmdXML(record, xml);
        },
        false));
}

// The running-strategy notice has a slot of its own. The operate type is passed on unchecked, and
// 0 means the peer acknowledged the notice, not that it carries an answer to read.
long NetSessionImpl::SynRuningQueryDec(int operateType) {
    return ZeroOrFailed(Acknowledged(runningStrategySlot_, [&](int sn, std::string& xml) {
        DecoderStrategyIsRunningNotifyCmd record;
        record.SN = sn;
        CopyText(record.DeviceID, OwnDeviceId());
        record.OperateType = operateType;
        return GetDecoderStrategyIsRunningNotifyCmdXML(record, xml);
    }));
}

// ---- Service addresses ----

// The request's own answer first, then the peer's answer message of the request's SN, each
// waited for up to 32 s. Each family has a table of its own, so one never ends another's wait.
template <typename T>
bool NetSessionImpl::ExchangeThenAwait(AnswerSlot& slot, KeyedAnswers<T>& results,
                                       const BodyBuilder& build, T* payload) {
    // Held until the function returns, so the slot covers both waits. With up to 32 s for each,
    // one call can keep it for about 64 s.
    RequestHold hold = slot.Hold();
    ExchangeSpec spec;
    // Drawn here and not left to SendAndWait, because the number must be known before the send to
    // register the wait under it.
    spec.sn = NextSn();
    // Must come before the send: the peer's answer message may arrive before SendAndWait has
    // returned, and it has to find its SN already expected.
    results.Expect(*spec.sn);
    Exchange x = SendAndWait(hold, build, spec);
    if (!x.Ok()) {
        // Without an acknowledgement nobody will await this SN, so the entry is withdrawn;
        // otherwise it would stay in the table.
        results.Forget(*spec.sn);
        return false;
    }
    typename KeyedAnswers<T>::Answer answer;
    // An acknowledged request can still fail here when the answer message does not come in time.
    // The caller's payload is written only after this test, so it keeps its old value on failure.
    if (results.Await(*spec.sn, kAnswerSeconds, &answer) != KeyedAnswers<T>::Outcome::kAnswered) {
        return false;
    }
    *payload = answer.payload;
    return true;
}

// Shared by the three address queries. They use the same slot whatever the type, while the results
// table is chosen by the kind of answer expected. The info is written only when 0 is returned.
template <typename Info>
long NetSessionImpl::QueryServiceAddress(int type, KeyedAnswers<Info>& results, Info* info) {
    // ExchangeThenAwait does not look at the state before it takes the slot, so its callers test
    // it first.
    if (GetState() != kOnline) return kErrNotDone;
    bool answered = ExchangeThenAwait(
        serviceAddrSlot_, results,
        [&](int sn, std::string& xml) {
            ServiceImplAddrInfoQuestCmd record;
            record.SN = sn;
            record.ServiceImplType = type;
            return GetServiceImplAddrInfoQuestCmdXML(record, xml);
        },
        info);
    return answered ? 0 : kErrNotDone;
}

long NetSessionImpl::GetServiceAddrInfo(KvDOMAIN::ServiceImplInfo& info) {
    return QueryServiceAddress(kServiceType, serviceResult_, &info);
}

// Shares serviceResult_ with GetServiceAddrInfo because both answers have the same type. The SN
// under which each wait is registered tells them apart.
long NetSessionImpl::GetAlarmSvrAddrInfo(KvDOMAIN::ServiceImplInfo& info) {
    return QueryServiceAddress(kAlarmServiceType, serviceResult_, &info);
}

// The web answer has a different type, so it needs its own table; the slot is still the one the
// other two queries use.
long NetSessionImpl::QueryWebSvrAddrInfo(KvDOMAIN::WebServiceImplInfo& info) {
    return QueryServiceAddress(kWebServiceType, webServiceResult_, &info);
}

// Answers a peer's address query under the SN the caller took from it. It uses the slot of the
// address queries this side sends, and waits only for the acknowledgement, as no answer message
// follows an answer.
long NetSessionImpl::SendSvrAddrInfo(int sn, KvDOMAIN::ServiceImplInfo& info) {
    ExchangeSpec spec;
    spec.sn = sn;
    return ZeroOrFailed(Acknowledged(
        serviceAddrSlot_,
        [&](int number, std::string& xml) {
            ServiceImplAddrInfoResponseCmd record;
            record.SN = number;
            CopyText(record.DeviceID, OwnDeviceId());
            record.Info = info;
            return GetServiceImplAddrInfoResponseCmdXML(record, xml);
        },
        spec));
}

// The web-service record names its own device.
long NetSessionImpl::SendWebSvrAddrInfo(int sn, KvDOMAIN::WebServiceImplInfo& info) {
    ExchangeSpec spec;
    spec.sn = sn;
    return ZeroOrFailed(Acknowledged(
        serviceAddrSlot_,
        [&](int number, std::string& xml) {
            WebServiceImplInfoResponseCmd record;
            record.SN = number;
            // The outer DeviceID is taken from the record, where SendSvrAddrInfo puts this
            // session's own id, so the caller must have filled in info.DeviceID.
            CopyText(record.DeviceID, info.DeviceID);
            record.Info = info;
            return GetWebServiceImplInfoResponseCmdXML(record, xml);
        },
        spec));
}

// ---- Acknowledged notices ----

long NetSessionImpl::VodAlarmInfoNotify(KvDOMAIN::VodAlarmInfo& info) {
    // The notices in this group follow one pattern: each kind has its own slot, the caller's info
    // is copied whole into the record, and 0 means the peer acknowledged it.
    return ZeroOrFailed(Acknowledged(alarmNoticeSlot_, [&](int sn, std::string& xml) {
        VodAlarmInfoNotifyCmd record;
        record.SN = sn;
        CopyText(record.DeviceID, OwnDeviceId());
        record.Info = info;
        return GetVodAlarmInfoNotifyCmdXML(record, xml);
    }));
}

long NetSessionImpl::DeviceGrabNotify(KvDOMAIN::GrabDeviceInfo& info) {
    return ZeroOrFailed(Acknowledged(grabNoticeSlot_, [&](int sn, std::string& xml) {
        GrabDeviceNotifyCmd record;
        CopyText(record.DeviceID, OwnDeviceId());
        record.SN = sn;
        record.Info = info;
        return GetGrabDeviceNotifyCmdXML(record, xml);
    }));
}

long NetSessionImpl::NotifyClientTrigger(KvDOMAIN::ClientTriggerInfo& info) {
    return ZeroOrFailed(Acknowledged(clientTriggerSlot_, [&](int sn, std::string& xml) {
        ClientTriggerInfoNotifyCmd record;
        record.SN = sn;
        CopyText(record.DeviceID, OwnDeviceId());
        record.Info = info;
        return GetClientTriggerInfoNotifyCmdXML(record, xml);
    }));
}

long NetSessionImpl::NotifyRecordTrigger(KvDOMAIN::RecordTriggerInfo& info) {
    return ZeroOrFailed(Acknowledged(recordTriggerSlot_, [&](int sn, std::string& xml) {
        RecordTriggerInfoNotifyCmd record;
        record.SN = sn;
        record.Info = info;
        return GetRecordTriggerInfoNotifyCmdXML(record, xml);
    }));
}

// The DeviceID is the one the caller names, not this session's own, so it is checked before use.
// The seconds and the enable flag go out as given.
long NetSessionImpl::EmergencyRequest(const char* deviceId, long seconds, bool enable) {
    if (!FitsDeviceId(deviceId)) return kErrNotDone;
    return ZeroOrFailed(Acknowledged(emergencyRequestSlot_, [&](int sn, std::string& xml) {
        EmergencyRequestCmd record;
        record.SN = sn;
        CopyText(record.DeviceID, deviceId);
        record.Seconds = seconds;
        record.Enable = enable;
        return GetEmergencyRequestCmdXML(record, xml);
    }));
}

// Uses a different slot from EmergencyRequest, so answering the peer does not depend on a request
// of this side that is still waiting.
long NetSessionImpl::EmergencyResponse(const char* deviceId, int status) {
    if (!FitsDeviceId(deviceId)) return kErrNotDone;
    return ZeroOrFailed(Acknowledged(emergencyAnswerSlot_, [&](int sn, std::string& xml) {
        EmergencyResponseCmd record;
        record.SN = sn;
        CopyText(record.DeviceID, deviceId);
        record.Status = status;
        return GetEmergencyResponseCmdXML(record, xml);
    }));
}

// ---- Password change ----

// The peer's "ChangePWResponse" of the request's SN carries the result. The password is
// never logged.
long NetSessionImpl::ChangePWRequest(const char* password, bool& changed) {
    // The state is tested here because ExchangeThenAwait leaves it to its callers, and the null
    // test must come before the builder turns the pointer into text.
    if (GetState() != kOnline || password == nullptr) return kErrNotDone;
    bool answered = ExchangeThenAwait(
        passwordSlot_, passwordResult_,
        [&](int sn, std::string& xml) {
            ChangePWRequestCmd record;
            record.SN = sn;
            record.Password = password;
            return GetChangePWRequestCmdXML(record, xml);
        },
        &changed);
    // Returning 0 means only that the peer answered; whether the password was changed is in the
    // changed flag. A peer that turns the change down gives 0 with changed = false, so callers
    // must read both. On kErrNotDone the flag is left as it was.
    if (!answered) return kErrNotDone;
    OutputDebugStringA("\r\nSokel--->修改密码回应成功.\r\n");
    return 0;
}

// The answer to the peer's request carries no SN of its own.
long NetSessionImpl::ChangePWResponse(bool enable) {
    ChangePWResponseCmd record;
    record.Enable = enable;
    ExchangeSpec spec;
    // The record's initial SN is used for the exchange, so no new number is drawn, and the builder
    // can ignore its number argument.
    spec.sn = record.SN;
    Exchange x = Acknowledged(
        passwordSlot_,
        [&](int, std::string& xml) { return GetChangePWResponseCmdXML(record, xml); }, spec);
    if (x.Ok()) return 0;
    // As in Subscribe, only a refusal or a missing answer is written to the debug output; the
    // other failures return silently.
    if (x.outcome == Outcome::kRefused || x.outcome == Outcome::kNoAnswer) {
        OutputDebugStringA("\r\nSokel--->发送修改密码回应失败.\r\n");
    }
    return kErrNotDone;
}

// ---- Notices sent without waiting ----

long NetSessionImpl::TimingNotify(int kind) {
    return SendResult(Unacknowledged([&](int sn, std::string& xml) {
        TimingNotifyCmd record;
        record.CmdType = kind == kDeviceTimingKind ? kCmdDeviceTiming : kCmdServerTiming;
        record.SN = sn;
        return GetTimingNotifyCmdXML(record, xml);
    }));
}

// Reports one service per call, as a status list with a single entry.
long NetSessionImpl::ServiceImplStatusNotify(std::string serviceId, int serviceType,
                                             int serviceStatus) {
    Exchange x = Unacknowledged([&](int sn, std::string& xml) {
        ServiceImplStatusNotifyCmd record;
        record.SN = sn;
        KvDOMAIN::ServiceImplStatusInfo status;
        CopyText(status.ServiceID, serviceId);
        status.ServiceStatus = serviceStatus;
        status.ServiceType = serviceType;
        record.ServiceStatusList.push_back(status);
        return GetServiceImplStatusNotifyCmdXML(record, xml);
    });
    // Here kSent alone is success. Unlike SentOrFailed, the sent value is not looked at, so a sent
    // value of 0 still returns 0.
    return x.outcome == Outcome::kSent ? 0 : kErrNotDone;
}

long NetSessionImpl::ClientUserReLoginNotify(KvDOMAIN::ClientUserReLoginInfo& info) {
    if (GetState() != kOnline) return kErrNotDone;
    // The slot is held for the send even though no answer is awaited, which Unacknowledged would
    // not do.
    RequestHold hold = reloginNoticeSlot_.Hold();
    ExchangeSpec spec;
    spec.seconds = 0;
    Exchange x = SendAndWait(
        hold,
        [&](int sn, std::string& xml) {
            ClientUserReLoginNotifyCmd record;
            record.SN = sn;
            record.ReLoginInfo = info;
            return GetClientUserReLoginNotifyCmdXML(record, xml);
        },
        spec);
    return x.outcome == Outcome::kSent ? 0 : kErrNotDone;
}

long NetSessionImpl::ForceUserOfflineNotify(int persistTime, int respCode) {
    return SentOrFailed(Unacknowledged([&](int sn, std::string& xml) {
        ForceUserOfflineNotifyCmd record;
        record.SN = sn;
        record.PersistTime = persistTime;
        record.RespCode = respCode;
        return GetForceUserOfflineNotifyCmdXML(record, xml);
    }));
}

namespace {

// Builds the body shared by the three notices below, which differ only in the command. The id is
// captured by reference, so it must outlive the returned builder; the callers pass their own
// by-value parameter, which lives until they return.
BodyBuilder CommonNotice(int cmdType, const std::string& id) {
    return [cmdType, &id](int sn, std::string& xml) {
        CommonNotifyCmd record;
        record.CmdType = cmdType;
        record.SN = sn;
        record.ID = id;
        return GetCommonNotifyCmdXML(record, xml);
    };
}

}  // namespace

long NetSessionImpl::EncoderRestartNotify(std::string id) {
    return SentOrFailed(Unacknowledged(CommonNotice(kCmdRestartEncoder, id)));
}

long NetSessionImpl::DecoderRestartNotify(std::string id) {
    return SentOrFailed(Unacknowledged(CommonNotice(kCmdRestartDecoder, id)));
}

long NetSessionImpl::GatewayIDNotify(std::string id) {
    return SentOrFailed(Unacknowledged(CommonNotice(kCmdGatewayIDNotify, id)));
}

// The three codes are passed on unchecked. Like the other notices here, it returns 0 for a
// positive send result and says nothing about whether the peer handled it.
long NetSessionImpl::DataUpdateNotify(int dataModuleType, int dataOperateType, int dataType) {
    return SentOrFailed(Unacknowledged([&](int sn, std::string& xml) {
        DataUpdateNotifyCmd record;
        record.SN = sn;
        record.DataModuleType = dataModuleType;
        record.DataOperateType = dataOperateType;
        record.DataType = dataType;
        return GetDataUpdateNotifyCmdXML(record, xml);
    }));
}

long NetSessionImpl::DataUpdateQuery() {
    return SentOrFailed(Unacknowledged([&](int sn, std::string& xml) {
        CommonQueryCmd record;
        record.CmdType = kCmdDataUpdateQuery;
        record.SN = sn;
        return GetCommonQueryCmdXML(record, xml);
    }));
}

// Goes out under a number from the exchange and takes none from the caller, so unlike
// DeviceInfoSyncResponse it is not tied to a query by its SN.
long NetSessionImpl::DataUpdateResponse() {
    return SentOrFailed(Unacknowledged([&](int sn, std::string& xml) {
        CommonResponseCmd record;
        record.CmdType = kCmdDataUpdateResponse;
        record.SN = sn;
        return GetCommonResponseCmdXML(record, xml);
    }));
}

// Returns once the query is sent. The device list is copied into the record, and an empty list is
// sent as it is.
long NetSessionImpl::DeviceInfoSyncQuery(int syncDirection, int deviceType,
                                         std::vector<std::string>& deviceIds) {
    return SentOrFailed(Unacknowledged([&](int sn, std::string& xml) {
        DeviceInfoSyncQueryCmd record;
        record.SN = sn;
        record.SyncDirection = syncDirection;
        record.DeviceType = deviceType;
        record.DeviceList = deviceIds;
        return GetDeviceInfoSyncQueryCmdXML(record, xml);
    }));
}

long NetSessionImpl::DeviceInfoSyncResponse(int sn, int status,
                                            std::vector<KvDOMAIN::DeviceSyncInfo>& devices) {
    // Unacknowledged has no way to set an SN, so the spec is built here: zero seconds for no wait,
    // and the SN of the query being answered so the peer can match the two.
    ExchangeSpec spec;
    spec.seconds = 0;
    spec.sn = sn;
    return SentOrFailed(SendAndWait(
        [&](int number, std::string& xml) {
            DeviceInfoSyncResponseCmd record;
            record.SN = number;
            record.Status = status;
            record.DeviceList = devices;
            return GetDeviceInfoSyncResponseCmdXML(record, xml);
        },
        spec));
}

}  // namespace SOKEL_LIB
