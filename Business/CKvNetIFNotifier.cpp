/*
 * Sorts the net interface's callbacks into two outlets: answers, device and service states and
 * exceptions go to the sink, notices to the slots. Apart from the two status handlers that hand
 * back the sink's own result, the handlers return 0 whether or not a callback was set. Channel
 * statuses come from two places, onVideoStatusNotify and onRecordDownloadEnd, and both go through
 * Report. Slots are read afresh at each notice, so a new registration counts from the next one.
 */
#include "Business/CKvNetIFNotifier.h"

#include "Business/INetEventSink.h"

namespace {

// A slot is called only when both its function and its user value are set.
template <typename F, typename... Args>
void CallIfSet(const CallbackSlot<F>& slot, Args&&... args) {
    // Get copies the pair and has released the slot's lock before the call below, so a callback
    // may set its own slot again without deadlock. For the same reason a call already past this
    // line can still arrive just after another thread has cleared the slot.
    auto entry = slot.Get();
    // The notice's arguments come first and the user value last. Set(f, nullptr) therefore
    // silences a slot just as Set(nullptr, user) does.
    if (entry.first && entry.second) entry.first(std::forward<Args>(args)..., entry.second);
}

}  // namespace

void CKvNetIFNotifier::Report(const CallbackSlot<ChannelStatusCallback>& slot, long channel,
                              int status) {
    CallIfSet(slot, channel, status);
}

long CKvNetIFNotifier::onCommonMsgNotify(long, int type, std::string text) {
    CallIfSet(CommonMsg, type, text);
    return 0;
}

// The list is passed on by non-const reference, so the sink works on the net interface's own
// vector and not on a copy.
long CKvNetIFNotifier::OnQureyCameraR(long, int, int result,
                                      std::vector<KvDOMAIN::Camera>& cameras) {
    sink_.OnCameras(result, cameras);
    return 0;
}

long CKvNetIFNotifier::OnQureyDepartmentR(long, int, int result,
                                          std::vector<KvDOMAIN::Department>& departments) {
    sink_.OnDepartments(result, departments);
    return 0;
}

long CKvNetIFNotifier::onQueryAssetDirR(long, int, int result,
                                        std::vector<KvDOMAIN::AssetInfo>& assets) {
    sink_.OnAssets(result, assets);
    return 0;
}

long CKvNetIFNotifier::onQueryCusomGroupDir(long, int, int result,
                                            std::vector<KvDOMAIN::CustomGroup>& groups,
                                            std::vector<KvDOMAIN::Group_Camera>& members) {
    sink_.OnCustomGroups(result, groups, members);
    return 0;
}

long CKvNetIFNotifier::onQuerySceneDirR(long, int, int result, std::vector<KvDOMAIN::Scene>& scenes,
                                        std::vector<KvDOMAIN::Scene_Camera>& members) {
    sink_.OnScenes(result, scenes, members);
    return 0;
}

long CKvNetIFNotifier::onSearchRecordFileByTimeR(long, const char* cameraId, int request, int value,
                                                 int total,
                                                 std::vector<KvDOMAIN::RecordInfo>& rows) {
    sink_.OnRecordFiles(cameraId, request, value, total, rows);
    return 0;
}

long CKvNetIFNotifier::onRecordRecordMark(long, const char* cameraId, int request, int value,
                                          int total, std::vector<KvDOMAIN::RecordMark>& rows) {
    sink_.OnRecordMarks(cameraId, request, value, total, rows);
    return 0;
}

// The request number is kept here, where the camera, department and asset answers drop it, because
// OnPrivileges takes it as its first argument.
long CKvNetIFNotifier::onQueryPrivilegeR(long, int request, int result,
                                         std::vector<KvDOMAIN::Purview>& purviews) {
    sink_.OnPrivileges(request, result, purviews);
    return 0;
}

long CKvNetIFNotifier::onQueryUserIDInfoR(long, int, int result, KvDOMAIN::UserIDInfo& info) {
    sink_.OnUserIDInfo(result, info);
    return 0;
}

// The result follows the list here but comes first in the sink's method. The sink receives a
// reference to this function's own copy of text, which ends when the handler returns.
long CKvNetIFNotifier::onQueryMonitorWallR(long, int, std::vector<KvDOMAIN::MonitorWall>& walls,
                                           int result, std::string text) {
    sink_.OnMonitorWalls(result, walls, text);
    return 0;
}

long CKvNetIFNotifier::onNotifyDecStrategySync(long, int a, int b,
                                               std::vector<KvDOMAIN::DecStrategySyncInfo>& list) {
    CallIfSet(DecStrategySynNotify, a, b, list);
    return 0;
}

long CKvNetIFNotifier::onRecvDecOutChann(long, int, std::vector<KvDOMAIN::DecOutChann>& channels,
                                         int result, std::string text) {
    sink_.OnDecOutChanns(result, channels, text);
    return 0;
}

long CKvNetIFNotifier::onRecvDecStrategy(long, int, std::vector<KvDOMAIN::DecStrategy>& strategies,
                                         int result, std::string text) {
    sink_.OnDecStrategies(result, strategies, text);
    return 0;
}

long CKvNetIFNotifier::onDeviceOnOffStatusNotify(
    long, int, std::vector<KvDOMAIN::DeviceOnOffStatus>& devices) {
    return sink_.OnDeviceOnOff(devices);
}

// The first argument is the status itself, not an ignored one as in most handlers; it is narrowed
// because the callbacks take an int. The kind picks the slot: status 5 on channel 12 with kind 1
// reaches RealPlayStatus as (12, 5).
long CKvNetIFNotifier::onVideoStatusNotify(long status, long channel, int channelKind) {
    int value = static_cast<int>(status);
    switch (channelKind) {
        case 1:
            Report(RealPlayStatus, channel, value);
            break;
        case 2:
            Report(PlaybackStatus, channel, value);
            break;
        case 3:
            Report(DownloadStatus, channel, value);
            // A download notice feeds both slots, so each registrant hears of the other's channels
            // too and has to tell them apart by channel number.
            Report(VideoCmpDownloadStatus, channel, value);
            break;
        case 4:
            Report(TalkbackStatus, channel, value);
            break;
        // Another kind reaches no slot, and the net interface still gets 0.
        default:
            break;
    }
    return 0;
}

long CKvNetIFNotifier::onDeviceGrabNotify(long, int, KvDOMAIN::GrabDeviceInfo& info) {
    CallIfSet(RealPlayGrab, info);
    return 0;
}

long CKvNetIFNotifier::onTesselException(long handle, long code) {
    sink_.OnException(handle, code);
    return 0;
}

long CKvNetIFNotifier::onNotifyClientTrigger(long, int n, KvDOMAIN::ClientTriggerInfo& info) {
    CallIfSet(AlarmNotify, n, info);
    return 0;
}

long CKvNetIFNotifier::onSendGPSInfo(std::string a, std::string b) {
    CallIfSet(GPSInfo, a, b);
    return 0;
}

long CKvNetIFNotifier::onClientUserReLoginNotify(long, int, KvDOMAIN::ClientUserReLoginInfo& info) {
    CallIfSet(ClientUserReLogin, info);
    return 0;
}

// A registration with a null user value is called as well and gets that null as its last argument.
// Going through CallIfSet instead would silence such registrations.
long CKvNetIFNotifier::onForceUserOfflineNotify(long, int a, int b) {
    // this slot is tested by its function alone
    auto entry = ForceUserOffline.Get();
    if (entry.first) entry.first(a, b, entry.second);
    return 0;
}

long CKvNetIFNotifier::onDataUpdateNotify(long, int a, int b, int c) {
    CallIfSet(DataUpdateNotify, a, b, c);
    return 0;
}

// The cameraId pointer is handed on without a copy, so a callback that needs the text later has to
// copy it during the call.
long CKvNetIFNotifier::onEmergencyResponse(long, int, const char* cameraId, int value) {
    CallIfSet(Emergency, cameraId, value);
    return 0;
}

long CKvNetIFNotifier::onRecordDownloadEnd(long, long channel, int end) {
    // End 1 on channel 4 arrives as (4, 108); an end other than 0 or 1 is reported as -1. These
    // values reach the same slots as the kind 3 statuses of onVideoStatusNotify, so receivers see
    // both in one stream.
    int status = end == 0 ? kStatusDownloadDone : end == 1 ? kStatusDownloadStopped : -1;
    Report(DownloadStatus, channel, status);
    Report(VideoCmpDownloadStatus, channel, status);
    return 0;
}

long CKvNetIFNotifier::onServiceImplStatusNotify(long, int, KvDOMAIN::ServiceImplStatusInfo& info) {
    return sink_.OnServiceStatus(info);
}
