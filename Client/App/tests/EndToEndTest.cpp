// The client against the test platform on loopback with the real libraries: it logs in by
// the auto-login record of the platform's user, loads the platform's resources in the
// start-up window, stands as the main frame, and exits cleanly on an interrupt. Under Xvfb the
// logged-in window is saved to the screenshots folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <filesystem>
#include <QDir>
#include <QGuiApplication>
#include <QTimer>
#include <string>

#include "Client/App/CorvelLife.h"
#include "Client/App/MainFrameShell.h"
#include "Client/App/TavrinApp.h"
#include "Client/App/tests/AppTestSupport.h"
#include "Client/Frame/DlgFini.h"
#include "Client/Frame/DlgInit.h"
#include "Client/Frame/MainFrame.h"
#include "Client/Login/DlgLoginning.h"
#include "UiKit/DlgMessage.h"
#include "Platform/Ui/TestHooks.h"
#include "Testing/Platform/TestPlatform.h"

namespace end_to_end_test {

bool CopyFile(const std::string& from, const std::string& to) {
    std::error_code error;
    return std::filesystem::copy_file(from, to, error);
}

bool StoreAutoLogin(const std::string& database, int port) {
    sqlite3* db = nullptr;
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK)
        return false;
    // The platform's default user, marked for auto-login; a plain password is sealed on the
    // next save.
    const std::string sql =
        "delete from AutoLogin; insert into AutoLogin(ServerIp, PortNum, UserName, Password, "
        "LocalIp, AVPort, Protocol, IsAutoLogin) values('127.0.0.1', " +
        std::to_string(port) + ", 'admin', 'admin', '127.0.0.1', 0, 3, 1);";
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

TEST(ClientEndToEnd, LogsInToTheTestPlatformByItsAutoLoginRecordAndExits) {
    kvtest::PlatformOptions platformOptions;
    platformOptions.users["admin"] = "admin";
    platformOptions.pace = 0;
    kvtest::TestPlatform platform(platformOptions);
    std::string error;
    ASSERT_TRUE(platform.Start(&error)) << error;

    const std::string folder = apptest::TempFolder();
    for (const char* name : {"cms_client.db", "log.db", "videocomparer.db"})
        ASSERT_TRUE(CopyFile(std::string(KV_TEST_DB_DIR) + "/" + name, folder + name));
    ASSERT_TRUE(StoreAutoLogin(folder + "cms_client.db", platform.SipPort()));

    CorvelLife life;
    const CTavrinApp::Options options =
        apptest::FolderOptions(folder, std::string(KV_BIN_DIR) + "/skin");
    // Any message box or dialog would mean the login failed: it is answered and noted.
    std::vector<std::string> boxes;
    std::vector<std::string> startUpLines;
    kvui::test::SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        boxes.push_back(r.text);
        return IDOK;
    });
    kvui::test::SetModalHandler([&](CDialog& dialog) -> INT_PTR {
        if (auto* box = dynamic_cast<CDlgMessage*>(&dialog)) {
            boxes.push_back(box->GetMessageText());
            return IDOK;
        }
        // The login progress, the start-up loading and the exit window end by themselves.
        if (dynamic_cast<CDlgLoginning*>(&dialog) || dynamic_cast<CDlgFini*>(&dialog)) {
            uitest::WaitFor([&dialog] { return !dialog.IsInModalLoop(); }, 30000);
            return IDCANCEL;
        }
        if (auto* init = dynamic_cast<CDlgInit*>(&dialog)) {
            EXPECT_TRUE(uitest::WaitFor([init] { return !init->IsInModalLoop(); }, 60000));
            EXPECT_FALSE(init->Aborted());
            startUpLines = init->ProgressHistory();
            return IDCANCEL;
        }
        boxes.push_back("a dialog that should not come up");
        return IDCANCEL;
    });
    CTavrinApp app(life, options);
    const bool started = app.InitInstance();
    EXPECT_TRUE(started);
    for (const std::string& box : boxes)
        ADD_FAILURE() << "message box: " << box;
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
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            QCoreApplication::processEvents();
            QDir().mkpath(KV_SCREENSHOT_DIR);
            EXPECT_TRUE(window->GetQWidget()->grab().save(QString(KV_SCREENSHOT_DIR) +
                                                          "/client_main_logged_in.png"));
        }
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
    kvui::test::SetMessageBoxHandler(nullptr);
    kvui::test::SetModalHandler(nullptr);
    platform.Stop();
}

}  // namespace end_to_end_test
