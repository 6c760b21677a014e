// The start-up and exit against the business double: the steps in order, each early failure
// with its text, the auto-login and its fall-back to the dialog, the identity and settings of
// a login, and a second start that raises the first.
#include <signal.h>
#include <unistd.h>

#include <algorithm>

#include "Client/App/tests/AppTestSupport.h"
#include "Client/Login/DlgLogin.h"
#include "Client/Login/DlgLoginning.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/tests/KitTestSupport.h"

namespace tavrin_app_test {

// Looks for the expected names as a subsequence: each search starts just after the previous match,
// so other calls may stand between. For calls A B C, expecting A C gives true; expecting C A gives
// false, as the search for A starts after C and reaches the end.
bool InOrder(const std::vector<std::string>& calls, const std::vector<std::string>& expected) {
    auto at = calls.begin();
    for (const std::string& name : expected) {
        at = std::find(at, calls.end(), name);
        if (at == calls.end())
            return false;
        // Steps past the match, so a name listed twice needs two calls; without this the second
        // "GetCavel" of the auto-login test would match the first one again.
        ++at;
    }
    return true;
}

long CountOf(const std::vector<std::string>& calls, const char* name) {
    return std::count(calls.begin(), calls.end(), name);
}

// Used for the failure messages of the expectations; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& calls) {
    std::string out;
    for (const std::string& c : calls)
        out += c + " ";
    return out;
}

// SetUp fills the business double with a record that logs in automatically, so a test changes just
// the field or result it is about, and does so before InitInstance. The handlers answer the
// dialogs and keep their texts and counts in the members below.
class TavrinApp : public kittest::KitTest {
protected:
    void SetUp() override {
        kittest::KitTest::SetUp();
        folder_ = apptest::TempFolder();
        ASSERT_FALSE(folder_.empty());
        business_.SkinPath = "/skin/Nocta";
        std::snprintf(business_.AutoLogin.ServerIp, sizeof(business_.AutoLogin.ServerIp),
                      "127.0.0.1");
        business_.AutoLogin.PortNum = 5060;
        std::snprintf(business_.AutoLogin.UserName, sizeof(business_.AutoLogin.UserName), "admin");
        std::snprintf(business_.AutoLogin.Password, sizeof(business_.AutoLogin.Password), "admin");
        business_.AutoLogin.AVPort = 6000;
        business_.AutoLogin.Protocol = 2;
        business_.AutoLogin.IsAutoLogin = true;
        business_.PlatformId = "34020000002000000001";
        // The value is text, and the auto-login test expects it at the frame as the number 2.
        KvDOMAIN::Cavel resolution;
        std::snprintf(resolution.ConfigKey, sizeof(resolution.ConfigKey), "Resolution");
        std::snprintf(resolution.PrimaryValue, sizeof(resolution.PrimaryValue), "2");
        business_.Cavels[4] = resolution;
        // Answers modal dialogs by their type, so no operator is needed. The texts of message
        // dialogs are kept in shown_.
        kvui::test::SetModalHandler([this](CDialog& dialog) -> INT_PTR {
            if (auto* box = dynamic_cast<CDlgMessage*>(&dialog)) {
                shown_.push_back(box->GetMessageText());
                return IDOK;
            }
            // Events are run until the dialog's own code ends its modal loop, which gives the
            // login time to finish before the handler returns.
            if (auto* progress = dynamic_cast<CDlgLoginning*>(&dialog)) {
                uitest::WaitFor([progress] { return !progress->IsInModalLoop(); });
                return IDCANCEL;
            }
            if (auto* login = dynamic_cast<CDlgLogin*>(&dialog)) {
                ++loginDialogs_;
                // Read before anything is typed, so it holds what the dialog itself filled in from
                // the record.
                loginDialogServer_ = login->ServerIpEdit().GetWindowText();
                if (!loginAnswers_)
                    return IDCANCEL;
                login->UserCombo().SetWindowText("admin");
                login->PasswordEdit().SetWindowText("admin");
                // The handler returns IDCANCEL after a login as well as after a refusal, yet the
                // test of the dialog's login expects the start to succeed: the outcome has to come
                // from this call, not from the returned value.
                login->OnButtonLogin();
                return IDCANCEL;
            }
            return IDCANCEL;
        });
        // Message boxes go into the same list as the message dialogs, so a test checks the text
        // whichever way it was shown.
        kvui::test::SetMessageBoxHandler([this](const MessageBoxRequest& request) {
            shown_.push_back(request.text);
            return IDOK;
        });
    }
    void TearDown() override {
        // The handler holds a pointer to this fixture, which is destroyed after the test.
        kvui::test::SetMessageBoxHandler(nullptr);
        kittest::KitTest::TearDown();
    }

    // Options from one test share its folder, and with it the instance socket: two apps built from
    // them meet as a first and a second start.
    CTavrinApp::Options Options() {
        CTavrinApp::Options options = apptest::FolderOptions(folder_, kittest::SkinFolder());
        options.makeFrame = [this](IBusinessLife&) {
            auto frame = std::make_unique<apptest::FakeFrame>();
            // A borrowed pointer, taken before the ownership moves to the caller. It stays null
            // when the start ends before a frame is made, which the cancelled dialog test relies
            // on.
            frame_ = frame.get();
            return std::unique_ptr<IShellFrame>(std::move(frame));
        };
        return options;
    }

    bool Shown(const std::string& text) const {
        return std::find(shown_.begin(), shown_.end(), text) != shown_.end();
    }

    std::string folder_;
    FakeBusiness business_;
    // Built from business_, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    apptest::FakeLife life_{business_};
    apptest::FakeFrame* frame_ = nullptr;
    std::vector<std::string> shown_;
    int loginDialogs_ = 0;
    std::string loginDialogServer_;
    bool loginAnswers_ = false;
};

TEST_F(TavrinApp, AutoLoginRunsTheStepsInOrderAndExitClosesInReverse) {
    CTavrinApp app(life_, Options());
    ASSERT_TRUE(app.InitInstance()) << Joined(shown_);
    EXPECT_TRUE(shown_.empty()) << Joined(shown_);
    EXPECT_EQ(loginDialogs_, 0);
    // The life calls are compared as a whole, so an added or missing step fails here; the business
    // calls below are only checked for their order.
    EXPECT_EQ(life_.Calls(), (std::vector<std::string>{"GetInstance", "InitDebugLog", "OpenLocalDB",
                                                     "OpenLocalLogDB", "OpenVideoComparerDB",
                                                     "Init"}));
    EXPECT_EQ(life_.Paths(), (std::vector<std::string>{folder_ + "cms_client.db", folder_ + "log.db",
                                                     folder_ + "videocomparer.db"}));
    const auto calls = business_.Calls();
    EXPECT_TRUE(InOrder(calls, {"GetSkinPath", "GetAutoLoginInfo", "CreateServer", "Login",
                                "GetPlatformId", "SaveUserNameAndPlatformId", "GetUserVerifyCode",
                                "SaveLoginUserName", "LoadAllCavel", "GetCavel", "GetCavel",
                                "SetReconnectInfo", "WriteLocalLog"}))
        << Joined(calls);
    ASSERT_NE(frame_, nullptr);
    EXPECT_TRUE(frame_->created);
    EXPECT_EQ(frame_->resolution, 2);
    EXPECT_EQ(frame_->window.GetWindowText(), "Halvo-5100");
    EXPECT_TRUE(frame_->window.IsWindowVisible());
    {
        // The guard has a block of its own, so the lock is free again before ExitInstance runs.
        std::lock_guard<std::mutex> guard(business_.Lock());
        ASSERT_EQ(business_.LocalLogs.size(), 1u);
        EXPECT_EQ(business_.LocalLogs[0].nType, 2);
        EXPECT_EQ(business_.LocalLogs[0].szDesc, "用户admin登录客户端");
        EXPECT_EQ(business_.LocalLogs[0].szNote, "成功");
        bool logged = false;
        for (const auto& line : business_.DebugLog)
            logged |= line.second == "客户端登录成功";
        EXPECT_TRUE(logged);
    }
    EXPECT_NE(app.SkinModule(), 0);

    // Drops the calls of the start, so that the comparison below sees those of the exit alone.
    life_.ClearCalls();
    app.ExitInstance();
    // The databases close in the order they were opened; UnInit, UnInitDebugLog and UnInstance
    // then mirror Init, InitDebugLog and GetInstance from the last back to the first.
    EXPECT_EQ(life_.Calls(), (std::vector<std::string>{"CloseLocalDB", "CloseLocalLogDB",
                                                     "CloseVideoComparerDB", "UnInit",
                                                     "UnInitDebugLog", "UnInstance"}));
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(app.SkinModule(), 0);
}

TEST_F(TavrinApp, EachDatabaseThatFailsToOpenShowsItsTextAndEnds) {
    struct Case {
        const char* operation;
        const char* text;
    };
    for (const Case c : {Case{"OpenLocalDB", "初始化数据库错误!"},
                         Case{"OpenLocalLogDB", "初始化日志数据库错误!"},
                         Case{"OpenVideoComparerDB", "初始化视频对比数据库错误!"}}) {
        shown_.clear();
        life_.ClearCalls();
        // Each round must fail in its own step alone: were OpenLocalDB still failing in the second
        // round, its text would be shown instead of the log database's.
        life_.SetResults({{c.operation, 1}});
        CTavrinApp app(life_, Options());
        EXPECT_FALSE(app.InitInstance()) << c.operation;
        EXPECT_EQ(shown_, std::vector<std::string>{c.text});
        EXPECT_EQ(CountOf(life_.Calls(), "Init"), 0);
        {
            // The text shown to the user must also be the last debug line, logged with the number
            // 1.
            std::lock_guard<std::mutex> guard(business_.Lock());
            EXPECT_EQ(business_.DebugLog.back(), (std::pair<int, std::string>{1, c.text}));
        }
        // Forgets the error already checked, so that anything in the list afterwards comes from
        // ExitInstance.
        shown_.clear();
        app.ExitInstance();
        EXPECT_TRUE(shown_.empty()) << "nothing opened shows no closing message";
    }
}

TEST_F(TavrinApp, AMissingSkinEndsWithItsTextBeforeInit) {
    business_.SkinPath = "/skin/Nowhere";
    CTavrinApp app(life_, Options());
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(shown_, std::vector<std::string>{"加载图片资源失败!"});
    EXPECT_EQ(CountOf(life_.Calls(), "Init"), 0);
    app.ExitInstance();
}

TEST_F(TavrinApp, AFailedInitIsUndoneAndTold) {
    life_.SetResults({{"Init", -1003}});
    CTavrinApp app(life_, Options());
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(shown_, std::vector<std::string>{"系统初始化失败,请检查安装目录下的文件是否完整!"});
    // UnInit is expected even though Init failed, and the start must stop before the auto-login
    // record is read.
    EXPECT_TRUE(InOrder(life_.Calls(), {"Init", "UnInit"}));
    EXPECT_EQ(business_.CallCount("GetAutoLoginInfo"), 0);
    app.ExitInstance();
}

TEST_F(TavrinApp, ARecordWithoutTheAutoLoginMarkGoesStraightToTheDialog) {
    business_.AutoLogin.IsAutoLogin = false;
    CTavrinApp app(life_, Options());
    EXPECT_FALSE(app.InitInstance()) << "the dialog was cancelled";
    EXPECT_EQ(loginDialogs_, 1);
    // The record still fills in the dialog when its auto-login mark is off.
    EXPECT_EQ(loginDialogServer_, "127.0.0.1");
    EXPECT_EQ(business_.CallCount("CreateServer"), 0);
    EXPECT_EQ(frame_, nullptr);
    app.ExitInstance();
}

TEST_F(TavrinApp, AFailedAutoLoginFallsBackToTheDialogWithTheRecordFilledIn) {
    struct Case {
        const char* operation;
        long result;
        const char* text;
    };
    // The two failures lie on either side of a created server, but DestroyServer is expected once
    // for both. Only the first text carries its code, [-3].
    for (const Case c : {Case{"CreateServer", -3, "[-3]内存分配失败，请检查是否有足够的内存空间!"},
                         Case{"Login", -1103, "登录失败，密码错误！"}}) {
        shown_.clear();
        loginDialogs_ = 0;
        business_.ClearCalls();
        // Both results go back to 0 before one is set: a CreateServer still returning -3 in the
        // second round would keep the start from reaching Login.
        business_.SetResult("CreateServer", 0);
        business_.SetResult("Login", 0);
        business_.SetResult(c.operation, c.result);
        CTavrinApp app(life_, Options());
        EXPECT_FALSE(app.InitInstance());
        EXPECT_TRUE(Shown(c.text)) << Joined(shown_);
        EXPECT_EQ(business_.CallCount("DestroyServer"), 1) << c.operation;
        EXPECT_EQ(loginDialogs_, 1);
        EXPECT_EQ(loginDialogServer_, "127.0.0.1");
        app.ExitInstance();
    }
}

TEST_F(TavrinApp, TheDialogsLoginStartsTheClient) {
    business_.AutoLogin.IsAutoLogin = false;
    loginAnswers_ = true;
    CTavrinApp app(life_, Options());
    ASSERT_TRUE(app.InitInstance()) << Joined(shown_);
    EXPECT_EQ(loginDialogs_, 1);
    EXPECT_NE(frame_, nullptr);
    app.ExitInstance();
}

TEST_F(TavrinApp, ASecondStartRaisesTheFirstAndEnds) {
    CTavrinApp first(life_, Options());
    ASSERT_TRUE(first.InitInstance());
    // Hidden first, so that the window becoming visible again proves the raise.
    frame_->window.ShowWindow(SW_HIDE);
    // The second start gets doubles of its own, so its calls can be told from those of the first.
    FakeBusiness otherBusiness;
    apptest::FakeLife otherLife(otherBusiness);
    CTavrinApp second(otherLife, Options());
    EXPECT_FALSE(second.InitInstance());
    EXPECT_TRUE(second.RaisedOther());
    EXPECT_TRUE(otherLife.Calls().empty()) << "the second start opens nothing";
    // Both starts run in this one thread, so the first handles the request only when the wait runs
    // its events.
    EXPECT_TRUE(uitest::WaitFor([&] { return frame_->window.IsWindowVisible(); }, 5000));
    second.ExitInstance();
    EXPECT_TRUE(otherLife.Calls().empty());
    first.ExitInstance();
}

TEST_F(TavrinApp, ASecondStartWhileTheLoginDialogStandsRaisesTheDialog) {
    business_.AutoLogin.IsAutoLogin = false;
    bool raisedOther = false;
    bool dialogRaised = false;
    // Replaces the handler of SetUp. The second start is made from inside the first one's dialog
    // call, while that InitInstance has not yet returned.
    kvui::test::SetModalHandler([&](CDialog& dialog) -> INT_PTR {
        if (dynamic_cast<CDlgLogin*>(&dialog) == nullptr)
            return IDCANCEL;
        dialog.ShowWindow(SW_HIDE);
        FakeBusiness otherBusiness;
        apptest::FakeLife otherLife(otherBusiness);
        CTavrinApp second(otherLife, Options());
        EXPECT_FALSE(second.InitInstance());
        raisedOther = second.RaisedOther();
        second.ExitInstance();
        // The wait has to happen here, while the dialog still exists; the result is kept for the
        // check after the start has ended.
        dialogRaised = uitest::WaitFor([&] { return dialog.IsWindowVisible(); }, 5000);
        return IDCANCEL;
    });
    CTavrinApp first(life_, Options());
    EXPECT_FALSE(first.InitInstance()) << "the dialog was cancelled afterwards";
    EXPECT_TRUE(raisedOther);
    EXPECT_TRUE(dialogRaised);
    first.ExitInstance();
}

TEST_F(TavrinApp, ATerminationRequestClosesTheFrameWithoutAQuestion) {
    CTavrinApp app(life_, Options());
    ASSERT_TRUE(app.InitInstance());
    // The signal goes to the test program itself. By default SIGTERM ends a process, so the test
    // only goes on if the app has taken the signal over.
    kill(getpid(), SIGTERM);
    EXPECT_TRUE(uitest::WaitFor([&] { return frame_->closes == 1; }, 5000));
    EXPECT_TRUE(shown_.empty()) << Joined(shown_);
    app.ExitInstance();
}

TEST_F(TavrinApp, ARestartStartsTheNewClientLastWithTheSingleInstanceSocketFree) {
    for (const bool requested : {false, true}) {
        CTavrinApp::Options options = Options();
        const std::string socket = options.instanceSocket;
        int restarts = 0;
        std::vector<std::string> closedBefore;
        // Starts as kUnavailable, so the check for kFirst cannot pass unless the callback ran and
        // got the socket.
        SingleInstance::Outcome newClient = SingleInstance::Outcome::kUnavailable;
        options.restart = [&] {
            ++restarts;
            closedBefore = life_.Calls();
            // The temporary guard lives only for this statement. Getting kFirst shows that the old
            // client had already let go of the socket.
            newClient = SingleInstance(socket).Acquire(nullptr);
            return true;
        };
        CTavrinApp app(life_, options);
        ASSERT_TRUE(app.InitInstance());
        // Can only be set once InitInstance has made the frame; the exit then has to read it from
        // there.
        frame_->restart = requested;
        life_.ClearCalls();
        app.ExitInstance();
        EXPECT_EQ(restarts, requested ? 1 : 0);
        if (requested) {
            EXPECT_EQ(newClient, SingleInstance::Outcome::kFirst);
            ASSERT_FALSE(closedBefore.empty());
            // UnInstance is the last closing step, so finding it at the end of the copied calls
            // proves that the restart came after the whole exit.
            EXPECT_EQ(closedBefore.back(), "UnInstance");
        }
    }
}

}  // namespace tavrin_app_test
