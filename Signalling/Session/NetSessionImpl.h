#pragma once
// One signalling session with one SIP peer: the platform this client logs in with (made by
// NetServer::CreateSession, "initiated here") or a peer that registered with our server.
// Its operations run on the callers' threads; the SIP layer's listen thread brings the
// answers and the peer's requests through the handlers; the session thread keeps an
// initiated session alive and logs it in again, the timer thread ends stalled collections.
//
// How a request is exchanged (one mechanism for every family):
//   RequestHold hold = departmentSlot_.Hold();     // the family's request mutex
//   Exchange x = SendAndWait(hold, [&](int sn, std::string& xml) {
//       DeviceDirInfoQueryCmd record;                // fill the command record
//       record.SN = sn;
//       CopyText(record.DeviceID, OwnDeviceId());
//       return GetDeviceDirInfoQueryCmdXML(record, xml);
//   });                                              // 32 s, Online required, next SN
//   if (x.Ok()) return x.sn;
// The handler of the answered MESSAGE records the answer with departmentSlot_.Answer(tid,
// code): only the exchange that sent that transaction wakes. Strategy edits wait for the
// peer's ResponseStatus instead (ExchangeSpec::statusCmdType); RouteResponseStatus wakes the
// request of that SN. Every wait is scaled by SokelTime and ends at once in StopThreadGroup.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Signalling/Session/AnswerSlot.h"
#include "Signalling/Session/AnswerTextQueue.h"
#include "Signalling/Session/KeyedAnswers.h"
#include "Signalling/Session/NetSession.h"
#include "Signalling/Session/PendingAnswers.h"
#include "Signalling/Session/StopSignal.h"
#include "Signalling/Session/StrategyTextQueue.h"
#include "Signalling/Session/SyncEvent.h"
#include "Signalling/Session/ThreadGroup.h"

class SipSession;

namespace SOKEL_LIB {

class INetNotifier;

// Session states.
enum SessionState : long {
    kIdle = 0,
    kLoginFailed = 2,
    kOnline = 3,
    kStopping = 4,
    kPeerLoggedOut = 5,
    kLost = 6,
};

// Result codes shared by the session's operations.
constexpr long kErrNotDone = -1;           // not Online, stopping, no SIP session, no answer
constexpr long kErrNotOnline = -2;         // the batched and single-message answers
constexpr long kErrStopping = -3;
constexpr long kErrSendFailed = -6;        // the SIP layer refused to send
constexpr long kErrNoDeviceStatusAck = -1001;
constexpr long kErrIncomplete = -1002;     // a multi-part answer stopped before its total
constexpr long kErrLoginRefused = -1100;
constexpr long kErrLoginTimeout = -1104;
constexpr long kErrCallClosedFirst = -1402;

// Time limits in real seconds (waited scaled, see SokelTime).
constexpr long kAnswerSeconds = 32;
constexpr long kLoginSeconds = 13;
constexpr long kStatusSeconds = 10;   // ResponseStatus, CommonMsgNotify, stream level, position
constexpr long kDefaultKeepaliveSeconds = 10;
constexpr long kDefaultKeepaliveAttempts = 5;
constexpr long kDialogSeconds = 5;    // keepalive answer, MANSRTSP control, media end
constexpr uint32_t kCollectionMs = 10001;  // a timer entry without a new part expires
constexpr uint32_t kPeerSilenceMs = 45000;

constexpr const char* kDefaultDeviceId = "12345678901234567890";

// The collected answer families and their text queues.
enum class AnswerFamily {
    kPrivilege,
    kDepartment,
    kUserIDInfo,  // holds one text
    kCustomGroup,
    kTemplateCatalog,
    kTemplateContent,
    kScene,
    kAsset,
    kMonitorWall,
};

// A pending multi-part answer gathered in the timer table.
enum TimerKind : int { kTimerCamera = 0, kTimerRecordSearch = 1 };
struct TimerEntry {
    int kind = kTimerCamera;
    uint32_t start = 0;  // tick of the request or of the newest part
    int total = 0;       // announced by the parts
    std::string deviceId;
};

// How one exchange ended.
struct Exchange {
    enum class Outcome {
        kAnswered,     // the peer answered 200 (or the ResponseStatus came): code holds it
        kRefused,      // answered with a code other than 0
        kNoAnswer,     // the time limit passed
        kSendFailed,   // SendMessage was negative (sent holds it)
        kSent,         // sent, nothing waited for
        kNotOnline,
        kNoSipSession,
        kBuildFailed,  // the body could not be made
        kStopping,     // the session stops
    };
    Outcome outcome = Outcome::kNotOnline;
    int sn = -1;
    long sent = -1;   // SendMessage's result
    long code = -1;   // the answer code (the ResponseStatus Status)
    std::string text; // what came with the answer (the ResponseStatus Info)
    bool Ok() const { return outcome == Outcome::kAnswered; }
};

struct ExchangeSpec {
    long seconds = kAnswerSeconds;  // real seconds; 0 sends without waiting
    bool requireOnline = true;
    std::optional<int> sn;  // empty: the next SN; an answer carries the SN of its query
    // Not 0: wait for the peer's ResponseStatus carrying our SN (a strategy edit of this
    // CmdType), through the pending-answer table, instead of the MESSAGE's own answer.
    int statusCmdType = 0;
};

// Fills the command record with the SN and makes its body text; false when it cannot.
using BodyBuilder = std::function<bool(int sn, std::string& xml)>;

class NetSessionImpl;
// A handler of one incoming MESSAGE body: mode 0 a request of the peer (the handler answers
// the transaction), 1 the answer to ours (code 0 for 200). Results are not read.
using MessageHandler = int (NetSessionImpl::*)(SipSession* sip, int mode, int tid,
                                                std::string body, int code);
// A handler of a MANSCDP body that came inside a call; the caller answers the request.
using CallHandler = int (NetSessionImpl::*)(SipSession* sip, int call, std::string body);

class NetSessionImpl : public NetSession, public std::enable_shared_from_this<NetSessionImpl> {
public:
    // Held by an operation on a caller's thread for as long as it works on the session: a
    // session being destroyed meanwhile stops first (which ends every wait) and then waits
    // for the operations in flight to leave before it goes.
    class OperationScope {
    public:
        explicit OperationScope(NetSessionImpl& session);
        ~OperationScope();
        OperationScope(const OperationScope&) = delete;
        OperationScope& operator=(const OperationScope&) = delete;

    private:
        NetSessionImpl& session_;
    };

    // Made shared and started: its threads run before this returns.
    static std::shared_ptr<NetSessionImpl> Create(long serverId, long sessionId);
    ~NetSessionImpl() override;
    NetSessionImpl(const NetSessionImpl&) = delete;
    NetSessionImpl& operator=(const NetSessionImpl&) = delete;

    // The NetSession interface, in slot order.
    long Login(const char* serverIp, int serverPort, const char* deviceId, const char* user,
        const char* password, int kind) override;
    long Logout() override;
    long StartReconnect(bool enable, int seconds) override;
    long SetKeepAlive(int seconds, int count) override;
    long QueryDepartment() override;
    long QueryCamera() override;
    long QueryUserIDInfo() override;
    long QueryAssetDir() override;
    long QueryMonitorWall() override;
    long QueryDeviceStatus() override;
    long PTZControl(const char* cameraId, int command, int speed) override;
    long PTZPreset(const char* cameraId, int command, int preset) override;
    long PTZCruise(const char* cameraId, int command, int group, int speed) override;
    long PTZTrack(const char* cameraId, int command, int track) override;
    long PTZScan(const char* cameraId, int command, int group, int speed) override;
    long RealtimeVod(const char* cameraId, KvDOMAIN::MediaInfo* media) override;
    long RealtimeVodAck(long handle, KvDOMAIN::MediaInfo* media) override;
    long RealtimeVodBye(long handle) override;
    long UpdateRTStreamLevelNotify(long handle, int level) override;
    long VoiceTalkback(const char* deviceId, KvDOMAIN::MediaInfo* media) override;
    long VoiceTalkbackAck(long handle, KvDOMAIN::MediaInfo* media) override;
    long VoiceTalkbackBye(long handle) override;
    long SearchRecordFileByTime(const char* deviceId, int searchTarget, HLV_TIME start, HLV_TIME
        end, int typeMask) override;
    long RecordPlayback(int uriParameter, const char* deviceId, HLV_TIME start, HLV_TIME end,
        std::int64_t length, KvDOMAIN::MediaInfo* media) override;
    long RecordPlaybackAck(long handle, KvDOMAIN::MediaInfo* media) override;
    long RecordPlaybackControl(long handle, MediaControl control) override;
    long RecordPlaybackBye(long handle) override;
    long RecordDownload(int uriParameter, const char* deviceId, HLV_TIME start, HLV_TIME end,
        std::int64_t length, KvDOMAIN::MediaInfo* media) override;
    long RecordDownloadAck(long handle, KvDOMAIN::MediaInfo* media) override;
    long RecordDownloadControl(long handle, MediaControl control) override;
    long RecordDownloadBye(long handle) override;
    long SearchTrfcVioEvent(const char* deviceId, int type, HLV_TIME start, HLV_TIME end) override;
    long TrfcVioPicDownload(const char* deviceId, KvDOMAIN::MediaInfo* media) override;
    long TrfcVioPicDownloadAck(long handle, KvDOMAIN::MediaInfo* media) override;
    long TrfcVioPicDownloadBye(long handle) override;
    long TrfcVioPicSubscribe(const char* deviceId, KvDOMAIN::MediaInfo* media) override;
    long TrfcVioPicSubscribeAck(long handle, KvDOMAIN::MediaInfo* media) override;
    long TrfcVioPicSubscribeBye(long handle) override;
    long QueryCustomGroupDirEx(std::vector<KvDOMAIN::CustomGroup>& groups,
        std::vector<KvDOMAIN::Group_Camera>& cameras) override;
    long QueryCustomGroupDir() override;
    long UploadCustomGroup(int operateType, std::vector<KvDOMAIN::CustomGroup>& groups) override;
    long UploadCustomGroupCamera(int operateType, std::vector<KvDOMAIN::Group_Camera>& cameras)
        override;
    long DeleteCustomGroup(std::vector<std::string>& groupIds, std::vector<std::string>&
        cameraIds) override;
    long DeleteCustomGroupDir() override;
    long QueryCustomGroupTemplateDirEx(std::vector<KvDOMAIN::GroupTemplet>& templates) override;
    long QueryCustomGroupTemplateDir() override;
    long QueryCustomGroupTemp(const char* templateId) override;
    long QuerySceneDirEx(std::vector<KvDOMAIN::Scene>& scenes,
        std::vector<KvDOMAIN::Scene_Camera>& cameras, int type) override;
    long QuerySceneDir() override;
    long UploadScene(int operateType, std::vector<KvDOMAIN::Scene>& scenes) override;
    long UploadSceneCamera(int operateType, std::vector<KvDOMAIN::Scene_Camera>& cameras) override;
    long UploadSceneDirEx(std::vector<KvDOMAIN::Scene>& scenes) override;
    long QueryRecordPolicyDir() override;
    long ReservedOperationA(int first, int second) override;
    long ReservedOperationB(int first, int second) override;
    long ReservedOperationC(int first, KvDOMAIN::MediaInfo media) override;
    long QueryPurview(int type) override;
    long UploadDecStrategy(std::vector<KvDOMAIN::DecStrategy> strategies, int) override;
    long AddDecStrategy(const KvDOMAIN::DecStrategy& strategy) override;
    long AddSpecDecOutTour(const KvDOMAIN::SpecDecOutTour& tour) override;
    long AddSpecDecDisTourList(const KvDOMAIN::SpecDecDisTourList& tours) override;
    long ReplaceSpecDecDisTourList(const KvDOMAIN::SpecDecDisTourList& tours, bool replaceAll,
        std::string curDecDisTourID) override;
    long SetSpecDecDisStrategyAutoDec(const KvDOMAIN::SpecDecDisStrategyID& strategy, bool
        enable) override;
    long DelDecStrategy(std::string decStrategyID) override;
    long DelSpecDecOutTour(const KvDOMAIN::SpecDecOutTourID& tour) override;
    long DelSpecDecDisTourList(const KvDOMAIN::SpecDecDisTourIDList& tours) override;
    long QueryDecOutChann() override;
    long QueryDecStrategy() override;
    long DecStrategyControl(const char* decStrategyID, bool enable) override;
    long DeleteDecStrategy(std::vector<std::string> decStrategyIDs) override;
    long SynRuningQueryDec(int operateType) override;
    long QueryRecordMark(const char* cameraId, HLV_TIME* start, HLV_TIME* end) override;
    long UploadRecordMark(std::vector<KvDOMAIN::RecordMark>& marks) override;
    long DeleteRecordMark(std::vector<std::string>& markIds) override;
    long GetServiceAddrInfo(KvDOMAIN::ServiceImplInfo& info) override;
    long GetAlarmSvrAddrInfo(KvDOMAIN::ServiceImplInfo& info) override;
    long QueryWebSvrAddrInfo(KvDOMAIN::WebServiceImplInfo& info) override;
    long Subscribe(int type, bool enable) override;
    long SubscribeGPSInfo(std::string id, int subType) override;
    long TimingNotify(int kind) override;
    long LockStream(long handle, bool lock, std::string& info) override;
    long LockStreamNotify(long handle, bool lock) override;
    long EmergencyRequest(const char* deviceId, long seconds, bool enable) override;
    long ChangePWRequest(const char* password, bool& changed) override;
    long GatewayIDNotify(std::string id) override;
    long AnswerMessageStatus(long transaction, int status) override;
    long ResponseStatus(int sn, int status, std::string info) override;
    long StreamResponseStatus(long handle, int sn, int status, std::string info) override;
    std::string CheckAuthorization(const char* password) override;
    long CommonMsgNotify(std::string message) override;
    long NotifyDeviceStatus(const char* deviceId, bool online) override;
    long DeviceOnOffStatusNotify(std::vector<KvDOMAIN::DeviceOnOffStatus>& devices) override;
    long ServiceImplStatusNotify(std::string serviceId, int serviceType, int serviceStatus)
        override;
    long SendDepartment(int sn, std::vector<KvDOMAIN::Department>& departments) override;
    long SendCamera(int sn, std::vector<KvDOMAIN::Camera>& cameras) override;
    long SendUserIDInfo(int sn, KvDOMAIN::UserIDInfo& info) override;
    long SendAssetDir(int sn, std::vector<KvDOMAIN::AssetInfo>& assets) override;
    long SendMonitorWall(int sn, std::vector<KvDOMAIN::MonitorWall>& walls, int errorCode,
        std::string errorInfo) override;
    long RealtimeVodResponse(long handle, int result, KvDOMAIN::MediaInfo* media) override;
    long VoiceTalkbackResponse(long handle, int result, KvDOMAIN::MediaInfo* media) override;
    long SendRecordFile(const char* deviceId, int sn, int result,
        std::vector<KvDOMAIN::RecordInfo> records) override;
    long SendRecordFileEx(const char* deviceId, int sn, int total, int result,
        std::vector<KvDOMAIN::RecordInfo> records) override;
    long RecordPlaybackResponse(long handle, int result, HLV_TIME* start, HLV_TIME* end,
        KvDOMAIN::MediaInfo* media) override;
    long RecordPlaybackEnd(long handle, int notifyType) override;
    long RecordDownloadResponse(long handle, int result, HLV_TIME* start, HLV_TIME* end,
        KvDOMAIN::MediaInfo* media) override;
    long RecordDownloadEnd(long handle, int notifyType) override;
    long ReservedOperationD(int first, int second, int third, int fourth) override;
    long ReservedOperationE(int first, int second, int third) override;
    long ReservedOperationF(int first, int second) override;
    long TrfcVioPicSubscribeResponse(long handle, int result, KvDOMAIN::MediaInfo* media) override;
    long SendCustomGroupDir(int sn, std::vector<KvDOMAIN::CustomGroup>& groups,
        std::vector<KvDOMAIN::Group_Camera>& cameras) override;
    long SendCustomGroupTemplateDir(int sn, std::vector<KvDOMAIN::GroupTemplet>& templates)
        override;
    long SendCustomGroupTemp(int sn, std::vector<KvDOMAIN::CustomGroup>& groups,
        std::vector<KvDOMAIN::Group_Camera>& cameras) override;
    long SendSceneDir(int sn, std::vector<KvDOMAIN::Scene>& scenes,
        std::vector<KvDOMAIN::Scene_Camera>& cameras) override;
    long ReservedOperationG(int first) override;
    long SendPurview(int sn, int type, std::vector<KvDOMAIN::Purview>& privileges) override;
    long SendDecOutChann(int sn, std::vector<KvDOMAIN::DecOutChann> channels, int errorCode,
        std::string errorInfo) override;
    long SendDecStrategy(int sn, std::vector<KvDOMAIN::DecStrategy> strategies, int errorCode,
        std::string errorInfo) override;
    long NotifyDecStrategySync(std::vector<KvDOMAIN::DecStrategySyncInfo> entries) override;
    long NotifyDecStrategyChange(std::vector<std::string> decStrategyIDs, int operateType) override;
    long AddDecStrategyByID(std::string decStrategyID) override;
    long AddSpecDecOutTourByID(const KvDOMAIN::SpecDecOutTourID& tour) override;
    long AddSpecDecDisTourListByID(const KvDOMAIN::SpecDecDisTourIDList& tours) override;
    long ReplaceSpecDecDisTourByID(const KvDOMAIN::SpecDecDisTourIDList& tours, bool replaceAll,
        std::string curDecDisTourID) override;
    long SendRecordMark(int sn, std::vector<KvDOMAIN::RecordMark>& marks) override;
    long SendSvrAddrInfo(int sn, KvDOMAIN::ServiceImplInfo& info) override;
    long SendWebSvrAddrInfo(int sn, KvDOMAIN::WebServiceImplInfo& info) override;
    long VodAlarmInfoNotify(KvDOMAIN::VodAlarmInfo& info) override;
    long DeviceGrabNotify(KvDOMAIN::GrabDeviceInfo& info) override;
    long NotifyClientTrigger(KvDOMAIN::ClientTriggerInfo& info) override;
    long NotifyRecordTrigger(KvDOMAIN::RecordTriggerInfo& info) override;
    long ClientUserReLoginNotify(KvDOMAIN::ClientUserReLoginInfo& info) override;
    long EmergencyResponse(const char* deviceId, int status) override;
    long ChangePWResponse(bool enable) override;
    long ForceUserOfflineNotify(int persistTime, int respCode) override;
    long EncoderRestartNotify(std::string id) override;
    long DecoderRestartNotify(std::string id) override;
    long ForceCloseStreamNotify(int type, long handle, int status) override;
    long DataUpdateNotify(int dataModuleType, int dataOperateType, int dataType) override;
    long DataUpdateQuery() override;
    long DataUpdateResponse() override;
    long DeviceInfoSyncQuery(int syncDirection, int deviceType, std::vector<std::string>&
        deviceIds) override;
    long DeviceInfoSyncResponse(int sn, int status, std::vector<KvDOMAIN::DeviceSyncInfo>&
        devices) override;
    long SendGPSInfo(std::string id, std::string info) override;
    long GetSessionID() override;
    std::string GetSipName() override;
    std::string GetRemoteIP() override;
    long GetRemotePort() override;
    bool GetSipFlag() override;
    std::string GetPeerIP() override;
    long GetPeerPort() override;
    void StopThreadGroup() override;
    long UpdateDecOutStrategyPos(std::string decStrategyID, std::string decOutStrategyID,
        HLV_RECT rect) override;
    // Session object (identity, state, login data).
    std::shared_ptr<SipSession> GetSipSession();
    INetNotifier* GetNotifier() const { return notifier_.load(); }
    void SetNotifier(INetNotifier* notifier) { notifier_.store(notifier); }
    long GetState() const { return state_.load(); }
    void SetState(long state) { state_.store(state); }
    // Moves the state from one value to another; false when it held another value.
    bool ChangeState(long from, long to) { return state_.compare_exchange_strong(from, to); }
    bool IsStopping() const { return stop_.Stopped(); }
    uint32_t GetLastKeepalive() const { return lastKeepalive_.load(); }
    void SetLastKeepalive(uint32_t tick) { lastKeepalive_.store(tick); }
    bool IsInitiatedHere() const { return initiatedHere_.load(); }
    void SetInitiatedHere(bool here) { initiatedHere_.store(here); }
    long GetServerID() const { return serverId_; }
    std::string OwnDeviceId();
    // The answer to the REGISTER of this registration number; -1 for any other number.
    long SetLoginAnswer(long registration, long code);
    long Relogin();
    long SendKeepalive();

    // Exchange: the one send-and-wait sequence of every request family.
    // With the family's request mutex held: send one MESSAGE and wait for its answer (or,
    // with spec.statusCmdType, for the peer's ResponseStatus of our SN).
    Exchange SendAndWait(const RequestHold& hold, const BodyBuilder& build,
                         const ExchangeSpec& spec = ExchangeSpec());
    // Without a family: a request answered by a ResponseStatus (spec.statusCmdType), or a
    // notice sent without waiting (spec.seconds 0).
    Exchange SendAndWait(const BodyBuilder& build, const ExchangeSpec& spec);
    int NextSn() { return static_cast<int>(sn_.fetch_add(1)); }
    // The SN of a search that is also the caller's handle, which is above 0 when the search
    // started: the counter's 0 is passed over.
    int NextHandleSn() {
        const int sn = NextSn();
        return sn != 0 ? sn : NextSn();
    }
    int CurrentSn() const { return static_cast<int>(sn_.load()); }
    // Answers of the handlers to a peer's request (request mode): 200, or the failure status.
    static long Answer200(SipSession* sip, int tid);
    static long AnswerFailure(SipSession* sip, int tid);
    // A handler whose family records nothing in answer mode.
    long IgnoreAnswer(long, long) { return 0; }
    // Collected answers: the handlers queue each part, the collectors take them.
    long QueueAnswerText(AnswerFamily family, std::string text);
    std::vector<std::string> TakeAnswerTexts(AnswerFamily family);
    void ClearAnswerTexts(AnswerFamily family);
    // Microseconds of the wall clock at which the newest text of any family was queued.
    int64_t LastAnswerTime() const { return lastAnswerTime_.load(); }
    void TouchLastAnswerTime();
    // One part of a record-search answer, gathered in the timer table.
    void OnRecordInfoResult(long sn, std::string deviceId, int total,
                            std::vector<KvDOMAIN::RecordInfo>& items);
    // A ResponseStatus of the peer, to the strategy edit waiting under its SN.
    void RouteResponseStatus(long sn, long code, std::string text);
    // Result setters: the records of the peer's answers, for the query of that SN.
    long SetServiceImplInfo(long sn, const KvDOMAIN::ServiceImplInfo& info);
    long SetWebServiceImplInfo(long sn, const KvDOMAIN::WebServiceImplInfo& info);
    long SetChangePWResult(long sn, bool changed);
    // Media setters: the answer to an INFO or an in-call MESSAGE of this call.
    long OnMediaControlAnswered(long call, long status);
    long OnMediaEndAnswered(long call, long status);
    // A multi-part answer of the timer table (camera list or record search) begins.
    void StartCollection(int sn, TimerKind kind, std::string deviceId);
    // Starts a thread of the session's group, which holds the session while it runs;
    // false once the session stops.
    bool StartGroupThread(std::function<void(NetSessionImpl&)> body);

    // Handlers of incoming MESSAGE bodies (routed by MessageDispatcher).
    int OnQueryCameraList(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnQueryPrivilegeCatalog(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnQueryCustomGroupCatalog(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnQueryCustomGroupTempCatalog(SipSession* sip, int mode, int tid, std::string body,
                                      int code);
    int OnQueryCustomGroupTemp(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnQuerySceneCatalog(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnQueryAssetCatalog(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnQueryMonitorWallList(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnQueryDeviceStatus(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnQueryRecordInfo(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnQueryDepartmentList(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnQueryUserIDInfo(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnQueryDecOutChannCatalog(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnQueryDecStrategyCatalog(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnQueryRecordMark(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnQueryServiceImplAddrInfo(SipSession* sip, int mode, int tid, std::string body,
                                   int code);
    int OnQueryEmergencyRequest(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnQueryChangePWRequest(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnQueryAddDecStrategy(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnQueryAddSpecDecOutTour(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnQueryAddSpecDecDisTourList(SipSession* sip, int mode, int tid, std::string body,
                                     int code);
    int OnQueryReplaceSpecDecDisTourList(SipSession* sip, int mode, int tid, std::string body,
                                         int code);
    int OnQueryDelDecStrategy(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnQueryDelSpecDecOutTour(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnQueryDelSpecDecDisTourList(SipSession* sip, int mode, int tid, std::string body,
                                     int code);
    int OnQueryAddDecStrategyByID(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnQueryAddSpecDecOutTourByID(SipSession* sip, int mode, int tid, std::string body,
                                     int code);
    int OnQueryAddSpecDecDisTourListByID(SipSession* sip, int mode, int tid, std::string body,
                                         int code);
    int OnQueryReplaceSpecDecDisTourListByID(SipSession* sip, int mode, int tid, std::string body,
                                             int code);
    int OnQuerySetSpecDecDisStrategyAutoDec(SipSession* sip, int mode, int tid, std::string body,
                                            int code);
    int OnQueryDataUpdateQuery(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnQueryDeviceInfoSyncQuery(SipSession* sip, int mode, int tid, std::string body,
                                   int code);
    int OnResponseCameraList(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnResponsePrivilegeCatalog(SipSession* sip, int mode, int tid, std::string body,
                                   int code);
    int OnResponseCustomGroupTempCatalog(SipSession* sip, int mode, int tid, std::string body,
                                         int code);
    int OnResponseCustomGroupTemp(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnResponseSceneCatalog(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnResponseAssetCatalog(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnResponseMonitorWallList(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnResponseRecordInfo(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnResponseDepartmentList(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnResponseUserIDInfo(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnResponseDecOutChannCatalog(SipSession* sip, int mode, int tid, std::string body,
                                     int code);
    int OnResponseDecStrategyCatalog(SipSession* sip, int mode, int tid, std::string body,
                                     int code);
    int OnResponseCustomGroupCatalog(SipSession* sip, int mode, int tid, std::string body,
                                     int code);
    int OnResponseRecordMark(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnResponseEmergencyResponse(SipSession* sip, int mode, int tid, std::string body,
                                    int code);
    int OnResponseChangePWResponse(SipSession* sip, int mode, int tid, std::string body,
                                   int code);
    int OnResponseResponseStatus(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnResponseServiceImplAddrInfo(SipSession* sip, int mode, int tid, std::string body,
                                      int code);
    int OnResponseWebServiceInfoResponse(SipSession* sip, int mode, int tid, std::string body,
                                         int code);
    int OnResponseDataUpdateResponse(SipSession* sip, int mode, int tid, std::string body,
                                     int code);
    int OnResponseDeviceInfoSyncResponseEx(SipSession* sip, int mode, int tid, std::string body,
                                           int code);
    int OnNotifyKeepalive(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnNotifyDecStrategy(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnNotifyDecStrategySync(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnNotifySynRunningDecStrategy(SipSession* sip, int mode, int tid, std::string body,
                                      int code);
    int OnNotifyDeviceOnOffStatusList(SipSession* sip, int mode, int tid, std::string body,
                                      int code);
    int OnNotifyServiceImplStatus(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnNotifyServerTiming(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnNotifyDeviceTiming(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnNotifyVodAlarmInfo(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnNotifyGrabDevice(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnNotifyClientTriggerInfo(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnNotifyRecordTriggerInfo(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnNotifyClientUserReLogin(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnNotifyUpdateDecOutStrategyPos(SipSession* sip, int mode, int tid, std::string body,
                                        int code);
    int OnNotifyCommonMsgNotify(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnNotifyUpdateRTStreamLevelNotify(SipSession* sip, int mode, int tid, std::string body,
                                          int code);
    int OnNotifyForceUserOffline(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnNotifyRestartEncoder(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnNotifyRestartDecoder(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnNotifyGatewayIDNotify(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnNotifyDataUpdateNotify(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnNotifySubscribeGPSInfo(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnNotifyNotifyGPSInfo(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnControlPTZCmd(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnControlDecStrategy(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnUploadScene(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnUploadSceneCamera(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnUploadCustomGroup(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnUploadCustomGroupCamera(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnUploadDeleteDecStrategy(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnUploadDecStrategyCatalog(SipSession* sip, int mode, int tid, std::string body,
                                   int code);
    int OnUploadRecordMark(SipSession* sip, int mode, int tid, std::string body, int code);
    int OnSubscribe(SipSession* sip, int mode, int tid, std::string body, int code);
    // Handlers of MANSCDP bodies inside a call (the media events route them).
    int OnQueryLockStream(SipSession* sip, int call, std::string body);
    int OnNotifyLockStreamNotify(SipSession* sip, int call, std::string body);
    int OnCallResponseStatus(SipSession* sip, int call, std::string body);
    // The media events of the SIP layer, for this session's calls.
    long OnInviteEvent(SipSession* sip, const char* subject, long handle, int isAnswer, int result,
                       const char* sdp, int length);
    long OnAckEvent(SipSession* sip, long handle, int isAnswer, int result, const char* body,
                    int length);
    long OnInfoEvent(SipSession* sip, long handle, long transaction, int isAnswer, int status,
                     const char* body, int length);
    long OnCallMessageEvent(SipSession* sip, long handle, long transaction, int isAnswer,
                            int status, const char* body, int length);
    long OnByeEvent(SipSession* sip, long handle, int isAnswer, int status);

private:
    friend class NetSessionTestAccess;

    NetSessionImpl(long serverId, long sessionId);
    void StartThreads();
    void SessionThread();
    void SessionTick(bool* refusalReported);
    void TimerThread();
    // Reports the collections whose parts stopped; the milliseconds until the next one
    // expires, -1 when none is left.
    long long ExpireCollections();
    long Register(const std::string& user, const char* serverIp, int serverPort,
                  const std::string& password, int expires);
    Exchange Run(AnswerSlot* slot, const BodyBuilder& build, const ExchangeSpec& spec);
    AnswerTextQueue& Texts(AnswerFamily family);
    void CallException(int code);

    // Stop flag of every wait: declared first, so that the answer tables register with it.
    StopSignal stop_;
    // Operations in flight on callers' threads (OperationScope).
    std::mutex busyLock_;
    std::condition_variable idle_;
    int busy_ = 0;  // guarded by busyLock_

    // Identity.
    const long serverId_;
    const long sessionId_;
    std::atomic<INetNotifier*> notifier_{nullptr};
    std::atomic<bool> initiatedHere_{true};

    // Login data: written by Login, read by Relogin and every request.
    std::mutex loginDataLock_;
    std::string user_;                      // guarded by loginDataLock_; kept whole
    std::string password_;                  // guarded by loginDataLock_; kept whole
    int kind_ = -1;                         // guarded by loginDataLock_
    std::string deviceId_{kDefaultDeviceId};  // guarded by loginDataLock_; 20 characters
    std::atomic<long> state_{kIdle};

    // Login exchange.
    std::mutex loginMutex_;               // held by Login across the REGISTER and its wait
    std::condition_variable loginAnswered_;
    long pendingRegistration_ = -1;       // guarded by loginMutex_
    long loginCode_ = -1;                 // guarded by loginMutex_
    bool loginHasAnswer_ = false;         // guarded by loginMutex_
    std::mutex logoutMutex_;
    std::atomic<uint32_t> lastLoginTick_{0};

    // Re-login and keepalive.
    std::atomic<bool> reloginEnabled_{false};
    std::atomic<long> reloginSeconds_{60};
    // Until SetKeepAlive: every 10 s, up to 5 attempts (the alarm session keeps these).
    std::atomic<long> keepaliveSeconds_{kDefaultKeepaliveSeconds};
    std::atomic<long> keepaliveCount_{kDefaultKeepaliveAttempts};
    AnswerSlot keepaliveSlot_{stop_};
    std::atomic<uint32_t> lastKeepalive_{0};  // last sent (initiated) or received (peer)

    // Counters.
    std::atomic<long> sn_{0};
    std::atomic<long> rtspSeq_{0};  // CSeq of MANSRTSP controls; the first is 1

    // Answer slots, one per request family (answers keyed by transaction).
    AnswerSlot responseStatusSlot_{stop_};
    AnswerSlot commonMsgSlot_{stop_};
    AnswerSlot streamLevelSlot_{stop_};
    AnswerSlot deviceStatusNoticeSlot_{stop_};
    AnswerSlot cameraSlot_{stop_};
    AnswerSlot departmentSlot_{stop_};
    AnswerSlot userInfoSlot_{stop_};
    AnswerSlot privilegeSlot_{stop_};
    AnswerSlot ptzSlot_{stop_};
    AnswerSlot passwordSlot_{stop_};
    AnswerSlot customGroupSlot_{stop_};
    AnswerSlot customGroupUploadSlot_{stop_};
    AnswerSlot customGroupCameraUploadSlot_{stop_};
    AnswerSlot assetSlot_{stop_};
    AnswerSlot monitorWallSlot_{stop_};
    AnswerSlot sceneSlot_{stop_};
    AnswerSlot sceneUploadSlot_{stop_};
    AnswerSlot sceneCameraUploadSlot_{stop_};
    AnswerSlot templateCatalogSlot_{stop_};
    AnswerSlot templateContentSlot_{stop_};
    AnswerSlot deviceStatusQuerySlot_{stop_};
    AnswerSlot deviceOnOffSlot_{stop_};
    AnswerSlot recordSearchSlot_{stop_};
    AnswerSlot recordAnswerSlot_{stop_};
    AnswerSlot decOutChannSlot_{stop_};
    AnswerSlot strategyCatalogSlot_{stop_};
    AnswerSlot strategyUploadSlot_{stop_};
    AnswerSlot strategyPositionSlot_{stop_};
    AnswerSlot strategyControlSlot_{stop_};
    AnswerSlot strategyChangeSlot_{stop_};
    AnswerSlot strategySyncSlot_{stop_};
    AnswerSlot runningStrategySlot_{stop_};
    AnswerSlot subscriptionSlot_{stop_};
    AnswerSlot recordMarkSlot_{stop_};
    AnswerSlot serviceAddrSlot_{stop_};
    AnswerSlot alarmNoticeSlot_{stop_};
    AnswerSlot grabNoticeSlot_{stop_};
    AnswerSlot streamLockSlot_{stop_};  // the answer carries its text
    AnswerSlot lockNoticeSlot_{stop_};
    AnswerSlot clientTriggerSlot_{stop_};
    AnswerSlot recordTriggerSlot_{stop_};
    AnswerSlot reloginNoticeSlot_{stop_};
    AnswerSlot emergencyRequestSlot_{stop_};
    AnswerSlot emergencyAnswerSlot_{stop_};

    // Results that arrive in a message of their own, keyed by the SN of the query.
    KeyedAnswers<KvDOMAIN::ServiceImplInfo> serviceResult_{stop_};
    KeyedAnswers<KvDOMAIN::WebServiceImplInfo> webServiceResult_{stop_};
    KeyedAnswers<bool> passwordResult_{stop_};
    // Answers inside a call, keyed by the call.
    KeyedAnswers<> mediaControlAnswers_{stop_};
    KeyedAnswers<> mediaEndAnswers_{stop_};

    // Strategy edits waiting for their ResponseStatus, by SN.
    PendingAnswers pendingAnswers_{stop_};

    // Answer-text queues of the collected families.
    AnswerTextQueue privilegeTexts_;
    AnswerTextQueue departmentTexts_;
    AnswerTextQueue userInfoText_{true};
    AnswerTextQueue customGroupTexts_;
    AnswerTextQueue templateCatalogTexts_;
    AnswerTextQueue templateContentTexts_;
    AnswerTextQueue sceneTexts_;
    AnswerTextQueue assetTexts_;
    AnswerTextQueue monitorWallTexts_;
    std::atomic<int64_t> lastAnswerTime_{0};

    // Timer table: multi-part camera lists and record searches, by SN. Callbacks of what it
    // gathers are made after timerMutex_ is released.
    std::mutex timerMutex_;
    std::map<long, TimerEntry> timerEntries_;                        // guarded by timerMutex_
    std::map<long, std::vector<KvDOMAIN::Camera>> cameraResults_;    // guarded by timerMutex_
    std::map<long, std::vector<KvDOMAIN::RecordInfo>> recordResults_;  // guarded by timerMutex_
    SyncEvent timerWake_;

    // ==== Resource queries, answers and media calls ====
public:
    // One media call of this session: its SDP session kind (kSdpPlay ... kSdpVoiceTalkback)
    // and the device it concerns (our INVITE's Subject, or the subject of the peer's).
    struct MediaDialog {
        int Kind = 0;
        std::string Subject;
    };
    // The media dialog table, by handle (the SIP layer's call id). An entry already present
    // for the handle is kept.
    void AddMediaDialog(long handle, MediaDialog dialog);
    long FindMediaDialog(long handle, MediaDialog& out);  // 0, or -1 when absent
    long GetMediaDialogKind(long handle);                 // -1 when absent
    bool RemoveMediaDialog(long handle);
    // One part of a received camera list, joined in the timer table under its SN.
    void CallbackCamera(int sn, int sumNum, std::vector<KvDOMAIN::Camera>& part);
    // The peer's ResponseStatus, inside a call, to the LockStream of that SN.
    void SetLockStreamAnswer(int sn, int status, std::string info);

private:
    // A collected query whose request was answered 200: its parts are joined on the query
    // thread.
    struct QueryJob {
        int kind = 0;       // the CmdType of the catalogue
        int sn = -1;        // the SN of the request
        uint64_t turn = 0;  // the family's turn the request began
    };
    // What a collector needs of one parsed part.
    struct CollectedPart {
        int sn = -1;
        int sumNum = 0;
        int count = 0;  // items in the part
    };
    // How one collection ended.
    struct Collected {
        bool stopped = false;     // the session stops: no report
        bool any = false;         // a part of the request's SN was read
        int counted = 0;
        int total = 0;
        bool Complete() const { return any && counted == total; }
    };
    // Reads one text of the family into a part held aside; false drops it.
    using PartReader = std::function<bool(const std::string& text, CollectedPart* part)>;

    // Collected queries: the request, its family's new turn and, once answered 200, the job.
    long SendCollectedQuery(AnswerSlot& slot, AnswerFamily family, int kind,
                            const BodyBuilder& build, std::optional<int> sn,
                            const char* failureText);
    // The own device id with the camera type code, as camera and department queries name it.
    std::string OwnCameraId();
    uint64_t BeginCollectionTurn(AnswerFamily family);
    // The family's texts while the turn is current; false once a newer query began one.
    bool TakeTurnTexts(AnswerFamily family, uint64_t turn, std::vector<std::string>* texts);
    // Clears the family's texts unless a newer turn owns them.
    void EndCollectionTurn(AnswerFamily family, uint64_t turn);
    void QueueQueryJob(const QueryJob& job);
    void QueryThread();
    void RunQueryJob(const QueryJob& job);
    // Joins the parts of one request (SN sn) until their count reaches the announced total,
    // the texts stop for idleSeconds (from the start, or from the last text of any family),
    // a newer query of the family begins, or the session stops. accept takes the part read
    // last into the gathered lists.
    Collected JoinCollectedParts(AnswerFamily family, uint64_t turn, int sn, long idleSeconds,
                                 bool idleFromStart, const PartReader& read,
                                 const std::function<void()>& accept, const char* timeoutText);
    void CollectPurview(const QueryJob& job);
    void CollectDepartment(const QueryJob& job);
    void CollectUserIDInfo(const QueryJob& job);
    void CollectCustomGroup(const QueryJob& job);
    void CollectGroupTemplate(const QueryJob& job);
    void CollectTemplateContent(const QueryJob& job);
    void CollectScene(const QueryJob& job);
    void CollectAsset(const QueryJob& job);
    void CollectMonitorWall(const QueryJob& job);

    // Media calls.
    long SendPlainInvite(int kind, const char* deviceId, KvDOMAIN::MediaInfo* media);
    long SendMediaInvite(int uriParameter, int kind, const char* deviceId, HLV_TIME start,
                         HLV_TIME end, KvDOMAIN::MediaInfo* media, std::int64_t length);
    long AnswerPlainInvite(int kind, long handle, int result, KvDOMAIN::MediaInfo* media);
    long AnswerMediaInvite(int kind, long handle, int result, HLV_TIME* start, HLV_TIME* end,
                           KvDOMAIN::MediaInfo* media);
    long SendMediaAck(int kind, long handle, KvDOMAIN::MediaInfo* media);
    long SendMediaControl(long handle, int kind, MediaControl control);
    long SendMediaEnd(long handle, int notifyType);
    long SendMediaBye(long handle);

    std::mutex mediaDialogLock_;
    std::map<long, MediaDialog> mediaDialogs_;  // guarded by mediaDialogLock_

    std::mutex jobLock_;
    std::vector<QueryJob> queryJobs_;  // guarded by jobLock_; oldest first
    bool queryThreadStarted_ = false;  // guarded by jobLock_
    SyncEvent queryWake_;              // a job was queued
    SyncEvent answerTextWake_;         // a collected text was queued
    std::mutex turnLock_;
    std::map<AnswerFamily, uint64_t> collectionTurns_;  // guarded by turnLock_

    // LockStream answers, by the SN of the request.
    KeyedAnswers<std::string> lockAnswers_{stop_};

private:
    // ==== Decoding strategies, marks, subscriptions and notices ====
    // The operations, handlers, collectors and members of that area (begin with an access
    // label where something must be public).
    friend class HandlerTestAccess;

public:
    // The strategy collectors: a handler hands each strategy upload or catalogue answer to
    // its collector, which starts with the first text of a batch.
    void QueueUploadedStrategyText(std::string text);
    void QueueStrategyAnswerText(std::string text);
    bool IsStrategyUploadThreadRunning() const;
    bool IsStrategyQueryThreadRunning() const;

private:
    // The sending step of the five PTZ operations, with the SN each drew.
    long SendPTZCommand(int sn, const char* cameraId, int command, int speed, int group,
                        int preset);
    // A request of its family answered by the MESSAGE's own answer (32 s), Online tested
    // before the family's mutex is taken.
    Exchange Acknowledged(AnswerSlot& slot, const BodyBuilder& build,
                          const ExchangeSpec& spec = ExchangeSpec());
    // A notice sent without waiting.
    Exchange Unacknowledged(const BodyBuilder& build, bool requireOnline = true);
    // A strategy edit answered by the peer's ResponseStatus: its Status, or -1.
    long StrategyEdit(int cmdType, const BodyBuilder& build);
    long QueryStrategyCatalogue(AnswerSlot& slot, int cmdType, const char* failureText);
    bool BuildStrategyAnswerTexts(int sn, const std::vector<KvDOMAIN::DecStrategy>& strategies,
                                  int errorCode, std::string errorInfo,
                                  std::vector<std::string>* texts);
    void StrategyUploadThread();
    void StrategyQueryThread();
    // The service address of that type: the query, then the peer's answer of its SN.
    // Sends under the slot, then waits for the peer's own answer message of the same SN.
    template <typename T>
    bool ExchangeThenAwait(AnswerSlot& slot, KeyedAnswers<T>& results, const BodyBuilder& build,
                           T* payload);
    template <typename Info>
    long QueryServiceAddress(int type, KeyedAnswers<Info>& results, Info* info);

    // Serialises the strategy deletion and the two strategy notices.
    std::mutex strategyNoticeLock_;
    // The queues of the two strategy collectors.
    StrategyTextQueue strategyUploads_;  // "Upload" parts of the peer's strategies
    StrategyTextQueue strategyAnswers_;  // "Response" parts of the catalogue we asked for

private:
    // The session's threads: declared last, so that they are joined before anything they
    // use goes.
    ThreadGroup threads_;
};

}  // namespace SOKEL_LIB
