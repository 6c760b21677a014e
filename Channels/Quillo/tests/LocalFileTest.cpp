// Local file channels with the real players: the player types tried in turn, the file-play
// operations, stopping.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "Channels/Quillo/tests/QuilloFixture.h"
#include "Players/Vantor/Vantor.h"

namespace local_file_test {

// The call record of one vendor player stand-in in the program folder.
std::string CallLog(const std::string& library) {
    const std::string folder = kvtest::TestPlatform::DefaultDataFolder();
    const std::string path = folder.substr(0, folder.rfind('/')) + "/player/" + library;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (module == nullptr) return std::string();
    auto getLog = reinterpret_cast<int (*)(char*, int)>(dlsym(module, "StandIn_GetCallLog"));
    std::string log;
    if (getLog != nullptr) {
        log.resize(static_cast<size_t>(getLog(nullptr, 0)) + 1);
        log.resize(static_cast<size_t>(getLog(&log[0], static_cast<int>(log.size()))));
    }
    dlclose(module);
    return log;
}

class LocalFileTest : public quillotest::QuilloFixture {};

TEST_F(LocalFileTest, AFileNoPlayerOpensTriesEachTypeInTurnAndRegistersNothing) {
    const std::string missing = Folder() + "/missing.ps";
    const long result = Quillo().StartPlayLocalFile(missing.c_str(), VideoWindow().GetSafeHwnd());
    // The last type tried (99) answers with its open error.
    EXPECT_EQ(result, kPlayerErrOpenFile);
    EXPECT_NE(CallLog("Kv3/NetPlaySDK.so").find("LC_PLAYM4_OpenFile"), std::string::npos);
    EXPECT_NE(CallLog("HIK/PlayCtrl.so").find("PlayM4_OpenFile"), std::string::npos);
    unsigned long seconds = 0;
    EXPECT_EQ(Quillo().GetPlayedTime(result, seconds), -5);
    EXPECT_EQ(Quillo().StartPlayLocalFile(nullptr, 0), -1);
}

TEST_F(LocalFileTest, AFileTheCommonPlayerReadsPlaysAndAnswersTheFileOperations) {
    const long channel =
        Quillo().StartPlayLocalFile(quillotest::PatternFile().c_str(), VideoWindow().GetSafeHwnd());
    ASSERT_GT(channel, 0);
    // Local files and live channels draw their handles from one counter.
    const long live = Quillo().StartRealPlay(quillotest::kCamera, 0, nullptr, nullptr);
    EXPECT_EQ(live, channel + 1);
    unsigned long seconds = 0;
    EXPECT_EQ(Quillo().GetFileTotalTime(channel, seconds), 0);
    EXPECT_EQ(seconds, 4u);
    EXPECT_EQ(Quillo().GetPlayedTime(channel, seconds), -6);
    EXPECT_EQ(Quillo().PauseFilePlay(channel, 1), 0);
    EXPECT_EQ(Quillo().PauseFilePlay(channel, 0), 0);
    EXPECT_EQ(Quillo().SetFilePlayPos(channel, 0.5f), 0);
    EXPECT_GE(Quillo().AccelarateFilePlay(channel), 0);
    EXPECT_GE(Quillo().SlowDownFilePlay(channel), 0);
    EXPECT_EQ(Quillo().GetFileTotalTime(live, seconds), -5);  // no local file
    EXPECT_EQ(Quillo().StopPlayLocalFile(channel), 0);
    EXPECT_EQ(Quillo().StopPlayLocalFile(channel), 0);
    EXPECT_EQ(Quillo().PauseFilePlay(channel, 1), -5);
}

}  // namespace local_file_test
