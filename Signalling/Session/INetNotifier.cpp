/*
 * Supplies the do-nothing half of the callback interface: each body ignores its arguments and
 * returns -1, so a receiver overrides just the callbacks it has a use for. The bodies hold no
 * state, call no other callback and never touch the session pointer, so they need no order of
 * calls and may run on several threads at once. A virtual function added to the class needs its
 * body here as well, or programs that use the class fail to link.
 */
#include "Signalling/Session/INetNotifier.h"

namespace SOKEL_LIB {

// Under the Itanium C++ ABI the first virtual function that is neither inline nor pure decides
// where the virtual table is emitted. That is this destructor, so moving it into the class would
// move the table too.
INetNotifier::~INetNotifier() = default;

// Parameters stay unnamed throughout because no body reads them, which also avoids warnings about
// unused parameters.
long INetNotifier::onCommonMsgNotify(NetSession*, int, std::string) { return -1; }
// The list is left as it came, so a caller cannot tell from it whether a receiver looked at the
// departments. An override works on the caller's own vector, and what it removes or changes there
// the caller sees.
long INetNotifier::onQueryDepartmentR(NetSession*, int, int, std::vector<KvDOMAIN::Department>&) {
    return -1;
}
long INetNotifier::onQueryCameraR(NetSession*, int, int, std::vector<KvDOMAIN::Camera>&) {
    return -1;
}
// Takes one record where the neighbouring answers take a list, so an override has no empty
// container from which to read that nothing came back.
long INetNotifier::onQueryUserIDInfoR(NetSession*, int, int, KvDOMAIN::UserIDInfo&) { return -1; }
long INetNotifier::onQueryAssetDirR(NetSession*, int, int, std::vector<KvDOMAIN::AssetInfo>&) {
    return -1;
}
// The list stands between the two ints here, while in onQueryAssetDirR both ints come before it.
// onRecvDecOutChann and onRecvDecStrategy share this layout, so code moved between these families
// and the others needs its arguments reordered.
long INetNotifier::onQueryMonitorWallR(NetSession*, int, std::vector<KvDOMAIN::MonitorWall>&, int,
                                       std::string) {
    return -1;
}
// Neither pointer is read, so null is harmless to this body. An override has to test both before
// use, because the types allow null.
long INetNotifier::onRealtimeVodR(NetSession*, long, const char*, KvDOMAIN::MediaInfo*, int) {
    return -1;
}
// The voice, playback, download and picture-subscription versions take the same types. An override
// that forwards several of them to one helper must pass on which one was called, since the
// arguments do not show it.
long INetNotifier::onRealtimeVodByeR(NetSession*, long, int) { return -1; }
long INetNotifier::onVoiceTalkbackR(NetSession*, long, const char*, KvDOMAIN::MediaInfo*, int) {
    return -1;
}
long INetNotifier::onVoiceTalkbackByeR(NetSession*, long, int) { return -1; }
// Three ints in a row convert silently into one another, so the compiler will not notice two that
// are swapped. onQueryRecordPolicyDirR and onRecordRecordMark have the same run of three and need
// the same attention.
long INetNotifier::onSearchRecordFileByTimeR(NetSession*, const char*, int, int, int,
                                             std::vector<KvDOMAIN::RecordInfo>&) {
    return -1;
}
// The two times are references and thus have to exist, while the media description is a pointer
// and may be null. An override that writes to a time changes the caller's variable.
long INetNotifier::onRecordPlaybackR(NetSession*, long, const char*, int, HLV_TIME&, HLV_TIME&,
                                     KvDOMAIN::MediaInfo*) {
    return -1;
}
long INetNotifier::onRecordPlaybackControlR(NetSession*, long, int) { return -1; }
long INetNotifier::onRecordPlaybackByeR(NetSession*, long, int) { return -1; }
// Distinct from onRecordPlaybackEndR further down, although both take the same types: a body put
// under the wrong one of the two names still compiles and is then run for the other event.
long INetNotifier::onRecordPlaybackEnd(NetSession*, long, int) { return -1; }
long INetNotifier::onRecordDownloadR(NetSession*, long, const char*, int, HLV_TIME&, HLV_TIME&,
                                     KvDOMAIN::MediaInfo*) {
    return -1;
}
long INetNotifier::onRecordDownloadControlR(NetSession*, long, int) { return -1; }
long INetNotifier::onRecordDownloadByeR(NetSession*, long, int) { return -1; }
long INetNotifier::onRecordDownloadEnd(NetSession*, long, int) { return -1; }
// Compiles although the event record is only forward-declared, because the vector is neither read
// nor copied. A body that touched an element would need the record's full definition included
// here.
long INetNotifier::onSearchTrfcVioEventR(NetSession*, int, int, const char*, int,
                                         std::vector<KvDOMAIN::TrfcVioEvent>&) {
    return -1;
}
long INetNotifier::onTrfcVioPicDownloadR(NetSession*, long, const char*, int,
                                         KvDOMAIN::MediaInfo*) {
    return -1;
}
// Picture downloads have this end callback alone, whereas playback and file download each have a
// second one whose name ends in EndR.
long INetNotifier::onTrfcVioPicDownloadEnd(NetSession*, long, int) { return -1; }
long INetNotifier::onTrfcVioPicSubscribeR(NetSession*, long, const char*, int,
                                          KvDOMAIN::MediaInfo*) {
    return -1;
}
long INetNotifier::onTrfcVioPicSubscribeByeR(NetSession*, long, int) { return -1; }
// Scenes and their cameras arrive as two separate lists, and nothing in the signature ties their
// sizes together. An override must not walk both with one index.
long INetNotifier::onQuerySceneDirR(NetSession*, int, int, std::vector<KvDOMAIN::Scene>&,
                                    std::vector<KvDOMAIN::Scene_Camera>&) {
    return -1;
}
// Spelled without the "on" prefix, as is UploadCustomGroupExR. An override has to repeat the name
// exactly; a version with the prefix would be a new function, and calls would still end in this
// body.
long INetNotifier::UploadSceneDirExR(NetSession*, int, int) { return -1; }
long INetNotifier::onQueryCustomGroupDirR(NetSession*, int, int,
                                          std::vector<KvDOMAIN::CustomGroup>&,
                                          std::vector<KvDOMAIN::Group_Camera>&) {
    return -1;
}
long INetNotifier::UploadCustomGroupExR(NetSession*, int, int) { return -1; }
// One of two bodies with this name: this one takes groups and group cameras, the next a single
// list of templates. The argument list picks between them, so a receiver that overrides one still
// gets -1 from the other.
long INetNotifier::onQueryCustomGroupTemplateDirR(NetSession*, int, int,
                                                  std::vector<KvDOMAIN::CustomGroup>&,
                                                  std::vector<KvDOMAIN::Group_Camera>&) {
    return -1;
}
long INetNotifier::onQueryCustomGroupTemplateDirR(NetSession*, int, int,
                                                  std::vector<KvDOMAIN::GroupTemplet>&) {
    return -1;
}
long INetNotifier::onQueryRecordPolicyDirR(NetSession*, const char*, int, int, int,
                                           std::vector<KvDOMAIN::RecordPolicy>&) {
    return -1;
}
long INetNotifier::onQueryPurviewR(NetSession*, int, int, std::vector<KvDOMAIN::Purview>&) {
    return -1;
}
long INetNotifier::onRecvDecOutChann(NetSession*, int, std::vector<KvDOMAIN::DecOutChann>&, int,
                                     std::string) {
    return -1;
}
long INetNotifier::onRecvDecStrategy(NetSession*, int, std::vector<KvDOMAIN::DecStrategy>&, int,
                                     std::string) {
    return -1;
}
// Carries full sync records, where onNotifyDecStrategyChange below carries strings only.
long INetNotifier::onNotifyDecStrategySync(NetSession*, int, int,
                                           std::vector<KvDOMAIN::DecStrategySyncInfo>&) {
    return -1;
}
long INetNotifier::onRecordRecordMark(NetSession*, const char*, int, int, int,
                                      std::vector<KvDOMAIN::RecordMark>&) {
    return -1;
}
long INetNotifier::onServerStatusNotify(NetSession*, int,
                                        std::vector<KvDOMAIN::ServerStatusInfo>&) {
    return -1;
}
long INetNotifier::onServiceImplStatusNotify(NetSession*, int, KvDOMAIN::ServiceImplStatusInfo&) {
    return -1;
}
long INetNotifier::onNotifyClientTrigger(NetSession*, int, KvDOMAIN::ClientTriggerInfo&) {
    return -1;
}
long INetNotifier::onDeviceGrabNotify(NetSession*, int, KvDOMAIN::GrabDeviceInfo&) { return -1; }
long INetNotifier::onClientUserReLoginNotify(NetSession*, int, KvDOMAIN::ClientUserReLoginInfo&) {
    return -1;
}
long INetNotifier::onEmergencyResponse(NetSession*, int, const char*, int) { return -1; }
long INetNotifier::onForceUserOfflineNotify(NetSession*, int, int) { return -1; }
long INetNotifier::onForceCloseStreamNotify(NetSession*, int, long, int) { return -1; }
long INetNotifier::onDataUpdateNotify(NetSession*, int, int, int) { return -1; }
// A return of -1 does not turn a login away: by the header's contract the library makes no use of
// this result.
long INetNotifier::onLogin(NetSession*, long, int, const char*, const char*) { return -1; }
// The one default whose -1 matters, since the library uses this result. A receiver that needs
// another value there must override the callback, even if it has nothing to do on logout.
long INetNotifier::onLogout(NetSession*, long) { return -1; }
// The default sends no list back. A handler built on HandleRequest has already answered the
// transaction 200 when it makes its callback, so a peer can see its query accepted and still
// receive no data until an override supplies it.
long INetNotifier::onQueryDepartment(NetSession*, int) { return -1; }
long INetNotifier::onQueryCamera(NetSession*, int) { return -1; }
long INetNotifier::onQueryUserIDInfo(NetSession*, int) { return -1; }
long INetNotifier::onQueryAssetDir(NetSession*, int) { return -1; }
long INetNotifier::onQueryMonitorWall(NetSession*, int) { return -1; }
long INetNotifier::onQueryDeviceStatus(NetSession*, const char*, int) { return -1; }
long INetNotifier::onQueryDeviceInfo(NetSession*, const char*, int) { return -1; }
// Control, preset and track take three ints after the device text, cruise and scan take four. A
// body copied from one group to the other needs its parameter list adjusted, or it no longer
// overrides anything.
long INetNotifier::onPTZControl(NetSession*, const char*, int, int, int) { return -1; }
long INetNotifier::onPTZPreset(NetSession*, const char*, int, int, int) { return -1; }
long INetNotifier::onPTZCruise(NetSession*, const char*, int, int, int, int) { return -1; }
long INetNotifier::onPTZTrack(NetSession*, const char*, int, int, int) { return -1; }
long INetNotifier::onPTZScan(NetSession*, const char*, int, int, int, int) { return -1; }
long INetNotifier::onRealtimeVod(NetSession*, long, const char*, KvDOMAIN::MediaInfo*) {
    return -1;
}
// Brings the session, a number and the media description but no text, unlike the request before
// it. An override that needs the text again has to keep it from onRealtimeVod, for instance under
// the long value if that identifies the call.
long INetNotifier::onRealtimeVodAck(NetSession*, long, KvDOMAIN::MediaInfo*) { return -1; }
long INetNotifier::onRealtimeVodBye(NetSession*, long) { return -1; }
long INetNotifier::onUpdateRTStreamLevelNotify(NetSession*, long, int) { return -1; }
long INetNotifier::onVoiceTalkback(NetSession*, long, const char*, KvDOMAIN::MediaInfo*) {
    return -1;
}
long INetNotifier::onVoiceTalkbackAck(NetSession*, long, KvDOMAIN::MediaInfo*) { return -1; }
long INetNotifier::onVoiceTalkbackBye(NetSession*, long) { return -1; }
// Both times are copies here, so an override may adjust them freely. The playback and download
// requests below pass theirs by reference instead.
long INetNotifier::onSearchRecordFileByTime(NetSession*, const char*, int, int, HLV_TIME, HLV_TIME,
                                            int) {
    return -1;
}
// The request form of playback: it adds a 64-bit value and a trailing int that onRecordPlaybackR
// lacks, so the two cannot share one body without adapting the arguments.
long INetNotifier::onRecordPlayback(NetSession*, long, const char*, HLV_TIME&, HLV_TIME&,
                                    std::int64_t, KvDOMAIN::MediaInfo*, int) {
    return -1;
}
long INetNotifier::onRecordPlaybackAck(NetSession*, long, KvDOMAIN::MediaInfo*) { return -1; }
// The control details come by pointer, so an override checks for null before it reads them; this
// body does not look.
long INetNotifier::onRecordPlaybackControl(NetSession*, long, MediaControl*) { return -1; }
long INetNotifier::onRecordPlaybackBye(NetSession*, long) { return -1; }
long INetNotifier::onRecordPlaybackEndR(NetSession*, long, int) { return -1; }
long INetNotifier::onRecordDownload(NetSession*, long, const char*, HLV_TIME&, HLV_TIME&,
                                    std::int64_t, KvDOMAIN::MediaInfo*, int) {
    return -1;
}
long INetNotifier::onRecordDownloadAck(NetSession*, long, KvDOMAIN::MediaInfo*) { return -1; }
long INetNotifier::onRecordDownloadControl(NetSession*, long, MediaControl*) { return -1; }
long INetNotifier::onRecordDownloadBye(NetSession*, long) { return -1; }
long INetNotifier::onRecordDownloadEndR(NetSession*, long, int) { return -1; }
// The vehicle record is an incomplete type at this point, which a reference permits as long as no
// member is read.
long INetNotifier::onSearchTrfcVioEvent(NetSession*, int, const char*, KvDOMAIN::VehicleInfo&,
                                        HLV_TIME&, HLV_TIME&) {
    return -1;
}
long INetNotifier::onTrfcVioPicDownload(NetSession*, long, const char*, KvDOMAIN::MediaInfo*) {
    return -1;
}
long INetNotifier::onTrfcVioPicDownloadAck(NetSession*, long, KvDOMAIN::MediaInfo*) { return -1; }
long INetNotifier::onTrfcVioPicDownloadBye(NetSession*, long) { return -1; }
long INetNotifier::onTrfcVioPicSubscribe(NetSession*, long, const char*, KvDOMAIN::MediaInfo*) {
    return -1;
}
long INetNotifier::onTrfcVioPicSubscribeAck(NetSession*, long, KvDOMAIN::MediaInfo*) { return -1; }
long INetNotifier::onTrfcVioPicSubscribeBye(NetSession*, long) { return -1; }
long INetNotifier::onQuerySceneDir(NetSession*, int) { return -1; }
long INetNotifier::onUploadScene(NetSession*, int, int, int, std::vector<KvDOMAIN::Scene>&) {
    return -1;
}
long INetNotifier::onUploadSceneCamera(NetSession*, int, int, int,
                                       std::vector<KvDOMAIN::Scene_Camera>&) {
    return -1;
}
long INetNotifier::onQueryCustomGroupDir(NetSession*, int) { return -1; }
long INetNotifier::onUploadCustomGroup(NetSession*, int, int, int,
                                       std::vector<KvDOMAIN::CustomGroup>&) {
    return -1;
}
long INetNotifier::onUploadCustomGroupCamera(NetSession*, int, int, int,
                                             std::vector<KvDOMAIN::Group_Camera>&) {
    return -1;
}
// Two string lists of the same type stand side by side, so swapping them compiles without a word.
// An override should take their order from the code that makes the call.
long INetNotifier::onDeleteCustomGroup(NetSession*, std::vector<std::string>&,
                                       std::vector<std::string>&) {
    return -1;
}
long INetNotifier::onDeleteCustomGroupDir(NetSession*, int) { return -1; }
long INetNotifier::onQueryCustomGroupTemplateDir(NetSession*, int) { return -1; }
long INetNotifier::onQueryCustomGroupTemp(NetSession*, const char*, int) { return -1; }
long INetNotifier::onNotifyRecordPolicyChange(NetSession*, std::vector<std::string>&) { return -1; }
long INetNotifier::onQueryPurview(NetSession*, int, int) { return -1; }
long INetNotifier::onUploadDecStrategy(NetSession*, int, std::vector<KvDOMAIN::DecStrategy>&, int) {
    return -1;
}
// The default deletes nothing and leaves the id texts in place; removal from any store is up to an
// override.
long INetNotifier::onDeleteDecStrategy(NetSession*, int, std::vector<std::string>&) { return -1; }
long INetNotifier::onQueryDecOutChann(NetSession*, int) { return -1; }
long INetNotifier::onQueryDecStrategy(NetSession*, int) { return -1; }
long INetNotifier::onDecStrategyControl(NetSession*, int, const char*, bool) { return -1; }
long INetNotifier::onNotifyDecStrategyChange(NetSession*, int, int, std::vector<std::string>&) {
    return -1;
}
long INetNotifier::onSynRuningQueryDec(NetSession*, int, int) { return -1; }
// The strategy is const, so an override that wants to alter it, for example to pass it to
// FlattenStrategy with changes, works on a copy.
long INetNotifier::onAddDecStrategy(NetSession*, int, const KvDOMAIN::DecStrategy&) { return -1; }
long INetNotifier::onAddSpecDecOutTour(NetSession*, int, const KvDOMAIN::SpecDecOutTour&) {
    return -1;
}
long INetNotifier::onAddSpecDecDisTour(NetSession*, int, const KvDOMAIN::SpecDecDisTourList&) {
    return -1;
}
long INetNotifier::onReplaceSpecDecDisTour(NetSession*, int, const KvDOMAIN::SpecDecDisTourList&,
                                           bool, std::string) {
    return -1;
}
// Takes exactly the types of onAddDecStrategyByID, so the function name alone separates a deletion
// from an addition.
long INetNotifier::onDelDecStrategy(NetSession*, int, std::string) { return -1; }
long INetNotifier::onDelSpecDecOutTour(NetSession*, int, const KvDOMAIN::SpecDecOutTourID&) {
    return -1;
}
long INetNotifier::onDelSpecDecDisTourList(NetSession*, int,
                                           const KvDOMAIN::SpecDecDisTourIDList&) {
    return -1;
}
long INetNotifier::onAddDecStrategyByID(NetSession*, int, std::string) { return -1; }
long INetNotifier::onAddSpecDecOutTourByID(NetSession*, int, const KvDOMAIN::SpecDecOutTourID&) {
    return -1;
}
long INetNotifier::onAddSpecDecDisTourListByID(NetSession*, int,
                                               const KvDOMAIN::SpecDecDisTourIDList&) {
    return -1;
}
// The by-id twin of onReplaceSpecDecDisTour: the bool and the string are the same, but ids come in
// place of the tour records. Overriding one has no effect on the other.
long INetNotifier::onReplaceSpecDecDisTourByID(NetSession*, int,
                                               const KvDOMAIN::SpecDecDisTourIDList&, bool,
                                               std::string) {
    return -1;
}
long INetNotifier::onSetSpecDecDisStrategyAutoDec(NetSession*, int,
                                                  const KvDOMAIN::SpecDecDisStrategyID&, bool) {
    return -1;
}
long INetNotifier::onSubscribe(NetSession*, int, bool) { return -1; }
// Returns int, as does onSendGPSInfo, while the rest return long. An override declared with long
// is rejected by the compiler, because return types must match.
int INetNotifier::onSubscribeGPSInfo(NetSession*, std::string, int) { return -1; }
int INetNotifier::onSendGPSInfo(std::string, std::string) { return -1; }
// Times come by pointer here and not by reference, so either may be null, and an override has to
// test each one separately.
long INetNotifier::onQueryRecordMark(NetSession*, int, char*, HLV_TIME*, HLV_TIME*) { return -1; }
long INetNotifier::onUploadRecordMark(NetSession*, int, std::vector<KvDOMAIN::RecordMark>) {
    return -1;
}
long INetNotifier::onDeleteRecordMark(NetSession*, int, std::vector<std::string>) { return -1; }
long INetNotifier::onTimingNotify(NetSession*, int) { return -1; }
long INetNotifier::onQuerySvrAddrInfo(NetSession*, int, int) { return -1; }
// Shares its parameter types with onLockStreamNotify, so only the name tells the two apart.
long INetNotifier::onLockStream(NetSession*, int, long, bool) { return -1; }
long INetNotifier::onLockStreamNotify(NetSession*, int, long, bool) { return -1; }
long INetNotifier::onVodAlarmInfoNotify(NetSession*, int, KvDOMAIN::VodAlarmInfo&) { return -1; }
long INetNotifier::onNotifyRecordTrigger(NetSession*, int, KvDOMAIN::RecordTriggerInfo&) {
    return -1;
}
long INetNotifier::onEmergencyRequest(NetSession*, int, const char*, long, bool) { return -1; }
long INetNotifier::onChangePWRequest(NetSession*, int, const char*) { return -1; }
long INetNotifier::onEncoderRestartNotify(NetSession*, int, std::string) { return -1; }
long INetNotifier::onDecoderRestartNotify(NetSession*, int, std::string) { return -1; }
long INetNotifier::onGatewayIDNotify(NetSession*, int, std::string) { return -1; }
long INetNotifier::onDataUpdateQuery(NetSession*, int) { return -1; }
long INetNotifier::onDataUpdateResponse(NetSession*, int) { return -1; }
long INetNotifier::onDeviceInfoSyncQuery(NetSession*, int, int, int, std::vector<std::string>&) {
    return -1;
}
long INetNotifier::onDeviceInfoSyncResponse(NetSession*, int, int,
                                            std::vector<KvDOMAIN::DeviceSyncInfo>&) {
    return -1;
}
// With this default in place kExceptionLost, which is 0, and the other codes are dropped without
// trace. A receiver that has to react to a lost peer or a refused re-login must override it.
long INetNotifier::onException(NetSession*, int) { return -1; }
// Reports one device by text and a bool; onDeviceOnOffStatusNotify takes a list of records.
// Neither default calls the other, so a receiver interested in both has to override both.
long INetNotifier::onNotifyDeviceStatus(NetSession*, const char*, bool) { return -1; }
long INetNotifier::onDeviceOnOffStatusNotify(NetSession*, int,
                                             std::vector<KvDOMAIN::DeviceOnOffStatus>&) {
    return -1;
}
// The two strings have the same type and can be swapped unnoticed. They and the rectangle are
// copies, so an override may keep them after it returns.
long INetNotifier::onUpdateDecOutStrategyPos(NetSession*, int, std::string, std::string, HLV_RECT) {
    return -1;
}

}  // namespace SOKEL_LIB
