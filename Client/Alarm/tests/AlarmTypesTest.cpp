/*
 * Checks the parts beneath the alarm windows: type names, default sounds, the pop-up record and
 * its posting, and the choice and delayed start of a sound. The plain tests call the functions
 * directly with tables of cases. The AlarmSoundPaths tests fill the business double, load the type
 * table from it and build a CAlarmSound on that table, with a bare window to receive its timer.
 */
#include <gtest/gtest.h>

#include "Client/Alarm/AlarmPopupInfo.h"
#include "Client/Alarm/AlarmSound.h"
#include "Client/Alarm/AlarmTypeTable.h"
#include "Client/Alarm/AlarmTypes.h"
#include "Client/Alarm/tests/AlarmTestSupport.h"
#include "Platform/Audio/WaveFile.h"

namespace alarm_types_test {

using alarmtest::TypeRow;

// The cases sit on both edges of the table: 1 and 43 still have names, while 0, negative numbers
// and 44 upwards give an empty one.
TEST(AlarmTypes, NamesOfTheTableAndEmptyOutsideIt) {
    const std::pair<int, const char*> cases[] = {
        {1, "视频遮挡"},       {2, "视频丢失"}, {4, "I/O报警"},   {16, "硬盘未格式化"},
        {26, "防拆报警-恢复"}, {31, "自检失败"}, {40, "USB通信故障-恢复"}, {43, "遮挡号牌"},
        {0, ""},               {-3, ""},        {44, ""},          {99, ""},
    };
    for (const auto& [type, name] : cases) EXPECT_EQ(GetAlarmTypeName(type), name) << type;
}

// Numbers without a group of their own, even 0 and 99, fall back to the device exception sound, so
// each case gets a file.
TEST(AlarmTypes, DefaultSoundOfEachTypeGroup) {
    const std::pair<int, const char*> cases[] = {
        {1, "/alarmsound/videoexception.wav"}, {2, "/alarmsound/videoexception.wav"},
        {3, "/alarmsound/vmd.wav"},            {4, "/alarmsound/alarminput.wav"},
        {5, "/alarmsound/devexception.wav"},   {20, "/alarmsound/devexception.wav"},
        {43, "/alarmsound/devexception.wav"},  {99, "/alarmsound/devexception.wav"},
        {0, "/alarmsound/devexception.wav"},
    };
    for (const auto& [type, file] : cases) EXPECT_STREQ(DefaultAlarmSoundFile(type), file) << type;
}

TEST(AlarmTypes, DefaultSoundsBesideTheProgramAreFilesThePlayerReads) {
    // One type for each of the four default files.
    for (int type : {1, 3, 4, 20}) {
        kvaudio::WaveSound sound;
        const std::string file = std::string(KV_BIN_DIR) + DefaultAlarmSoundFile(type);
        // Stops at the first unreadable file, because the checks below would then look at an
        // unfilled sound.
        ASSERT_TRUE(kvaudio::ReadWaveFile(file, sound)) << file;
        EXPECT_EQ(sound.sampleRate, 16000) << file;
        EXPECT_EQ(sound.samples.size(), 32000u) << file;  // one second of mono 16-bit sound
    }
}

// The id given has 22 characters; the last two, 23, are dropped and the rest is still terminated.
TEST(AlarmPopupInfo, SourceIdIsCutToItsTwentyBytes) {
    AlarmPopupInfo record("3402000000132000000123", "Gate", "移动侦测", {"a", "b"});
    EXPECT_STREQ(record.cameraId, "34020000001320000001");
    EXPECT_FALSE(record.isAutoPopup);
    EXPECT_EQ(record.alarmSource, "Gate");
    EXPECT_EQ(record.cameraIds, (std::vector<std::string>{"a", "b"}));
}

TEST(AlarmPopupInfo, PostedRecordReachesItsTargetAndWithoutATargetIsRefused) {
    alarmtest::FrameWnd frame;
    ASSERT_TRUE(frame.CreatePopup(CRect(0, 0, 10, 10)));
    const std::vector<std::string> cameras{"C1"};
    EXPECT_TRUE(PostAlarmPopup(frame.GetSafeHwnd(),
                               std::make_unique<AlarmPopupInfo>("S1", "Gate", "移动侦测", cameras)));
    EXPECT_FALSE(PostAlarmPopup(0, std::make_unique<AlarmPopupInfo>("S2", "Door", "移动侦测", cameras)));
    ASSERT_TRUE(uitest::WaitFor([&] { return !frame.popups.empty(); }));
    // One more round of events gives a wrongly posted second record the chance to arrive before
    // the count is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(frame.popups.size(), 1u);
    EXPECT_STREQ(frame.popups[0]->cameraId, "S1");
    frame.DestroyWindow();
}

class AlarmSoundPaths : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(timer_.CreatePopup(CRect(0, 0, 10, 10))); }
    // Loads the table anew on each call, so the business double must be set up before the call.
    std::string PathFor(int type) {
        table_.Load(&business_);
        CAlarmSound sound(timer_, table_, "/opt/tavrin");
        return sound.PathFor(type);
    }

    uitest::RecordingWnd timer_;
    FakeBusiness business_;
    AlarmTypeTable table_;
};

// Type 2 has a row without a path, and 20 and 77 have no row, so all three get defaults under the
// program folder. Types 3 and 99 have their own paths, which are used without that folder in
// front.
TEST_F(AlarmSoundPaths, ConfiguredFileElseTheTypesDefaultBesideTheProgram) {
    business_.AlarmTypes = {TypeRow(2, true, true), TypeRow(3, true, true, "/data/sounds/门口.wav"),
                            TypeRow(99, false, true, "/data/ninety-nine.wav")};
    EXPECT_EQ(PathFor(2), "/opt/tavrin/alarmsound/videoexception.wav");
    EXPECT_EQ(PathFor(20), "/opt/tavrin/alarmsound/devexception.wav");
    // The configured GBK path, as the file system spells it.
    EXPECT_EQ(PathFor(3), u8"/data/sounds/门口.wav");
    EXPECT_EQ(PathFor(99), "/data/ninety-nine.wav");
    EXPECT_EQ(PathFor(77), "/opt/tavrin/alarmsound/devexception.wav");
}

TEST_F(AlarmSoundPaths, TableReadErrorMeansTheDefaults) {
    business_.AlarmTypes = {TypeRow(3, true, true, "/data/vmd-own.wav")};
    // The row for type 3 is there, but the failing read must keep its path from being used.
    business_.SetResult("ReadAlarmTypeInfo", -209);
    EXPECT_EQ(PathFor(3), "/opt/tavrin/alarmsound/vmd.wav");
}

// The second Play comes at 300 ms and starts the 500 ms wait again. After 499 ms more, 799 in all,
// nothing may have sounded, though the first alarm alone would have started at 500. One more
// millisecond starts type 3 only.
TEST_F(AlarmSoundPaths, NewerAlarmReplacesAPendingStartWhichWaitsItsDelay) {
    kvui::test::UseManualTimers(true);
    alarmtest::SoundLog log;
    business_.AlarmTypes = {TypeRow(1, true, true), TypeRow(3, true, true)};
    table_.Load(&business_);
    CAlarmSound sound(timer_, table_, "/opt/tavrin");
    // The window knows nothing of CAlarmSound, so the test itself passes the timer message on to
    // OnStartTimer.
    timer_.onMessage = [&](UINT message, WPARAM id, LPARAM) {
        if (message == WM_TIMER && id == CAlarmSound::kStartTimerId) sound.OnStartTimer();
    };
    sound.Play(1);
    kvui::test::AdvanceTimers(300);
    sound.Play(3);
    kvui::test::AdvanceTimers(499);
    EXPECT_TRUE(log.Requests().empty());
    kvui::test::AdvanceTimers(1);
    ASSERT_EQ(log.Requests().size(), 1u);
    EXPECT_EQ(log.Requests()[0].first, "/opt/tavrin/alarmsound/vmd.wav");
    // SND_LOOP repeats the sound until it is stopped, and needs SND_ASYNC so that the call returns
    // meanwhile.
    EXPECT_EQ(log.Requests()[0].second, SND_FILENAME | SND_LOOP | SND_NODEFAULT | SND_ASYNC);
    // The start timer must fire once only; a repeating one would add requests during these five
    // seconds.
    kvui::test::AdvanceTimers(5000);
    EXPECT_EQ(log.Requests().size(), 1u);
    // The handler refers to the local sound, so it is removed before that object goes away.
    timer_.onMessage = nullptr;
    kvui::test::UseManualTimers(false);
}

}  // namespace alarm_types_test
