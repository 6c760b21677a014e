/*
 * Gives the net interface one set of callbacks for reporting query results, device and stream
 * notices and finished downloads to its user. An implementer derives from the class and hands its
 * pointer to CKvNetIFManager::SetIFNotifier, which passes it on to the bridge, the channel
 * registry and the status task. These use the same object, possibly from several threads, so an
 * override has to guard whatever state it touches.
 */
#pragma once
// What the net interface tells its user. The slot order is a contract with the modules that
// implement it: add nothing in between. Every default does nothing and returns -1, so an
// implementer overrides only what it needs. Calls come on the net interface's threads.
#include <string>
#include <vector>

#include "Common/Domain/NoticeRecords.h"
#include "Common/Domain/RecordingRecords.h"
#include "Common/Domain/ResourceRecords.h"
#include "Common/Domain/WallRecords.h"

// Has no data and no pure functions, so a subclass that overrides nothing is still complete. The
// registry holds the pointer raw, so the object must outlive the manager's shutdown.
class IKvNetIFNotifier {
public:
    // The parameter types are part of the match: an override that differs in one of them, and is
    // not marked override, becomes a separate function while calls still land on this default.
    virtual long onCommonMsgNotify(long, int, std::string) { return -1; }
    virtual long OnQureyCameraR(long, int, int, std::vector<KvDOMAIN::Camera>&) { return -1; }
    virtual long OnQureyDepartmentR(long, int, int, std::vector<KvDOMAIN::Department>&) {
        return -1;
    }
    virtual long onQueryAssetDirR(long, int, int, std::vector<KvDOMAIN::AssetInfo>&) { return -1; }
    virtual long onQueryCusomGroupDir(long, int, int, std::vector<KvDOMAIN::CustomGroup>&,
                                      std::vector<KvDOMAIN::Group_Camera>&) {
        return -1;
    }
    virtual long onQuerySceneDirR(long, int, int, std::vector<KvDOMAIN::Scene>&,
                                  std::vector<KvDOMAIN::Scene_Camera>&) {
        return -1;
    }
    // The text comes as a bare pointer with no ownership, so an override that needs it after
    // returning copies it first.
    virtual long onSearchRecordFileByTimeR(long, const char*, int, int, int,
                                           std::vector<KvDOMAIN::RecordInfo>&) {
        return -1;
    }
    virtual long onRecordRecordMark(long, const char*, int, int, int,
                                    std::vector<KvDOMAIN::RecordMark>&) {
        return -1;
    }
    virtual long onQueryPrivilegeR(long, int, int, std::vector<KvDOMAIN::Purview>&) { return -1; }
    virtual long onQueryUserIDInfoR(long, int, int, KvDOMAIN::UserIDInfo&) { return -1; }
    virtual long onQueryMonitorWallR(long, int, std::vector<KvDOMAIN::MonitorWall>&, int,
                                     std::string) {
        return -1;
    }
    virtual long onNotifyDecStrategySync(long, int, int,
                                         std::vector<KvDOMAIN::DecStrategySyncInfo>&) {
        return -1;
    }
    virtual long onRecvDecOutChann(long, int, std::vector<KvDOMAIN::DecOutChann>&, int,
                                   std::string) {
        return -1;
    }
    virtual long onRecvDecStrategy(long, int, std::vector<KvDOMAIN::DecStrategy>&, int,
                                   std::string) {
        return -1;
    }
    virtual long onDeviceOnOffStatusNotify(long, int, std::vector<KvDOMAIN::DeviceOnOffStatus>&) {
        return -1;
    }
    // Channel kinds: 1 real play, 2 playback, 3 download, 4 talkback.
    virtual long onVideoStatusNotify(long /*status*/, long /*channel*/, int /*channelKind*/) {
        return -1;
    }
    virtual long onDeviceGrabNotify(long, int, KvDOMAIN::GrabDeviceInfo&) { return -1; }
    virtual long onTesselException(long, long) { return -1; }
    virtual long onNotifyClientTrigger(long, int, KvDOMAIN::ClientTriggerInfo&) { return -1; }
    virtual long onSendGPSInfo(std::string, std::string) { return -1; }
    virtual long onClientUserReLoginNotify(long, int, KvDOMAIN::ClientUserReLoginInfo&) {
        return -1;
    }
    virtual long onForceUserOfflineNotify(long, int, int) { return -1; }
    virtual long onDataUpdateNotify(long, int, int, int) { return -1; }
    virtual long onEmergencyResponse(long, int, const char*, int) { return -1; }
    // The registry calls this for a normal end only, with 0 as the last argument. The channel
    // argument is the handle that StartRecordDownload returned, not the layer's stream number.
    virtual long onRecordDownloadEnd(long, long /*channel*/, int) { return -1; }
    virtual long onServiceImplStatusNotify(long, int, KvDOMAIN::ServiceImplStatusInfo&) {
        return -1;
    }

    // Last, after the notices, so that their slots keep their places.
    virtual ~IKvNetIFNotifier() = default;
};
