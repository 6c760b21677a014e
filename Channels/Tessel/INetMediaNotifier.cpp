/*
 * Gives each notifier callback a default body, so an implementation overrides just the events it
 * wants. No body here touches its arguments or keeps state, so an event nobody listens to is
 * dropped without effect. The value -1 tells the library nothing, since results are ignored.
 */
#include "Channels/Tessel/INetMediaNotifier.h"

// The defaults do nothing: a caller overrides what it listens to.
long INetMediaNotifier::onCommonMsgNotify(long, int, std::string) { return -1; }
// Video and voice have the same parameter list, so one handler can serve both, but only the method
// called tells the two kinds apart.
long INetMediaNotifier::OnReceiveVideoStreamData(long, int, char, const char*, int) { return -1; }
long INetMediaNotifier::OnReceiveVoiceStreamData(long, int, char, const char*, int) { return -1; }
// The status comes before the stream handle. Both are long, so the compiler does not notice if an
// override swaps them.
long INetMediaNotifier::OnVideoStatusNotify(long, long, int) { return -1; }
long INetMediaNotifier::OnQureyCameraR(long, int, int, std::vector<KvDOMAIN::Camera>&) {
    return -1;
}
long INetMediaNotifier::OnQureyDepartmentR(long, int, int, std::vector<KvDOMAIN::Department>&) {
    return -1;
}
long INetMediaNotifier::onQueryAssetDirR(long, int, int, std::vector<KvDOMAIN::AssetInfo>&) {
    return -1;
}
// Groups and their cameras arrive in one call as two lists, and scenes below do the same, so an
// override can match them without waiting for a second answer.
long INetMediaNotifier::onQueryCusomGroupDir(long, int, int, std::vector<KvDOMAIN::CustomGroup>&,
                                             std::vector<KvDOMAIN::Group_Camera>&) {
    return -1;
}
long INetMediaNotifier::onQuerySceneDirR(long, int, int, std::vector<KvDOMAIN::Scene>&,
                                         std::vector<KvDOMAIN::Scene_Camera>&) {
    return -1;
}
long INetMediaNotifier::onQueryPrivilegeR(long, int, int, std::vector<KvDOMAIN::Purview>&) {
    return -1;
}
long INetMediaNotifier::onQueryUserIDInfoR(long, int, int, KvDOMAIN::UserIDInfo&) { return -1; }
// One int stands before the list and another after it, followed by a string; onRecvDecOutChann and
// onRecvDecStrategy share this shape. onNotifyDecStrategySync differs, with both ints before the
// list and no string.
long INetMediaNotifier::onQueryMonitorWallR(long, int, std::vector<KvDOMAIN::MonitorWall>&, int,
                                            std::string) {
    return -1;
}
long INetMediaNotifier::onNotifyDecStrategySync(long, int, int,
                                                std::vector<KvDOMAIN::DecStrategySyncInfo>&) {
    return -1;
}
long INetMediaNotifier::onRecvDecOutChann(long, int, std::vector<KvDOMAIN::DecOutChann>&, int,
                                          std::string) {
    return -1;
}
long INetMediaNotifier::onRecvDecStrategy(long, int, std::vector<KvDOMAIN::DecStrategy>&, int,
                                          std::string) {
    return -1;
}
// The second long is the request handle, which tells apart several playbacks running in one
// session.
long INetMediaNotifier::onRecordPlaybackEnd(long, long, int) { return -1; }
long INetMediaNotifier::onRecordDownloadEnd(long, long, int) { return -1; }
// This callback and the next two differ only in the record type of their list, so code that
// unpacks the other arguments can be shared.
long INetMediaNotifier::onSearchRecordFileByTimeR(long, const char*, int, int, int,
                                                  std::vector<KvDOMAIN::RecordInfo>&) {
    return -1;
}
long INetMediaNotifier::onRecordRecordMark(long, const char*, int, int, int,
                                           std::vector<KvDOMAIN::RecordMark>&) {
    return -1;
}
long INetMediaNotifier::onQueryRecordPolicyDirR(long, const char*, int, int, int,
                                                std::vector<KvDOMAIN::RecordPolicy>&) {
    return -1;
}
long INetMediaNotifier::onNotifyRecordPolicyChange(long, std::vector<std::string>&) { return -1; }
// Here the session id comes first and the code second, the reverse of OnVideoStatusNotify, which
// puts its status first.
long INetMediaNotifier::onTesselException(long, long) { return -1; }
long INetMediaNotifier::onDeviceOnOffStatusNotify(long, int,
                                                  std::vector<KvDOMAIN::DeviceOnOffStatus>&) {
    return -1;
}
long INetMediaNotifier::onDecStrategyControl(long, int, const char*, bool) { return -1; }
long INetMediaNotifier::onNotifyDecStrategyChange(long, int, int, std::vector<std::string>&) {
    return -1;
}
long INetMediaNotifier::onSynRuningQueryDec(long, int, int) { return -1; }
long INetMediaNotifier::onNotifyClientTrigger(long, int, KvDOMAIN::ClientTriggerInfo&) {
    return -1;
}
// There is no session id among the arguments, so an implementation serving several sessions cannot
// tell from the call which one it came from.
long INetMediaNotifier::onSendGPSInfo(std::string, std::string) { return -1; }
long INetMediaNotifier::onClientUserReLoginNotify(long, int, KvDOMAIN::ClientUserReLoginInfo&) {
    return -1;
}
long INetMediaNotifier::onForceUserOfflineNotify(long, int, int) { return -1; }
long INetMediaNotifier::onForceCloseStreamNotify(long, int, long, int) { return -1; }
long INetMediaNotifier::onDataUpdateNotify(long, int, int, int) { return -1; }
long INetMediaNotifier::onEmergencyResponse(long, int, const char*, int) { return -1; }
long INetMediaNotifier::onDeviceGrabNotify(long, int, KvDOMAIN::GrabDeviceInfo&) { return -1; }
long INetMediaNotifier::onAddDecStrategyByID(long, int, std::string) { return -1; }
// The tour arguments here and below are const references, unlike the query lists, so an override
// has to copy what it wants to change.
long INetMediaNotifier::onAddSpecDecOutTourByID(long, int, const KvDOMAIN::SpecDecOutTourID&) {
    return -1;
}
long INetMediaNotifier::onAddSpecDecDisTourListByID(long, int,
                                                    const KvDOMAIN::SpecDecDisTourIDList&) {
    return -1;
}
long INetMediaNotifier::onDelDecStrategy(long, int, std::string) { return -1; }
long INetMediaNotifier::onDelSpecDecOutTour(long, int, const KvDOMAIN::SpecDecOutTourID&) {
    return -1;
}
long INetMediaNotifier::onDelSpecDecDisTourList(long, int, const KvDOMAIN::SpecDecDisTourIDList&) {
    return -1;
}
// Carries a bool and a string beyond the id list that the add and delete callbacks take, so it
// needs its own handler.
long INetMediaNotifier::onReplaceSpecDecDisTourByID(long, int,
                                                    const KvDOMAIN::SpecDecDisTourIDList&, bool,
                                                    std::string) {
    return -1;
}
// Two strings stand side by side; the compiler cannot catch an override that reads them in the
// wrong order.
long INetMediaNotifier::onUpdateDecOutStrategyPos(long, int, std::string, std::string,
                                                  HLV_DATA_TYPE::HLV_RECT) {
    return -1;
}
long INetMediaNotifier::onDecoderRestartNotify(long, int, std::string) { return -1; }
long INetMediaNotifier::onServiceImplStatusNotify(long, int, KvDOMAIN::ServiceImplStatusInfo&) {
    return -1;
}
long INetMediaNotifier::onUpdateRTStreamLevelNotify(long, long, int) { return -1; }
long INetMediaNotifier::onLockStreamNotify(long, int, long, bool) { return -1; }
