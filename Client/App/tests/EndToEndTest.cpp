// The client against the test platform on loopback with the real libraries: it logs in by
// the auto-login record of the platform's user, loads the platform's resources in the
// start-up window, stands as the main frame, and exits cleanly on an interrupt.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <filesystem>
#include <QGuiApplication>
#include <QTimer>
#include <string>
#include <vector>

#include "Client/App/CorvelLife.h"
#include "Client/App/MainFrameShell.h"
#include "Client/App/TavrinApp.h"
#include "Client/App/tests/AppTestSupport.h"
#include "Client/App/tests/EndToEndSupport.h"
#include "Client/Frame/MainFrame.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/Program.h"
#include "Testing/Support/TempFolder.h"

namespace end_to_end_test {

bool CopyFile(const std::string& from, const std::string& to) {
    std::error_code error;
    return std::filesystem::copy_file(from, to, error);
}

TEST(ClientEndToEnd, LogsInToTheTestPlatformByItsAutoLoginRecordAndExits) {
    kvtest::PlatformOptions platformOptions = apptest::AutoLoginPlatformOptions();
    platformOptions.pace = 0;
    kvtest::TestPlatform platform(platformOptions);
    std::string error;
    ASSERT_TRUE(platform.Start(&error)) << error;

    const std::string folder = apptest::TempFolder();
    for (const char* name : {"cms_client.db", "log.db", "videocomparer.db"})
        ASSERT_TRUE(CopyFile(std::string(KV_TEST_DB_DIR) + "/" + name, folder + name));
    ASSERT_TRUE(apptest::StoreAutoLogin(folder + "cms_client.db", platform.SipPort()));

    CorvelLife life;
    const CTavrinApp::Options options =
        apptest::FolderOptions(folder, std::string(KV_BIN_DIR) + "/skin");
    // Any message box or dialog would mean the login failed.
    apptest::ClientDialogAnswers answers;
    CTavrinApp app(life, options);
    const bool started = app.InitInstance();
    EXPECT_TRUE(started);
    EXPECT_FALSE(answers.startUpAborted);
    for (const std::string& box : answers.boxes)
        ADD_FAILURE() << "message box: " << box;
    const std::vector<std::string>& startUpLines = answers.startUpLines;
    if (started) {
        kvtest::ReceivedRequest request;
        EXPECT_TRUE(platform.WaitForRequest(
            [](const kvtest::ReceivedRequest& r) { return r.method == "REGISTER"; },
            std::chrono::seconds(10), &request));
        auto* shell = dynamic_cast<CMainFrameShell*>(app.Frame());
        ASSERT_NE(shell, nullptr);
        CWnd* window = app.Frame()->Window();
        EXPECT_EQ(window->GetWindowText(), "Halvo-5100");
        ASSERT_FALSE(startUpLines.empty());
        const std::string cameras = "正在获取摄像机资源";
        EXPECT_NE(startUpLines.back().find(cameras), std::string::npos)
            << "the start-up loading ran to its last request";
        EXPECT_TRUE(window->IsWindowVisible());
        // An interrupt runs the frame's exit; the loop ends after it.
        QTimer::singleShot(0, [] { kill(getpid(), SIGINT); });
        QCoreApplication::exec();
        EXPECT_TRUE(shell->Frame()->IsClosed());
        EXPECT_TRUE(platform.WaitForRequest(
            [](const kvtest::ReceivedRequest& r) {
                return r.method == "REGISTER" && r.expires == 0;
            },
            std::chrono::seconds(10), &request)) << "the client left the platform";
    }
    app.ExitInstance();
    platform.Stop();
}

// The next line of the program's output that holds all the words; empty when none came.
std::string ReadLineWith(kvtest::ChildProcess& program, const std::vector<std::string>& words) {
    for (std::string line = program.ReadLine(60000); !line.empty();
         line = program.ReadLine(60000)) {
        bool all = true;
        for (const std::string& word : words) all = all && line.find(word) != std::string::npos;
        if (all) return line;
    }
    return std::string();
}

// The display number Xvfb writes once it accepts clients. Its warnings come on the same pipe:
// with another X server up, it first reports the display it could not take
// ("_XSERVTransSocketUNIXCreateListener: ...SocketCreateListener() failed"), and a client sent
// to that "display" ends at once.
std::string ReadDisplayNumber(kvtest::ChildProcess& server) {
    for (std::string line = server.ReadLine(30000); !line.empty(); line = server.ReadLine(30000)) {
        if (line.find_first_not_of("0123456789") == std::string::npos) return line;
    }
    return std::string();
}

// As a desktop logout or "systemctl stop" ends it: Tavrin started against the TestPlatform
// program with every plug-in loaded, logged in by its auto-login record, gets SIGTERM, leaves
// the platform and ends with status 0, without a question (a question would wait for ever on
// its own display). The exit then runs while each module still holds its manager.
TEST(ClientEndToEnd, ALoggedInTavrinEndsOnSigtermAndLeavesThePlatform) {
    if (!kvtest::HaveProgram("Xvfb")) GTEST_SKIP() << "needs Xvfb";
    // The programs run on an X server of their own; one run of it is enough, the offscreen one.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        GTEST_SKIP() << "runs from the offscreen run only";
    kvtest::ChildProcess display({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24",
                                  "-nolisten", "tcp"});
    const std::string number = ReadDisplayNumber(display);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    kvtest::ChildProcess platform({std::string(KV_BIN_DIR) + "/TestPlatform", "--sip-port", "0"});
    const std::string listening = ReadLineWith(platform, {"TestPlatform: SIP", "@127.0.0.1:"});
    ASSERT_FALSE(listening.empty()) << "the test platform did not start";
    const size_t colon = listening.find("@127.0.0.1:") + std::string("@127.0.0.1:").size();
    const int port = std::atoi(listening.c_str() + colon);
    ASSERT_GT(port, 0);

    const std::string folder = apptest::TempFolder();
    ASSERT_TRUE(apptest::MakeProgramFolder(folder, std::string(KV_BIN_DIR) + "/Tavrin", "Tavrin"));
    for (const char* plugIn : {"Lumet", "Rewa", "Panox", "Kelda", "Ledra", "Cavel", "Sirel"}) {
        EXPECT_TRUE(std::filesystem::exists(folder + "plugins/" + plugIn + ".plx"))
            << plugIn << " is not beside the client";
    }
    ASSERT_TRUE(apptest::StoreAutoLogin(folder + "cms_client.db", port));
    kvtest::ScopedEnv screen("DISPLAY", ":" + number);
    kvtest::ScopedEnv qpa("QT_QPA_PLATFORM", "xcb");
    // Its output goes unread into a pipe: no debug lines that could fill it.
    unsetenv("KV_DEBUG_OUTPUT");
    kvtest::ChildProcess client({folder + "Tavrin"});
    // The last start-up request comes from the loading thread once the main frame stands.
    EXPECT_FALSE(ReadLineWith(platform, {"REGISTER", "-> 200"}).empty()) << "no login";
    EXPECT_FALSE(ReadLineWith(platform, {"AssetCatalog"}).empty()) << "no main frame";
    client.Signal(SIGTERM);
    // The unregister goes without waiting for its answer, and the exit may end the stack
    // before the challenge to it is answered: its arrival is what shows the client left.
    EXPECT_FALSE(ReadLineWith(platform, {"REGISTER"}).empty()) << "no logout";
    EXPECT_EQ(client.Wait(), 0);
    platform.Signal(SIGTERM);
    platform.Wait();
    display.Signal(SIGTERM);
    display.Wait();
}

}  // namespace end_to_end_test
