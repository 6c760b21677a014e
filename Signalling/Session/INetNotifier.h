/*
 * Defines the interface by which decoded messages and events leave the library. A receiver derives
 * from the class, and a handler fetches it from the session as a pointer that may be null, fills a
 * record and makes the matching virtual call. The class has no data, so anything to be remembered
 * between a request, its acknowledgement and its end belongs in the receiver, guarded there
 * against calls from several threads. References and pointers lend the caller's objects for the
 * length of the call, while parameters passed by value belong to the override.
 */
#pragma once
// What the signalling library reports to the layer above: answers to its requests (the
// callbacks ending in "R"), the peer's requests and notices, media events and the session's
// exceptions. The order of the callbacks is the contract between the two libraries; every
// default body does nothing and returns -1. The library calls them on its own threads, never
// on the caller's, and uses only what onLogout returns.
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

namespace KvDOMAIN {
// Records of callbacks this library never makes; only their names are needed here.
struct TrfcVioEvent;
// An incomplete type is enough for the vector reference in the callback below, because naming a
// reference does not instantiate the vector. A receiver that reads the entries has to include the
// full definition.
struct ServerStatusInfo;
// Used by plain reference in onSearchTrfcVioEvent, which needs no size or members.
struct VehicleInfo;
}  // namespace KvDOMAIN

namespace SOKEL_LIB {

// Passed by pointer alone, so this header does not depend on the session's own. A receiver that
// calls into the session includes that one itself.
class NetSession;
using HLV_DATA_TYPE::HLV_RECT;
using HLV_DATA_TYPE::HLV_TIME;
using HLV_DATA_TYPE::MediaControl;

// onException codes.
constexpr int kExceptionLost = 0;            // keepalive failed, or a peer fell silent
// These values are compiled into the receiver as plain numbers, so changing one calls for a
// rebuild of both libraries.
constexpr int kExceptionLoggedInAgain = 1;   // a re-login succeeded
constexpr int kExceptionReloginRefused = 2;  // the platform refused the re-login; it is off now
constexpr int kExceptionRepeatedLogin = 3;   // a peer registered again elsewhere

// Mark overrides with the override keyword. Without it, a parameter list that differs in one type
// declares a new function, and the library's calls go on reaching the default that returns -1.
class INetNotifier {
public:
    // Has to be written out, because declaring the copy constructor below suppresses the implicit
    // default constructor that derived receivers need.
    INetNotifier() {}
    // There is no member to copy. Declaring the copy operations also suppresses the implicit
    // moves, so moving a notifier falls back on these for the base part.
    INetNotifier(const INetNotifier&) {}
    // Leaves the target as it is, self-assignment included; a derived class copies its own
    // members.
    INetNotifier& operator=(const INetNotifier&) { return *this; }
    // Virtual, so that deleting a receiver through an INetNotifier pointer also runs the derived
    // destructor. It is the first virtual function declared, and another one placed before it
    // would shift the entries of the virtual table.
    virtual ~INetNotifier();

    virtual long onCommonMsgNotify(NetSession*, int, std::string);
    // The vector is lent, not given. HandleRequest, for one, keeps its record in a local variable
    // that is gone soon after the callback returns, so an override copies or moves out whatever it
    // wants to keep.
    virtual long onQueryDepartmentR(NetSession*, int, int, std::vector<KvDOMAIN::Department>&);
    virtual long onQueryCameraR(NetSession*, int, int, std::vector<KvDOMAIN::Camera>&);
    virtual long onQueryUserIDInfoR(NetSession*, int, int, KvDOMAIN::UserIDInfo&);
    virtual long onQueryAssetDirR(NetSession*, int, int, std::vector<KvDOMAIN::AssetInfo>&);
    virtual long onQueryMonitorWallR(NetSession*, int, std::vector<KvDOMAIN::MonitorWall>&, int,
                                     std::string);
    // Has one int more than onRealtimeVod, the request of the same family. The text and the media
    // description are borrowed pointers: copy what they point to, not the pointers themselves.
    virtual long onRealtimeVodR(NetSession*, long, const char*, KvDOMAIN::MediaInfo*, int);
    virtual long onRealtimeVodByeR(NetSession*, long, int);
    virtual long onVoiceTalkbackR(NetSession*, long, const char*, KvDOMAIN::MediaInfo*, int);
    virtual long onVoiceTalkbackByeR(NetSession*, long, int);
    virtual long onSearchRecordFileByTimeR(NetSession*, const char*, int, int, int,
                                           std::vector<KvDOMAIN::RecordInfo>&);
    // Playback and download answers have identical parameter lists, so one helper in the receiver
    // can serve both if it is told which of them called.
    virtual long onRecordPlaybackR(NetSession*, long, const char*, int, HLV_TIME&, HLV_TIME&,
                                   KvDOMAIN::MediaInfo*);
    virtual long onRecordPlaybackControlR(NetSession*, long, int);
    virtual long onRecordPlaybackByeR(NetSession*, long, int);
    // A trailing R is all that separates this from onRecordPlaybackEndR, and their types are
    // equal, so the override keyword does not reveal a mix-up of the two.
    virtual long onRecordPlaybackEnd(NetSession*, long, int);
    virtual long onRecordDownloadR(NetSession*, long, const char*, int, HLV_TIME&, HLV_TIME&,
                                   KvDOMAIN::MediaInfo*);
    virtual long onRecordDownloadControlR(NetSession*, long, int);
    virtual long onRecordDownloadByeR(NetSession*, long, int);
    virtual long onRecordDownloadEnd(NetSession*, long, int);
    virtual long onSearchTrfcVioEventR(NetSession*, int, int, const char*, int,
                                       std::vector<KvDOMAIN::TrfcVioEvent>&);
    virtual long onTrfcVioPicDownloadR(NetSession*, long, const char*, int, KvDOMAIN::MediaInfo*);
    virtual long onTrfcVioPicDownloadEnd(NetSession*, long, int);
    virtual long onTrfcVioPicSubscribeR(NetSession*, long, const char*, int, KvDOMAIN::MediaInfo*);
    virtual long onTrfcVioPicSubscribeByeR(NetSession*, long, int);
    virtual long onQuerySceneDirR(NetSession*, int, int, std::vector<KvDOMAIN::Scene>&,
                                  std::vector<KvDOMAIN::Scene_Camera>&);
    // Carries two ints and no list, unlike onQuerySceneDirR above it, so an override finds no
    // scenes here.
    virtual long UploadSceneDirExR(NetSession*, int, int);
    virtual long onQueryCustomGroupDirR(NetSession*, int, int, std::vector<KvDOMAIN::CustomGroup>&,
                                        std::vector<KvDOMAIN::Group_Camera>&);
    virtual long UploadCustomGroupExR(NetSession*, int, int);
    // Shares its name with the next declaration. A derived class that declares one of them hides
    // the other for calls made through the derived type; a using-declaration brings it back. Calls
    // through an INetNotifier pointer are not affected.
    virtual long onQueryCustomGroupTemplateDirR(NetSession*, int, int,
                                                std::vector<KvDOMAIN::CustomGroup>&,
                                                std::vector<KvDOMAIN::Group_Camera>&);
    // Told apart from the version above by its single list of templates. Inserting a callback
    // between or before the two changes the positions the other library was built against.
    virtual long onQueryCustomGroupTemplateDirR(NetSession*, int, int,
                                                std::vector<KvDOMAIN::GroupTemplet>&);
    virtual long onQueryRecordPolicyDirR(NetSession*, const char*, int, int, int,
                                         std::vector<KvDOMAIN::RecordPolicy>&);
    virtual long onQueryPurviewR(NetSession*, int, int, std::vector<KvDOMAIN::Purview>&);
    virtual long onRecvDecOutChann(NetSession*, int, std::vector<KvDOMAIN::DecOutChann>&, int,
                                   std::string);
    // The strategies may come with their output strategies and tours nested inside, as
    // RebuildStrategies produces them, so a plain copy of the vector copies the whole nest and can
    // be costly for a large catalogue.
    virtual long onRecvDecStrategy(NetSession*, int, std::vector<KvDOMAIN::DecStrategy>&, int,
                                   std::string);
    virtual long onNotifyDecStrategySync(NetSession*, int, int,
                                         std::vector<KvDOMAIN::DecStrategySyncInfo>&);
    virtual long onRecordRecordMark(NetSession*, const char*, int, int, int,
                                    std::vector<KvDOMAIN::RecordMark>&);
    // Needs the full ServerStatusInfo only in a receiver that opens the list.
    virtual long onServerStatusNotify(NetSession*, int, std::vector<KvDOMAIN::ServerStatusInfo>&);
    virtual long onServiceImplStatusNotify(NetSession*, int, KvDOMAIN::ServiceImplStatusInfo&);
    virtual long onNotifyClientTrigger(NetSession*, int, KvDOMAIN::ClientTriggerInfo&);
    virtual long onDeviceGrabNotify(NetSession*, int, KvDOMAIN::GrabDeviceInfo&);
    virtual long onClientUserReLoginNotify(NetSession*, int, KvDOMAIN::ClientUserReLoginInfo&);
    virtual long onEmergencyResponse(NetSession*, int, const char*, int);
    virtual long onForceUserOfflineNotify(NetSession*, int, int);
    virtual long onForceCloseStreamNotify(NetSession*, int, long, int);
    virtual long onDataUpdateNotify(NetSession*, int, int, int);
    // Both texts are borrowed and their types allow null, so an override tests them and copies
    // them before it hands them to another thread.
    virtual long onLogin(NetSession*, long, int, const char*, const char*);
    // Keep this one quick to reason about: its result goes back into the library, so each return
    // path of an override has to give a deliberate value.
    virtual long onLogout(NetSession*, long);
    virtual long onQueryDepartment(NetSession*, int);
    virtual long onQueryCamera(NetSession*, int);
    virtual long onQueryUserIDInfo(NetSession*, int);
    virtual long onQueryAssetDir(NetSession*, int);
    virtual long onQueryMonitorWall(NetSession*, int);
    virtual long onQueryDeviceStatus(NetSession*, const char*, int);
    virtual long onQueryDeviceInfo(NetSession*, const char*, int);
    // Three ints follow the text without names, so their order has to be taken from the calling
    // code; the compiler accepts them in any order.
    virtual long onPTZControl(NetSession*, const char*, int, int, int);
    virtual long onPTZPreset(NetSession*, const char*, int, int, int);
    virtual long onPTZCruise(NetSession*, const char*, int, int, int, int);
    virtual long onPTZTrack(NetSession*, const char*, int, int, int);
    virtual long onPTZScan(NetSession*, const char*, int, int, int, int);
    // Its parameter types equal those of onVoiceTalkback, and the acknowledgement and the end that
    // follow carry the session and the long value but no text.
    virtual long onRealtimeVod(NetSession*, long, const char*, KvDOMAIN::MediaInfo*);
    virtual long onRealtimeVodAck(NetSession*, long, KvDOMAIN::MediaInfo*);
    virtual long onRealtimeVodBye(NetSession*, long);
    virtual long onUpdateRTStreamLevelNotify(NetSession*, long, int);
    virtual long onVoiceTalkback(NetSession*, long, const char*, KvDOMAIN::MediaInfo*);
    virtual long onVoiceTalkbackAck(NetSession*, long, KvDOMAIN::MediaInfo*);
    virtual long onVoiceTalkbackBye(NetSession*, long);
    // Takes its times by value, so an override must declare plain HLV_TIME here; the reference
    // form used by playback would not override it.
    virtual long onSearchRecordFileByTime(NetSession*, const char*, int, int, HLV_TIME, HLV_TIME,
                                          int);
    // The fixed-width type keeps 64 bits on Windows, where long has 32. A receiver that stores the
    // value in a long would cut off anything beyond 2147483647.
    virtual long onRecordPlayback(NetSession*, long, const char*, HLV_TIME&, HLV_TIME&,
                                  std::int64_t, KvDOMAIN::MediaInfo*, int);
    virtual long onRecordPlaybackAck(NetSession*, long, KvDOMAIN::MediaInfo*);
    virtual long onRecordPlaybackControl(NetSession*, long, MediaControl*);
    virtual long onRecordPlaybackBye(NetSession*, long);
    virtual long onRecordPlaybackEndR(NetSession*, long, int);
    virtual long onRecordDownload(NetSession*, long, const char*, HLV_TIME&, HLV_TIME&,
                                  std::int64_t, KvDOMAIN::MediaInfo*, int);
    virtual long onRecordDownloadAck(NetSession*, long, KvDOMAIN::MediaInfo*);
    virtual long onRecordDownloadControl(NetSession*, long, MediaControl*);
    virtual long onRecordDownloadBye(NetSession*, long);
    virtual long onRecordDownloadEndR(NetSession*, long, int);
    virtual long onSearchTrfcVioEvent(NetSession*, int, const char*, KvDOMAIN::VehicleInfo&,
                                      HLV_TIME&, HLV_TIME&);
    virtual long onTrfcVioPicDownload(NetSession*, long, const char*, KvDOMAIN::MediaInfo*);
    virtual long onTrfcVioPicDownloadAck(NetSession*, long, KvDOMAIN::MediaInfo*);
    virtual long onTrfcVioPicDownloadBye(NetSession*, long);
    virtual long onTrfcVioPicSubscribe(NetSession*, long, const char*, KvDOMAIN::MediaInfo*);
    virtual long onTrfcVioPicSubscribeAck(NetSession*, long, KvDOMAIN::MediaInfo*);
    virtual long onTrfcVioPicSubscribeBye(NetSession*, long);
    virtual long onQuerySceneDir(NetSession*, int);
    // Three ints come before the list here and in the three similar upload callbacks for scenes
    // and groups, which differ in the type of the entries alone.
    virtual long onUploadScene(NetSession*, int, int, int, std::vector<KvDOMAIN::Scene>&);
    virtual long onUploadSceneCamera(NetSession*, int, int, int,
                                     std::vector<KvDOMAIN::Scene_Camera>&);
    virtual long onQueryCustomGroupDir(NetSession*, int);
    virtual long onUploadCustomGroup(NetSession*, int, int, int,
                                     std::vector<KvDOMAIN::CustomGroup>&);
    virtual long onUploadCustomGroupCamera(NetSession*, int, int, int,
                                           std::vector<KvDOMAIN::Group_Camera>&);
    virtual long onDeleteCustomGroup(NetSession*, std::vector<std::string>&,
                                     std::vector<std::string>&);
    virtual long onDeleteCustomGroupDir(NetSession*, int);
    virtual long onQueryCustomGroupTemplateDir(NetSession*, int);
    virtual long onQueryCustomGroupTemp(NetSession*, const char*, int);
    virtual long onNotifyRecordPolicyChange(NetSession*, std::vector<std::string>&);
    virtual long onQueryPurview(NetSession*, int, int);
    // The list may be changed by the receiver, whereas onAddDecStrategy hands over a single
    // strategy that is const.
    virtual long onUploadDecStrategy(NetSession*, int, std::vector<KvDOMAIN::DecStrategy>&, int);
    virtual long onDeleteDecStrategy(NetSession*, int, std::vector<std::string>&);
    virtual long onQueryDecOutChann(NetSession*, int);
    virtual long onQueryDecStrategy(NetSession*, int);
    virtual long onDecStrategyControl(NetSession*, int, const char*, bool);
    virtual long onNotifyDecStrategyChange(NetSession*, int, int, std::vector<std::string>&);
    virtual long onSynRuningQueryDec(NetSession*, int, int);
    virtual long onAddDecStrategy(NetSession*, int, const KvDOMAIN::DecStrategy&);
    virtual long onAddSpecDecOutTour(NetSession*, int, const KvDOMAIN::SpecDecOutTour&);
    virtual long onAddSpecDecDisTour(NetSession*, int, const KvDOMAIN::SpecDecDisTourList&);
    // The string is a copy and the tour list a const reference, so after the call returns an
    // override can still use the string but not the list.
    virtual long onReplaceSpecDecDisTour(NetSession*, int, const KvDOMAIN::SpecDecDisTourList&,
                                         bool, std::string);
    virtual long onDelDecStrategy(NetSession*, int, std::string);
    virtual long onDelSpecDecOutTour(NetSession*, int, const KvDOMAIN::SpecDecOutTourID&);
    virtual long onDelSpecDecDisTourList(NetSession*, int, const KvDOMAIN::SpecDecDisTourIDList&);
    virtual long onAddDecStrategyByID(NetSession*, int, std::string);
    virtual long onAddSpecDecOutTourByID(NetSession*, int, const KvDOMAIN::SpecDecOutTourID&);
    virtual long onAddSpecDecDisTourListByID(NetSession*, int,
                                             const KvDOMAIN::SpecDecDisTourIDList&);
    // Differs from onReplaceSpecDecDisTour in the list type: the override gets ids and has to find
    // the tours itself.
    virtual long onReplaceSpecDecDisTourByID(NetSession*, int,
                                             const KvDOMAIN::SpecDecDisTourIDList&, bool,
                                             std::string);
    virtual long onSetSpecDecDisStrategyAutoDec(NetSession*, int,
                                                const KvDOMAIN::SpecDecDisStrategyID&, bool);
    virtual long onSubscribe(NetSession*, int, bool);
    virtual int onSubscribeGPSInfo(NetSession*, std::string, int);
    // The one callback without a session argument, so a receiver that serves several sessions
    // cannot tell from the call which one it concerns.
    virtual int onSendGPSInfo(std::string, std::string);
    // The text is not const and the times are pointers, so the types let an override write through
    // all three; whatever it writes lands in the caller's memory.
    virtual long onQueryRecordMark(NetSession*, int, char*, HLV_TIME*, HLV_TIME*);
    // The marks are passed by value, so the override owns its vector and can move it into its own
    // storage without touching the caller's. onRecordRecordMark lends its list by reference
    // instead.
    virtual long onUploadRecordMark(NetSession*, int, std::vector<KvDOMAIN::RecordMark>);
    virtual long onDeleteRecordMark(NetSession*, int, std::vector<std::string>);
    virtual long onTimingNotify(NetSession*, int);
    virtual long onQuerySvrAddrInfo(NetSession*, int, int);
    virtual long onLockStream(NetSession*, int, long, bool);
    virtual long onLockStreamNotify(NetSession*, int, long, bool);
    virtual long onVodAlarmInfoNotify(NetSession*, int, KvDOMAIN::VodAlarmInfo&);
    virtual long onNotifyRecordTrigger(NetSession*, int, KvDOMAIN::RecordTriggerInfo&);
    virtual long onEmergencyRequest(NetSession*, int, const char*, long, bool);
    virtual long onChangePWRequest(NetSession*, int, const char*);
    virtual long onEncoderRestartNotify(NetSession*, int, std::string);
    virtual long onDecoderRestartNotify(NetSession*, int, std::string);
    virtual long onGatewayIDNotify(NetSession*, int, std::string);
    virtual long onDataUpdateQuery(NetSession*, int);
    virtual long onDataUpdateResponse(NetSession*, int);
    // Here three ints lead up to a list of strings, while the response below has two ints and a
    // list of records.
    virtual long onDeviceInfoSyncQuery(NetSession*, int, int, int, std::vector<std::string>&);
    virtual long onDeviceInfoSyncResponse(NetSession*, int, int,
                                          std::vector<KvDOMAIN::DeviceSyncInfo>&);
    // The int is one of the kException values above. Codes 1 and 2 tell how a re-login went and 3
    // concerns a peer, so an override branches on the code before it treats the session as lost.
    virtual long onException(NetSession*, int);
    virtual long onNotifyDeviceStatus(NetSession*, const char*, bool);
    virtual long onDeviceOnOffStatusNotify(NetSession*, int,
                                           std::vector<KvDOMAIN::DeviceOnOffStatus>&);
    // The rectangle is passed by value, which needs its complete type, so a forward declaration
    // would not do for a receiver that overrides this.
    virtual long onUpdateDecOutStrategyPos(NetSession*, int, std::string, std::string, HLV_RECT);
};

}  // namespace SOKEL_LIB
