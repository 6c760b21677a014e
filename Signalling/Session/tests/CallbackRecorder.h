/*
 * Lets a test wait for and compare the callbacks made on a notifier. Callbacks may arrive on other
 * threads while the test sits in WaitFor; both sides meet in two lists under one mutex, and a
 * condition variable tells the waiter of each new call. The usual order is to trigger something,
 * wait for the call with WaitFor, read TextsOf, Calls or LastStrategies, and Clear before the next
 * case. A new callback needs its override here, a body that hands its arguments to Record in their
 * order, and a Show overload if it brings a new type.
 */
#pragma once
// A notifier that writes down each callback a handler or collector makes, as its name and its
// arguments in one text ("onQueryPurview(3,12)"), so that a table of cases can name what it
// expects. Records of many fields show their ids and list lengths.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "Signalling/Session/INetNotifier.h"

namespace kvsokeltest {

// One callback as it was received. The text is built during the callback, so it does not depend on
// arguments that die afterwards.
struct RecordedCall {
    // Serves only as an identity: the recorder compares the pointer and does not look into the
    // session. Null for a call that names none.
    SOKEL_LIB::NetSession* session = nullptr;
    std::string text;  // name(arg,arg,...)
};

// One recorder can serve several sessions, since each call is stored with its session. Each
// override must match the base signature exactly, or override stops the build. The callbacks
// return 0 and do nothing but record, apart from the two that also store strategies.
class CallbackRecorder : public SOKEL_LIB::INetNotifier {
public:
    // A snapshot of all sessions' calls in order of arrival; later calls do not change it.
    std::vector<RecordedCall> Calls() const;
    // The texts of one session's calls, in order, with those that name no session
    // (onSendGPSInfo).
    std::vector<std::string> TextsOf(SOKEL_LIB::NetSession* session) const;
    // Waits until the session has a call whose text begins with prefix.
    bool WaitFor(SOKEL_LIB::NetSession* session, const std::string& prefix,
                 std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;
    // Needed between cases that expect the same callback: WaitFor also accepts older calls, so a
    // leftover one would end the next wait too early.
    void Clear();

    long onCommonMsgNotify(SOKEL_LIB::NetSession*, int, std::string) override;
    // Shows the number of channels only, so a test can check how many came but not which.
    long onRecvDecOutChann(SOKEL_LIB::NetSession*, int, std::vector<KvDOMAIN::DecOutChann>&, int,
                           std::string) override;
    // Also replaces what LastStrategies returns, even with an empty list.
    long onRecvDecStrategy(SOKEL_LIB::NetSession*, int, std::vector<KvDOMAIN::DecStrategy>&, int,
                           std::string) override;
    long onNotifyDecStrategySync(SOKEL_LIB::NetSession*, int, int,
                                 std::vector<KvDOMAIN::DecStrategySyncInfo>&) override;
    // The text starts with the camera, not with the sn.
    long onRecordRecordMark(SOKEL_LIB::NetSession*, const char*, int, int, int,
                            std::vector<KvDOMAIN::RecordMark>&) override;
    long onServiceImplStatusNotify(SOKEL_LIB::NetSession*, int,
                                   KvDOMAIN::ServiceImplStatusInfo&) override;
    long onNotifyClientTrigger(SOKEL_LIB::NetSession*, int, KvDOMAIN::ClientTriggerInfo&) override;
    long onDeviceGrabNotify(SOKEL_LIB::NetSession*, int, KvDOMAIN::GrabDeviceInfo&) override;
    long onClientUserReLoginNotify(SOKEL_LIB::NetSession*, int,
                                   KvDOMAIN::ClientUserReLoginInfo&) override;
    long onEmergencyResponse(SOKEL_LIB::NetSession*, int, const char*, int) override;
    // This and onDataUpdateNotify carry no sn, so repeated calls with equal arguments give equal
    // texts; count them in TextsOf to tell one from two.
    long onForceUserOfflineNotify(SOKEL_LIB::NetSession*, int, int) override;
    long onDataUpdateNotify(SOKEL_LIB::NetSession*, int, int, int) override;
    long onQueryDepartment(SOKEL_LIB::NetSession*, int) override;
    long onQueryCamera(SOKEL_LIB::NetSession*, int) override;
    long onQueryUserIDInfo(SOKEL_LIB::NetSession*, int) override;
    long onQueryAssetDir(SOKEL_LIB::NetSession*, int) override;
    long onQueryMonitorWall(SOKEL_LIB::NetSession*, int) override;
    long onQueryDeviceStatus(SOKEL_LIB::NetSession*, const char*, int) override;
    long onPTZControl(SOKEL_LIB::NetSession*, const char*, int, int, int) override;
    long onPTZPreset(SOKEL_LIB::NetSession*, const char*, int, int, int) override;
    long onPTZCruise(SOKEL_LIB::NetSession*, const char*, int, int, int, int) override;
    long onPTZTrack(SOKEL_LIB::NetSession*, const char*, int, int, int) override;
    long onPTZScan(SOKEL_LIB::NetSession*, const char*, int, int, int, int) override;
    long onUpdateRTStreamLevelNotify(SOKEL_LIB::NetSession*, long, int) override;
    // The times come by value and cannot be null, unlike those of onQueryRecordMark.
    long onSearchRecordFileByTime(SOKEL_LIB::NetSession*, const char*, int, int,
                                  SOKEL_LIB::HLV_TIME, SOKEL_LIB::HLV_TIME, int) override;
    long onQuerySceneDir(SOKEL_LIB::NetSession*, int) override;
    long onUploadScene(SOKEL_LIB::NetSession*, int, int, int,
                       std::vector<KvDOMAIN::Scene>&) override;
    long onUploadSceneCamera(SOKEL_LIB::NetSession*, int, int, int,
                             std::vector<KvDOMAIN::Scene_Camera>&) override;
    long onQueryCustomGroupDir(SOKEL_LIB::NetSession*, int) override;
    long onUploadCustomGroup(SOKEL_LIB::NetSession*, int, int, int,
                             std::vector<KvDOMAIN::CustomGroup>&) override;
    long onUploadCustomGroupCamera(SOKEL_LIB::NetSession*, int, int, int,
                                   std::vector<KvDOMAIN::Group_Camera>&) override;
    long onQueryCustomGroupTemplateDir(SOKEL_LIB::NetSession*, int) override;
    long onQueryCustomGroupTemp(SOKEL_LIB::NetSession*, const char*, int) override;
    long onQueryPurview(SOKEL_LIB::NetSession*, int, int) override;
    // The second callback that replaces the stored strategies; the operate value shows only in the
    // text.
    long onUploadDecStrategy(SOKEL_LIB::NetSession*, int, std::vector<KvDOMAIN::DecStrategy>&,
                             int) override;
    long onDeleteDecStrategy(SOKEL_LIB::NetSession*, int, std::vector<std::string>&) override;
    long onQueryDecOutChann(SOKEL_LIB::NetSession*, int) override;
    long onQueryDecStrategy(SOKEL_LIB::NetSession*, int) override;
    long onDecStrategyControl(SOKEL_LIB::NetSession*, int, const char*, bool) override;
    // The ids are listed in full, for example onNotifyDecStrategyChange(7,2,[a b]).
    long onNotifyDecStrategyChange(SOKEL_LIB::NetSession*, int, int,
                                   std::vector<std::string>&) override;
    long onSynRuningQueryDec(SOKEL_LIB::NetSession*, int, int) override;
    // Does not touch the stored strategies, so LastStrategies still gives the last list delivered.
    long onAddDecStrategy(SOKEL_LIB::NetSession*, int, const KvDOMAIN::DecStrategy&) override;
    long onAddSpecDecOutTour(SOKEL_LIB::NetSession*, int, const KvDOMAIN::SpecDecOutTour&) override;
    long onAddSpecDecDisTour(SOKEL_LIB::NetSession*, int,
                             const KvDOMAIN::SpecDecDisTourList&) override;
    long onReplaceSpecDecDisTour(SOKEL_LIB::NetSession*, int, const KvDOMAIN::SpecDecDisTourList&,
                                 bool, std::string) override;
    long onDelDecStrategy(SOKEL_LIB::NetSession*, int, std::string) override;
    long onDelSpecDecOutTour(SOKEL_LIB::NetSession*, int,
                             const KvDOMAIN::SpecDecOutTourID&) override;
    long onDelSpecDecDisTourList(SOKEL_LIB::NetSession*, int,
                                 const KvDOMAIN::SpecDecDisTourIDList&) override;
    long onAddDecStrategyByID(SOKEL_LIB::NetSession*, int, std::string) override;
    long onAddSpecDecOutTourByID(SOKEL_LIB::NetSession*, int,
                                 const KvDOMAIN::SpecDecOutTourID&) override;
    long onAddSpecDecDisTourListByID(SOKEL_LIB::NetSession*, int,
                                     const KvDOMAIN::SpecDecDisTourIDList&) override;
    long onReplaceSpecDecDisTourByID(SOKEL_LIB::NetSession*, int,
                                     const KvDOMAIN::SpecDecDisTourIDList&, bool,
                                     std::string) override;
    long onSetSpecDecDisStrategyAutoDec(SOKEL_LIB::NetSession*, int,
                                        const KvDOMAIN::SpecDecDisStrategyID&, bool) override;
    long onSubscribe(SOKEL_LIB::NetSession*, int, bool) override;
    // This and onSendGPSInfo return int where the others return long; the result is 0 all the
    // same.
    int onSubscribeGPSInfo(SOKEL_LIB::NetSession*, std::string, int) override;
    // Has no session parameter, so WaitFor finds it only when asked for a null session.
    int onSendGPSInfo(std::string, std::string) override;
    // The pointers may be null and are only read, never written through.
    long onQueryRecordMark(SOKEL_LIB::NetSession*, int, char*, SOKEL_LIB::HLV_TIME*,
                           SOKEL_LIB::HLV_TIME*) override;
    long onUploadRecordMark(SOKEL_LIB::NetSession*, int,
                            std::vector<KvDOMAIN::RecordMark>) override;
    long onDeleteRecordMark(SOKEL_LIB::NetSession*, int, std::vector<std::string>) override;
    long onTimingNotify(SOKEL_LIB::NetSession*, int) override;
    long onQuerySvrAddrInfo(SOKEL_LIB::NetSession*, int, int) override;
    // Shares its beginning with onLockStreamNotify; a wait for this one should use onLockStream(
    // with the bracket.
    long onLockStream(SOKEL_LIB::NetSession*, int, long, bool) override;
    long onLockStreamNotify(SOKEL_LIB::NetSession*, int, long, bool) override;
    long onVodAlarmInfoNotify(SOKEL_LIB::NetSession*, int, KvDOMAIN::VodAlarmInfo&) override;
    long onNotifyRecordTrigger(SOKEL_LIB::NetSession*, int, KvDOMAIN::RecordTriggerInfo&) override;
    long onEmergencyRequest(SOKEL_LIB::NetSession*, int, const char*, long, bool) override;
    long onChangePWRequest(SOKEL_LIB::NetSession*, int, const char*) override;
    long onEncoderRestartNotify(SOKEL_LIB::NetSession*, int, std::string) override;
    long onDecoderRestartNotify(SOKEL_LIB::NetSession*, int, std::string) override;
    long onGatewayIDNotify(SOKEL_LIB::NetSession*, int, std::string) override;
    long onDataUpdateQuery(SOKEL_LIB::NetSession*, int) override;
    long onDataUpdateResponse(SOKEL_LIB::NetSession*, int) override;
    long onDeviceInfoSyncQuery(SOKEL_LIB::NetSession*, int, int, int,
                               std::vector<std::string>&) override;
    long onDeviceInfoSyncResponse(SOKEL_LIB::NetSession*, int, int,
                                  std::vector<KvDOMAIN::DeviceSyncInfo>&) override;
    long onNotifyDeviceStatus(SOKEL_LIB::NetSession*, const char*, bool) override;
    // Shows how many devices are in the list, not their states.
    long onDeviceOnOffStatusNotify(SOKEL_LIB::NetSession*, int,
                                   std::vector<KvDOMAIN::DeviceOnOffStatus>&) override;
    long onUpdateDecOutStrategyPos(SOKEL_LIB::NetSession*, int, std::string, std::string,
                                   SOKEL_LIB::HLV_RECT) override;

    // The last strategies an upload or catalogue callback delivered.
    std::vector<KvDOMAIN::DecStrategy> LastStrategies() const;

protected:
    // For callbacks a test adds: the text as it is to stand in Calls().
    void Add(SOKEL_LIB::NetSession* session, std::string text);

private:
    // Declared here but defined in the .cpp, so it can be used only there; a subclass records
    // through Add instead. The arguments are taken by reference and only read while the text is
    // built.
    template <typename... Args>
    long Record(SOKEL_LIB::NetSession* session, const char* name, const Args&... args);

    // Mutable because the const readers lock it too. It is not recursive, so nothing that holds it
    // may call Record, Add or one of the readers.
    mutable std::mutex lock_;
    // Goes with lock_ and is signalled by Add alone. Mutable because WaitFor is const.
    mutable std::condition_variable changed_;
    // Holds the calls of all sessions in order of arrival and grows until Clear.
    std::vector<RecordedCall> calls_;                // guarded by lock_
    // One list for all sessions: each delivery overwrites the one before, whichever session it
    // came from.
    std::vector<KvDOMAIN::DecStrategy> strategies_;  // guarded by lock_
};

}  // namespace kvsokeltest
