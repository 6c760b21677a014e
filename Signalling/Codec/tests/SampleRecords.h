/*
 * Small builder functions return filled domain structures by value, the Fill overloads put them
 * into command records, and Filled picks the overload from the record type it is asked for.
 * Control runs one way: Filled creates a fresh record, Fill writes into it, and the builders
 * supply nested parts, with only the constant ids shared between them. Levels of a decoding
 * strategy are tied together by repeated id text, so the ids handed to the builders have to agree.
 * The SN values run from 11 to 80 without a repeat, which tells bodies made from different records
 * apart.
 */
#pragma once
// A record of every command record type with every field set away from its default (within
// what its body form can carry), for round trips, thread tests and fuzzing seeds.
#include <string>

#include "Common/Domain/CopyText.h"
#include "Signalling/Codec/CodecFacade.h"

namespace samples {

// Each of the three ids has 20 digits, so with the terminating zero its array takes 21 bytes.
constexpr char kCamera[] = "34020000001320000001";
constexpr char kOther[] = "34020000001320000002";
constexpr char kPlatform[] = "34020000002000000001";

// Domain records.

inline KvDOMAIN::RecordMark Mark(const char* id) {
    KvDOMAIN::RecordMark mark;
    CopyText(mark.MarkID, id);
    // The ampersand and angle brackets force the XML writer to escape, and the Chinese text checks
    // multi-byte characters. The literal is narrow, so its bytes depend on the character set the
    // compiler uses for it.
    mark.MarkName = "门口 & <一>";
    mark.CreateTime = "2015-01-02 03:04:05";
    CopyText(mark.CameraId, kCamera);
    mark.StartTime = "2015-01-02 00:00:00";
    mark.EndTime = "2015-01-02 01:00:00";
    mark.SearchTarget = 1;
    return mark;
}

// The scene id is the link back to the owning scene, and the index is the caller's to keep
// distinct: Fill for the scene response uses 0 and 1 under S1, then starts again at 0 under S2.
inline KvDOMAIN::Scene_Camera SceneCamera(const char* scene, int index) {
    KvDOMAIN::Scene_Camera camera;
    CopyText(camera.SceneId, scene);
    CopyText(camera.CameraId, kCamera);
    CopyText(camera.RemarkName, "枪机");
    camera.ViewIndex = index;
    CopyText(camera.Description, "d");
    return camera;
}

// Inside this namespace the plain name Scene means this function, so the type has to be written as
// KvDOMAIN::Scene.
inline KvDOMAIN::Scene Scene(const char* id) {
    KvDOMAIN::Scene scene;
    CopyText(scene.SceneId, id);
    scene.ViewMode = 4;
    CopyText(scene.RemarkName, "场景");
    CopyText(scene.Description, "scene");
    return scene;
}

inline KvDOMAIN::CustomGroup Group(const char* id) {
    KvDOMAIN::CustomGroup group;
    CopyText(group.GroupId, id);
    CopyText(group.Name, "自定义组");
    // The parent is a fixed G0, which no sample group uses as its own id, so the groups in one
    // list are siblings rather than a chain.
    CopyText(group.ParentID, "G0");
    CopyText(group.Description, "group");
    return group;
}

inline KvDOMAIN::Group_Camera GroupCamera(const char* group) {
    KvDOMAIN::Group_Camera camera;
    CopyText(camera.CameraId, kCamera);
    CopyText(camera.ParentID, group);
    CopyText(camera.Name, "球机");
    CopyText(camera.Description, "camera");
    return camera;
}

inline KvDOMAIN::GroupTemplet Templet(const char* id) {
    KvDOMAIN::GroupTemplet templet;
    CopyText(templet.DeviceID, id);
    CopyText(templet.Name, "模板");
    CopyText(templet.Description, "template");
    return templet;
}

// In the four strategy builders that take two ids, the record's own id comes first and its
// parent's id second. Both are plain character pointers, so swapping them compiles and silently
// breaks the link between levels.
inline KvDOMAIN::DecDisTour WindowTour(const char* id, const char* window) {
    KvDOMAIN::DecDisTour tour;
    CopyText(tour.DecDisTourID, id);
    CopyText(tour.CameraId, kCamera);
    CopyText(tour.DecDisStrategyID, window);
    tour.GroupIndex = 1;
    tour.IntervalTime = 15;
    CopyText(tour.RemarkName, "轮巡");
    return tour;
}

inline KvDOMAIN::DecDisStrategy Window(const char* id, const char* tour) {
    KvDOMAIN::DecDisStrategy window;
    // This is the link upwards: it has to equal the DecOutTourId of the output tour that holds or
    // precedes the window, as with W1 and T1 in Catalogue.
    CopyText(window.DecOutTourId, tour);
    CopyText(window.DecDisStrategyID, id);
    CopyText(window.Name, "窗口");
    window.DecDisChannIndex = 2;
    window.AutoDecEnable = true;
    return window;
}

inline KvDOMAIN::DecOutTour OutTour(const char* id, const char* output) {
    KvDOMAIN::DecOutTour tour;
    CopyText(tour.DecOutTourId, id);
    CopyText(tour.DecOutStrategyID, output);
    tour.OutMode = 4;
    tour.GroupIndex = 1;
    tour.IntervalTime = 30;
    tour.CurResolution = 2;
    CopyText(tour.Name, "输出轮巡");
    return tour;
}

inline KvDOMAIN::DecOutStrategy Output(const char* id, const char* strategy) {
    KvDOMAIN::DecOutStrategy output;
    CopyText(output.DecOutChannID, "C1");
    CopyText(output.DecOutStrategyID, id);
    CopyText(output.DecStrategyID, strategy);
    CopyText(output.Name, "输出");
    // Four different numbers, so a writer or reader that mixes up two of the rectangle's fields
    // gives a visible mismatch.
    output.MonitorLeft = 1;
    output.MonitorTop = 2;
    output.MonitorHight = 3;
    output.MonitorWidth = 4;
    return output;
}

inline KvDOMAIN::DecStrategy Strategy(const char* id) {
    KvDOMAIN::DecStrategy strategy;
    CopyText(strategy.DecStrategyID, id);
    strategy.IsEnable = 1;
    CopyText(strategy.Name, "策略");
    strategy.MonitorWallID = "W1";
    strategy.MonitorHight = 1080;
    strategy.MonitorWidth = 1920;
    return strategy;
}

// A strategy with two outputs of two tours each, each tour with one window of two tours;
// every identifier unique within its level.
inline KvDOMAIN::DecStrategy StrategyTree() {
    // The tree is built from the inside out, because each list stores a copy of what is put into
    // it. A window gets its tours before it enters the output tour, the tour is complete before
    // push_back, and the output is complete before it joins the strategy. A child added to a local
    // variable after that point would be missing from the result.
    KvDOMAIN::DecStrategy strategy = Strategy("S1");
    for (const char* output : {"O1", "O2"}) {
        KvDOMAIN::DecOutStrategy out = Output(output, "S1");
        for (const char* suffix : {"a", "b"}) {
            // The ids grow from the parent's id: output O1 with suffix a gives tour O1a, window
            // WO1a and window tours T1WO1a and T2WO1a. That yields four output tours, four windows
            // and eight window tours with no id repeated.
            const std::string tourId = std::string(output) + suffix;
            KvDOMAIN::DecOutTour tour = OutTour(tourId.c_str(), output);
            const std::string windowId = "W" + tourId;
            KvDOMAIN::DecDisStrategy window = Window(windowId.c_str(), tourId.c_str());
            // The temporary strings behind c_str() live until the end of this whole statement, so
            // WindowTour has finished reading them before they go away.
            window.DecDisTourList = {WindowTour(("T1" + windowId).c_str(), windowId.c_str()),
                                     WindowTour(("T2" + windowId).c_str(), windowId.c_str())};
            tour.DecDisStrategyList = {window};
            out.DecOutTourList.push_back(tour);
        }
        strategy.DecOutStrategyList.push_back(out);
    }
    return strategy;
}

// One catalogue entry: the levels flat, their nested lists empty.
inline DecStrategyLists Catalogue(const char* strategy) {
    // Unlike StrategyTree, the levels sit side by side and only the ids join them: window tour to
    // W1, W1 to T1, T1 to O1, and both outputs to the given strategy. O2 has no tours, which
    // covers an output without children.
    DecStrategyLists lists;
    lists.Strategies = {Strategy(strategy)};
    lists.OutStrategies = {Output("O1", strategy), Output("O2", strategy)};
    lists.OutTours = {OutTour("T1", "O1")};
    lists.DisStrategies = {Window("W1", "T1")};
    // At 36 characters this id is far longer than the 20-digit device ids, so it exercises the
    // room a window tour id needs.
    lists.DisTours = {WindowTour("0003aaaabbbbccccddddeeeeffff00001111", "W1")};
    return lists;
}

// With full false, the path, address and recorder id stay at their defaults, giving a file entry
// without its optional parts. The other fields are the same in both forms.
inline KvDOMAIN::RecordInfo RecordFile(bool full) {
    KvDOMAIN::RecordInfo file;
    CopyText(file.DeviceID, kCamera);
    file.Name = "录像";
    file.SearchTarget = 1;
    if (full) {
        file.FilePath = "/录像/1.mp4";
        file.Address = "机房";
        CopyText(file.RecorderID, kOther);
    }
    // The values are matched to fields by position. The first six differ from each other, so two
    // swapped fields would show up in a comparison.
    file.StartTime = {2013, 5, 7, 8, 9, 10, 0};
    file.EndTime = {2013, 5, 7, 9, 0, 0, 0};
    file.Size = 1024;
    file.Secrecy = 1;
    file.Type = 4;
    return file;
}

// The command records.

inline void Fill(KeepAliveNotifyCmd& c) {
    c.SN = 11;
    CopyText(c.DeviceID, kCamera);
    // Keepalive status travels as a word: 0 is written as ERROR and reads back as 0. A value such
    // as 5 writes an empty Status, which the reader refuses, so not every number survives a round
    // trip here.
    c.Status = 0;
}
inline void Fill(UserIDInfoQueryCmd& c) { c.SN = 12; }
inline void Fill(ClientUserReLoginNotifyCmd& c) {
    CopyText(c.DeviceID, kPlatform);
    c.SN = 13;
    c.ReLoginInfo.IP = "10.1.2.3";
    c.ReLoginInfo.Port = 7100;
}
inline void Fill(ServiceImplAddrInfoQuestCmd& c) {
    c.SN = 14;
    c.ServiceImplType = 18;
}
inline void Fill(EmergencyRequestCmd& c) {
    CopyText(c.DeviceID, kCamera);
    c.SN = 15;
    c.Seconds = 300;
    c.Enable = true;
}
inline void Fill(CommonResponseCmd& c) {
    // This record type serves several commands, so the command has to be chosen explicitly. The
    // same holds for the other Fill overloads that assign CmdType.
    c.CmdType = kCmdDataUpdateResponse;
    c.SN = 16;
    // For a forced close, Type -1 leaves the Type element out of the body, as the session tests
    // show. A value of 3 is written out and can be read back.
    c.Type = 3;
    c.Status = 2;
}
inline void Fill(LockStreamNotifyCmd& c) {
    CopyText(c.DeviceID, kCamera);
    c.SN = 17;
    // The default handle is -1, so 77 shows that the value really came from the body.
    c.Handle = 77;
    c.Enable = true;
}
inline void Fill(MessageSubscribeCmd& c) {
    c.CmdType = kCmdSubscribeDecWall;
    c.SN = 18;
    CopyText(c.DeviceID, kPlatform);
    c.Enable = 1;
}
inline void Fill(RecordTriggerInfoNotifyCmd& c) {
    CopyText(c.DeviceID, kPlatform);
    c.SN = 19;
    CopyText(c.Info.DeviceID, kCamera);
    c.Info.DeviceType = 132;
    c.Info.AlarmType = 2;
    // This id is written as a second DeviceID element inside the same Item, so only its position
    // separates it from Info.DeviceID. Using a different id here makes a mix-up of the two
    // visible.
    c.Info.SecondDeviceID = kOther;
    c.Info.Time = "2015-03-04T05:06:07";
}
inline void Fill(RecordInfoQueryCmd& c) {
    c.SN = 20;
    CopyText(c.DeviceID, kCamera);
    // Presence is kept apart from the value: these seven flags go with the seven values assigned
    // below, so a flag and its value need to be set together. SearchTarget and DeviceID are set
    // without a flag.
    c.HasStartTime = c.HasEndTime = c.HasFilePath = c.HasAddress = true;
    c.HasSecrecy = c.HasType = c.HasRecorderID = true;
    c.StartTime = "2015-01-01T00:00:00";
    c.EndTime = "2015-01-02T00:00:00";
    c.SearchTarget = 1;
    c.FilePath = "/录像";
    c.Address = "机房";
    c.Secrecy = 1;
    c.Type = {1, 2, 4};
    CopyText(c.RecorderID, kOther);
}
inline void Fill(RecordMarkOperationCmd& c) {
    c.OperateType = 2;
    c.SN = 21;
    CopyText(c.DeviceID, kCamera);
    // SumNum is set by the caller and is not the length of the list: here it is 5 beside two
    // marks. Several records keep the two numbers different, so taking one for the other becomes
    // visible.
    c.SumNum = 5;
    c.RecordMarkList = {Mark("M1"), Mark("M2")};
}
inline void Fill(SceneCameraOperateCmd& c) {
    CopyText(c.DeviceID, kPlatform);
    c.SumNum = 5;
    c.SN = 22;
    c.OperateType = 1;
    c.SceneCameraList = {SceneCamera("S1", 0), SceneCamera("S1", 1)};
}
inline void Fill(CustomGroupCameraOperateCmd& c) {
    CopyText(c.DeviceID, kPlatform);
    c.SumNum = 5;
    c.SN = 23;
    c.OperateType = 1;
    c.GroupCameraList = {GroupCamera("G1"), GroupCamera("G2")};
}
inline void Fill(DeviceDirInfoQueryCmd& c) {
    c.CmdType = kCmdCameraList;
    c.SN = 24;
    c.HasStartTime = c.HasEndTime = true;
    c.StartTime = "2015-01-01T00:00:00";
    c.EndTime = "2015-01-02T00:00:00";
    // The id is held in parts of 8, 2, 3 and 7 digits, 20 in all, the same length as kCamera.
    // TypeCode is a number while the other three are text, which is what keeps the leading zeros
    // of the serial part.
    CopyText(c.DeviceID.CenterCode, "34020000");
    CopyText(c.DeviceID.IndustryCode, "00");
    c.DeviceID.TypeCode = 131;
    CopyText(c.DeviceID.SerialNo, "0000001");
}
inline void Fill(DeviceInfoSyncQueryCmd& c) {
    c.SN = 25;
    c.SyncDirection = 1;
    c.DeviceType = 131;
    c.DeviceList = {kCamera, kOther};
}
inline void Fill(DeviceInfoSyncResponseCmd& c) {
    c.SN = 26;
    c.Status = 0;
    // Each entry is filled by position. Reordering the two text members of the entry type would
    // still compile and would exchange id and name.
    c.DeviceList = {{131, kCamera, "北门"}, {132, kOther, "南门"}};
}
inline void Fill(MonitorWallResponseCmd& c) {
    CopyText(c.DeviceID, kPlatform);
    c.SumNum = 4;
    c.SN = 27;
    // The list has to be sized first, since the loop only fills existing entries. Both walls get
    // the same content, so this sample checks their fields but cannot reveal a change of order.
    c.MonitorWallList.resize(2);
    for (KvDOMAIN::MonitorWall& wall : c.MonitorWallList) {
        CopyText(wall.MonitorWallID, "W1");
        wall.MonitorWallName = "电视墙";
        wall.MonitorWallLength = 3;
        wall.MonitorWallWidth = 2;
        wall.MonitorWallXScreenNum = 3;
        wall.MonitorWallYScreenNum = 2;
    }
    c.ErrorCode = 5;
    c.ErrorInfo = "wall";
}
inline void Fill(CustomGroupResponseCmd& c) {
    CopyText(c.DeviceID, kPlatform);
    c.SumNum = 9;
    c.SN = 28;
    // The two entries differ in shape: the first has one group with two cameras, the second a
    // group with no cameras, so the empty camera list is covered as well.
    CustomGroupInfo first;
    first.Groups = {Group("G1")};
    first.GroupCameras = {GroupCamera("G1"), GroupCamera("G1")};
    CustomGroupInfo second;
    second.Groups = {Group("G2")};
    c.CustomGroupInfoList = {first, second};
}
inline void Fill(AssetResponseCmd& c) {
    CopyText(c.DeviceID, kPlatform);
    c.SumNum = 2;
    c.SN = 29;
    c.AssetList.resize(2);
    for (KvDOMAIN::AssetInfo& asset : c.AssetList) {
        CopyText(asset.AssetID, "A1");
        CopyText(asset.DeviceID, kCamera);
        asset.AssetType = 1;
        CopyText(asset.AssetMode, "M");
        CopyText(asset.DepartmentId, "D1");
        CopyText(asset.AssetAdministratorID, "U1");
        CopyText(asset.InstalPlace, "路口");
        asset.InstalTime = "2015-01-01";
        asset.PrincipalName = "张三";
        CopyText(asset.PrincipalPhoneNum, "123");
        asset.Status = 1;
    }
}
inline void Fill(PrivilegeResponseCmd& c) {
    c.SN = 30;
    CopyText(c.DeviceID, kPlatform);
    c.SumNum = 2;
    c.ResourceType = 3;
    // Entries 0 and 1 are addressed by index below, so they must exist before the first
    // assignment.
    c.PrivilegeList.resize(2);
    c.PrivilegeList[0].PurviewType = 3;  // six flags travel
    // The six carried flags are addressed by indexes 0 to 5. This sets the first and last of them
    // and leaves 1 and 4 alone, so both set and untouched flags occur. Setting index 6 would lie
    // outside what this purview type carries.
    for (int i : {0, 2, 3, 5}) c.PrivilegeList[0].PurviewCode.Flags[i] = 1;
    c.PrivilegeList[0].RessourceID = kCamera;
    c.PrivilegeList[1].PurviewType = 7;  // one flag travels
    // Only index 0 is used, because one flag is all this type carries.
    c.PrivilegeList[1].PurviewCode.Flags[0] = 1;
    c.PrivilegeList[1].RessourceID = kOther;
}
inline void Fill(DecStrategyOperationCmd& c) {
    c.CmdType = kCmdDelDecStrategy;
    c.SN = 31;
    c.DecStrategyID = "0001aaaabbbbccccdddd";
}
inline void Fill(AddSpecDecOutTourCmd& c) {
    c.SN = 32;
    CopyText(c.SpecDecOutTour.DecStrategyID, "S1");
    CopyText(c.SpecDecOutTour.DecOutStrategyID, "O1");
    KvDOMAIN::DecOutTour tour = OutTour("T1", "O1");
    KvDOMAIN::DecDisStrategy window = Window("W1", "T1");
    // The window's tours have to be in place before the window is copied into the tour, and the
    // tour must be finished before it is copied into the record. W2 is added without tours, so the
    // body holds both a filled and an empty window.
    window.DecDisTourList = {WindowTour("D1", "W1"), WindowTour("D2", "W1")};
    tour.DecDisStrategyList = {window, Window("W2", "T1")};
    c.SpecDecOutTour.DecOutTour = tour;
}
inline void Fill(DeviceDirInfoResponseCmd& c) {
    c.CmdType = kCmdCameraList;
    c.SN = 33;
    CopyText(c.DeviceID, kPlatform);
    c.SumNum = 3;
    CatalogItem item;
    CopyText(item.DeviceID, kCamera);
    item.Name = "北门 & <东侧>";
    item.IsCamera = true;
    item.CameraType = 2;
    item.Extra1 = 1;
    item.Extra2 = 2;
    item.Model = "M";
    item.CameraSerialNumber = "SN1";
    item.Manufacturer = "F";
    item.Owner = "O";
    item.Block = "B";
    item.Address = "路口";
    // Both coordinates are exact in binary floating point, so they can be compared for equality
    // after a text round trip. The negative latitude also checks that the sign is kept.
    item.Longitude = 116.5;
    item.Latitude = -39.25;
    CopyText(item.ParentGroupID, "G1");
    CopyText(item.ExtraID, "E1");
    item.Extra3 = 3;
    item.CameraDescription = "描述";
    item.Parental = true;
    CopyText(item.ParentID, kPlatform);
    item.CivilCode = "3402";
    item.RegisterWay = 1;
    item.IPAddress = "10.0.0.9";
    item.Port = 8000;
    item.Password = "pw";
    item.Secrecy = 1;
    item.CertNum = "C";
    item.Certifiable = 1;
    item.EndTime = "2030-01-01T00:00:00";
    item.Status = 1;
    item.ErrorCode = 400;
    item.SafetyWay = 2;
    item.EmergencyState = 1;
    // The booleans in this entry are not all alike: this one is false while IsCamera, Parental and
    // BeofflineHide are true, so a reader that sets every flag to true is noticed.
    item.NeedEmergency = false;
    item.StreamType = 1;
    item.BeofflineHide = true;
    c.DeviceList = {item};
}
inline void Fill(UserIDInfoResponseCmd& c) {
    c.SN = 34;
    CopyText(c.UserIDInfo.UserID, "34020000004000000001");
    CopyText(c.UserIDInfo.PlatformID, kPlatform);
}
inline void Fill(CustomGroupTempResponseCmd& c) {
    // This DeviceID holds the short id T1 rather than a 20-digit one.
    CopyText(c.DeviceID, "T1");
    c.SumNum = 3;
    c.SN = 35;
    CustomGroupInfo info;
    info.Groups = {Group("G1")};
    info.GroupCameras = {GroupCamera("G1")};
    // The same entry is stored twice, as two separate copies, while SumNum says 3.
    c.CustomGroupInfoList = {info, info};
}
inline void Fill(DecoderOutChannResponseCmd& c) {
    c.SN = 36;
    CopyText(c.DeviceID, kPlatform);
    c.SumNum = 1;
    KvDOMAIN::DecOutChann channel;
    CopyText(channel.DecOutChannID, "C1");
    channel.Name = "解码器一";
    CopyText(channel.DecoderID, kOther);
    channel.ChannIndex = 1;
    channel.DecOutType = 2;
    channel.MonitorWallID = "W1";
    channel.WallInnerIndex = 3;
    channel.SupportResolutionList = {1, 2, 4};
    c.DeviceList = {channel};
    c.ErrorCode = 1;
    c.ErrorInfo = "err";
}
inline void Fill(RecordMarkResponseCmd& c) {
    c.SN = 37;
    CopyText(c.DeviceID, kCamera);
    c.SumNum = 2;
    c.RecordMarkList = {Mark("M1"), Mark("M2")};
}
inline void Fill(SceneOperateCmd& c) {
    CopyText(c.DeviceID, kPlatform);
    c.SumNum = 2;
    c.SN = 38;
    c.OperateType = 1;
    c.SceneList = {Scene("S1"), Scene("S2")};
}
inline void Fill(EmergencyResponseCmd& c) {
    CopyText(c.DeviceID, kCamera);
    c.SN = 39;
    c.Status = 1;
}
inline void Fill(ChangePWRequestCmd& c) {
    c.SN = 40;
    // The text holds all five characters that XML has predefined entities for, plus one multi-byte
    // character. A missed or doubled escape changes the password that is read back.
    c.Password = "p&<>'\"密";
}
inline void Fill(DeviceOnOffStatusNotifyCmd& c) {
    c.SN = 41;
    c.DeviceList.resize(2);
    CopyText(c.DeviceList[0].DeviceID, kCamera);
    c.DeviceList[0].Type = 131;
    c.DeviceList[0].Online = true;
    // Online is not assigned for this second entry, so it keeps the type's default, beside the
    // first entry's explicit true.
    CopyText(c.DeviceList[1].DeviceID, kOther);
    c.DeviceList[1].Type = 132;
}
inline void Fill(ClientTriggerInfoNotifyCmd& c) {
    CopyText(c.DeviceID, kPlatform);
    c.SN = 42;
    CopyText(c.Info.DeviceID, kCamera);
    c.Info.DeviceType = 131;
    c.Info.AlarmType = 3;
    c.Info.Time = "2015-03-04 05:06:07";
    c.Info.DeviceName = "北门";
    c.Info.CameraList = {kCamera, kOther};
}
inline void Fill(VodAlarmInfoNotifyCmd& c) {
    CopyText(c.DeviceID, kPlatform);
    c.SN = 43;
    CopyText(c.Info.DeviceID, kCamera);
    c.Info.DeviceType = 131;
    c.Info.AlarmType = 4;
    // With milliseconds and a zone offset this text is 29 characters long, against 19 for the
    // plain date and time used in the record trigger. A field limit suited to the short form would
    // not hold it.
    c.Info.AlarmTime = "2015-03-04T05:06:07.123+08:00";
    c.Info.AlarmInChannel = 1;
    c.Info.AlarmOutChannel = 2;
    c.Info.AlarmHDMask = 3;
    // As its text says, this field does not go into the body, so a round trip cannot expect it
    // back.
    c.Info.ExtraText = "not carried";
}
inline void Fill(MediaStatusNotifyCmd& c) {
    c.SN = 44;
    CopyText(c.DeviceID, kCamera);
    c.NotifyType = 121;
}
inline void Fill(ForceUserOfflineNotifyCmd& c) {
    c.SN = 45;
    c.UserID = "34020000004000000001";
    c.LoginType = 1;
    c.PersistTime = 30;
    c.RespCode = 2;
}
inline void Fill(CommonNotifyCmd& c) {
    c.CmdType = kCmdGatewayIDNotify;
    c.SN = 46;
    c.ID = kPlatform;
}
inline void Fill(CommonSubscribeCmd& c) {
    c.CmdType = kCmdSubscribeGPSInfo;
    c.SubType = 2;
    c.ID = kCamera;
    c.SN = 47;
}
inline void Fill(SpecDecDisTourListOperationCmd& c) {
    c.CmdType = kCmdDelSpecDecDisTourList;
    c.SN = 48;
    // The values are placed by position from the outermost level inwards: strategy, output, output
    // tour, window, then the list of window tour ids. One id has 36 characters and the other two,
    // so both long and short ids occur in one list.
    c.SpecDecDisTourIDList = {
        "S1", "O1", "T1", "W1", {"0003aaaabbbbccccddddeeeeffff00001111", "D2"}};
}
inline void Fill(DecoderStrategyControlCmd& c) {
    c.SN = 49;
    CopyText(c.DeviceID, "S1");
    c.IsEnable = 1;
}
inline void Fill(AddSpecDecDisTourListCmd& c) {
    c.SN = 50;
    KvDOMAIN::SpecDecDisTourList& tours = c.SpecDecDisTourList;
    CopyText(tours.DecStrategyID, "S1");
    CopyText(tours.DecOutStrategyID, "O1");
    CopyText(tours.DecOutTourId, "T1");
    CopyText(tours.DecDisStrategyID, "W1");
    tours.DecDisTourList = {WindowTour("D1", "W1"), WindowTour("D2", "W1")};
}
inline void Fill(DecoderStrategyIsRunningNotifyCmd& c) {
    c.SN = 51;
    CopyText(c.DeviceID, "S1");
    c.OperateType = 2;
}
inline void Fill(ReplaceSpecDecDisTourListCmd& c) {
    c.SN = 52;
    KvDOMAIN::SpecDecDisTourList& tours = c.SpecDecDisTourList;
    CopyText(tours.DecStrategyID, "S1");
    CopyText(tours.DecOutStrategyID, "O1");
    CopyText(tours.DecOutTourId, "T1");
    CopyText(tours.DecDisStrategyID, "W1");
    tours.DecDisTourList = {WindowTour("D1", "W1")};
    c.ReplaceAllDecDisTour = false;
    // The current tour is one of those in the list above, so the record agrees with itself. The
    // by-id variant does the same with D2.
    c.CurDecDisTourID = "D1";
}
inline void Fill(DecoderStrategyResponseCmd& c) {
    c.SN = 53;
    CopyText(c.DeviceID, kPlatform);
    c.SumNum = 2;
    // Only the strategy id differs between the entries; the outputs, tours and windows below carry
    // the same ids in both. Such ids therefore identify something only together with their
    // strategy.
    c.DecStrategyList = {Catalogue("S1"), Catalogue("S2")};
    c.ErrorCode = 1;
    c.ErrorInfo = "e";
}
inline void Fill(DecoderStrategyOperationCmd& c) {
    c.OperateType = 1;
    c.SN = 54;
    CopyText(c.DeviceID, kPlatform);
    c.SumNum = 2;
    // The second entry has every level empty, which covers a catalogue entry with nothing in it.
    c.DecStrategyList = {Catalogue("S1"), DecStrategyLists()};
}
inline void Fill(AddDecStrategyCmd& c) {
    c.SN = 55;
    c.DecStrategy = StrategyTree();
}
inline void Fill(DecoderStrategyNotifyCmd& c) {
    c.OperateType = 3;
    c.SN = 56;
    CopyText(c.DeviceID, "S1");
}
inline void Fill(SpecDecOutTourOperationCmd& c) {
    c.CmdType = kCmdDelSpecDecOutTour;
    c.SN = 57;
    c.OutTour = {"S1", "O1", "T1"};
}
inline void Fill(ReplaceSpecDecDisTourListByIDCmd& c) {
    c.CmdType = kCmdReplaceSpecDecDisTourListByID;
    c.SN = 58;
    c.DisTourList = {"S1", "O1", "T1", "W1", {"D1", "D2"}};
    c.ReplaceAllDecDisTour = false;
    c.CurDecDisTourID = "D2";
}
inline void Fill(SpecDecDisStrategyAutoDecCmd& c) {
    c.SN = 59;
    c.AutoDecEnable = true;
    c.DisStrategy = {"S1", "O1", "T1", "W1"};
}
inline void Fill(UpdateDecOutStrategyPosCmd& c) {
    c.SN = 60;
    c.DecStrategyID = "S1";
    c.DecOutStrategyID = "O1";
    // The rectangle is filled by position with four different numbers, so an exchanged pair is
    // noticed.
    c.Rect = {10, 20, 300, 200};
}
inline void Fill(DecoderStrategyRunSynNotifyCmd& c) {
    c.SN = 61;
    CopyText(c.DeviceID, kPlatform);
    c.DecStrategyList.resize(2);
    for (KvDOMAIN::DecStrategySyncInfo& entry : c.DecStrategyList) {
        CopyText(entry.MonitorWallID, "W1");
        CopyText(entry.DecStrategyID, "S1");
        CopyText(entry.DecOutStrategyID, "O1");
        CopyText(entry.DecOutTourId, "T1");
        CopyText(entry.DecDisStrategyID, "D1");
        CopyText(entry.DecDisTourID, "X1");
    }
}
inline void Fill(RecordInfoResponseCmd& c) {
    c.SN = 62;
    CopyText(c.DeviceID, kCamera);
    c.Result = 1;
    // Three counts disagree here: Num is 7, SumNum is 9 and the list holds two files. A comparison
    // can therefore tell which of them ended up in a body or a read record.
    c.Num = 7;
    c.SumNum = 9;
    // One file has the optional path, address and recorder id and the other lacks them, so both
    // forms occur in one list.
    c.RecordList = {RecordFile(true), RecordFile(false)};
}
inline void Fill(RecordMarkQueryCmd& c) {
    c.SN = 63;
    CopyText(c.DeviceID, kCamera);
    c.StartTime = "2015-01-01 00:00:00";
    c.EndTime = "2015-01-02 00:00:00";
    c.SearchTarget = 1;
}
inline void Fill(CustomGroupOperateCmd& c) {
    CopyText(c.DeviceID, kPlatform);
    c.SumNum = 2;
    c.SN = 64;
    c.OperateType = 1;
    c.CustomGroupList = {Group("G1"), Group("G2")};
}
inline void Fill(SceneResponseCmd& c) {
    CopyText(c.DeviceID, kPlatform);
    c.SumNum = 5;
    c.SN = 65;
    // Scenes and their cameras go into separate entries, each leaving the other list empty. SumNum
    // 5 matches two scenes plus three cameras, but nothing here computes it, so it has to be kept
    // up by hand.
    SceneInfo scenes;
    scenes.Scenes = {Scene("S1"), Scene("S2")};
    SceneInfo cameras;
    cameras.SceneCameras = {SceneCamera("S1", 0), SceneCamera("S1", 1), SceneCamera("S2", 0)};
    c.SceneInfoList = {scenes, cameras};
}
inline void Fill(CustomGroupTempCatalogResponseCmd& c) {
    c.SN = 66;
    CopyText(c.DeviceID, kPlatform);
    c.SumNum = 2;
    c.GroupTempList = {Templet("T1"), Templet("T2")};
}
inline void Fill(PTZControlCmd& c) {
    c.SN = 67;
    CopyText(c.DeviceID, kCamera);
    c.PTZAddress = 77;
    c.Command = 3;
    c.Speed = 5;
    c.ControlPriority = 1;
}
inline void Fill(DataUpdateNotifyCmd& c) {
    c.SN = 68;
    c.DataModuleType = 1;
    c.DataOperateType = 2;
    c.DataType = 3;
}
inline void Fill(ServiceImplStatusNotifyCmd& c) {
    c.SN = 69;
    c.ServiceStatusList.resize(2);
    CopyText(c.ServiceStatusList[0].ServiceID, "SV1");
    c.ServiceStatusList[0].ServiceStatus = 1;
    c.ServiceStatusList[0].ServiceType = 0;
    CopyText(c.ServiceStatusList[1].ServiceID, "SV2");
    // ServiceType is left at its default for this entry, while the first entry sets it to 0
    // explicitly.
    c.ServiceStatusList[1].ServiceStatus = 2;
}
inline void Fill(TimingNotifyCmd& c) {
    c.CmdType = kCmdServerTiming;
    c.SN = 70;
    c.Time = "2015-01-01T00:00:00";
}
inline void Fill(GrabDeviceNotifyCmd& c) {
    CopyText(c.DeviceID, kPlatform);
    c.SN = 71;
    // Seven values are matched to fields by position. The numbers 1, 5 and 6 differ, as do the two
    // ids, so an exchange between fields of the same type can be seen.
    c.Info = {1, kCamera, 5, kOther, 6, "张三", "10.0.0.7"};
}
inline void Fill(UpdateRTStreamLevelNotifyCmd& c) {
    c.SN = 72;
    // A negative handle other than the default -1 shows that the sign survives and that the value
    // was really read.
    c.Handle = -5;
    c.Level = 3;
}
inline void Fill(CommonMsgNotifyCmd& c) {
    c.SN = 73;
    c.Message = "消息 <1> & \"2\"";
}
// This is the one overload that assigns no SN, so the record cannot be recognised by its number
// like the others.
inline void Fill(NotifyGPSInfoCmd& c) {
    c.ID = kCamera;
    c.Info = "116.5,39.9,0";
}
inline void Fill(CommonQueryCmd& c) {
    c.CmdType = kCmdDataUpdateQuery;
    c.SN = 74;
    c.Type = 2;
    c.ID = "x";
}
inline void Fill(InfoQueryCmd& c) {
    c.CmdType = kCmdDeviceStatus;
    c.SN = 75;
    c.SubType = 1;
    CopyText(c.DeviceID, kCamera);
}
inline void Fill(WebServiceImplInfoResponseCmd& c) {
    c.SN = 76;
    CopyText(c.DeviceID, kPlatform);
    CopyText(c.Info.DeviceID, kOther);
    c.Info.ServiceName = "web";
    c.Info.IPAddress = "10.0.0.8";
    c.Info.Port = 8080;
    c.Info.WebServiceRoot = "/root";
    c.Info.WebEleMapPath = "/map";
}
inline void Fill(ServiceImplAddrInfoResponseCmd& c) {
    c.SN = 77;
    CopyText(c.DeviceID, kPlatform);
    c.Info.ServiceImplType = 18;
    CopyText(c.Info.ServiceID, "S1");
    c.Info.ServiceName = "media";
    c.Info.IP = "10.0.0.5";
    c.Info.Port = 5060;
    c.Info.Status = 1;
}
inline void Fill(LockStreamCmd& c) {
    c.SN = 78;
    c.Handle = 12;
    c.Enable = true;
}
inline void Fill(ChangePWResponseCmd& c) {
    CopyText(c.DeviceID, kPlatform);
    c.SN = 79;
    c.Enable = true;
}
inline void Fill(ResponseStatusCmd& c) {
    c.SN = 80;
    c.Status = 0;
    c.Info = "done";
}

// Fields that Fill does not assign keep whatever the record type gives them on creation. A new
// overload belongs above this template: the plain call to Fill sees only overloads declared before
// it, apart from those in the record type's own namespace. A type without an overload fails to
// compile when Filled is used with it.
template <typename Record>
Record Filled() {
    Record record;
    Fill(record);
    return record;
}

}  // namespace samples
