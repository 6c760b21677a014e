// Defaults of freshly made records, and the value semantics every record must have.
#include <gtest/gtest.h>

#include <type_traits>

#include "Common/Domain/LocalRecords.h"
#include "Common/Domain/MediaInfo.h"
#include "Common/Domain/NoticeRecords.h"
#include "Common/Domain/RecordingRecords.h"
#include "Common/Domain/ResourceRecords.h"
#include "Common/Domain/WallRecords.h"

namespace {

// The fold joins the three traits of each record with &&, so one type that lacks a default
// constructor, copy constructor or copy assignment turns the whole result false. An empty pack
// gives true.
template <class... Records>
constexpr bool AllValueTypes() {
    return ((std::is_default_constructible_v<Records> && std::is_copy_constructible_v<Records> &&
             std::is_copy_assignable_v<Records>)&&...);
}

// A false result stops the build, so this check needs no test run. The list is kept by hand: a new
// record type is checked once it is named here. Records holding strings or vectors, such as Camera
// or DecStrategy, belong here and not in the plain list below.
static_assert(
    AllValueTypes<
        KvDOMAIN::Camera, KvDOMAIN::Department, KvDOMAIN::CustomGroup, KvDOMAIN::Group_Camera,
        KvDOMAIN::GroupTemplet, KvDOMAIN::Scene, KvDOMAIN::Scene_Camera, KvDOMAIN::AssetInfo,
        KvDOMAIN::Purview, KvDOMAIN::UserIDInfo, KvDOMAIN::MonitorWall, KvDOMAIN::DecOutChann,
        KvDOMAIN::DecStrategy, KvDOMAIN::SpecDecOutTour, KvDOMAIN::SpecDecDisTourList,
        KvDOMAIN::SpecDecOutTourID, KvDOMAIN::SpecDecDisTourIDList, KvDOMAIN::SpecDecDisStrategyID,
        KvDOMAIN::DecStrategySyncInfo, KvDOMAIN::RecordInfo, KvDOMAIN::RecordMark,
        KvDOMAIN::RecordPolicy, HLV_DATA_TYPE::RECORD_MARKCOND, KvDOMAIN::VodAlarmInfo,
        KvDOMAIN::ClientTriggerInfo, KvDOMAIN::RecordTriggerInfo, KvDOMAIN::GrabDeviceInfo,
        KvDOMAIN::ClientUserReLoginInfo, KvDOMAIN::ServiceImplInfo, KvDOMAIN::WebServiceImplInfo,
        KvDOMAIN::LocalLogInfo, CLocalLogInfo, ALARM_TYPE_INFO>());

// Plain records cross library boundaries by layout and may be copied bytewise.
template <class... Records>
constexpr bool AllPlain() {
    // Default member initializers do not affect this trait, so a record may start its fields at -1
    // and still pass. A std::string or std::vector member, or a hand-written copy constructor,
    // makes it false.
    return (std::is_trivially_copyable_v<Records> && ...);
}
// Some records, such as CustomGroup and Scene, stand in both lists, since being trivially copyable
// does not promise a default constructor. Adding a std::string to a record listed here breaks the
// build before a bytewise copy could duplicate its pointer.
static_assert(
    AllPlain<KvDOMAIN::MediaInfo, KvDOMAIN::CustomGroup, KvDOMAIN::Group_Camera,
             KvDOMAIN::GroupTemplet, KvDOMAIN::Scene, KvDOMAIN::Scene_Camera, KvDOMAIN::UserIDInfo,
             KvDOMAIN::PurviewCode, KvDOMAIN::DecDisTour, KvDOMAIN::DecStrategySyncInfo,
             KvDOMAIN::DeviceOnOffStatus, KvDOMAIN::ServiceImplStatusInfo, KvDOMAIN::Cavel,
             KvDOMAIN::LoginInfo, KvDOMAIN::ViewStatus, KvDOMAIN::DownloadInfo,
             KvDOMAIN::CameraPreset, KvDOMAIN::CameraTrack, KvDOMAIN::CameraScan,
             KvDOMAIN::CameraTour, HLV_DATA_TYPE::RECORD_FILECOND, HLV_DATA_TYPE::RECORD_INFO,
             HLV_DATA_TYPE::HLV_RECT, HLV_DATA_TYPE::MediaControl, CComparerInfo,
             Kv_VIDEO_RESOLUSTION>());

// The array is taken by reference, so N is its declared size and the loop also covers bytes behind
// the terminator. A buffer holding '\0', 'x' reads as empty text but returns false here. A char
// pointer would not compile.
template <size_t N>
bool AllZero(const char (&text)[N]) {
    for (char c : text) {
        if (c != '\0') return false;
    }
    return true;
}

TEST(RecordDefaults, CameraHasItsThreeNonZeroDefaultsAndEverythingElseEmpty) {
    const KvDOMAIN::Camera c;
    EXPECT_EQ(c.RegisterWay, -1);
    EXPECT_EQ(c.ErrorCode, 400);
    EXPECT_EQ(c.EmergencyState, -1);
    // The braced list needs one common type, so changing one of these int fields to another type
    // fails to compile. A failure prints the value but not the field's name.
    for (int n : {c.CameraType, c.Extra1, c.Extra2, c.Extra3, c.Port, c.Secrecy, c.Certifiable,
                  c.Status, c.SafetyWay, c.Extra4, c.Extra5, c.Extra6, c.Extra7}) {
        EXPECT_EQ(n, 0);
    }
    EXPECT_EQ(c.Longitude, 0.0);
    EXPECT_EQ(c.Latitude, 0.0);
    EXPECT_FALSE(c.Parental || c.NeedEmergency || c.BeofflineHide);
    EXPECT_TRUE(AllZero(c.DeviceID) && AllZero(c.ParentGroupID) && AllZero(c.ExtraID) &&
                AllZero(c.ParentID));
    EXPECT_TRUE(c.Name.empty() && c.Password.empty() && c.ExtraText.empty());
}

TEST(RecordDefaults, MediaInfoMarksEveryStreamAbsentWithMinusOne) {
    const KvDOMAIN::MediaInfo m;
    EXPECT_TRUE(AllZero(m.ConnectionAddress) && AllZero(m.VideoExtraText) &&
                AllZero(m.AudioExtraText) && AllZero(m.RtspURL) && AllZero(m.RtmpURL) &&
                AllZero(m.Ssrc) && AllZero(m.MediaFormat));
    EXPECT_FALSE(m.FlagD || m.VideoPresent || m.AudioPresent || m.PicturePresent || m.IsManualPlay);
    // These nine fields start at -1, not 0, so a MediaInfo cleared with memset does not equal a
    // default one and loses the mark for an absent stream.
    for (int n : {m.VideoTransport, m.VideoPort, m.VideoPayloadCount, m.AudioTransport, m.AudioPort,
                  m.AudioPayloadCount, m.PictureTransport, m.PicturePort, m.PicturePayloadCount}) {
        EXPECT_EQ(n, -1);
    }
    for (int i = 0; i < KvDOMAIN::MediaInfo::kMaxPayloads; ++i) {
        // OR is zero only when all three entries are zero. A sum could hide a pair such as -1 and
        // 1, which adds up to 0, while -1 | 1 stays -1.
        EXPECT_EQ(m.VideoPayloads[i] | m.AudioPayloads[i] | m.PicturePayloads[i], 0);
    }
    EXPECT_EQ(m.ClinetUserSessionID, 0);
    EXPECT_EQ(m.ClinetUserLevel, 100);
    EXPECT_EQ(m.ReturnValue, 0);
}

TEST(RecordDefaults, NoticeAndServiceRecordsStartAtTheirDefaults) {
    const KvDOMAIN::GrabDeviceInfo grab;
    EXPECT_EQ(grab.GrabType, 0);
    EXPECT_EQ(grab.BeGrabUserSessionID, -1);
    EXPECT_EQ(grab.UserSessionID, -1);

    const KvDOMAIN::ServiceImplStatusInfo status;
    EXPECT_EQ(status.ServiceType, -1);
    EXPECT_EQ(status.ServiceStatus, 0);
    EXPECT_TRUE(AllZero(status.ServiceID));

    const KvDOMAIN::RecordTriggerInfo record;
    const KvDOMAIN::ClientTriggerInfo client;
    const KvDOMAIN::ServiceImplInfo service;
    // Seven fields share one expectation through OR: a nonzero bit in one of them makes the result
    // nonzero, though the message then shows the combined value and not the field.
    EXPECT_EQ(record.DeviceType | record.AlarmType | client.DeviceType | client.AlarmType |
                  service.ServiceImplType | service.Port | service.Status,
              0);
    EXPECT_TRUE(client.CameraList.empty());

    const KvDOMAIN::DeviceOnOffStatus onOff;
    EXPECT_FALSE(onOff.Online);
    EXPECT_EQ(KvDOMAIN::ClientUserReLoginInfo().Port, 0);
}

TEST(RecordDefaults, DisplayStrategyStartsWithAutoDecodingOffAndNoTours) {
    const KvDOMAIN::DecDisStrategy s;
    EXPECT_FALSE(s.AutoDecEnable);
    EXPECT_TRUE(s.DecDisTourList.empty());
    EXPECT_EQ(s.DecDisChannIndex, 0);
}

TEST(RecordDefaults, LocalRecordsStartCleared) {
    const KvDOMAIN::LoginInfo login;
    EXPECT_TRUE(AllZero(login.ServerIp) && AllZero(login.UserName) && AllZero(login.Password) &&
                AllZero(login.LocalIp));
    EXPECT_EQ(login.PortNum | login.AVPort | login.Protocol, 0);
    EXPECT_FALSE(login.IsAutoLogin || login.ExtraFlag);

    const KvDOMAIN::Cavel cavel;
    EXPECT_TRUE(AllZero(cavel.ConfigKey) && AllZero(cavel.PrimaryValue) &&
                AllZero(cavel.SecondaryValue) && AllZero(cavel.Description));

    const CLocalLogInfo log;
    EXPECT_EQ(log.nType | log.nLogType | log.nId, 0);
    // Compared apart from the int fields above, because nTime holds 64-bit times such as the
    // 4102444800 read back in the loader tests.
    EXPECT_EQ(log.nTime, 0);
    EXPECT_TRUE(AllZero(log.szPlatformId));

    const KvDOMAIN::Purview purview;
    for (unsigned char flag : purview.PurviewCode.Flags) EXPECT_EQ(flag, 0);
}

}  // namespace
