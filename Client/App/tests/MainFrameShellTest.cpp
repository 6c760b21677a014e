// The start-up with the program's own main frame over the host's test modules: the start-up
// window loads the plug-ins and makes their windows hidden, the home page is current and the
// start-up window is the one a second start raises; a termination request runs the frame's
// exit, which tells the plug-ins, logs out and destroys their windows once, and the exit
// uninitialises them before the business layer goes.
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>

#include "Client/App/MainFrameShell.h"
#include "Client/App/tests/AppTestSupport.h"
#include "Client/Frame/DlgFini.h"
#include "Client/Frame/DlgReconnect.h"
#include "Client/Frame/MainFrame.h"
#include "Client/Frame/tests/StartUpAnswers.h"
#include "Client/Host/ShellContext.h"
#include "Client/Host/UIManager.h"
#include "Client/Host/tests/HostTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/tests/KitTestSupport.h"

namespace main_frame_shell_test {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class MainFrameStartUp : public kittest::KitTest {
protected:
    void SetUp() override {
        kittest::KitTest::SetUp();
        folder_ = apptest::TempFolder();
        business_.SkinPath = "/skin/Cyano";
        business_.UserName = "admin";
        business_.AutoLogin.IsAutoLogin = true;
        business_.PlatformId = "34020000002000000001";
        kvui::test::SetModalHandler([this](CDialog& dialog) -> INT_PTR {
            if (auto* box = dynamic_cast<CDlgMessage*>(&dialog)) {
                boxes_.push_back(box->GetMessageText());
                return IDOK;
            }
            if (auto* init = dynamic_cast<CDlgInit*>(&dialog)) {
                startUpWindow_ = init->GetSafeHwnd();
                markedDuringStartUp_ = GetInstanceWindow();
                kvframetest::AnswerStartUp(*init, business_);
                return IDCANCEL;
            }
            if (onDialog_ && onDialog_(dialog))
                return IDCANCEL;
            // The exit window and the login progress end by themselves (the progress on its
            // worker's notice, delivered while this answer waits): no answer is given.
            EXPECT_TRUE(uitest::WaitFor([&dialog] { return !dialog.IsInModalLoop(); }, 10000))
                << "a dialog did not end by itself";
            return IDCANCEL;
        });
    }
    void TearDown() override {
        kvui::test::SetModalHandler(nullptr);
        kittest::KitTest::TearDown();
    }
    CTavrinApp::Options Options() {
        CTavrinApp::Options options = apptest::FolderOptions(folder_, kittest::SkinFolder());
        options.restart = [this] {
            ++restarts_;
            closedBeforeRestart_ = life_.Calls();
            return true;
        };
        return options;
    }
    static CMainFrameShell* Shell(CTavrinApp& app) {
        return dynamic_cast<CMainFrameShell*>(app.Frame());
    }

    std::string folder_;
    FakeBusiness business_;
    apptest::FakeLife life_{business_};
    std::vector<std::string> boxes_;
    HWND startUpWindow_ = 0;
    HWND markedDuringStartUp_ = 0;
    int restarts_ = 0;
    std::vector<std::string> closedBeforeRestart_;
    // Sees each other dialog first; true when it has ended it.
    std::function<bool(CDialog&)> onDialog_;
};

TEST_F(MainFrameStartUp, PlugInsLiveBetweenTheFrameAndTheBusinessLayer) {
    ASSERT_FALSE(hosttest::ModuleFolder().empty());
    CUIManager* ui = CUIManager::GetInstance();
    ui->PlugIns().SetFolder(hosttest::ModuleFolder());
    std::string notesAtUnInit;
    life_.onUnInit = [&] { notesAtUnInit = hosttest::Calls(*ui->FindPlugIn(1001)); };

    CTavrinApp app(life_, Options());
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(Shell(app), nullptr) << "the program shows the real main frame";
    CMainFrame* frame = Shell(app)->Frame();
    EXPECT_NE(startUpWindow_, 0);
    EXPECT_EQ(markedDuringStartUp_, startUpWindow_) << "a second start raises the start-up window";
    EXPECT_EQ(GetInstanceWindow(), frame->GetSafeHwnd());
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(frame->GetWindowText(), "Halvo-5100");
    std::vector<int> ids;
    ui->GetIds(ids);
    EXPECT_EQ(ids, (std::vector<int>{1001, 1002, 1003, 1004, 1005, 1009, 1011}));
    CPlugIn& live = *ui->FindPlugIn(1001);
    EXPECT_EQ(hosttest::Calls(live).rfind("InitPlugIn:host;CreateWnd:7;", 0), 0u)
        << hosttest::Calls(live);
    EXPECT_EQ(ui->CurrentId(), 1201);
    EXPECT_FALSE(live.IsVisible());

    // Escape goes to every plug-in first.
    hosttest::ClearCalls(live);
    kvtest::Key(*frame, Qt::Key_Escape);
    EXPECT_EQ(hosttest::Calls(live).rfind("Pre256:7;", 0), 0u) << hosttest::Calls(live);
    hosttest::ClearCalls(live);
    // A termination request closes the client without the exit question.
    QTimer::singleShot(0, [] { kill(getpid(), SIGTERM); });
    QCoreApplication::exec();
    EXPECT_TRUE(frame->IsClosed());
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    // Layout moves may come before; the exit ends with the close notice and one destruction.
    EXPECT_TRUE(EndsWith(hosttest::Calls(live), "NotifyClose:7;DestroyWnd:7;")) << hosttest::Calls(live);
    EXPECT_EQ(business_.CallCount("Logout"), 1);
    {
        std::lock_guard<std::mutex> guard(business_.Lock());
        ASSERT_FALSE(business_.LocalLogs.empty());
        EXPECT_EQ(business_.LocalLogs.back().szDesc, "客户端退出平台");
        EXPECT_EQ(business_.LocalLogs.back().szNote, "成功");
    }
    app.ExitInstance();
    EXPECT_TRUE(EndsWith(notesAtUnInit, "NotifyClose:7;DestroyWnd:7;UnInitPlugIn:7;"))
        << notesAtUnInit << ": the modules are uninitialised before the business layer";
    EXPECT_EQ(Count(notesAtUnInit, "DestroyWnd"), 1u) << "the exit destroys each window once";
    EXPECT_EQ(restarts_, 0);
    for (int id : ids)
        hosttest::Reset(*ui->FindPlugIn(id));
}

TEST_F(MainFrameStartUp, SwitchingUserStartsANewClientAfterTheWholeExit) {
    CUIManager::GetInstance()->PlugIns().SetFolder(apptest::TempFolder());
    CTavrinApp app(life_, Options());
    ASSERT_TRUE(app.InitInstance());
    CMainFrameShell* shell = Shell(app);
    ASSERT_NE(shell, nullptr);
    QTimer::singleShot(0, [shell] { shell->Frame()->SwitchUser(); });
    QCoreApplication::exec();
    EXPECT_EQ(boxes_, std::vector<std::string>{"是否切换用户？"});
    EXPECT_TRUE(shell->RestartRequested());
    EXPECT_EQ(business_.CallCount("EnableAutoLogin"), 1) << "the new client shows the login dialog";
    life_.ClearCalls();
    app.ExitInstance();
    EXPECT_EQ(restarts_, 1);
    ASSERT_FALSE(closedBeforeRestart_.empty());
    EXPECT_EQ(closedBeforeRestart_.back(), "UnInstance");
}

// The plug-ins' process-wide windows (the snapshot and record tips) go only when the modules
// are uninitialised, after the loop: one of them still up does not keep the client running.
TEST_F(MainFrameStartUp, ATerminationRequestEndsTheLoopWhileATipWindowIsStillUp) {
    CUIManager::GetInstance()->PlugIns().SetFolder(apptest::TempFolder());
    CTavrinApp app(life_, Options());
    ASSERT_TRUE(app.InitInstance());
    CMainFrameShell* shell = Shell(app);
    ASSERT_NE(shell, nullptr);
    // A window that stays when asked to close, as a tip that takes no cancel does.
    struct StayingWnd : uitest::RecordingWnd {
        void OnClose() override {}
    } tip;
    ASSERT_TRUE(tip.CreatePopup(CRect(0, 0, 200, 80)));
    tip.ShowWindow(SW_SHOW);
    bool ended = false;
    QTimer::singleShot(0, [] { kill(getpid(), SIGTERM); });
    // Should the loop not end, the test says so instead of hanging.
    QTimer::singleShot(20000, [&ended] {
        if (!ended) QCoreApplication::exit(1);
    });
    const int code = QCoreApplication::exec();
    ended = true;
    EXPECT_EQ(code, 0) << "the frame's exit ends the loop";
    EXPECT_TRUE(shell->Frame()->IsClosed());
    tip.DestroyWindow();
    app.ExitInstance();
}

TEST_F(MainFrameStartUp, ATerminationRequestDuringTheReconnectDialogEndsTheClientOnce) {
    CUIManager::GetInstance()->PlugIns().SetFolder(apptest::TempFolder());
    CTavrinApp app(life_, Options());
    ASSERT_TRUE(app.InitInstance());
    CMainFrameShell* shell = Shell(app);
    ASSERT_NE(shell, nullptr);
    bool reconnectShown = false;
    onDialog_ = [&](CDialog& dialog) {
        if (!dynamic_cast<CDlgReconnect*>(&dialog))
            return false;
        reconnectShown = true;
        kill(getpid(), SIGTERM);
        EXPECT_TRUE(uitest::WaitFor([shell] { return shell->Frame()->IsClosed(); }, 10000));
        return true;
    };
    QTimer::singleShot(0, [this] { business_.FireException(1, 0); });
    QCoreApplication::exec();
    EXPECT_TRUE(reconnectShown);
    EXPECT_TRUE(shell->Frame()->IsClosed());
    EXPECT_EQ(business_.CallCount("Logout"), 1);
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    onDialog_ = nullptr;
    app.ExitInstance();
}

}  // namespace main_frame_shell_test
