// The updater's way to the client or to its window: a real client database, a stamped client
// program file, the update server played by the HTTP peer on loopback, and a spawner that
// records what would start. The window, when it comes, is looked at and closed unanswered.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "Client/Update/tests/UpdateFolder.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/WinMessages.h"
#include "Platform/Win/CodePage.h"
#include "Platform/Win/DebugOutput.h"
#include "Testing/Support/Sqlite3.h"
#include "Tools/Novar/NovarApp.h"
#include "Tools/Novar/NovarDlg.h"

namespace novar_launch_test {

// Runs the application object in-process and records its three visible outcomes: programs started,
// windows offered and boxes shown. Tests that call Run repeatedly clear the recorders between
// runs.
class NovarLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(folder_.Peer().Port(), 0);
        // Each test works on its own copy, so the changes made through Sql do not reach the shared
        // database or other tests.
        std::filesystem::copy_file(std::string(KV_TEST_DB_DIR) + "/cms_client.db", Database());
        kvui::test::SetMessageBoxHandler([this](const MessageBoxRequest& request) {
            // Box texts are turned into UTF-8 here, so the tests compare them with u8 literals,
            // while the window texts in Offered stay GBK and are compared with plain ones.
            boxes_.push_back(kvwin::AnsiToUtf8Lossy(request.text));
            return IDOK;
        });
        // Stands in for the modal loop. The window's controls are already filled, so its texts can
        // be read, and IDCANCEL ends it without a click.
        kvui::test::SetModalHandler([this](CDialog& d) -> INT_PTR {
            if (dynamic_cast<CNovarDlg*>(&d) != nullptr) {
                Offered seen;
                seen.caption = d.GetDlgItem(CDlgBaseMode::kCaptionId)->GetWindowText();
                seen.name = d.GetDlgItem(CNovarDlg::kNameEditId)->GetWindowText();
                offered_.push_back(seen);
            }
            return IDCANCEL;
        });
    }
    // The handlers capture this fixture, so they are removed before it is destroyed.
    void TearDown() override {
        kvui::test::SetMessageBoxHandler(nullptr);
        kvui::test::SetModalHandler(nullptr);
    }

    std::string Database() const { return folder_.File("cms_client.db"); }
    void Sql(const std::string& sql) {
        const kvtest::ProgramResult run = kvtest::RunSqlite3(Database(), sql);
        // A failed ASSERT returns from this helper only; the calling test is marked as failed but
        // goes on.
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }

    // One complete launch with a fresh application object. InitInstance must return false whether
    // the client was started or the window was shown.
    void Run() {
        CNovarApp::Options options;
        options.programFolder = folder_.Path();
        options.skinFolder = std::string(KV_BIN_DIR) + "/skin";
        options.spawn = [this](const std::vector<std::string>& argv, const std::string& folder) {
            started_.push_back(argv);
            folders_.push_back(folder);
            return true;
        };
        CNovarApp app(options);
        EXPECT_FALSE(app.InitInstance());
        app.ExitInstance();
    }
    // True for exactly one start, with the program file as the sole argument and the program
    // folder beside it. A second start fails this as much as none does, so both recorders must be
    // cleared before another Run.
    bool ClientStarted() const {
        const std::vector<std::vector<std::string>> once = {{folder_.File("Tavrin")}};
        return started_ == once && folders_ == std::vector<std::string>{folder_.Path()};
    }

    kvupdatetest::UpdateFolder folder_;
    kvwin::DebugOutputCapture debug_;
    std::vector<std::vector<std::string>> started_;
    std::vector<std::string> folders_;
    struct Offered {
        std::string caption;  // GBK
        std::string name;     // GBK
    };
    std::vector<Offered> offered_;
    std::vector<std::string> boxes_;
};

// Two settings that name no usable server: no settings file at all, then an address with port 0.
// Both runs must start the client without a request to the peer.
TEST_F(NovarLaunchTest, WithoutAServerToAskTheClientStartsAndNothingIsRequested) {
    Run();  // no "ClientUpdate.ini"
    EXPECT_TRUE(ClientStarted());
    kvupdate::WriteProfileString(folder_.Settings(), "Update", "IP", "127.0.0.1");
    kvupdate::WriteProfileString(folder_.Settings(), "Update", "Port", "0");
    started_.clear();
    folders_.clear();
    Run();
    EXPECT_TRUE(ClientStarted());
    EXPECT_EQ(folder_.Peer().NextRequest(300), "");
    EXPECT_TRUE(offered_.empty());
    EXPECT_TRUE(boxes_.empty());
}

// The server accepts the connection but sends nothing, so the limit has to cover the wait for an
// answer and not just the connecting.
TEST_F(NovarLaunchTest, AServerThatAcceptsAndStaysSilentStartsTheClientAfterAboutTwoSeconds) {
    kvupdatetest::SilentServer silent;
    ASSERT_GT(silent.Port(), 0);
    folder_.PointAt(silent.Port());

    const auto start = std::chrono::steady_clock::now();
    Run();
    const auto waited = std::chrono::steady_clock::now() - start;

    EXPECT_TRUE(ClientStarted());
    EXPECT_TRUE(offered_.empty());
    // The 100 ms below the limit allow for timer inaccuracy; the upper bound is loose so that a
    // busy machine does not fail the test.
    EXPECT_GE(waited, std::chrono::milliseconds(kvupdate::kCheckTimeLimitMs - 100));
    EXPECT_LT(waited, std::chrono::milliseconds(6000));
}

TEST_F(NovarLaunchTest, AServerWithoutADescriptionStartsTheClient) {
    folder_.PointAtPeer();
    Run();
    EXPECT_EQ(folder_.Peer().NextRequest(), "GET /ClientUpdate.txt");
    EXPECT_TRUE(ClientStarted());
    EXPECT_TRUE(offered_.empty());
}

TEST_F(NovarLaunchTest, ANewerCompatibleVersionWithAutoUpdateOffStartsTheClient) {
    folder_.PointAtPeer();
    folder_.ServeDescription("8.0.7.0", "pkg/setup/Client.exe");
    Run();  // the database as the build makes it: AutoUpdate 0
    EXPECT_TRUE(ClientStarted());
    EXPECT_TRUE(offered_.empty());
    EXPECT_FALSE(kvtest::FileExists(folder_.Answer()));
    EXPECT_TRUE(debug_.Contains("读取成功\n"));
}

TEST_F(NovarLaunchTest, TheWindowIsOfferedWhenTheOperatorAllowsItOrTheVersionIsIncompatible) {
    folder_.PointAtPeer();
    const struct {
        const char* version;
        const char* autoUpdateRows;
    } cases[] = {
        {"8.0.7.0", "delete from AutoUpdate;"},  // never chosen counts as on
        {"8.0.7.0", "update AutoUpdate set AutoUpdate = 1;"},
        {"8.1.0.0", "update AutoUpdate set AutoUpdate = 0;"},  // incompatible
        {"7.9.0.0", "update AutoUpdate set AutoUpdate = 0;"},
    };
    for (const auto& c : cases) {
        offered_.clear();
        started_.clear();
        folders_.clear();
        Sql(c.autoUpdateRows);
        folder_.ServeDescription(c.version, "pkg/setup/Client.exe");
        Run();
        ASSERT_EQ(offered_.size(), 1u) << c.version << " " << c.autoUpdateRows;
        EXPECT_EQ(offered_[0].caption, "系统更新");
        EXPECT_EQ(offered_[0].name, "Client.exe");
        EXPECT_TRUE(started_.empty()) << c.version;
        EXPECT_FALSE(kvtest::FileExists(folder_.Answer())) << c.version;
    }
}

// AutoUpdate is on, so the version alone decides. Against 8.0.11.1111, the part 01111 counts as
// equal despite its zero, a trailing letter makes nothing newer, and 8.0.11 without a fourth part
// is not newer either. 8.0.12 is newer in its third part. The short forms "8" and "8.0" are both
// offered.
TEST_F(NovarLaunchTest, VersionPairsDecideBetweenTheClientAndTheOffer) {
    folder_.SetLocalVersion("8.0.11.1111");
    folder_.PointAtPeer();
    Sql("update AutoUpdate set AutoUpdate = 1;");
    const struct {
        const char* server;
        bool offered;
    } cases[] = {
        {"8.0.11.01111", false}, {"8.0.12.0", true},      {"8.1.0.0", true}, {"8.0.11", false},
        {"8.0.12", true},        {"8.0.11.1111x", false}, {"8", true},       {"8.0", true},
    };
    for (const auto& c : cases) {
        offered_.clear();
        started_.clear();
        folders_.clear();
        folder_.ServeDescription(c.server, "pkg/setup/Client.exe");
        Run();
        EXPECT_EQ(offered_.size(), c.offered ? 1u : 0u) << c.server;
        // The two outcomes exclude each other: either the window comes or the client starts once.
        EXPECT_EQ(ClientStarted(), !c.offered) << c.server;
        EXPECT_FALSE(kvtest::FileExists(folder_.Answer())) << c.server;
    }
}

// The description names a package but no version, so there is nothing to compare and the answer is
// deleted like that of a client already up to date.
TEST_F(NovarLaunchTest, AnAnswerWithoutAVersionIsDroppedAndTheClientStarts) {
    folder_.PointAtPeer();
    folder_.Peer().Put("ClientUpdate.txt", "[Update]\r\nFILE=pkg/setup/Client.exe\r\n");
    Run();
    EXPECT_TRUE(ClientStarted());
    EXPECT_FALSE(kvtest::FileExists(folder_.Answer()));
}

// 8.0.6.5131 is the version stamped into the folder's client unless a test sets another.
TEST_F(NovarLaunchTest, TheSameVersionStartsTheClientAndDropsTheAnswer) {
    folder_.PointAtPeer();
    folder_.ServeDescription("8.0.6.5131", "pkg/setup/Client.exe");
    Run();
    EXPECT_TRUE(ClientStarted());
    EXPECT_FALSE(kvtest::FileExists(folder_.Answer()));
}

// The version is newer but FILE is empty, so there is no package to show. Here, unlike in the
// other cases that start the client, the answer file stays.
TEST_F(NovarLaunchTest, ANewerAnswerWithoutAPackageStartsTheClientAndKeepsTheAnswer) {
    folder_.PointAtPeer();
    folder_.ServeDescription("8.1.0.0", "");
    Run();
    EXPECT_TRUE(ClientStarted());
    EXPECT_TRUE(offered_.empty());
    EXPECT_TRUE(kvtest::FileExists(folder_.Answer()));
}

// The skin path is read from the database. When it leads nowhere, the launch ends with one box,
// and the client is not started either.
TEST_F(NovarLaunchTest, ASkinThatDoesNotLoadStartsNothing) {
    Sql("update SkinConfig set SkinPath = '/skin/Nowhere';");
    Run();
    EXPECT_TRUE(started_.empty());
    EXPECT_EQ(boxes_, std::vector<std::string>{u8"加载图片资源失败!"});
}

// Builds the options itself because the spawner in Run reports success; this one refuses every
// start.
TEST_F(NovarLaunchTest, AClientThatCannotStartIsReported) {
    CNovarApp::Options options;
    options.programFolder = folder_.Path();
    options.skinFolder = std::string(KV_BIN_DIR) + "/skin";
    options.spawn = [](const std::vector<std::string>&, const std::string&) { return false; };
    CNovarApp app(options);
    app.InitInstance();
    app.ExitInstance();
    EXPECT_EQ(boxes_, std::vector<std::string>{u8"客户端启动失败\n"});
}

}  // namespace novar_launch_test
