/*
 * Declares plain functions that turn command records into XML text and back, so that callers work
 * with record types and need no message class. The function called decides which message is
 * written or read: the entries do not choose a class from the CmdType in the text, so a receiver
 * has to know the kind of message before it picks a Parse. The bool tells success, and the result
 * comes through the non-const reference, which is the second parameter in Get and the first in
 * Parse. Every record header is included here, so a change to one of them recompiles all users.
 */
#pragma once
// The codec's one door: for every message class a pair of entries, Get<Class> (record to
// body text) and Parse<Class> (body text to record); the timing notice has a Get entry only.
//
// Get replaces xml with the body on success and leaves it as it was on failure. Parse gives
// the record read, with its constructor defaults for the elements the body lacks, and leaves
// record as it was on failure. The entries keep no state and take no lock: any thread may
// call any of them at any time, on records of its own.
#include <string>

#include "Signalling/Codec/CatalogAnswerCmds.h"
#include "Signalling/Codec/DecStrategyCatalogCmds.h"
#include "Signalling/Codec/DecStrategyOperationCmds.h"
#include "Signalling/Codec/DecStrategyTourCmds.h"
#include "Signalling/Codec/DeviceNoticeCmds.h"
#include "Signalling/Codec/GroupSceneCmds.h"
#include "Signalling/Codec/NotificationCmds.h"
#include "Signalling/Codec/PTZControlCmd.h"
#include "Signalling/Codec/QueryServiceCmds.h"
#include "Signalling/Codec/RecordMessageCmds.h"
#include "Signalling/Codec/RecordQueryCmds.h"
#include "Signalling/Codec/ResourceCatalogCmds.h"
#include "Signalling/Codec/SceneEmergencyCmds.h"
#include "Signalling/Codec/SessionNoticeCmds.h"
#include "Signalling/Codec/TourPositionSyncCmds.h"

// Session and notice messages.
bool GetKeepAliveNotifyCmdXML(const KeepAliveNotifyCmd& record, std::string& xml);
// xml is taken by value, so the caller's string is copied for the call and stays as it was. The
// defining macro must use the same form: std::string and const std::string& make different
// signatures, and a mismatch would surface as an undefined function at link time.
bool ParseKeepAliveNotifyCmdXML(KeepAliveNotifyCmd& record, std::string xml);
bool GetUserIDInfoQueryCmdXML(const UserIDInfoQueryCmd& record, std::string& xml);
// Check the result before using record: in a loop that reuses one record, a false return leaves
// the previous message's values in it.
bool ParseUserIDInfoQueryCmdXML(UserIDInfoQueryCmd& record, std::string xml);
// Writes the root Notify with header and DeviceID, then one Item holding IPAddress and Port from
// record.ReLoginInfo.
bool GetClientUserReLoginNotifyCmdXML(const ClientUserReLoginNotifyCmd& record, std::string& xml);
// True does not prove that an address came: a body without Item is accepted, and ReLoginInfo then
// holds its defaults.
bool ParseClientUserReLoginNotifyCmdXML(ClientUserReLoginNotifyCmd& record, std::string xml);
bool GetServiceImplAddrInfoQuestCmdXML(const ServiceImplAddrInfoQuestCmd& record, std::string& xml);
bool ParseServiceImplAddrInfoQuestCmdXML(ServiceImplAddrInfoQuestCmd& record, std::string xml);
bool GetEmergencyRequestCmdXML(const EmergencyRequestCmd& record, std::string& xml);
bool ParseEmergencyRequestCmdXML(EmergencyRequestCmd& record, std::string xml);
bool GetCommonResponseCmdXML(const CommonResponseCmd& record, std::string& xml);
bool ParseCommonResponseCmdXML(CommonResponseCmd& record, std::string xml);
bool GetLockStreamNotifyCmdXML(const LockStreamNotifyCmd& record, std::string& xml);
bool ParseLockStreamNotifyCmdXML(LockStreamNotifyCmd& record, std::string xml);
bool GetMessageSubscribeCmdXML(const MessageSubscribeCmd& record, std::string& xml);
bool ParseMessageSubscribeCmdXML(MessageSubscribeCmd& record, std::string xml);
bool GetRecordTriggerInfoNotifyCmdXML(const RecordTriggerInfoNotifyCmd& record, std::string& xml);
bool ParseRecordTriggerInfoNotifyCmdXML(RecordTriggerInfoNotifyCmd& record, std::string xml);

// Record query and operation messages.
bool GetRecordInfoQueryCmdXML(const RecordInfoQueryCmd& record, std::string& xml);
// record is purely an output. On success it is replaced as a whole, so values set beforehand as
// fallbacks for missing elements are lost.
bool ParseRecordInfoQueryCmdXML(RecordInfoQueryCmd& record, std::string xml);
bool GetRecordMarkOperationCmdXML(const RecordMarkOperationCmd& record, std::string& xml);
// Record marks have separate entries for operation, query and answer; the other two pairs stand
// further down.
bool ParseRecordMarkOperationCmdXML(RecordMarkOperationCmd& record, std::string xml);
bool GetSceneCameraOperateCmdXML(const SceneCameraOperateCmd& record, std::string& xml);
bool ParseSceneCameraOperateCmdXML(SceneCameraOperateCmd& record, std::string xml);
bool GetCustomGroupCameraOperateCmdXML(const CustomGroupCameraOperateCmd& record, std::string& xml);
// A string literal converts to the parameter, but a null char pointer must not be passed, since
// std::string cannot be built from one.
bool ParseCustomGroupCameraOperateCmdXML(CustomGroupCameraOperateCmd& record, std::string xml);

// Resource catalog messages.
bool GetDeviceDirInfoQueryCmdXML(const DeviceDirInfoQueryCmd& record, std::string& xml);
bool ParseDeviceDirInfoQueryCmdXML(DeviceDirInfoQueryCmd& record, std::string xml);
bool GetDeviceInfoSyncQueryCmdXML(const DeviceInfoSyncQueryCmd& record, std::string& xml);
bool ParseDeviceInfoSyncQueryCmdXML(DeviceInfoSyncQueryCmd& record, std::string xml);
bool GetDeviceInfoSyncResponseCmdXML(const DeviceInfoSyncResponseCmd& record, std::string& xml);
bool ParseDeviceInfoSyncResponseCmdXML(DeviceInfoSyncResponseCmd& record, std::string xml);
bool GetMonitorWallResponseCmdXML(const MonitorWallResponseCmd& record, std::string& xml);
bool ParseMonitorWallResponseCmdXML(MonitorWallResponseCmd& record, std::string xml);
bool GetCustomGroupResponseCmdXML(const CustomGroupResponseCmd& record, std::string& xml);
bool ParseCustomGroupResponseCmdXML(CustomGroupResponseCmd& record, std::string xml);
bool GetAssetResponseCmdXML(const AssetResponseCmd& record, std::string& xml);
bool ParseAssetResponseCmdXML(AssetResponseCmd& record, std::string xml);
bool GetPrivilegeResponseCmdXML(const PrivilegeResponseCmd& record, std::string& xml);
bool ParsePrivilegeResponseCmdXML(PrivilegeResponseCmd& record, std::string xml);

// Strategy operations by identifier and the output-tour addition.
bool GetDecStrategyOperationCmdXML(const DecStrategyOperationCmd& record, std::string& xml);
// Not to be confused with ParseDecoderStrategyOperationCmdXML below, which has a message class and
// a record type of its own.
bool ParseDecStrategyOperationCmdXML(DecStrategyOperationCmd& record, std::string xml);
bool GetAddSpecDecOutTourCmdXML(const AddSpecDecOutTourCmd& record, std::string& xml);
bool ParseAddSpecDecOutTourCmdXML(AddSpecDecOutTourCmd& record, std::string xml);

// Catalog answers.
bool GetDeviceDirInfoResponseCmdXML(const DeviceDirInfoResponseCmd& record, std::string& xml);
// The answer is read into the message's own record and then copied to the caller's, so for a
// moment it is held in memory twice.
bool ParseDeviceDirInfoResponseCmdXML(DeviceDirInfoResponseCmd& record, std::string xml);
bool GetUserIDInfoResponseCmdXML(const UserIDInfoResponseCmd& record, std::string& xml);
bool ParseUserIDInfoResponseCmdXML(UserIDInfoResponseCmd& record, std::string xml);
bool GetCustomGroupTempResponseCmdXML(const CustomGroupTempResponseCmd& record, std::string& xml);
bool ParseCustomGroupTempResponseCmdXML(CustomGroupTempResponseCmd& record, std::string xml);
bool GetDecoderOutChannResponseCmdXML(const DecoderOutChannResponseCmd& record, std::string& xml);
// Entry and record names follow one rule: without Parse and the closing XML,
// DecoderOutChannResponseCmd is left.
bool ParseDecoderOutChannResponseCmdXML(DecoderOutChannResponseCmd& record, std::string xml);
bool GetRecordMarkResponseCmdXML(const RecordMarkResponseCmd& record, std::string& xml);
bool ParseRecordMarkResponseCmdXML(RecordMarkResponseCmd& record, std::string xml);

// Scene upload, emergency answer and password change.
bool GetSceneOperateCmdXML(const SceneOperateCmd& record, std::string& xml);
bool ParseSceneOperateCmdXML(SceneOperateCmd& record, std::string xml);
bool GetEmergencyResponseCmdXML(const EmergencyResponseCmd& record, std::string& xml);
bool ParseEmergencyResponseCmdXML(EmergencyResponseCmd& record, std::string xml);
bool GetChangePWRequestCmdXML(const ChangePWRequestCmd& record, std::string& xml);
// Asks the parser for the root Query, whereas the answer to this request has the root Response. A
// body under another root and a text that does not parse both end in the same false.
bool ParseChangePWRequestCmdXML(ChangePWRequestCmd& record, std::string xml);

// Device, alarm and service notifications.
bool GetDeviceOnOffStatusNotifyCmdXML(const DeviceOnOffStatusNotifyCmd& record, std::string& xml);
bool ParseDeviceOnOffStatusNotifyCmdXML(DeviceOnOffStatusNotifyCmd& record, std::string xml);
bool GetClientTriggerInfoNotifyCmdXML(const ClientTriggerInfoNotifyCmd& record, std::string& xml);
// The root Notify is shared with other notices, and the CmdType read is stored without being
// compared. A relogin notice also has the root Notify, so the root does not tell the two apart;
// choose the entry by the kind of message first.
bool ParseClientTriggerInfoNotifyCmdXML(ClientTriggerInfoNotifyCmd& record, std::string xml);
bool GetVodAlarmInfoNotifyCmdXML(const VodAlarmInfoNotifyCmd& record, std::string& xml);
bool ParseVodAlarmInfoNotifyCmdXML(VodAlarmInfoNotifyCmd& record, std::string xml);
bool GetMediaStatusNotifyCmdXML(const MediaStatusNotifyCmd& record, std::string& xml);
bool ParseMediaStatusNotifyCmdXML(MediaStatusNotifyCmd& record, std::string xml);
bool GetForceUserOfflineNotifyCmdXML(const ForceUserOfflineNotifyCmd& record, std::string& xml);
bool ParseForceUserOfflineNotifyCmdXML(ForceUserOfflineNotifyCmd& record, std::string xml);
bool GetCommonNotifyCmdXML(const CommonNotifyCmd& record, std::string& xml);
bool ParseCommonNotifyCmdXML(CommonNotifyCmd& record, std::string xml);
// Ends in Xml and not XML, as its class does; the macro pastes the class name unchanged.
bool GetCommonSubscribeCmdXml(const CommonSubscribeCmd& record, std::string& xml);
// One of the two Parse entries that take xml by const reference, which spares the copy for the
// call. A temporary may still be passed, as it lives until the call has returned.
bool ParseCommonSubscribeCmdXml(CommonSubscribeCmd& record, const std::string& xml);

// Display tours of one window, strategy start and stop, running strategy.
bool GetSpecDecDisTourListOperationCmdXML(const SpecDecDisTourListOperationCmd& record,
                                          std::string& xml);
bool ParseSpecDecDisTourListOperationCmdXML(SpecDecDisTourListOperationCmd& record,
                                            std::string xml);
bool GetDecoderStrategyControlCmdXML(const DecoderStrategyControlCmd& record, std::string& xml);
bool ParseDecoderStrategyControlCmdXML(DecoderStrategyControlCmd& record, std::string xml);
bool GetAddSpecDecDisTourListCmdXML(const AddSpecDecDisTourListCmd& record, std::string& xml);
bool ParseAddSpecDecDisTourListCmdXML(AddSpecDecDisTourListCmd& record, std::string xml);
bool GetDecoderStrategyIsRunningNotifyCmdXML(const DecoderStrategyIsRunningNotifyCmd& record,
                                             std::string& xml);
bool ParseDecoderStrategyIsRunningNotifyCmdXML(DecoderStrategyIsRunningNotifyCmd& record,
                                               std::string xml);
bool GetReplaceSpecDecDisTourListCmdXML(const ReplaceSpecDecDisTourListCmd& record,
                                        std::string& xml);
// The ByID variant is a separate message with its own record type, declared further down.
bool ParseReplaceSpecDecDisTourListCmdXML(ReplaceSpecDecDisTourListCmd& record, std::string xml);

// Strategy catalogue, whole strategies and their notice.
bool GetDecoderStrategyResponseCmdXML(const DecoderStrategyResponseCmd& record, std::string& xml);
bool ParseDecoderStrategyResponseCmdXML(DecoderStrategyResponseCmd& record, std::string xml);
bool GetDecoderStrategyOperationCmdXML(const DecoderStrategyOperationCmd& record, std::string& xml);
bool ParseDecoderStrategyOperationCmdXML(DecoderStrategyOperationCmd& record, std::string xml);
bool GetAddDecStrategyCmdXML(const AddDecStrategyCmd& record, std::string& xml);
bool ParseAddDecStrategyCmdXML(AddDecStrategyCmd& record, std::string xml);
bool GetDecoderStrategyNotifyCmdXML(const DecoderStrategyNotifyCmd& record, std::string& xml);
bool ParseDecoderStrategyNotifyCmdXML(DecoderStrategyNotifyCmd& record, std::string xml);

// Tours, positions and synchronisation.
bool GetSpecDecOutTourOperationCmdXML(const SpecDecOutTourOperationCmd& record, std::string& xml);
bool ParseSpecDecOutTourOperationCmdXML(SpecDecOutTourOperationCmd& record, std::string xml);
bool GetReplaceSpecDecDisTourListByIDCmdXML(const ReplaceSpecDecDisTourListByIDCmd& record,
                                            std::string& xml);
bool ParseReplaceSpecDecDisTourListByIDCmdXML(ReplaceSpecDecDisTourListByIDCmd& record,
                                              std::string xml);
bool GetSpecDecDisStrategyAutoDecCmdXML(const SpecDecDisStrategyAutoDecCmd& record,
                                        std::string& xml);
bool ParseSpecDecDisStrategyAutoDecCmdXML(SpecDecDisStrategyAutoDecCmd& record, std::string xml);
// On a false return a reused xml still holds the earlier body, so sending it without checking the
// result would send the wrong message.
bool GetUpdateDecOutStrategyPosCmdXML(const UpdateDecOutStrategyPosCmd& record, std::string& xml);
bool ParseUpdateDecOutStrategyPosCmdXML(UpdateDecOutStrategyPosCmd& record, std::string xml);
bool GetDecoderStrategyRunSynNotifyCmdXML(const DecoderStrategyRunSynNotifyCmd& record,
                                          std::string& xml);
bool ParseDecoderStrategyRunSynNotifyCmdXML(DecoderStrategyRunSynNotifyCmd& record,
                                            std::string xml);

// Record files and record marks.
bool GetRecordInfoResponseCmdXML(const RecordInfoResponseCmd& record, std::string& xml);
bool ParseRecordInfoResponseCmdXML(RecordInfoResponseCmd& record, std::string xml);
// Unlike the other pairs, this one moves its record through the message's SetRecord and GetRecord
// instead of plain assignment. Look at those two methods whenever a field is added to
// RecordMarkQueryCmd.
bool GetRecordMarkQueryCmdXML(const RecordMarkQueryCmd& record, std::string& xml);
bool ParseRecordMarkQueryCmdXML(RecordMarkQueryCmd& record, std::string xml);

// Custom groups, scenes and templates.
bool GetCustomGroupOperateCmdXML(const CustomGroupOperateCmd& record, std::string& xml);
bool ParseCustomGroupOperateCmdXML(CustomGroupOperateCmd& record, std::string xml);
bool GetSceneResponseCmdXML(const SceneResponseCmd& record, std::string& xml);
bool ParseSceneResponseCmdXML(SceneResponseCmd& record, std::string xml);
bool GetCustomGroupTempCatalogResponseCmdXML(const CustomGroupTempCatalogResponseCmd& record,
                                             std::string& xml);
bool ParseCustomGroupTempCatalogResponseCmdXML(CustomGroupTempCatalogResponseCmd& record,
                                               std::string xml);

// PTZ control.
bool GetPTZControlCmdXML(const PTZControlCmd& record, std::string& xml);
bool ParsePTZControlCmdXML(PTZControlCmd& record, std::string xml);

// Notices.
bool GetDataUpdateNotifyCmdXML(const DataUpdateNotifyCmd& record, std::string& xml);
bool ParseDataUpdateNotifyCmdXML(DataUpdateNotifyCmd& record, std::string xml);
bool GetServiceImplStatusNotifyCmdXML(const ServiceImplStatusNotifyCmd& record, std::string& xml);
bool ParseServiceImplStatusNotifyCmdXML(ServiceImplStatusNotifyCmd& record, std::string xml);
// Has no Parse beside it. Adding one takes a declaration here and KV_CODEC_PAIR in place of
// KV_CODEC_GET in the definitions, and it needs a ReadDocument in the message class for FromXml to
// call.
bool GetTimingNotifyCmdXML(const TimingNotifyCmd& record, std::string& xml);
bool GetGrabDeviceNotifyCmdXML(const GrabDeviceNotifyCmd& record, std::string& xml);
bool ParseGrabDeviceNotifyCmdXML(GrabDeviceNotifyCmd& record, std::string xml);
bool GetUpdateRTStreamLevelNotifyCmdXML(const UpdateRTStreamLevelNotifyCmd& record,
                                        std::string& xml);
bool ParseUpdateRTStreamLevelNotifyCmdXML(UpdateRTStreamLevelNotifyCmd& record, std::string xml);
bool GetCommonMsgNotifyCmdXML(const CommonMsgNotifyCmd& record, std::string& xml);
bool ParseCommonMsgNotifyCmdXML(CommonMsgNotifyCmd& record, std::string xml);
bool GetNotifyGPSInfoCmdXML(const NotifyGPSInfoCmd& record, std::string& xml);
// Defined through KV_CODEC_PAIR_BY_REFERENCE. Switching the parameter to by value means moving the
// macro line to KV_CODEC_PAIR in the same step.
bool ParseNotifyGPSInfoCmdXML(NotifyGPSInfoCmd& record, const std::string& xml);

// Queries, service answers and status.
bool GetCommonQueryCmdXML(const CommonQueryCmd& record, std::string& xml);
bool ParseCommonQueryCmdXML(CommonQueryCmd& record, std::string xml);
bool GetInfoQueryCmdXML(const InfoQueryCmd& record, std::string& xml);
// After a true return, an element that was absent cannot be told from one that carried the default
// value.
bool ParseInfoQueryCmdXML(InfoQueryCmd& record, std::string xml);
bool GetWebServiceImplInfoResponseCmdXML(const WebServiceImplInfoResponseCmd& record,
                                         std::string& xml);
bool ParseWebServiceImplInfoResponseCmdXML(WebServiceImplInfoResponseCmd& record, std::string xml);
bool GetServiceImplAddrInfoResponseCmdXML(const ServiceImplAddrInfoResponseCmd& record,
                                          std::string& xml);
bool ParseServiceImplAddrInfoResponseCmdXML(ServiceImplAddrInfoResponseCmd& record,
                                            std::string xml);
bool GetLockStreamCmdXML(const LockStreamCmd& record, std::string& xml);
bool ParseLockStreamCmdXML(LockStreamCmd& record, std::string xml);
// Each call builds a new document from a copy of record, so one record can be encoded, given
// another SN and encoded again.
bool GetChangePWResponseCmdXML(const ChangePWResponseCmd& record, std::string& xml);
// The return value tells whether the text could be read, not what the answer says; the flag sent
// in the body arrives in record.Enable.
bool ParseChangePWResponseCmdXML(ChangePWResponseCmd& record, std::string xml);
bool GetResponseStatusCmdXML(const ResponseStatusCmd& record, std::string& xml);
// A new message needs its record header included above, its entries declared here and its macro
// line in the definitions. A declaration without the macro line still compiles and fails only when
// a caller is linked.
bool ParseResponseStatusCmdXML(ResponseStatusCmd& record, std::string xml);
