/*
 * Implements the net interface's notifier with two outlets: a reference to the sink and a set of
 * public slots. Window code fills a slot with Set, and the override for that notice reads it when
 * the notice comes in. The object holds no other state, so calls on several net threads meet only
 * in the slots, which lock themselves, and in the sink.
 */
#pragma once
// The business library's ear on the net interface: answers go to the sink (caches, identity,
// searches), notices to the callbacks window code registered. Runs on the net interface's
// threads; no callback is made under a lock of its own.
#include "Business/BusinessCallbacks.h"
#include "Business/CallbackSlot.h"
#include "Channels/Quillo/IKvNetIFNotifier.h"

class INetEventSink;

// There is no destructor that waits for a running handler, so the net interface must have stopped
// calling before this object is destroyed.
class CKvNetIFNotifier : public IKvNetIFNotifier {
public:
    // Only stores the reference and calls nothing on the sink, so the notifier can be built while
    // the sink is still under construction.
    explicit CKvNetIFNotifier(INetEventSink& sink) : sink_(sink) {}
    CKvNetIFNotifier(const CKvNetIFNotifier&) = delete;
    CKvNetIFNotifier& operator=(const CKvNetIFNotifier&) = delete;

    // Statuses that onRecordDownloadEnd derives from its end value: 107 for 0 and 108 for 1. The
    // -1 for other values has no constant.
    static constexpr int kStatusDownloadDone = 107;
    static constexpr int kStatusDownloadStopped = 108;

    long onCommonMsgNotify(long, int type, std::string text) override;
    long OnQureyCameraR(long, int, int result, std::vector<KvDOMAIN::Camera>& cameras) override;
    long OnQureyDepartmentR(long, int, int result,
                            std::vector<KvDOMAIN::Department>& departments) override;
    long onQueryAssetDirR(long, int, int result, std::vector<KvDOMAIN::AssetInfo>& assets) override;
    long onQueryCusomGroupDir(long, int, int result, std::vector<KvDOMAIN::CustomGroup>& groups,
                              std::vector<KvDOMAIN::Group_Camera>& members) override;
    long onQuerySceneDirR(long, int, int result, std::vector<KvDOMAIN::Scene>& scenes,
                          std::vector<KvDOMAIN::Scene_Camera>& members) override;
    long onSearchRecordFileByTimeR(long, const char* cameraId, int request, int value, int total,
                                   std::vector<KvDOMAIN::RecordInfo>& rows) override;
    long onRecordRecordMark(long, const char* cameraId, int request, int value, int total,
                            std::vector<KvDOMAIN::RecordMark>& rows) override;
    long onQueryPrivilegeR(long, int request, int result,
                           std::vector<KvDOMAIN::Purview>& purviews) override;
    long onQueryUserIDInfoR(long, int, int result, KvDOMAIN::UserIDInfo& info) override;
    // Here the result comes after the list, while the camera and department answers have it
    // before. The override keyword makes the compiler reject a signature that departs from the
    // interface.
    long onQueryMonitorWallR(long, int, std::vector<KvDOMAIN::MonitorWall>& walls, int result,
                             std::string text) override;
    long onNotifyDecStrategySync(long, int a, int b,
                                 std::vector<KvDOMAIN::DecStrategySyncInfo>& list) override;
    long onRecvDecOutChann(long, int, std::vector<KvDOMAIN::DecOutChann>& channels, int result,
                           std::string text) override;
    long onRecvDecStrategy(long, int, std::vector<KvDOMAIN::DecStrategy>& strategies, int result,
                           std::string text) override;
    long onDeviceOnOffStatusNotify(long, int,
                                   std::vector<KvDOMAIN::DeviceOnOffStatus>& devices) override;
    // Status comes before channel, while the callbacks get the channel first. Both are long, so
    // swapping them would compile without an error.
    long onVideoStatusNotify(long status, long channel, int channelKind) override;
    long onDeviceGrabNotify(long, int, KvDOMAIN::GrabDeviceInfo& info) override;
    long onTesselException(long handle, long code) override;
    long onNotifyClientTrigger(long, int n, KvDOMAIN::ClientTriggerInfo& info) override;
    long onSendGPSInfo(std::string a, std::string b) override;
    long onClientUserReLoginNotify(long, int, KvDOMAIN::ClientUserReLoginInfo& info) override;
    long onForceUserOfflineNotify(long, int a, int b) override;
    long onDataUpdateNotify(long, int a, int b, int c) override;
    long onEmergencyResponse(long, int, const char* cameraId, int value) override;
    long onRecordDownloadEnd(long, long channel, int end) override;
    long onServiceImplStatusNotify(long, int, KvDOMAIN::ServiceImplStatusInfo& info) override;

    // The window code's callbacks.
    CallbackSlot<CommonMsgCallback> CommonMsg;
    CallbackSlot<ClientUserReLoginCallback> ClientUserReLogin;
    // The one slot that is also called when its user value is null.
    CallbackSlot<ForceUserOfflineCallback> ForceUserOffline;
    CallbackSlot<DataUpdateNotifyCallback> DataUpdateNotify;
    CallbackSlot<EmergencyCallback> Emergency;
    CallbackSlot<AlarmNotifyCallback> AlarmNotify;
    CallbackSlot<DecStrategySynNotifyCallback> DecStrategySynNotify;
    CallbackSlot<RealPlayGrabCallback> RealPlayGrab;
    // The five channel slots share one callback type and are called with channel, status and user
    // value.
    CallbackSlot<ChannelStatusCallback> RealPlayStatus;
    CallbackSlot<ChannelStatusCallback> TalkbackStatus;
    CallbackSlot<ChannelStatusCallback> PlaybackStatus;
    CallbackSlot<ChannelStatusCallback> DownloadStatus;
    // Told right after DownloadStatus with the same channel and status. A slot holds a single
    // registration, so the second one lets two parties follow downloads side by side.
    CallbackSlot<ChannelStatusCallback> VideoCmpDownloadStatus;
    CallbackSlot<GPSInfoCallback> GPSInfo;

private:
    static void Report(const CallbackSlot<ChannelStatusCallback>& slot, long channel, int status);

    // Not owned; the sink has to outlive this object.
    INetEventSink& sink_;
};
