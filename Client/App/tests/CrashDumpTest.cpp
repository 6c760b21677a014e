// A client that crashes after its start-up installed the crash handlers leaves its dump, with
// a backtrace, in its dump folder.
#include <dirent.h>

#include <fstream>
#include <sstream>

#include "Client/App/tests/AppTestSupport.h"
#include "UiKit/tests/KitTestSupport.h"

namespace crash_dump_test {

class CrashDumpDeathTest : public kittest::KitTest {};

[[noreturn]] void StartThenCrash(const std::string& folder) {
    FakeBusiness business;
    business.SkinPath = "/skin/Nocta";
    apptest::FakeLife life(business);
    life.SetResults({{"Init", -1}});  // the start-up stops after the handlers are in
    kvui::test::SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    CTavrinApp app(life, apptest::FolderOptions(folder, kittest::SkinFolder()));
    app.InitInstance();
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    std::_Exit(8);
}

TEST_F(CrashDumpDeathTest, ACrashLeavesADumpWithABacktrace) {
    const std::string folder = apptest::TempFolder();
    EXPECT_EXIT(StartThenCrash(folder), ::testing::ExitedWithCode(1), "");
    std::string dump;
    if (DIR* dir = opendir((folder + "Dump").c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dmp") == 0) {
                std::ifstream in(folder + "Dump/" + name);
                std::stringstream text;
                text << in.rdbuf();
                dump = text.str();
            }
        }
        closedir(dir);
    }
    EXPECT_NE(dump.find("Signal 11 Illegal storage access"), std::string::npos) << dump;
    EXPECT_NE(dump.find("ClientAppTests("), std::string::npos) << dump;
}

}  // namespace crash_dump_test
