/*
 * Declares, without state of its own, what one library can ask of a session that the other
 * implements. Requests without an output argument can return only a long, so lists such as the
 * decoder channels reach the application through INetNotifier, with the SN of the message that
 * brought them. Media operations work on a call: a request opens it, later steps name it by
 * handle, and Bye ends it. The Send and Response operations go the opposite way and answer what
 * the peer asked, by its SN or handle.
 */
#pragma once
// One signalling session with one SIP peer, as the net media layer works with it. The caller
// reaches every operation through its place in the virtual table, so the order below is the
// contract between the two libraries: operations that do nothing keep their places too.
// Every operation returns long unless noted; a negative value is a failure.
#include <cstdint>
#include <string>
#include <vector>

#include "Common/Domain/HlvTime.h"
#include "Common/Domain/MediaInfo.h"
#include "Common/Domain/NoticeRecords.h"
#include "Common/Domain/RecordingRecords.h"
#include "Common/Domain/ResourceRecords.h"
#include "Common/Domain/WallRecords.h"
#include "Signalling/Codec/ListEntries.h"

namespace SOKEL_LIB {

using HLV_DATA_TYPE::HLV_RECT;
using HLV_DATA_TYPE::HLV_TIME;
using HLV_DATA_TYPE::MediaControl;

// An operation inserted, removed or moved shifts the slots behind it, and a caller built with the
// former order would then run a different function with the wrong arguments. Strings and vectors
// cross the boundary too, so both libraries need the same C++ runtime and compatible build
// settings.
class NetSession {
public:
    // There are no data members here, so copying the base has nothing to carry over; what a copy
    // means is up to the derived class.
    NetSession(const NetSession&) {}
    NetSession& operator=(const NetSession&) { return *this; }
    // The destructor is virtual and comes first, so it belongs to the slot order as well. Sessions
    // made by a NetServer are owned by its table through shared pointers: they end through
    // DestroySession, and a delete on the plain pointer would free them twice.
    virtual ~NetSession();

    // Login may wait for the peer, so it belongs on a thread that can afford to block. A call of
    // StopThreadGroup from another thread ends that wait early, and callers have to expect a
    // return for that reason too.
    virtual long Login(const char* serverIp, int serverPort, const char* deviceId, const char* user,
                       const char* password, int kind) = 0;
    virtual long Logout() = 0;
    virtual long StartReconnect(bool enable, int seconds) = 0;
    virtual long SetKeepAlive(int seconds, int count) = 0;
    // The catalogue queries have no place for their result, only the long. On the other side the
    // matching Send operation, here SendDepartment, takes the request's SN so that the list can be
    // tied to the query.
    virtual long QueryDepartment() = 0;
    virtual long QueryCamera() = 0;
    virtual long QueryUserIDInfo() = 0;
    virtual long QueryAssetDir() = 0;
    virtual long QueryMonitorWall() = 0;
    virtual long QueryDeviceStatus() = 0;
    // The PTZ operations share a shape but not a meaning: the third argument is a speed here, a
    // preset in PTZPreset and a track in PTZTrack. All are plain int, so calling the wrong one
    // compiles without a warning.
    virtual long PTZControl(const char* cameraId, int command, int speed) = 0;
    virtual long PTZPreset(const char* cameraId, int command, int preset) = 0;
    virtual long PTZCruise(const char* cameraId, int command, int group, int speed) = 0;
    virtual long PTZTrack(const char* cameraId, int command, int track) = 0;
    virtual long PTZScan(const char* cameraId, int command, int group, int speed) = 0;
    // The calls follow the SIP pattern of request, acknowledgement and Bye. Only the request names
    // the camera; the later steps know the call by its handle. The media argument is a pointer to
    // non-const, so pass an object that may be changed.
    virtual long RealtimeVod(const char* cameraId, KvDOMAIN::MediaInfo* media) = 0;
    virtual long RealtimeVodAck(long handle, KvDOMAIN::MediaInfo* media) = 0;
    virtual long RealtimeVodBye(long handle) = 0;
    virtual long UpdateRTStreamLevelNotify(long handle, int level) = 0;
    virtual long VoiceTalkback(const char* deviceId, KvDOMAIN::MediaInfo* media) = 0;
    virtual long VoiceTalkbackAck(long handle, KvDOMAIN::MediaInfo* media) = 0;
    virtual long VoiceTalkbackBye(long handle) = 0;
    virtual long SearchRecordFileByTime(const char* deviceId, int searchTarget, HLV_TIME start,
                                        HLV_TIME end, int typeMask) = 0;
    // The length is 64 bits wide because long has 32 bits on Windows: a length of 3000000000 is
    // already beyond its maximum of 2147483647. Start and end are passed by value, unlike in
    // RecordPlaybackResponse, which takes pointers.
    virtual long RecordPlayback(int uriParameter, const char* deviceId, HLV_TIME start,
                                HLV_TIME end, std::int64_t length, KvDOMAIN::MediaInfo* media) = 0;
    virtual long RecordPlaybackAck(long handle, KvDOMAIN::MediaInfo* media) = 0;
    virtual long RecordPlaybackControl(long handle, MediaControl control) = 0;
    virtual long RecordPlaybackBye(long handle) = 0;
    // A download has the same steps as a playback but its own Ack, Control and Bye. Both kinds of
    // handle are plain long values, so the compiler cannot tell when one is given to the wrong
    // group.
    virtual long RecordDownload(int uriParameter, const char* deviceId, HLV_TIME start,
                                HLV_TIME end, std::int64_t length, KvDOMAIN::MediaInfo* media) = 0;
    virtual long RecordDownloadAck(long handle, KvDOMAIN::MediaInfo* media) = 0;
    virtual long RecordDownloadControl(long handle, MediaControl control) = 0;
    virtual long RecordDownloadBye(long handle) = 0;
    virtual long SearchTrfcVioEvent(const char* deviceId, int type, HLV_TIME start,
                                    HLV_TIME end) = 0;
    virtual long TrfcVioPicDownload(const char* deviceId, KvDOMAIN::MediaInfo* media) = 0;
    virtual long TrfcVioPicDownloadAck(long handle, KvDOMAIN::MediaInfo* media) = 0;
    virtual long TrfcVioPicDownloadBye(long handle) = 0;
    virtual long TrfcVioPicSubscribe(const char* deviceId, KvDOMAIN::MediaInfo* media) = 0;
    virtual long TrfcVioPicSubscribeAck(long handle, KvDOMAIN::MediaInfo* media) = 0;
    virtual long TrfcVioPicSubscribeBye(long handle) = 0;
    // Both lists are references to non-const, so the caller must supply real vectors, not
    // temporaries, and must expect them to be changed. The form without Ex has no list arguments.
    virtual long QueryCustomGroupDirEx(std::vector<KvDOMAIN::CustomGroup>& groups,
                                       std::vector<KvDOMAIN::Group_Camera>& cameras) = 0;
    virtual long QueryCustomGroupDir() = 0;
    // On the receiving side OnUploadCustomGroup passes operateType on as it came, and the
    // application sees an empty list when the upload states a count of 0 or less, whatever entries
    // it holds.
    virtual long UploadCustomGroup(int operateType, std::vector<KvDOMAIN::CustomGroup>& groups) = 0;
    virtual long UploadCustomGroupCamera(int operateType,
                                         std::vector<KvDOMAIN::Group_Camera>& cameras) = 0;
    virtual long DeleteCustomGroup(std::vector<std::string>& groupIds,
                                   std::vector<std::string>& cameraIds) = 0;
    virtual long DeleteCustomGroupDir() = 0;
    virtual long QueryCustomGroupTemplateDirEx(std::vector<KvDOMAIN::GroupTemplet>& templates) = 0;
    virtual long QueryCustomGroupTemplateDir() = 0;
    virtual long QueryCustomGroupTemp(const char* templateId) = 0;
    virtual long QuerySceneDirEx(std::vector<KvDOMAIN::Scene>& scenes,
                                 std::vector<KvDOMAIN::Scene_Camera>& cameras, int type) = 0;
    virtual long QuerySceneDir() = 0;
    virtual long UploadScene(int operateType, std::vector<KvDOMAIN::Scene>& scenes) = 0;
    virtual long UploadSceneCamera(int operateType,
                                   std::vector<KvDOMAIN::Scene_Camera>& cameras) = 0;
    virtual long UploadSceneDirEx(std::vector<KvDOMAIN::Scene>& scenes) = 0;
    virtual long QueryRecordPolicyDir() = 0;
    // Removing one of these would move the later operations up by one: a caller using the slot of
    // QueryPurview would then reach UploadDecStrategy. Their parameter lists count as part of the
    // contract as well.
    virtual long ReservedOperationA(int first, int second) = 0;
    virtual long ReservedOperationB(int first, int second) = 0;
    virtual long ReservedOperationC(int first, KvDOMAIN::MediaInfo media) = 0;
    virtual long QueryPurview(int type) = 0;
    // The second argument has no name here but still belongs to the signature, so callers must
    // pass it. The vector is taken by value, which leaves the caller's own list untouched.
    virtual long UploadDecStrategy(std::vector<KvDOMAIN::DecStrategy> strategies, int) = 0;
    // The peer reports the outcome of a strategy edit in a separate message with a status.
    // OnResponseResponseStatus hands it to RouteResponseStatus, which finds the edit by its SN, so
    // several edits can be told apart.
    virtual long AddDecStrategy(const KvDOMAIN::DecStrategy& strategy) = 0;
    virtual long AddSpecDecOutTour(const KvDOMAIN::SpecDecOutTour& tour) = 0;
    virtual long AddSpecDecDisTourList(const KvDOMAIN::SpecDecDisTourList& tours) = 0;
    virtual long ReplaceSpecDecDisTourList(const KvDOMAIN::SpecDecDisTourList& tours,
                                           bool replaceAll, std::string curDecDisTourID) = 0;
    virtual long SetSpecDecDisStrategyAutoDec(const KvDOMAIN::SpecDecDisStrategyID& strategy,
                                              bool enable) = 0;
    virtual long DelDecStrategy(std::string decStrategyID) = 0;
    virtual long DelSpecDecOutTour(const KvDOMAIN::SpecDecOutTourID& tour) = 0;
    virtual long DelSpecDecDisTourList(const KvDOMAIN::SpecDecDisTourIDList& tours) = 0;
    virtual long QueryDecOutChann() = 0;
    virtual long QueryDecStrategy() = 0;
    virtual long DecStrategyControl(const char* decStrategyID, bool enable) = 0;
    virtual long DeleteDecStrategy(std::vector<std::string> decStrategyIDs) = 0;
    virtual long SynRuningQueryDec(int operateType) = 0;
    // The marks come back in a message of their own and reach the application through
    // onRecordRecordMark, not through this call. Start and end are pointers here, where the record
    // searches take them by value.
    virtual long QueryRecordMark(const char* cameraId, HLV_TIME* start, HLV_TIME* end) = 0;
    virtual long UploadRecordMark(std::vector<KvDOMAIN::RecordMark>& marks) = 0;
    virtual long DeleteRecordMark(std::vector<std::string>& markIds) = 0;
    // The address arrives in a separate message, and OnResponseServiceImplAddrInfo stores it under
    // its SN through SetServiceImplInfo. It is not reported to the notifier, so info is where a
    // caller looks for it.
    virtual long GetServiceAddrInfo(KvDOMAIN::ServiceImplInfo& info) = 0;
    virtual long GetAlarmSvrAddrInfo(KvDOMAIN::ServiceImplInfo& info) = 0;
    virtual long QueryWebSvrAddrInfo(KvDOMAIN::WebServiceImplInfo& info) = 0;
    virtual long Subscribe(int type, bool enable) = 0;
    virtual long SubscribeGPSInfo(std::string id, int subType) = 0;
    virtual long TimingNotify(int kind) = 0;
    virtual long LockStream(long handle, bool lock, std::string& info) = 0;
    virtual long LockStreamNotify(long handle, bool lock) = 0;
    virtual long EmergencyRequest(const char* deviceId, long seconds, bool enable) = 0;
    // The peer's decision comes in a message of its own, whose Enable value is stored under the SN
    // of this request. That is why changed exists beside the return value; a caller needs to look
    // at both.
    virtual long ChangePWRequest(const char* password, bool& changed) = 0;
    virtual long GatewayIDNotify(std::string id) = 0;
    // The transaction identifies a SIP message and is what an answer code belongs to. The sn in
    // the next operations is the number written inside a body, so the two must not be exchanged
    // although both are integers.
    virtual long AnswerMessageStatus(long transaction, int status) = 0;
    virtual long ResponseStatus(int sn, int status, std::string info) = 0;
    virtual long StreamResponseStatus(long handle, int sn, int status, std::string info) = 0;
    // The digest response a peer registering with this password must send; empty when the
    // session has no SIP session any more.
    virtual std::string CheckAuthorization(const char* password) = 0;
    virtual long CommonMsgNotify(std::string message) = 0;
    virtual long NotifyDeviceStatus(const char* deviceId, bool online) = 0;
    virtual long DeviceOnOffStatusNotify(std::vector<KvDOMAIN::DeviceOnOffStatus>& devices) = 0;
    virtual long ServiceImplStatusNotify(std::string serviceId, int serviceType,
                                         int serviceStatus) = 0;
    // The sn has to be the one the peer's query carried, or the peer cannot match the list to its
    // question. The same holds for the other Send operations that take an sn.
    virtual long SendDepartment(int sn, std::vector<KvDOMAIN::Department>& departments) = 0;
    virtual long SendCamera(int sn, std::vector<KvDOMAIN::Camera>& cameras) = 0;
    virtual long SendUserIDInfo(int sn, KvDOMAIN::UserIDInfo& info) = 0;
    virtual long SendAssetDir(int sn, std::vector<KvDOMAIN::AssetInfo>& assets) = 0;
    virtual long SendMonitorWall(int sn, std::vector<KvDOMAIN::MonitorWall>& walls, int errorCode,
                                 std::string errorInfo) = 0;
    virtual long RealtimeVodResponse(long handle, int result, KvDOMAIN::MediaInfo* media) = 0;
    virtual long VoiceTalkbackResponse(long handle, int result, KvDOMAIN::MediaInfo* media) = 0;
    virtual long SendRecordFile(const char* deviceId, int sn, int result,
                                std::vector<KvDOMAIN::RecordInfo> records) = 0;
    // The total is stated apart from the list and need not equal records.size(), which the form
    // without Ex gives no way to express.
    virtual long SendRecordFileEx(const char* deviceId, int sn, int total, int result,
                                  std::vector<KvDOMAIN::RecordInfo> records) = 0;
    virtual long RecordPlaybackResponse(long handle, int result, HLV_TIME* start, HLV_TIME* end,
                                        KvDOMAIN::MediaInfo* media) = 0;
    virtual long RecordPlaybackEnd(long handle, int notifyType) = 0;
    virtual long RecordDownloadResponse(long handle, int result, HLV_TIME* start, HLV_TIME* end,
                                        KvDOMAIN::MediaInfo* media) = 0;
    virtual long RecordDownloadEnd(long handle, int notifyType) = 0;
    virtual long ReservedOperationD(int first, int second, int third, int fourth) = 0;
    virtual long ReservedOperationE(int first, int second, int third) = 0;
    virtual long ReservedOperationF(int first, int second) = 0;
    virtual long TrfcVioPicSubscribeResponse(long handle, int result,
                                             KvDOMAIN::MediaInfo* media) = 0;
    virtual long SendCustomGroupDir(int sn, std::vector<KvDOMAIN::CustomGroup>& groups,
                                    std::vector<KvDOMAIN::Group_Camera>& cameras) = 0;
    virtual long SendCustomGroupTemplateDir(int sn,
                                            std::vector<KvDOMAIN::GroupTemplet>& templates) = 0;
    virtual long SendCustomGroupTemp(int sn, std::vector<KvDOMAIN::CustomGroup>& groups,
                                     std::vector<KvDOMAIN::Group_Camera>& cameras) = 0;
    virtual long SendSceneDir(int sn, std::vector<KvDOMAIN::Scene>& scenes,
                              std::vector<KvDOMAIN::Scene_Camera>& cameras) = 0;
    virtual long ReservedOperationG(int first) = 0;
    virtual long SendPurview(int sn, int type, std::vector<KvDOMAIN::Purview>& privileges) = 0;
    // The error code and text travel in the same body as the list. At the receiver
    // OnResponseDecOutChannCatalog passes all three on in one call, so the application has to look
    // at the code before it relies on the list.
    virtual long SendDecOutChann(int sn, std::vector<KvDOMAIN::DecOutChann> channels, int errorCode,
                                 std::string errorInfo) = 0;
    virtual long SendDecStrategy(int sn, std::vector<KvDOMAIN::DecStrategy> strategies,
                                 int errorCode, std::string errorInfo) = 0;
    virtual long NotifyDecStrategySync(std::vector<KvDOMAIN::DecStrategySyncInfo> entries) = 0;
    virtual long NotifyDecStrategyChange(std::vector<std::string> decStrategyIDs,
                                         int operateType) = 0;
    // The ByID forms carry identifiers only, while AddDecStrategy and its companions carry whole
    // records.
    virtual long AddDecStrategyByID(std::string decStrategyID) = 0;
    virtual long AddSpecDecOutTourByID(const KvDOMAIN::SpecDecOutTourID& tour) = 0;
    virtual long AddSpecDecDisTourListByID(const KvDOMAIN::SpecDecDisTourIDList& tours) = 0;
    virtual long ReplaceSpecDecDisTourByID(const KvDOMAIN::SpecDecDisTourIDList& tours,
                                           bool replaceAll, std::string curDecDisTourID) = 0;
    // An empty list is a valid answer: the receiver then reports a null camera id, since it takes
    // that id from the first mark.
    virtual long SendRecordMark(int sn, std::vector<KvDOMAIN::RecordMark>& marks) = 0;
    virtual long SendSvrAddrInfo(int sn, KvDOMAIN::ServiceImplInfo& info) = 0;
    virtual long SendWebSvrAddrInfo(int sn, KvDOMAIN::WebServiceImplInfo& info) = 0;
    virtual long VodAlarmInfoNotify(KvDOMAIN::VodAlarmInfo& info) = 0;
    virtual long DeviceGrabNotify(KvDOMAIN::GrabDeviceInfo& info) = 0;
    virtual long NotifyClientTrigger(KvDOMAIN::ClientTriggerInfo& info) = 0;
    virtual long NotifyRecordTrigger(KvDOMAIN::RecordTriggerInfo& info) = 0;
    virtual long ClientUserReLoginNotify(KvDOMAIN::ClientUserReLoginInfo& info) = 0;
    virtual long EmergencyResponse(const char* deviceId, int status) = 0;
    // The receiver stores the outcome under the SN in the body. The caller does not pass that
    // number here, so the session has to supply it.
    virtual long ChangePWResponse(bool enable) = 0;
    virtual long ForceUserOfflineNotify(int persistTime, int respCode) = 0;
    virtual long EncoderRestartNotify(std::string id) = 0;
    virtual long DecoderRestartNotify(std::string id) = 0;
    virtual long ForceCloseStreamNotify(int type, long handle, int status) = 0;
    virtual long DataUpdateNotify(int dataModuleType, int dataOperateType, int dataType) = 0;
    virtual long DataUpdateQuery() = 0;
    virtual long DataUpdateResponse() = 0;
    virtual long DeviceInfoSyncQuery(int syncDirection, int deviceType,
                                     std::vector<std::string>& deviceIds) = 0;
    virtual long DeviceInfoSyncResponse(int sn, int status,
                                        std::vector<KvDOMAIN::DeviceSyncInfo>& devices) = 0;
    virtual long SendGPSInfo(std::string id, std::string info) = 0;
    virtual long GetSessionID() = 0;
    // Strings are returned by value, so the caller's copy stays usable after the session is gone.
    virtual std::string GetSipName() = 0;
    virtual std::string GetRemoteIP() = 0;
    virtual long GetRemotePort() = 0;
    virtual bool GetSipFlag() = 0;
    virtual std::string GetPeerIP() = 0;
    virtual long GetPeerPort() = 0;
    // Wakes every waiting operation (a Login among them) and joins the session's threads.
    virtual void StopThreadGroup() = 0;
    // Its place away from the other strategy operations is part of the slot order; a new operation
    // can only follow it without moving others.
    virtual long UpdateDecOutStrategyPos(std::string decStrategyID, std::string decOutStrategyID,
                                         HLV_RECT rect) = 0;

protected:
    // Needed because the declared copy constructor suppresses the implicit default one, without
    // which derived classes could not be built in the ordinary way.
    NetSession() {}
};

}  // namespace SOKEL_LIB
