#pragma once
// The bridge: the net media layer's notifier. Answers and notices go straight up to the
// business layer's notifier, common messages through their own task, and stream data, status,
// ends and forced closes down to the channels through the routes of the channel registry.
#include <atomic>

#include "Channels/Quillo/CommonMsgNotifyTask.h"
#include "Channels/Tessel/INetMediaNotifier.h"

class IKvNetIFNotifier;

// The six routes towards the channels, each called with the registry as user.
struct TesselRoutes {
    void (*streamStatus)(long code, long stream, int value, void* user) = nullptr;
    void (*videoData)(long stream, int extValue, char payloadType, const char* data, int len,
                      void* user) = nullptr;
    void (*playbackEnd)(long first, long stream, int reason, void* user) = nullptr;
    void (*downloadEnd)(long first, long stream, int reason, void* user) = nullptr;
    void (*voiceData)(long stream, int extValue, char payloadType, const char* data, int len,
                      void* user) = nullptr;
    void (*forceClose)(long first, int value, long stream, int code, void* user) = nullptr;
    void* user = nullptr;
};

class CTesselNotifier : public INetMediaNotifier {
public:
    CTesselNotifier() = default;
    virtual ~CTesselNotifier();
    CTesselNotifier(const CTesselNotifier&) = delete;
    CTesselNotifier& operator=(const CTesselNotifier&) = delete;

    void SetUpper(IKvNetIFNotifier* upper);
    // Before the bridge is given to the net media layer.
    void SetRoutes(const TesselRoutes& routes);
    CCommonMsgNotifyTask& CommonTask() { return commonTask; }
    // For good: the common task is joined and every slot does nothing from here on.
    void Close();

    long onCommonMsgNotify(long sid, int type, std::string text) override;
    long OnReceiveVideoStreamData(long stream, int extValue, char payloadType, const char* data,
                                  int length) override;
    long OnReceiveVoiceStreamData(long stream, int extValue, char payloadType, const char* data,
                                  int length) override;
    long OnVideoStatusNotify(long status, long stream, int value) override;
    long OnQureyCameraR(long sid, int, int, std::vector<KvDOMAIN::Camera>&) override;
    long OnQureyDepartmentR(long sid, int, int, std::vector<KvDOMAIN::Department>&) override;
    long onQueryAssetDirR(long sid, int, int, std::vector<KvDOMAIN::AssetInfo>&) override;
    long onQueryCusomGroupDir(long sid, int, int, std::vector<KvDOMAIN::CustomGroup>&,
                              std::vector<KvDOMAIN::Group_Camera>&) override;
    long onQuerySceneDirR(long sid, int, int, std::vector<KvDOMAIN::Scene>&,
                          std::vector<KvDOMAIN::Scene_Camera>&) override;
    long onQueryPrivilegeR(long sid, int, int, std::vector<KvDOMAIN::Purview>&) override;
    long onQueryUserIDInfoR(long sid, int, int, KvDOMAIN::UserIDInfo&) override;
    long onQueryMonitorWallR(long sid, int, std::vector<KvDOMAIN::MonitorWall>&, int,
                             std::string) override;
    long onNotifyDecStrategySync(long sid, int, int,
                                 std::vector<KvDOMAIN::DecStrategySyncInfo>&) override;
    long onRecvDecOutChann(long sid, int, std::vector<KvDOMAIN::DecOutChann>&, int,
                           std::string) override;
    long onRecvDecStrategy(long sid, int, std::vector<KvDOMAIN::DecStrategy>&, int,
                           std::string) override;
    long onRecordPlaybackEnd(long sid, long stream, int reason) override;
    long onRecordDownloadEnd(long sid, long stream, int reason) override;
    long onSearchRecordFileByTimeR(long sid, const char*, int, int, int,
                                   std::vector<KvDOMAIN::RecordInfo>&) override;
    long onRecordRecordMark(long sid, const char*, int, int, int,
                            std::vector<KvDOMAIN::RecordMark>&) override;
    long onQueryRecordPolicyDirR(long sid, const char*, int, int, int,
                                 std::vector<KvDOMAIN::RecordPolicy>&) override;
    long onNotifyRecordPolicyChange(long sid, std::vector<std::string>&) override;
    long onTesselException(long sid, long code) override;
    long onDeviceOnOffStatusNotify(long sid, int,
                                   std::vector<KvDOMAIN::DeviceOnOffStatus>&) override;
    long onDecStrategyControl(long sid, int, const char*, bool) override;
    long onNotifyDecStrategyChange(long sid, int, int, std::vector<std::string>&) override;
    long onSynRuningQueryDec(long sid, int, int) override;
    long onNotifyClientTrigger(long sid, int, KvDOMAIN::ClientTriggerInfo&) override;
    long onSendGPSInfo(std::string, std::string) override;
    long onClientUserReLoginNotify(long sid, int, KvDOMAIN::ClientUserReLoginInfo&) override;
    long onForceUserOfflineNotify(long sid, int, int) override;
    long onForceCloseStreamNotify(long sid, int, long stream, int code) override;
    long onDataUpdateNotify(long sid, int, int, int) override;
    long onEmergencyResponse(long sid, int, const char*, int) override;
    long onDeviceGrabNotify(long sid, int, KvDOMAIN::GrabDeviceInfo&) override;
    long onServiceImplStatusNotify(long sid, int, KvDOMAIN::ServiceImplStatusInfo&) override;

private:
    // The upper notifier while the bridge is open; null before SetUpper and after Close.
    IKvNetIFNotifier* Upper() const;
    // The routes once set and while the bridge is open; null otherwise.
    const TesselRoutes* Routes() const;
    // Calls the upper notifier's slot and answers 0, or -1 without one.
    template <typename Call>
    long Forward(Call call);

    std::atomic<IKvNetIFNotifier*> upper{nullptr};
    TesselRoutes routes;  // written once, before routed is set
    std::atomic<bool> routed{false};
    std::atomic<bool> closed{false};
    CCommonMsgNotifyTask commonTask;
};
