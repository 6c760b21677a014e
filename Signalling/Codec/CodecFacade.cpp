/*
 * Defines the Get and Parse entries as thin wrappers over two templates. Get runs Build: the
 * record is copied into a new message object, ToXml prints it and GetXml hands over the text.
 * Parse runs Read, the same path backwards: SetXml, FromXml, then the record copied out. The
 * macros stamp out the entries for one message class per line, so adding a message takes an
 * include, a macro line here and matching declarations in the header.
 */
#include "Signalling/Codec/CodecFacade.h"

#include <string>

#include "Signalling/Codec/AddDecStrategyCmdXML.h"
#include "Signalling/Codec/AddSpecDecDisTourListCmdXML.h"
#include "Signalling/Codec/AddSpecDecOutTourCmdXML.h"
#include "Signalling/Codec/AssetResponseCmdXML.h"
#include "Signalling/Codec/ChangePWRequestCmdXML.h"
#include "Signalling/Codec/ChangePWResponseCmdXML.h"
#include "Signalling/Codec/ClientTriggerInfoNotifyCmdXML.h"
#include "Signalling/Codec/ClientUserReLoginNotifyCmdXML.h"
#include "Signalling/Codec/CommonMsgNotifyCmdXML.h"
#include "Signalling/Codec/CommonNotifyCmdXML.h"
#include "Signalling/Codec/CommonQueryCmdXML.h"
#include "Signalling/Codec/CommonResponseCmdXML.h"
#include "Signalling/Codec/CommonSubscribeCmdXml.h"
#include "Signalling/Codec/CustomGroupCameraOperateCmdXML.h"
#include "Signalling/Codec/CustomGroupOperateCmdXML.h"
#include "Signalling/Codec/CustomGroupResponseCmdXML.h"
#include "Signalling/Codec/CustomGroupTempCatalogResponseCmdXML.h"
#include "Signalling/Codec/CustomGroupTempResponseCmdXML.h"
#include "Signalling/Codec/DataUpdateNotifyCmdXML.h"
#include "Signalling/Codec/DecStrategyOperationCmdXML.h"
#include "Signalling/Codec/DecoderOutChannResponseCmdXML.h"
#include "Signalling/Codec/DecoderStrategyControlCmdXML.h"
#include "Signalling/Codec/DecoderStrategyIsRunningNotifyCmdXML.h"
#include "Signalling/Codec/DecoderStrategyNotifyCmdXML.h"
#include "Signalling/Codec/DecoderStrategyOperationCmdXML.h"
#include "Signalling/Codec/DecoderStrategyResponseCmdXML.h"
#include "Signalling/Codec/DecoderStrategyRunSynNotifyCmdXML.h"
#include "Signalling/Codec/DeviceDirInfoQueryCmdXML.h"
#include "Signalling/Codec/DeviceDirInfoResponseCmdXML.h"
#include "Signalling/Codec/DeviceInfoSyncQueryCmdXML.h"
#include "Signalling/Codec/DeviceInfoSyncResponseCmdXML.h"
#include "Signalling/Codec/DeviceOnOffStatusNotifyCmdXML.h"
#include "Signalling/Codec/EmergencyRequestCmdXML.h"
#include "Signalling/Codec/EmergencyResponseCmdXML.h"
#include "Signalling/Codec/ForceUserOfflineNotifyCmdXML.h"
#include "Signalling/Codec/GrabDeviceNotifyCmdXML.h"
#include "Signalling/Codec/InfoQueryCmdXML.h"
#include "Signalling/Codec/KeepAliveNotifyCmdXML.h"
#include "Signalling/Codec/LockStreamCmdXML.h"
#include "Signalling/Codec/LockStreamNotifyCmdXML.h"
#include "Signalling/Codec/MediaStatusNotifyCmdXML.h"
#include "Signalling/Codec/MessageSubscribeCmdXML.h"
#include "Signalling/Codec/MonitorWallResponseCmdXML.h"
#include "Signalling/Codec/NotifyGPSInfoCmdXML.h"
#include "Signalling/Codec/PTZControlCmdXML.h"
#include "Signalling/Codec/PrivilegeResponseCmdXML.h"
#include "Signalling/Codec/RecordInfoQueryCmdXML.h"
#include "Signalling/Codec/RecordInfoResponseCmdXML.h"
#include "Signalling/Codec/RecordMarkOperationCmdXML.h"
#include "Signalling/Codec/RecordMarkQueryCmdXML.h"
#include "Signalling/Codec/RecordMarkResponseCmdXML.h"
#include "Signalling/Codec/RecordTriggerInfoNotifyCmdXML.h"
#include "Signalling/Codec/ReplaceSpecDecDisTourListByIDCmdXML.h"
#include "Signalling/Codec/ReplaceSpecDecDisTourListCmdXML.h"
#include "Signalling/Codec/ResponseStatusCmdXML.h"
#include "Signalling/Codec/SceneCameraOperateCmdXML.h"
#include "Signalling/Codec/SceneOperateCmdXML.h"
#include "Signalling/Codec/SceneResponseCmdXML.h"
#include "Signalling/Codec/ServiceImplAddrInfoQuestCmdXML.h"
#include "Signalling/Codec/ServiceImplAddrInfoResponseCmdXML.h"
#include "Signalling/Codec/ServiceImplStatusNotifyCmdXML.h"
#include "Signalling/Codec/SpecDecDisStrategyAutoDecCmdXML.h"
#include "Signalling/Codec/SpecDecDisTourListOperationCmdXML.h"
#include "Signalling/Codec/SpecDecOutTourOperationCmdXML.h"
#include "Signalling/Codec/TimingNotifyCmdXML.h"
#include "Signalling/Codec/UpdateDecOutStrategyPosCmdXML.h"
#include "Signalling/Codec/UpdateRTStreamLevelNotifyCmdXML.h"
#include "Signalling/Codec/UserIDInfoQueryCmdXML.h"
#include "Signalling/Codec/UserIDInfoResponseCmdXML.h"
#include "Signalling/Codec/VodAlarmInfoNotifyCmdXML.h"
#include "Signalling/Codec/WebServiceImplInfoResponseCmdXML.h"

namespace {

// Records go in and out by assignment, except where a class has its own copies.
template <typename Xml, typename Record>
void CopyIn(Xml& message, const Record& record) {
    // Cmd() gives a reference to the message's own record, so this fills that record in place and
    // leaves the caller's as it is.
    message.Cmd() = record;
}
template <typename Xml, typename Record>
void CopyOut(const Xml& message, Record& record) {
    // Replaces the whole record; nothing it held before the call is merged with what was read.
    record = message.Cmd();
}
// For this class the plain function wins over the template: both match the arguments equally well,
// and C++ then prefers the non-template. It must stay declared above Build, where the call is
// looked up; further down it would not be found and the template would be taken instead.
void CopyIn(RecordMarkQueryCmdXML& message, const RecordMarkQueryCmd& record) {
    message.SetRecord(record);
}
// The counterpart for reading, picked by Read under the same rule and so kept above it. Each
// direction is resolved on its own, so removing one overload would leave the two directions
// copying in different ways.
void CopyOut(const RecordMarkQueryCmdXML& message, RecordMarkQueryCmd& record) {
    message.GetRecord(record);
}

// One message object per call, destroyed on every way out; nothing outlives the call.
template <typename Xml, typename Record>
bool Build(const Record& record, std::string& xml) {
    Xml message;
    // Must come before ToXml, which builds the document from the message's record; a later copy
    // would not reach the text.
    CopyIn(message, record);
    // Leaves xml untouched on failure, because it is assigned only once printing has succeeded.
    if (!message.ToXml()) return false;
    // Assigns and does not append, so a string reused for several messages holds just the last
    // body.
    xml = message.GetXml();
    return true;
}

// Xml stands first in the parameter list so that an entry names it alone, as in
// Read<Class>(record, xml), while Record is deduced from the argument.
template <typename Xml, typename Record>
bool Read(Record& record, const std::string& xml) {
    Xml message;
    // Only hands over the text; parsing happens in FromXml, so malformed XML shows up there and
    // not here.
    message.SetXml(xml);
    // Fails when the parser does not deliver the class's root or when ReadDocument returns false.
    // The message's record may be partly filled by then, but it is dropped together with the
    // message.
    if (!message.FromXml()) return false;
    // Comes last, so that the caller's record changes only after the whole reading has succeeded.
    CopyOut(message, record);
    return true;
}

}  // namespace

// The entries differ only in class and record; the record is the class's name without
// its last three letters.
#define KV_CODEC_GET(Class, Record) \
    bool Get##Class(const Record& record, std::string& xml) { return Build<Class>(record, xml); }
// The class name is pasted into the entry names: KV_CODEC_PAIR(LockStreamCmdXML, LockStreamCmd)
// yields GetLockStreamCmdXML and ParseLockStreamCmdXML. Parse takes xml by value because the
// header declares it so. The two must agree: a definition with const std::string& would be a
// separate overload and leave the declared function undefined.
#define KV_CODEC_PAIR(Class, Record) \
    KV_CODEC_GET(Class, Record)      \
    bool Parse##Class(Record& record, std::string xml) { return Read<Class>(record, xml); }
// For the entries that the header declares with const std::string&, CommonSubscribeCmdXml and
// NotifyGPSInfoCmdXML. Only the parameter differs: the call itself makes no copy of the text, and
// the body is the same call of Read.
#define KV_CODEC_PAIR_BY_REFERENCE(Class, Record) \
    KV_CODEC_GET(Class, Record)                   \
    bool Parse##Class(Record& record, const std::string& xml) { return Read<Class>(record, xml); }

// Session and notice messages.
KV_CODEC_PAIR(KeepAliveNotifyCmdXML, KeepAliveNotifyCmd)
KV_CODEC_PAIR(UserIDInfoQueryCmdXML, UserIDInfoQueryCmd)
KV_CODEC_PAIR(ClientUserReLoginNotifyCmdXML, ClientUserReLoginNotifyCmd)
KV_CODEC_PAIR(ServiceImplAddrInfoQuestCmdXML, ServiceImplAddrInfoQuestCmd)
KV_CODEC_PAIR(EmergencyRequestCmdXML, EmergencyRequestCmd)
KV_CODEC_PAIR(CommonResponseCmdXML, CommonResponseCmd)
KV_CODEC_PAIR(LockStreamNotifyCmdXML, LockStreamNotifyCmd)
KV_CODEC_PAIR(MessageSubscribeCmdXML, MessageSubscribeCmd)
KV_CODEC_PAIR(RecordTriggerInfoNotifyCmdXML, RecordTriggerInfoNotifyCmd)

// Record query and operation messages.
KV_CODEC_PAIR(RecordInfoQueryCmdXML, RecordInfoQueryCmd)
KV_CODEC_PAIR(RecordMarkOperationCmdXML, RecordMarkOperationCmd)
KV_CODEC_PAIR(SceneCameraOperateCmdXML, SceneCameraOperateCmd)
KV_CODEC_PAIR(CustomGroupCameraOperateCmdXML, CustomGroupCameraOperateCmd)

// Resource catalog messages.
KV_CODEC_PAIR(DeviceDirInfoQueryCmdXML, DeviceDirInfoQueryCmd)
KV_CODEC_PAIR(DeviceInfoSyncQueryCmdXML, DeviceInfoSyncQueryCmd)
KV_CODEC_PAIR(DeviceInfoSyncResponseCmdXML, DeviceInfoSyncResponseCmd)
KV_CODEC_PAIR(MonitorWallResponseCmdXML, MonitorWallResponseCmd)
KV_CODEC_PAIR(CustomGroupResponseCmdXML, CustomGroupResponseCmd)
KV_CODEC_PAIR(AssetResponseCmdXML, AssetResponseCmd)
KV_CODEC_PAIR(PrivilegeResponseCmdXML, PrivilegeResponseCmd)

// Strategy operations by identifier and the output-tour addition.
KV_CODEC_PAIR(DecStrategyOperationCmdXML, DecStrategyOperationCmd)
KV_CODEC_PAIR(AddSpecDecOutTourCmdXML, AddSpecDecOutTourCmd)

// Catalog answers.
KV_CODEC_PAIR(DeviceDirInfoResponseCmdXML, DeviceDirInfoResponseCmd)
KV_CODEC_PAIR(UserIDInfoResponseCmdXML, UserIDInfoResponseCmd)
KV_CODEC_PAIR(CustomGroupTempResponseCmdXML, CustomGroupTempResponseCmd)
KV_CODEC_PAIR(DecoderOutChannResponseCmdXML, DecoderOutChannResponseCmd)
KV_CODEC_PAIR(RecordMarkResponseCmdXML, RecordMarkResponseCmd)

// Scene upload, emergency answer and password change.
KV_CODEC_PAIR(SceneOperateCmdXML, SceneOperateCmd)
KV_CODEC_PAIR(EmergencyResponseCmdXML, EmergencyResponseCmd)
KV_CODEC_PAIR(ChangePWRequestCmdXML, ChangePWRequestCmd)

// Device, alarm and service notifications.
KV_CODEC_PAIR(DeviceOnOffStatusNotifyCmdXML, DeviceOnOffStatusNotifyCmd)
KV_CODEC_PAIR(ClientTriggerInfoNotifyCmdXML, ClientTriggerInfoNotifyCmd)
KV_CODEC_PAIR(VodAlarmInfoNotifyCmdXML, VodAlarmInfoNotifyCmd)
KV_CODEC_PAIR(MediaStatusNotifyCmdXML, MediaStatusNotifyCmd)
KV_CODEC_PAIR(ForceUserOfflineNotifyCmdXML, ForceUserOfflineNotifyCmd)
KV_CODEC_PAIR(CommonNotifyCmdXML, CommonNotifyCmd)
KV_CODEC_PAIR_BY_REFERENCE(CommonSubscribeCmdXml, CommonSubscribeCmd)

// Display tours of one window, strategy start and stop, running strategy.
KV_CODEC_PAIR(SpecDecDisTourListOperationCmdXML, SpecDecDisTourListOperationCmd)
KV_CODEC_PAIR(DecoderStrategyControlCmdXML, DecoderStrategyControlCmd)
KV_CODEC_PAIR(AddSpecDecDisTourListCmdXML, AddSpecDecDisTourListCmd)
KV_CODEC_PAIR(DecoderStrategyIsRunningNotifyCmdXML, DecoderStrategyIsRunningNotifyCmd)
KV_CODEC_PAIR(ReplaceSpecDecDisTourListCmdXML, ReplaceSpecDecDisTourListCmd)

// Strategy catalogue, whole strategies and their notice.
KV_CODEC_PAIR(DecoderStrategyResponseCmdXML, DecoderStrategyResponseCmd)
KV_CODEC_PAIR(DecoderStrategyOperationCmdXML, DecoderStrategyOperationCmd)
KV_CODEC_PAIR(AddDecStrategyCmdXML, AddDecStrategyCmd)
KV_CODEC_PAIR(DecoderStrategyNotifyCmdXML, DecoderStrategyNotifyCmd)

// Tours, positions and synchronisation.
KV_CODEC_PAIR(SpecDecOutTourOperationCmdXML, SpecDecOutTourOperationCmd)
KV_CODEC_PAIR(ReplaceSpecDecDisTourListByIDCmdXML, ReplaceSpecDecDisTourListByIDCmd)
KV_CODEC_PAIR(SpecDecDisStrategyAutoDecCmdXML, SpecDecDisStrategyAutoDecCmd)
KV_CODEC_PAIR(UpdateDecOutStrategyPosCmdXML, UpdateDecOutStrategyPosCmd)
KV_CODEC_PAIR(DecoderStrategyRunSynNotifyCmdXML, DecoderStrategyRunSynNotifyCmd)

// Record files and record marks.
KV_CODEC_PAIR(RecordInfoResponseCmdXML, RecordInfoResponseCmd)

KV_CODEC_PAIR(RecordMarkQueryCmdXML, RecordMarkQueryCmd)

// Custom groups, scenes and templates.
KV_CODEC_PAIR(CustomGroupOperateCmdXML, CustomGroupOperateCmd)
KV_CODEC_PAIR(SceneResponseCmdXML, SceneResponseCmd)
KV_CODEC_PAIR(CustomGroupTempCatalogResponseCmdXML, CustomGroupTempCatalogResponseCmd)

// PTZ control.
KV_CODEC_PAIR(PTZControlCmdXML, PTZControlCmd)

// Notices.
KV_CODEC_PAIR(DataUpdateNotifyCmdXML, DataUpdateNotifyCmd)
KV_CODEC_PAIR(ServiceImplStatusNotifyCmdXML, ServiceImplStatusNotifyCmd)
KV_CODEC_GET(TimingNotifyCmdXML, TimingNotifyCmd)
KV_CODEC_PAIR(GrabDeviceNotifyCmdXML, GrabDeviceNotifyCmd)
KV_CODEC_PAIR(UpdateRTStreamLevelNotifyCmdXML, UpdateRTStreamLevelNotifyCmd)
KV_CODEC_PAIR(CommonMsgNotifyCmdXML, CommonMsgNotifyCmd)
KV_CODEC_PAIR_BY_REFERENCE(NotifyGPSInfoCmdXML, NotifyGPSInfoCmd)

// Queries, service answers and status.
KV_CODEC_PAIR(CommonQueryCmdXML, CommonQueryCmd)
KV_CODEC_PAIR(InfoQueryCmdXML, InfoQueryCmd)
KV_CODEC_PAIR(WebServiceImplInfoResponseCmdXML, WebServiceImplInfoResponseCmd)
KV_CODEC_PAIR(ServiceImplAddrInfoResponseCmdXML, ServiceImplAddrInfoResponseCmd)
KV_CODEC_PAIR(LockStreamCmdXML, LockStreamCmd)
KV_CODEC_PAIR(ChangePWResponseCmdXML, ChangePWResponseCmd)
KV_CODEC_PAIR(ResponseStatusCmdXML, ResponseStatusCmd)

#undef KV_CODEC_PAIR_BY_REFERENCE
#undef KV_CODEC_PAIR
#undef KV_CODEC_GET
