// The texts a playback window shows and the names of the files it has written.
#include <gtest/gtest.h>

#include <string>

#include "plugins/Rewa/Window/PlaybackTexts.h"

namespace rewa_texts_test {

TEST(PlaybackTextsTest, EveryStatusHasItsText) {
    const std::pair<int, const char*> table[] = {
        {100, "正在连接大门..."},
        {110, "正在重连大门..."},
        {112, "正在解码摄像机 大门 视频数据..."},
        {0, "正在解码摄像机 大门 视频数据..."},
        {113, "正在接收摄像机 大门 视频数据..."},
        {-1305, "解析摄像机 大门 视频流失败!"},
        {-1306, "渲染摄像机 大门 视频失败!"},
        {-1321, "大门 摄像机被管理员移除"},
        {-1320, "大门 视频回放权限已被管理员取消"},
        {-1201, "大门 视频回放权限已被管理员取消"},
        {105, "播放结束"},
        {4711, "播放失败[错误码 4711]!"},
    };
    // Statuses 112 and 0 share a text, and so do -1320 and -1201. A status without a text of its
    // own, such as 4711, gets the general failure with its number.
    for (const auto& [status, text] : table) EXPECT_EQ(rewa::StatusText(status, "大门"), text) << status;
}

TEST(PlaybackTextsTest, SpeedTextsFromASixteenthToSixteen) {
    const std::pair<float, const char*> table[] = {
        {1.0f / 16, "减速：x1/16"}, {1.0f / 8, "减速：x1/8"}, {1.0f / 4, "减速：x1/4"},
        {0.5f, "减速：x1/2"},       {1.0f, ""},             {2.0f, "加速：x2"},
        {4.0f, "加速：x4"},         {8.0f, "加速：x8"},      {16.0f, "加速：x16"},
        {32.0f, ""}};
    // The speeds are powers of two, which a float holds exactly. Normal speed and a speed outside
    // the range, such as 32, give an empty text.
    for (const auto& [speed, text] : table) EXPECT_EQ(rewa::SpeedText(speed), text) << speed;
}

TEST(PlaybackTextsTest, NamePartsStayOneName) {
    // A pair of dots becomes two underscores and a separator one, so "../x" turns into "___x". In
    // "..." only the first pair is replaced, and the single dot left over stays.
    EXPECT_EQ(rewa::SafeNamePart("../x"), "___x");
    EXPECT_EQ(rewa::SafeNamePart("a/b\\c\td"), "a_b_c_d");
    EXPECT_EQ(rewa::SafeNamePart("..."), "__.");
    // The trail byte of a GBK character may be 0x5C; the character is kept whole.
    const std::string gbk = "\xD5\x5C";
    EXPECT_EQ(rewa::SafeNamePart(gbk + "门"), gbk + "门");
    std::string path;
    // The slash is added only when the folder does not end in one. An empty or a relative folder
    // is refused with false.
    EXPECT_TRUE(rewa::JoinFolder("/tmp/rec", "a", &path));
    EXPECT_EQ(path, "/tmp/rec/a");
    EXPECT_TRUE(rewa::JoinFolder("/tmp/rec/", "a", &path));
    EXPECT_EQ(path, "/tmp/rec/a");
    EXPECT_FALSE(rewa::JoinFolder("", "a", &path));
    EXPECT_FALSE(rewa::JoinFolder("rec/", "a", &path));
}

TEST(PlaybackTextsTest, FileStampIsTheLocalTimeOfTheClock) {
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    rewa::SetFileClock([] { return time_t{1709620209}; });  // 2024-03-05 06:30:09 UTC
    EXPECT_EQ(rewa::FileStamp(), "20240305143009");
    // The clock is shared by the whole process, so the pinned time is taken out again before other
    // tests run.
    rewa::SetFileClock(nullptr);
    HLV_DATA_TYPE::HLV_TIME t{2024, 3, 5, 8, 0, 0, 0};
    // The parts are written without leading zeros, unlike in the file stamp.
    EXPECT_EQ(rewa::LogTimeText(t), "2024/3/5 8:0:0");
}

}  // namespace rewa_texts_test
