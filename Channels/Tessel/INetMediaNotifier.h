/*
 * Declares one callback for each kind of event, and a caller implements the interface by
 * overriding those it needs. The session id is the first argument except in the two media
 * callbacks, which start with the stream handle, the stream status callback, which starts with the
 * status, and onSendGPSInfo, which has none. Stream events are matched by stream handle, and
 * record and forced-close events by request handle.
 */
#pragma once
// What the net media layer hands back to its one caller: the platform's answers and notices,
// media frames and stream statuses. Called on the library's threads (signalling threads for
// answers and notices, the transmitter's receive threads for media, the status thread for
// stream statuses); results are ignored. Every default body does nothing and returns -1.
#include <string>
#include <vector>

#include "Common/Domain/HlvTime.h"
#include "Common/Domain/NoticeRecords.h"
#include "Common/Domain/RecordingRecords.h"
#include "Common/Domain/ResourceRecords.h"
#include "Common/Domain/WallRecords.h"

// Calls come from several threads, so an implementation that shares state between, say, media and
// status callbacks must guard it. A slow override holds up the library thread that called it.
class INetMediaNotifier {
public:
    // Spelled out because declaring the copy constructor suppresses the implicit default one. The
    // class has no data, so copying it carries no state over.
    INetMediaNotifier() = default;
    INetMediaNotifier(const INetMediaNotifier&) = default;
    INetMediaNotifier& operator=(const INetMediaNotifier&) = default;

    // Slots follow the order of declaration, and this first one is slot 0. Inserting or moving a
    // virtual shifts the ones after it, so every module that uses the interface must then be
    // rebuilt.
    virtual long onCommonMsgNotify(long sid, int, std::string);
    // Slots 1 and 2: data and length are one frame or packet, valid only during the call.
    virtual long OnReceiveVideoStreamData(long streamHandle, int, char, const char* data,
                                          int length);
    virtual long OnReceiveVoiceStreamData(long streamHandle, int, char, const char* data,
                                          int length);
    // Runs on the status thread, so it may overlap with media callbacks for the same stream.
    virtual long OnVideoStatusNotify(long status, long streamHandle, int value);
    // The names mix "On" and "on" and have spellings such as "Qurey". An implementation must
    // repeat them exactly; marking it override makes the compiler reject a near miss, which would
    // otherwise be a new method that is never called.
    virtual long OnQureyCameraR(long sid, int, int, std::vector<KvDOMAIN::Camera>&);
    virtual long OnQureyDepartmentR(long sid, int, int, std::vector<KvDOMAIN::Department>&);
    virtual long onQueryAssetDirR(long sid, int, int, std::vector<KvDOMAIN::AssetInfo>&);
    virtual long onQueryCusomGroupDir(long sid, int, int, std::vector<KvDOMAIN::CustomGroup>&,
                                      std::vector<KvDOMAIN::Group_Camera>&);
    virtual long onQuerySceneDirR(long sid, int, int, std::vector<KvDOMAIN::Scene>&,
                                  std::vector<KvDOMAIN::Scene_Camera>&);
    // The list is a reference to the library's object; an override that needs the entries after it
    // returns should copy them.
    virtual long onQueryPrivilegeR(long sid, int, int, std::vector<KvDOMAIN::Purview>&);
    virtual long onQueryUserIDInfoR(long sid, int, int, KvDOMAIN::UserIDInfo&);
    virtual long onQueryMonitorWallR(long sid, int, std::vector<KvDOMAIN::MonitorWall>&, int,
                                     std::string);
    virtual long onNotifyDecStrategySync(long sid, int, int,
                                         std::vector<KvDOMAIN::DecStrategySyncInfo>&);
    virtual long onRecvDecOutChann(long sid, int, std::vector<KvDOMAIN::DecOutChann>&, int,
                                   std::string);
    virtual long onRecvDecStrategy(long sid, int, std::vector<KvDOMAIN::DecStrategy>&, int,
                                   std::string);
    virtual long onRecordPlaybackEnd(long sid, long requestHandle, int);
    virtual long onRecordDownloadEnd(long sid, long requestHandle, int);
    // The const char* is a bare pointer with no promise beyond the call, so copy the text to keep
    // it.
    virtual long onSearchRecordFileByTimeR(long sid, const char*, int, int, int,
                                           std::vector<KvDOMAIN::RecordInfo>&);
    virtual long onRecordRecordMark(long sid, const char*, int, int, int,
                                    std::vector<KvDOMAIN::RecordMark>&);
    virtual long onQueryRecordPolicyDirR(long sid, const char*, int, int, int,
                                         std::vector<KvDOMAIN::RecordPolicy>&);
    virtual long onNotifyRecordPolicyChange(long sid, std::vector<std::string>&);
    // Both arguments are long, so a swapped pair compiles; the session id is the first.
    virtual long onTesselException(long sid, long code);
    virtual long onDeviceOnOffStatusNotify(long sid, int,
                                           std::vector<KvDOMAIN::DeviceOnOffStatus>&);
    virtual long onDecStrategyControl(long sid, int, const char*, bool);
    virtual long onNotifyDecStrategyChange(long sid, int, int, std::vector<std::string>&);
    virtual long onSynRuningQueryDec(long sid, int, int);
    virtual long onNotifyClientTrigger(long sid, int, KvDOMAIN::ClientTriggerInfo&);
    // Both strings are passed by value, so an override may move them into its own storage.
    virtual long onSendGPSInfo(std::string, std::string);
    virtual long onClientUserReLoginNotify(long sid, int, KvDOMAIN::ClientUserReLoginInfo&);
    virtual long onForceUserOfflineNotify(long sid, int, int);
    // Has two longs, session id and request handle, with an int between them; onLockStreamNotify
    // starts the same way but ends in a bool.
    virtual long onForceCloseStreamNotify(long sid, int, long requestHandle, int);
    virtual long onDataUpdateNotify(long sid, int, int, int);
    virtual long onEmergencyResponse(long sid, int, const char*, int);
    virtual long onDeviceGrabNotify(long sid, int, KvDOMAIN::GrabDeviceInfo&);
    virtual long onAddDecStrategyByID(long sid, int, std::string);
    virtual long onAddSpecDecOutTourByID(long sid, int, const KvDOMAIN::SpecDecOutTourID&);
    virtual long onAddSpecDecDisTourListByID(long sid, int, const KvDOMAIN::SpecDecDisTourIDList&);
    virtual long onDelDecStrategy(long sid, int, std::string);
    virtual long onDelSpecDecOutTour(long sid, int, const KvDOMAIN::SpecDecOutTourID&);
    virtual long onDelSpecDecDisTourList(long sid, int, const KvDOMAIN::SpecDecDisTourIDList&);
    virtual long onReplaceSpecDecDisTourByID(long sid, int, const KvDOMAIN::SpecDecDisTourIDList&,
                                             bool, std::string);
    // The rectangle is a copy, so changing it in an override has no effect on the library.
    virtual long onUpdateDecOutStrategyPos(long sid, int, std::string, std::string,
                                           HLV_DATA_TYPE::HLV_RECT);
    virtual long onDecoderRestartNotify(long sid, int, std::string);
    virtual long onServiceImplStatusNotify(long sid, int, KvDOMAIN::ServiceImplStatusInfo&);
    virtual long onUpdateRTStreamLevelNotify(long sid, long, int);
    virtual long onLockStreamNotify(long sid, int, long requestHandle, bool);

protected:
    // Never deleted through this interface: the caller owns its implementation.
    ~INetMediaNotifier() = default;
};
