/*
 * Passes each notice of the net media layer on to one of two sides. Queries and system notices go
 * through Forward to the upper notifier, on the calling thread; stream data, status, ends and
 * forced closes go through the function pointers in routes. Common messages are the exception and
 * are queued on commonTask. Upper and Routes are the gates that the slots ask first, and both shut
 * once closed is set. SetUpper and SetRoutes must therefore have run before a notice can get
 * through.
 */
#include "Channels/Quillo/TesselNotifier.h"

#include "Channels/Quillo/IKvNetIFNotifier.h"

// The fixed answer of the slots that drop their notice, whether or not an upper notifier is set.
// It equals Forward's -1, so the net media layer cannot tell the two cases apart.
constexpr long kNotPassedOn = -1;

CTesselNotifier::~CTesselNotifier() { Close(); }

// The common task keeps its own pointer to the notifier, because it delivers later and does not
// come back through Upper. Both must be set to the same one.
void CTesselNotifier::SetUpper(IKvNetIFNotifier* n) {
    upper.store(n);
    commonTask.SetUpper(n);
}

// The first call wins and later ones are ignored. Routes hands out a pointer to this plain struct
// without a lock, so it must not change once routed is true.
void CTesselNotifier::SetRoutes(const TesselRoutes& r) {
    if (routed.load()) return;
    routes = r;
    // Stored last: a thread that reads true here also sees the finished copy of routes.
    routed.store(true);
}

void CTesselNotifier::Close() {
    // Set before the task is closed, so that a slot called from now on is refused and queues
    // nothing more. Nothing sets it back to false, so a closed bridge cannot be reused.
    closed.store(true);
    commonTask.Close();
}

IKvNetIFNotifier* CTesselNotifier::Upper() const { return closed.load() ? nullptr : upper.load(); }

// A null user counts as no routes at all, since every route is called with it. Single routes may
// still be null, so each slot checks its own pointer as well.
const TesselRoutes* CTesselNotifier::Routes() const {
    if (closed.load() || !routed.load() || routes.user == nullptr) return nullptr;
    return &routes;
}

// Drops whatever the notifier's slot returns: 0 means only that it was called, not that it
// succeeded. The pointer is read once, so the check and the call use the same notifier.
template <typename Call>
long CTesselNotifier::Forward(Call call) {
    IKvNetIFNotifier* n = Upper();
    if (n == nullptr) return -1;
    call(*n);
    return 0;
}

// Checked before queueing, so a message that comes before SetUpper is refused with -1 and does not
// wait for a notifier. With 0 the message is only queued; its delivery comes later.
long CTesselNotifier::onCommonMsgNotify(long sid, int type, std::string text) {
    if (Upper() == nullptr) return -1;
    commonTask.Queue(sid, type, text);
    return 0;
}

// Answers 0 even when no route took the packet, for example before SetRoutes or after Close, where
// the slots using Forward answer -1. The data pointer is handed on uncopied, and the route runs on
// the calling thread.
long CTesselNotifier::OnReceiveVideoStreamData(long stream, int extValue, char payloadType,
                                               const char* data, int length) {
    if (const TesselRoutes* r = Routes()) {
        if (r->videoData) r->videoData(stream, extValue, payloadType, data, length, r->user);
    }
    return 0;
}

long CTesselNotifier::OnReceiveVoiceStreamData(long stream, int extValue, char payloadType,
                                               const char* data, int length) {
    if (const TesselRoutes* r = Routes()) {
        if (r->voiceData) r->voiceData(stream, extValue, payloadType, data, length, r->user);
    }
    return 0;
}

// The status comes first and the stream second, the reverse of the data slots' habit of leading
// with the stream. Both are long, so a swap would still compile.
long CTesselNotifier::OnVideoStatusNotify(long status, long stream, int value) {
    if (const TesselRoutes* r = Routes()) {
        if (r->streamStatus) r->streamStatus(status, stream, value, r->user);
    }
    return 0;
}

// The lambda may capture by reference because Forward calls it before returning and does not keep
// it. The other forwarded slots rely on this too.
long CTesselNotifier::OnQureyCameraR(long sid, int a, int b, std::vector<KvDOMAIN::Camera>& v) {
    return Forward([&](IKvNetIFNotifier& n) { n.OnQureyCameraR(sid, a, b, v); });
}

long CTesselNotifier::OnQureyDepartmentR(long sid, int a, int b,
                                         std::vector<KvDOMAIN::Department>& v) {
    return Forward([&](IKvNetIFNotifier& n) { n.OnQureyDepartmentR(sid, a, b, v); });
}

long CTesselNotifier::onQueryAssetDirR(long sid, int a, int b,
                                       std::vector<KvDOMAIN::AssetInfo>& v) {
    return Forward([&](IKvNetIFNotifier& n) { n.onQueryAssetDirR(sid, a, b, v); });
}

long CTesselNotifier::onQueryCusomGroupDir(long sid, int a, int b,
                                           std::vector<KvDOMAIN::CustomGroup>& groups,
                                           std::vector<KvDOMAIN::Group_Camera>& members) {
    return Forward(
        [&](IKvNetIFNotifier& n) { n.onQueryCusomGroupDir(sid, a, b, groups, members); });
}

long CTesselNotifier::onQuerySceneDirR(long sid, int a, int b, std::vector<KvDOMAIN::Scene>& scenes,
                                       std::vector<KvDOMAIN::Scene_Camera>& members) {
    return Forward([&](IKvNetIFNotifier& n) { n.onQuerySceneDirR(sid, a, b, scenes, members); });
}

long CTesselNotifier::onQueryPrivilegeR(long sid, int a, int b, std::vector<KvDOMAIN::Purview>& v) {
    return Forward([&](IKvNetIFNotifier& n) { n.onQueryPrivilegeR(sid, a, b, v); });
}

long CTesselNotifier::onQueryUserIDInfoR(long sid, int a, int b, KvDOMAIN::UserIDInfo& info) {
    return Forward([&](IKvNetIFNotifier& n) { n.onQueryUserIDInfoR(sid, a, b, info); });
}

long CTesselNotifier::onQueryMonitorWallR(long sid, int a, std::vector<KvDOMAIN::MonitorWall>& v,
                                          int b, std::string text) {
    return Forward([&](IKvNetIFNotifier& n) { n.onQueryMonitorWallR(sid, a, v, b, text); });
}

long CTesselNotifier::onNotifyDecStrategySync(long sid, int a, int b,
                                              std::vector<KvDOMAIN::DecStrategySyncInfo>& v) {
    return Forward([&](IKvNetIFNotifier& n) { n.onNotifyDecStrategySync(sid, a, b, v); });
}

long CTesselNotifier::onRecvDecOutChann(long sid, int a, std::vector<KvDOMAIN::DecOutChann>& v,
                                        int b, std::string text) {
    return Forward([&](IKvNetIFNotifier& n) { n.onRecvDecOutChann(sid, a, v, b, text); });
}

long CTesselNotifier::onRecvDecStrategy(long sid, int a, std::vector<KvDOMAIN::DecStrategy>& v,
                                        int b, std::string text) {
    return Forward([&](IKvNetIFNotifier& n) { n.onRecvDecStrategy(sid, a, v, b, text); });
}

// Needs no upper notifier, unlike onRecordDownloadEnd: with routes set and no SetUpper, this end
// still reaches its channel and the answer is 0.
long CTesselNotifier::onRecordPlaybackEnd(long sid, long stream, int reason) {
    if (const TesselRoutes* r = Routes()) {
        if (r->playbackEnd) r->playbackEnd(sid, stream, reason, r->user);
    }
    return 0;
}

// The upper notifier is only a condition here and is not called. Without one the answer is -1 and
// the channel hears nothing, even when the routes are set.
long CTesselNotifier::onRecordDownloadEnd(long sid, long stream, int reason) {
    if (Upper() == nullptr) return -1;
    if (const TesselRoutes* r = Routes()) {
        if (r->downloadEnd) r->downloadEnd(sid, stream, reason, r->user);
    }
    return 0;
}

long CTesselNotifier::onSearchRecordFileByTimeR(long sid, const char* id, int a, int b, int c,
                                                std::vector<KvDOMAIN::RecordInfo>& v) {
    return Forward([&](IKvNetIFNotifier& n) { n.onSearchRecordFileByTimeR(sid, id, a, b, c, v); });
}

// The one forwarded slot whose answer goes back: the business layer's own.
long CTesselNotifier::onRecordRecordMark(long sid, const char* id, int a, int b, int c,
                                         std::vector<KvDOMAIN::RecordMark>& v) {
    IKvNetIFNotifier* n = Upper();
    if (n == nullptr) return -1;
    return n->onRecordRecordMark(sid, id, a, b, c, v);
}

long CTesselNotifier::onQueryRecordPolicyDirR(long, const char*, int, int, int,
                                              std::vector<KvDOMAIN::RecordPolicy>&) {
    return kNotPassedOn;
}

long CTesselNotifier::onNotifyRecordPolicyChange(long, std::vector<std::string>&) {
    return kNotPassedOn;
}

// Goes up only; no channel route is called for it.
long CTesselNotifier::onTesselException(long sid, long code) {
    return Forward([&](IKvNetIFNotifier& n) { n.onTesselException(sid, code); });
}

long CTesselNotifier::onDeviceOnOffStatusNotify(long sid, int a,
                                                std::vector<KvDOMAIN::DeviceOnOffStatus>& v) {
    return Forward([&](IKvNetIFNotifier& n) { n.onDeviceOnOffStatusNotify(sid, a, v); });
}

long CTesselNotifier::onDecStrategyControl(long, int, const char*, bool) { return kNotPassedOn; }

long CTesselNotifier::onNotifyDecStrategyChange(long, int, int, std::vector<std::string>&) {
    return kNotPassedOn;
}

long CTesselNotifier::onSynRuningQueryDec(long, int, int) { return kNotPassedOn; }

long CTesselNotifier::onNotifyClientTrigger(long sid, int a, KvDOMAIN::ClientTriggerInfo& info) {
    return Forward([&](IKvNetIFNotifier& n) { n.onNotifyClientTrigger(sid, a, info); });
}

long CTesselNotifier::onSendGPSInfo(std::string a, std::string b) {
    return Forward([&](IKvNetIFNotifier& n) { n.onSendGPSInfo(a, b); });
}

long CTesselNotifier::onClientUserReLoginNotify(long sid, int a,
                                                KvDOMAIN::ClientUserReLoginInfo& info) {
    return Forward([&](IKvNetIFNotifier& n) { n.onClientUserReLoginNotify(sid, a, info); });
}

long CTesselNotifier::onForceUserOfflineNotify(long sid, int a, int b) {
    return Forward([&](IKvNetIFNotifier& n) { n.onForceUserOfflineNotify(sid, a, b); });
}

// Takes the same two gates as onRecordDownloadEnd: -1 without an upper notifier, otherwise 0,
// whether or not a forceClose route is set.
long CTesselNotifier::onForceCloseStreamNotify(long sid, int value, long stream, int code) {
    if (Upper() == nullptr) return -1;
    if (const TesselRoutes* r = Routes()) {
        if (r->forceClose) r->forceClose(sid, value, stream, code, r->user);
    }
    return 0;
}

long CTesselNotifier::onDataUpdateNotify(long sid, int a, int b, int c) {
    return Forward([&](IKvNetIFNotifier& n) { n.onDataUpdateNotify(sid, a, b, c); });
}

long CTesselNotifier::onEmergencyResponse(long sid, int a, const char* text, int b) {
    return Forward([&](IKvNetIFNotifier& n) { n.onEmergencyResponse(sid, a, text, b); });
}

long CTesselNotifier::onDeviceGrabNotify(long sid, int a, KvDOMAIN::GrabDeviceInfo& info) {
    return Forward([&](IKvNetIFNotifier& n) { n.onDeviceGrabNotify(sid, a, info); });
}

long CTesselNotifier::onServiceImplStatusNotify(long sid, int a,
                                                KvDOMAIN::ServiceImplStatusInfo& info) {
    return Forward([&](IKvNetIFNotifier& n) { n.onServiceImplStatusNotify(sid, a, info); });
}
