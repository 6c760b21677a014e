/*
 * Declares an adapter that sits between the signalling library and two separately registered
 * receivers. Media answers go to a plain function with a user pointer, other notices to an
 * INetMediaNotifier object; either can be left unset, and its share of the callbacks is then
 * dropped. The registrations are held in three atomics, so handlers read them without a lock while
 * another thread may be setting them. Both receivers have to be registered before the first
 * request, because a callback that arrives earlier is not kept for later.
 */
#pragma once
// The bridge from the signalling library's callbacks to the caller's INetMediaNotifier: each
// notice goes on with the session replaced by its id; the four media answers are acknowledged
// when they succeed and then handed to the stream factory. It keeps no state of its own
// besides what SetNotifier writes once, before the first request.
#include <atomic>

#include "Channels/Tessel/INetMediaNotifier.h"
#include "Signalling/Session/INetNotifier.h"

using TesselAnswerCallback = void (*)(long requestHandle, const char* text,
                                      KvDOMAIN::MediaInfo* answer, int result, void* user);

// The overrides are public and take the library's argument lists as they are; which receiver a
// callback goes to is decided in each body, not by its name or signature.
class CNetNotifierImpl : public SOKEL_LIB::INetNotifier {
public:
    CNetNotifierImpl() = default;
    // The atomic members cannot be copied anyway; deleting the copies says so openly and keeps the
    // registrations tied to one object.
    CNetNotifierImpl(const CNetNotifierImpl&) = delete;
    CNetNotifierImpl& operator=(const CNetNotifierImpl&) = delete;

    // The user must not be null, or the callback is never called. The object behind it has to stay
    // alive as long as answers can arrive.
    void SetAnswerCallback(TesselAnswerCallback callback, void* user);
    // The notifier is neither owned nor deleted here, so the caller keeps it alive until no
    // callback can reach it any more, also after replacing it or setting null.
    void SetNotifier(INetMediaNotifier* notifier);

    // The long is the request handle, which the acknowledgement and the factory's callback both
    // receive, so that an answer can be matched to its request.
    long onRealtimeVodR(SOKEL_LIB::NetSession*, long, const char*, KvDOMAIN::MediaInfo*,
                        int) override;
    // Does nothing but return 0.
    long onRealtimeVodByeR(SOKEL_LIB::NetSession*, long, int) override;
    long onVoiceTalkbackR(SOKEL_LIB::NetSession*, long, const char*, KvDOMAIN::MediaInfo*,
                          int) override;
    // The int here is the result and stands before the times and the answer, unlike in the
    // real-time and talkback answers, where it comes last.
    long onRecordPlaybackR(SOKEL_LIB::NetSession*, long, const char*, int, HLV_DATA_TYPE::HLV_TIME&,
                           HLV_DATA_TYPE::HLV_TIME&, KvDOMAIN::MediaInfo*) override;
    // Handled entirely by onRecordPlaybackR, so a change there changes downloads as well.
    long onRecordDownloadR(SOKEL_LIB::NetSession*, long, const char*, int, HLV_DATA_TYPE::HLV_TIME&,
                           HLV_DATA_TYPE::HLV_TIME&, KvDOMAIN::MediaInfo*) override;
    // The one override that returns int and has no session.
    int onSendGPSInfo(std::string, std::string) override;
    long onNotifyDeviceStatus(SOKEL_LIB::NetSession*, const char*, bool) override;
    // The only forwarded notice that needs a session; without one it is dropped.
    long onCommonMsgNotify(SOKEL_LIB::NetSession*, int, std::string) override;
    long onQueryDepartmentR(SOKEL_LIB::NetSession*, int, int,
                            std::vector<KvDOMAIN::Department>&) override;
    long onQueryCameraR(SOKEL_LIB::NetSession*, int, int, std::vector<KvDOMAIN::Camera>&) override;
    long onQueryUserIDInfoR(SOKEL_LIB::NetSession*, int, int, KvDOMAIN::UserIDInfo&) override;
    long onQueryAssetDirR(SOKEL_LIB::NetSession*, int, int,
                          std::vector<KvDOMAIN::AssetInfo>&) override;
    long onQueryMonitorWallR(SOKEL_LIB::NetSession*, int, std::vector<KvDOMAIN::MonitorWall>&, int,
                             std::string) override;
    long onSearchRecordFileByTimeR(SOKEL_LIB::NetSession*, const char*, int, int, int,
                                   std::vector<KvDOMAIN::RecordInfo>&) override;
    long onRecordPlaybackEnd(SOKEL_LIB::NetSession*, long, int) override;
    // Reaches the notifier as the end of the playback with the code 0, not as a notice of its own.
    long onRecordPlaybackBye(SOKEL_LIB::NetSession*, long) override;
    long onRecordDownloadEnd(SOKEL_LIB::NetSession*, long, int) override;
    long onQuerySceneDirR(SOKEL_LIB::NetSession*, int, int, std::vector<KvDOMAIN::Scene>&,
                          std::vector<KvDOMAIN::Scene_Camera>&) override;
    long onQueryCustomGroupDirR(SOKEL_LIB::NetSession*, int, int,
                                std::vector<KvDOMAIN::CustomGroup>&,
                                std::vector<KvDOMAIN::Group_Camera>&) override;
    long onQueryRecordPolicyDirR(SOKEL_LIB::NetSession*, const char*, int, int, int,
                                 std::vector<KvDOMAIN::RecordPolicy>&) override;
    // Arrives at the notifier as onQueryPrivilegeR.
    long onQueryPurviewR(SOKEL_LIB::NetSession*, int, int,
                         std::vector<KvDOMAIN::Purview>&) override;
    long onRecvDecOutChann(SOKEL_LIB::NetSession*, int, std::vector<KvDOMAIN::DecOutChann>&, int,
                           std::string) override;
    long onRecvDecStrategy(SOKEL_LIB::NetSession*, int, std::vector<KvDOMAIN::DecStrategy>&, int,
                           std::string) override;
    long onNotifyDecStrategySync(SOKEL_LIB::NetSession*, int, int,
                                 std::vector<KvDOMAIN::DecStrategySyncInfo>&) override;
    long onRecordRecordMark(SOKEL_LIB::NetSession*, const char*, int, int, int,
                            std::vector<KvDOMAIN::RecordMark>&) override;
    long onServiceImplStatusNotify(SOKEL_LIB::NetSession*, int,
                                   KvDOMAIN::ServiceImplStatusInfo&) override;
    long onNotifyClientTrigger(SOKEL_LIB::NetSession*, int, KvDOMAIN::ClientTriggerInfo&) override;
    long onDeviceGrabNotify(SOKEL_LIB::NetSession*, int, KvDOMAIN::GrabDeviceInfo&) override;
    long onClientUserReLoginNotify(SOKEL_LIB::NetSession*, int,
                                   KvDOMAIN::ClientUserReLoginInfo&) override;
    long onEmergencyResponse(SOKEL_LIB::NetSession*, int, const char*, int) override;
    long onForceUserOfflineNotify(SOKEL_LIB::NetSession*, int, int) override;
    long onForceCloseStreamNotify(SOKEL_LIB::NetSession*, int, long, int) override;
    long onDataUpdateNotify(SOKEL_LIB::NetSession*, int, int, int) override;
    long onUpdateRTStreamLevelNotify(SOKEL_LIB::NetSession*, long, int) override;
    long onNotifyRecordPolicyChange(SOKEL_LIB::NetSession*, std::vector<std::string>&) override;
    long onDecStrategyControl(SOKEL_LIB::NetSession*, int, const char*, bool) override;
    long onNotifyDecStrategyChange(SOKEL_LIB::NetSession*, int, int,
                                   std::vector<std::string>&) override;
    long onSynRuningQueryDec(SOKEL_LIB::NetSession*, int, int) override;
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
    long onLockStreamNotify(SOKEL_LIB::NetSession*, int, long, bool) override;
    long onDecoderRestartNotify(SOKEL_LIB::NetSession*, int, std::string) override;
    // Arrives at the notifier as onTesselException.
    long onException(SOKEL_LIB::NetSession*, int) override;
    long onDeviceOnOffStatusNotify(SOKEL_LIB::NetSession*, int,
                                   std::vector<KvDOMAIN::DeviceOnOffStatus>&) override;
    long onUpdateDecOutStrategyPos(SOKEL_LIB::NetSession*, int, std::string, std::string,
                                   HLV_DATA_TYPE::HLV_RECT) override;

private:
    // The body is in the .cpp file, so only code there can instantiate it; a handler written
    // inline in this header could not use it.
    template <typename F>
    void Forward(SOKEL_LIB::NetSession* session, F call);
    // Dispatches an answer to the stream factory (the acknowledgement is the caller's).
    void Dispatch(long handle, const char* text, KvDOMAIN::MediaInfo* answer, int result);

    // Written after answerUser_ and read before it, so that a callback seen for the first time
    // comes with its user.
    std::atomic<TesselAnswerCallback> answerCallback_{nullptr};
    // Passed back to the callback untouched; null blocks the call.
    std::atomic<void*> answerUser_{nullptr};
    // Loaded afresh for each notice, so a change takes effect from the next one on.
    std::atomic<INetMediaNotifier*> notifier_{nullptr};
};
