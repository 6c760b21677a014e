/*
 * Turns records into tuples of their values, so that one == on two tuples compares two records
 * field by field. Text copies char arrays into strings, the Fields overloads for nested records
 * come next, Each applies them to lists, and the overloads for command records build on all of
 * these. The order matters: the overloads return auto, so one must be defined before another calls
 * it, and Each finds only overloads declared above it. A field missing from its overload is not
 * compared, so a field added to a record must be added here too.
 */
#pragma once
// Every field of a command record as a tuple, so that tests compare whole records (and see
// which field differs). Nested records with an equality of their own stand in whole.
#include <string>
#include <tuple>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Signalling/Codec/CodecFacade.h"

namespace fields {

// Put into make_tuple directly, a char array would decay to a pointer, and two equal records would
// differ by address. The parameter accepts arrays only, so a field that becomes a std::string no
// longer compiles here and has to drop the call.
template <size_t N>
std::string Text(const char (&text)[N]) {
    return std::string(TextOf(text));
}

// The reserved field counts as well, so two times that agree down to the second are still unequal
// when it differs.
inline auto Fields(const HLV_DATA_TYPE::HLV_TIME& t) {
    return std::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second, t.reserved);
}
inline auto Fields(const HLV_DATA_TYPE::HLV_RECT& r) {
    return std::make_tuple(r.Left, r.Top, r.Width, r.Height);
}
inline auto Fields(const KvDOMAIN::ClientUserReLoginInfo& i) {
    return std::make_tuple(i.IP, i.Port);
}
// Time stands in whole and is compared by its own equality, unlike the start and end times of
// RecordInfo, which need the HLV_TIME overload.
inline auto Fields(const KvDOMAIN::RecordTriggerInfo& i) {
    return std::make_tuple(Text(i.DeviceID), i.DeviceType, i.AlarmType, i.SecondDeviceID, i.Time);
}
inline auto Fields(const KvDOMAIN::RecordMark& m) {
    return std::make_tuple(Text(m.MarkID), m.MarkName, m.CreateTime, Text(m.CameraId), m.StartTime,
                           m.EndTime, m.SearchTarget);
}
inline auto Fields(const KvDOMAIN::Purview& p) {
    // The length is passed explicitly, so all kFlagCount bytes are compared and no terminator is
    // needed. Without it the string would end at the first zero byte, and differences after that
    // byte would go unseen.
    return std::make_tuple(p.PurviewType,
                           std::string(reinterpret_cast<const char*>(p.PurviewCode.Flags),
                                       KvDOMAIN::PurviewCode::kFlagCount),
                           p.RessourceID);
}
// Both identifiers are copied separately, so the same user identifier on another platform gives a
// different tuple.
inline auto Fields(const KvDOMAIN::UserIDInfo& u) {
    return std::make_tuple(Text(u.UserID), Text(u.PlatformID));
}
inline auto Fields(const KvDOMAIN::GroupTemplet& g) {
    return std::make_tuple(Text(g.DeviceID), Text(g.Name), Text(g.Description));
}
inline auto Fields(const KvDOMAIN::DeviceSyncInfo& d) {
    return std::make_tuple(d.DeviceType, d.DeviceID, d.DeviceName);
}
inline auto Fields(const DeviceCode& c) {
    return std::make_tuple(Text(c.CenterCode), Text(c.IndustryCode), c.TypeCode, Text(c.SerialNo));
}
// Thirty-six fields in three inner tuples of twelve. Equality descends into each inner tuple, so
// the grouping does not affect the result and a new field may join any of them.
inline auto Fields(const CatalogItem& i) {
    return std::make_tuple(
        std::make_tuple(Text(i.DeviceID), i.Name, i.IsCamera, i.CameraType, i.Extra1, i.Extra2,
                        i.Model, i.CameraSerialNumber, i.Manufacturer, i.Owner, i.Block, i.Address),
        std::make_tuple(i.Longitude, i.Latitude, Text(i.ParentGroupID), Text(i.ExtraID), i.Extra3,
                        i.CameraDescription, i.Parental, Text(i.ParentID), i.CivilCode,
                        i.RegisterWay, i.IPAddress, i.Port),
        std::make_tuple(i.Password, i.Secrecy, i.CertNum, i.Certifiable, i.EndTime, i.Status,
                        i.ErrorCode, i.SafetyWay, i.EmergencyState, i.NeedEmergency, i.StreamType,
                        i.BeofflineHide));
}
// DecOutTour is not taken apart, so its type must keep an equality operator; without one,
// comparing these tuples would not compile.
inline auto Fields(const KvDOMAIN::SpecDecOutTour& t) {
    return std::make_tuple(Text(t.DecStrategyID), Text(t.DecOutStrategyID), t.DecOutTour);
}
// The four identifiers say where the list belongs, so equal lists under different strategies stay
// unequal. The list itself relies on the equality of its entries.
inline auto Fields(const KvDOMAIN::SpecDecDisTourList& t) {
    return std::make_tuple(Text(t.DecStrategyID), Text(t.DecOutStrategyID), Text(t.DecOutTourId),
                           Text(t.DecDisStrategyID), t.DecDisTourList);
}
// These identifiers have the same names as those of SpecDecOutTour but go in without Text. The two
// records hold them differently, so lines cannot be copied from one overload to the other
// unchecked.
inline auto Fields(const KvDOMAIN::SpecDecOutTourID& t) {
    return std::make_tuple(t.DecStrategyID, t.DecOutStrategyID, t.DecOutTourId);
}
inline auto Fields(const KvDOMAIN::SpecDecDisTourIDList& t) {
    return std::make_tuple(t.DecStrategyID, t.DecOutStrategyID, t.DecOutTourId, t.DecDisStrategyID,
                           t.DecDisTourIDs);
}
inline auto Fields(const KvDOMAIN::SpecDecDisStrategyID& t) {
    return std::make_tuple(t.DecStrategyID, t.DecOutStrategyID, t.DecOutTourId, t.DecDisStrategyID);
}
inline auto Fields(const KvDOMAIN::DecStrategySyncInfo& s) {
    return std::make_tuple(Text(s.MonitorWallID), Text(s.DecStrategyID), Text(s.DecOutStrategyID),
                           Text(s.DecOutTourId), Text(s.DecDisStrategyID), Text(s.DecDisTourID));
}
// The two times go through the HLV_TIME overload, which therefore has to stay above this one.
inline auto Fields(const KvDOMAIN::RecordInfo& r) {
    return std::make_tuple(Text(r.DeviceID), r.Name, r.SearchTarget, r.FilePath, r.Address,
                           Fields(r.StartTime), Fields(r.EndTime), r.Size, r.Secrecy, r.Type,
                           Text(r.RecorderID));
}
inline auto Fields(const KvDOMAIN::DeviceOnOffStatus& d) {
    return std::make_tuple(Text(d.DeviceID), d.Type, d.Online);
}
inline auto Fields(const KvDOMAIN::ClientTriggerInfo& a) {
    return std::make_tuple(Text(a.DeviceID), a.DeviceType, a.AlarmType, a.Time, a.DeviceName,
                           a.CameraList);
}
// The two channels and the mask are separate entries, so swapped channel numbers do not cancel
// out: in 1, out 2 is unequal to in 2, out 1.
inline auto Fields(const KvDOMAIN::VodAlarmInfo& a) {
    return std::make_tuple(Text(a.DeviceID), a.DeviceType, a.AlarmType, a.AlarmTime,
                           a.AlarmInChannel, a.AlarmOutChannel, a.AlarmHDMask, a.ExtraText);
}
inline auto Fields(const KvDOMAIN::GrabDeviceInfo& g) {
    return std::make_tuple(g.GrabType, g.BeGrabDeviceID, g.BeGrabUserSessionID, g.DeviceID,
                           g.UserSessionID, g.UserName, g.IP);
}
inline auto Fields(const KvDOMAIN::ServiceImplInfo& s) {
    return std::make_tuple(s.ServiceImplType, Text(s.ServiceID), s.ServiceName, s.IP, s.Port,
                           s.Status);
}
inline auto Fields(const KvDOMAIN::WebServiceImplInfo& w) {
    return std::make_tuple(Text(w.DeviceID), w.ServiceName, w.IPAddress, w.Port, w.WebServiceRoot,
                           w.WebEleMapPath);
}
inline auto Fields(const KvDOMAIN::ServiceImplStatusInfo& s) {
    return std::make_tuple(Text(s.ServiceID), s.ServiceStatus, s.ServiceType);
}
// The five lists stand in whole. A change in one of them shows at its own position in the tuple,
// which tells which list was read or written differently.
inline auto Fields(const DecStrategyLists& l) {
    return std::make_tuple(l.Strategies, l.OutStrategies, l.OutTours, l.DisStrategies, l.DisTours);
}
// Scenes and their cameras are compared separately, so a camera entry that is lost shows even when
// the scenes agree.
inline auto Fields(const SceneInfo& s) { return std::make_tuple(s.Scenes, s.SceneCameras); }
inline auto Fields(const CustomGroupInfo& c) { return std::make_tuple(c.Groups, c.GroupCameras); }

// A list of records without an equality of their own, entry by entry.
template <typename Entry>
auto Each(const std::vector<Entry>& entries) {
    // decltype does not evaluate front(), so an empty list is allowed and gives an empty vector.
    // For records from outside this namespace the name Fields is looked up from here, so the
    // overload of an entry type must stand above this template.
    std::vector<decltype(Fields(entries.front()))> all;
    for (const Entry& entry : entries) all.push_back(Fields(entry));
    // Comparing two such vectors compares their sizes and then the entries in order, so the same
    // entries in another order are unequal.
    return all;
}

// The command records, in the facade's order.
inline auto Fields(const KeepAliveNotifyCmd& c) {
    // The tuple owns copies of the values, so it remains valid after the record it was made from
    // is gone.
    return std::make_tuple(c.CmdType, c.SN, Text(c.DeviceID), c.Status);
}
inline auto Fields(const UserIDInfoQueryCmd& c) { return std::make_tuple(c.CmdType, c.SN); }
// The nested call yields a tuple inside the tuple, and equality descends into it; ReLoginInfo
// needs no equality operator of its own for this.
inline auto Fields(const ClientUserReLoginNotifyCmd& c) {
    return std::make_tuple(c.CmdType, Text(c.DeviceID), c.SN, Fields(c.ReLoginInfo));
}
inline auto Fields(const ServiceImplAddrInfoQuestCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, c.ServiceImplType);
}
inline auto Fields(const EmergencyRequestCmd& c) {
    return std::make_tuple(c.CmdType, Text(c.DeviceID), c.SN, c.Seconds, c.Enable);
}
inline auto Fields(const CommonResponseCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, c.Type, c.Status);
}
inline auto Fields(const LockStreamNotifyCmd& c) {
    return std::make_tuple(c.CmdType, Text(c.DeviceID), c.SN, c.Handle, c.Enable);
}
inline auto Fields(const MessageSubscribeCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Text(c.DeviceID), c.Enable);
}
inline auto Fields(const RecordTriggerInfoNotifyCmd& c) {
    return std::make_tuple(c.CmdType, Text(c.DeviceID), c.SN, Fields(c.Info));
}
// Each Has flag is compared next to its value. A value left in the record while its flag is off
// therefore still makes two records differ, so a test has to clear both. DeviceID and SearchTarget
// have no such flag.
inline auto Fields(const RecordInfoQueryCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Text(c.DeviceID), c.HasStartTime, c.StartTime,
                           c.HasEndTime, c.EndTime, c.SearchTarget, c.HasFilePath, c.FilePath,
                           c.HasAddress, c.Address, c.HasSecrecy, c.Secrecy, c.HasType, c.Type,
                           c.HasRecorderID, Text(c.RecorderID));
}
// SumNum and Num are compared as stored and not checked against the length of the list. A record
// with Num 2 and a single entry is a valid operand, equal only to one with the same mismatch.
inline auto Fields(const RecordMarkOperationCmd& c) {
    return std::make_tuple(c.CmdType, c.OperateType, c.SN, Text(c.DeviceID), c.SumNum, c.Num,
                           Each(c.RecordMarkList));
}
inline auto Fields(const SceneCameraOperateCmd& c) {
    return std::make_tuple(Text(c.DeviceID), c.SumNum, c.Num, c.CmdType, c.SN, c.OperateType,
                           c.SceneCameraList);
}
inline auto Fields(const CustomGroupCameraOperateCmd& c) {
    return std::make_tuple(Text(c.DeviceID), c.SumNum, c.Num, c.CmdType, c.SN, c.OperateType,
                           c.GroupCameraList);
}
// DeviceID is a record of four code parts here, not a char array as in most commands, so it goes
// through Fields and not Text.
inline auto Fields(const DeviceDirInfoQueryCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, c.HasStartTime, c.StartTime, c.HasEndTime, c.EndTime,
                           Fields(c.DeviceID));
}
// DeviceList stands in whole here, while the answer below has a list of the same name that goes
// through Each. The choice depends on whether the entries have an equality of their own, not on
// the field's name.
inline auto Fields(const DeviceInfoSyncQueryCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, c.SyncDirection, c.DeviceType, c.DeviceList);
}
inline auto Fields(const DeviceInfoSyncResponseCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, c.Status, Each(c.DeviceList));
}
// ErrorCode and ErrorInfo take part in the comparison, so two answers with the same list but
// another error are unequal.
inline auto Fields(const MonitorWallResponseCmd& c) {
    return std::make_tuple(Text(c.DeviceID), c.SumNum, c.Num, c.CmdType, c.SN, c.MonitorWallList,
                           c.ErrorCode, c.ErrorInfo);
}
inline auto Fields(const CustomGroupResponseCmd& c) {
    return std::make_tuple(Text(c.DeviceID), c.SumNum, c.Num, c.CmdType, c.SN,
                           Each(c.CustomGroupInfoList));
}
inline auto Fields(const AssetResponseCmd& c) {
    return std::make_tuple(Text(c.DeviceID), c.SumNum, c.Num, c.CmdType, c.SN, c.AssetList);
}
// ResourceType is compared beside the list, and the entries go through the Purview form, so a
// single differing flag byte in one entry is enough to make two answers unequal.
inline auto Fields(const PrivilegeResponseCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Text(c.DeviceID), c.SumNum, c.Num, c.ResourceType,
                           Each(c.PrivilegeList));
}
inline auto Fields(const DecStrategyOperationCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, c.DecStrategyID);
}
// SpecDecOutTour is a single nested record, so Fields is called on it directly; Each takes a
// vector only.
inline auto Fields(const AddSpecDecOutTourCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Fields(c.SpecDecOutTour));
}
inline auto Fields(const DeviceDirInfoResponseCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Text(c.DeviceID), c.SumNum, c.Num, Each(c.DeviceList));
}
inline auto Fields(const UserIDInfoResponseCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Fields(c.UserIDInfo));
}
inline auto Fields(const CustomGroupTempResponseCmd& c) {
    return std::make_tuple(Text(c.DeviceID), c.SumNum, c.Num, c.CmdType, c.SN,
                           Each(c.CustomGroupInfoList));
}
// The list has the name used in the catalogue answer above, but its entries are compared by their
// own operator, so Each is not needed.
inline auto Fields(const DecoderOutChannResponseCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Text(c.DeviceID), c.SumNum, c.Num, c.DeviceList,
                           c.ErrorCode, c.ErrorInfo);
}
inline auto Fields(const RecordMarkResponseCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Text(c.DeviceID), c.SumNum, c.Num,
                           Each(c.RecordMarkList));
}
inline auto Fields(const SceneOperateCmd& c) {
    return std::make_tuple(Text(c.DeviceID), c.SumNum, c.Num, c.CmdType, c.SN, c.OperateType,
                           c.SceneList);
}
inline auto Fields(const EmergencyResponseCmd& c) {
    return std::make_tuple(c.CmdType, Text(c.DeviceID), c.SN, c.Status);
}
inline auto Fields(const ChangePWRequestCmd& c) {
    return std::make_tuple(c.CmdType, Text(c.DeviceID), c.SN, c.Password);
}
inline auto Fields(const DeviceOnOffStatusNotifyCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Each(c.DeviceList));
}
inline auto Fields(const ClientTriggerInfoNotifyCmd& c) {
    return std::make_tuple(c.CmdType, Text(c.DeviceID), c.SN, Fields(c.Info));
}
inline auto Fields(const VodAlarmInfoNotifyCmd& c) {
    return std::make_tuple(c.CmdType, Text(c.DeviceID), c.SN, Fields(c.Info));
}
inline auto Fields(const MediaStatusNotifyCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Text(c.DeviceID), c.NotifyType);
}
// UserID goes in directly here, whereas UserIDInfo holds its UserID as a char array and needs
// Text.
inline auto Fields(const ForceUserOfflineNotifyCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, c.UserID, c.LoginType, c.PersistTime, c.RespCode);
}
inline auto Fields(const CommonNotifyCmd& c) { return std::make_tuple(c.CmdType, c.SN, c.ID); }
inline auto Fields(const CommonSubscribeCmd& c) {
    return std::make_tuple(c.CmdType, c.SubType, c.ID, c.SN);
}
inline auto Fields(const SpecDecDisTourListOperationCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Fields(c.SpecDecDisTourIDList));
}
inline auto Fields(const DecoderStrategyControlCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Text(c.DeviceID), c.IsEnable);
}
inline auto Fields(const AddSpecDecDisTourListCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Fields(c.SpecDecDisTourList));
}
inline auto Fields(const DecoderStrategyIsRunningNotifyCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Text(c.DeviceID), c.OperateType);
}
// ReplaceAllDecDisTour and CurDecDisTourID stand beside the nested list record, so two commands
// with the same list but another mode of replacing are unequal.
inline auto Fields(const ReplaceSpecDecDisTourListCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Fields(c.SpecDecDisTourList), c.ReplaceAllDecDisTour,
                           c.CurDecDisTourID);
}
inline auto Fields(const DecoderStrategyResponseCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Text(c.DeviceID), c.SumNum, c.Num,
                           Each(c.DecStrategyList), c.ErrorCode, c.ErrorInfo);
}
// The position of OperateType differs from one overload to the next. This has no effect on
// equality, because both operands pass through the same overload; it only sets the index at which
// a difference appears.
inline auto Fields(const DecoderStrategyOperationCmd& c) {
    return std::make_tuple(c.CmdType, c.OperateType, c.SN, Text(c.DeviceID), c.SumNum, c.Num,
                           Each(c.DecStrategyList));
}
// DecStrategy is the whole strategy and not an identifier, so this comparison is as strict as the
// equality operator of its type.
inline auto Fields(const AddDecStrategyCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, c.DecStrategy);
}
inline auto Fields(const DecoderStrategyNotifyCmd& c) {
    return std::make_tuple(c.CmdType, c.OperateType, c.SN, Text(c.DeviceID));
}
inline auto Fields(const SpecDecOutTourOperationCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Fields(c.OutTour));
}
inline auto Fields(const ReplaceSpecDecDisTourListByIDCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Fields(c.DisTourList), c.ReplaceAllDecDisTour,
                           c.CurDecDisTourID);
}
inline auto Fields(const SpecDecDisStrategyAutoDecCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, c.AutoDecEnable, Fields(c.DisStrategy));
}
// The rectangle is expanded by the HLV_RECT overload, so a change of position and a change of size
// show as different elements.
inline auto Fields(const UpdateDecOutStrategyPosCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, c.DecStrategyID, c.DecOutStrategyID, Fields(c.Rect));
}
inline auto Fields(const DecoderStrategyRunSynNotifyCmd& c) {
    return std::make_tuple(c.Num, c.CmdType, c.SN, Text(c.DeviceID), Each(c.DecStrategyList));
}
// Result is compared apart from the counts, so an empty list with one result is unequal to an
// empty list with another.
inline auto Fields(const RecordInfoResponseCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Text(c.DeviceID), c.Result, c.Num, c.SumNum,
                           Each(c.RecordList));
}
inline auto Fields(const RecordMarkQueryCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Text(c.DeviceID), c.StartTime, c.EndTime,
                           c.SearchTarget);
}
inline auto Fields(const CustomGroupOperateCmd& c) {
    return std::make_tuple(Text(c.DeviceID), c.SumNum, c.Num, c.CmdType, c.SN, c.OperateType,
                           c.CustomGroupList);
}
inline auto Fields(const SceneResponseCmd& c) {
    return std::make_tuple(Text(c.DeviceID), c.SumNum, c.Num, c.CmdType, c.SN,
                           Each(c.SceneInfoList));
}
inline auto Fields(const CustomGroupTempCatalogResponseCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Text(c.DeviceID), c.SumNum, c.Num,
                           Each(c.GroupTempList));
}
// Group and preset are compared even when the command does not carry them. Command 19 with group 3
// and preset 6 writes 81 00 06 00, so that group cannot come back from the text, and a comparison
// after writing and reading must not expect it.
inline auto Fields(const PTZControlCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Text(c.DeviceID), c.PTZAddress, c.GroupNo, c.PresetNo,
                           c.Command, c.Speed, c.ControlPriority);
}
inline auto Fields(const DataUpdateNotifyCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, c.DataModuleType, c.DataOperateType, c.DataType);
}
inline auto Fields(const ServiceImplStatusNotifyCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Each(c.ServiceStatusList));
}
inline auto Fields(const TimingNotifyCmd& c) { return std::make_tuple(c.CmdType, c.SN, c.Time); }
inline auto Fields(const GrabDeviceNotifyCmd& c) {
    return std::make_tuple(c.CmdType, Text(c.DeviceID), c.SN, Fields(c.Info));
}
inline auto Fields(const UpdateRTStreamLevelNotifyCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, c.Handle, c.Level);
}
inline auto Fields(const CommonMsgNotifyCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, c.Message);
}
// Neither CmdType nor SN takes part in this comparison, unlike in the overloads around it.
inline auto Fields(const NotifyGPSInfoCmd& c) { return std::make_tuple(c.ID, c.Info); }
inline auto Fields(const CommonQueryCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, c.Type, c.ID);
}
inline auto Fields(const InfoQueryCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, c.SubType, Text(c.DeviceID));
}
// The record's own DeviceID and the one inside Info are both compared. The writer sends only the
// outer one, so a record with text in the inner one does not come back equal from a written body.
inline auto Fields(const WebServiceImplInfoResponseCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Text(c.DeviceID), Fields(c.Info));
}
inline auto Fields(const ServiceImplAddrInfoResponseCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, Text(c.DeviceID), Fields(c.Info));
}
// The handle is compared as it is, so the default of -1 and a real handle of 0 are unequal.
inline auto Fields(const LockStreamCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, c.Handle, c.Enable);
}
inline auto Fields(const ChangePWResponseCmd& c) {
    return std::make_tuple(c.CmdType, Text(c.DeviceID), c.SN, c.Enable);
}
// Status -1, which a read gives when the element is missing, stays different from a reported 0.
inline auto Fields(const ResponseStatusCmd& c) {
    return std::make_tuple(c.CmdType, c.SN, c.Status, c.Info);
}

}  // namespace fields
