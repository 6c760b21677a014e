// The main frame with the real business manager against the test platform (a second SIP
// stack on loopback): the start-up loads the platform's catalogues into the caches, the
// platform's forced log-off ends the client with its notice, and silent keepalives bring the
// reconnect dialog, which closes when the platform answers again.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "Business/tests/support/PlatformSession.h"
#include "Client/Frame/DlgClientUserReLogin.h"
#include "Client/Frame/DlgForceUserOffline.h"
#include "Client/Frame/DlgModifyPSW.h"
#include "Client/Frame/DlgReconnect.h"
#include "Client/Frame/tests/MainFrameTestSupport.h"
#include "Signalling/Session/SokelTime.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/Input.h"
#include "UiKit/DlgMessage.h"

namespace frame_platform_test {

constexpr const char* kUser = "34020000002220000003";
constexpr const char* kPassword = "secret";

// Two clocks run here. Signalling goes over real sockets in real time, shortened by the SokelTime
// scale, while the dialogs' timers follow the manual clock and move only with Advance. Tests that
// need the frame call MakeFrame first, then set onDialog to steer the dialogs that open later.
class FrameWithPlatform : public kittest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        SetShellSkinModule(skin_);
        // The platform session's keepalive and re-login times, twenty times faster.
        SokelTime::SetScale(0.05);
        // Registered by address, so the factory has to stay in place until the session is logged
        // out; TearDown removes it only after that.
        SetNetInterfaceFactory(&factory_);
        kvtest::PlatformOptions options;
        options.users[kUser] = kPassword;
        platform_ = std::make_unique<kvtest::TestPlatform>(options);
        std::string error;
        ASSERT_TRUE(platform_->Start(&error)) << error;
        business_ = kvplatformsession::LogIn(platform_->SipPort(), kUser, kPassword);
        ASSERT_NE(business_, nullptr);
        ui_.SetBusiness(business_);
        // The start-up window goes to RunInit, even when a test has set onDialog. Without
        // onDialog, other dialogs get up to 20 seconds to end by themselves.
        kvui::test::SetModalHandler([this](CDialog& d) -> INT_PTR {
            if (auto* init = dynamic_cast<CDlgInit*>(&d)) return RunInit(*init);
            if (onDialog) return onDialog(d);
            uitest::WaitFor([&] { return !d.IsInModalLoop(); }, 20000);
            return IDCANCEL;
        });
    }
    void TearDown() override {
        // The handler captures this fixture, so it goes first. The frame holds a raw pointer to
        // the business manager and must be destroyed before the log-out, and the platform stays up
        // until then to answer it.
        kvui::test::SetModalHandler(nullptr);
        frame_.reset();
        kvplatformsession::LogOut(business_);
        platform_.reset();
        SetNetInterfaceFactory(nullptr);
        // The scale is global; left at 0.05 it would speed up the tests that follow.
        SokelTime::SetScale(1.0);
        SetShellSkinModule(0);
        KitTest::TearDown();
    }
    // The start-up window against the platform: the timers move on as the manual clock says.
    INT_PTR RunInit(CDlgInit& init) {
        // An EXPECT because ASSERT returns without a value, which a function returning INT_PTR
        // does not allow.
        EXPECT_TRUE(uitest::WaitFor([&] { return init.TotalSteps() == 5; }));
        Advance(CDlgInit::kCreateMs);
        QElapsedTimer clock;
        clock.start();
        while (init.IsInModalLoop() && clock.elapsed() < 60000) {
            const int step = init.Step();
            // Each step has five real seconds to move on or to end the window. If it does not, the
            // test is marked failed and the manual clock jumps past the answer limit, so the
            // window gives the request up and the loop does not hang on it.
            if (!uitest::WaitFor([&] { return init.Step() != step || !init.IsInModalLoop(); }, 5000)) {
                ADD_FAILURE() << "no answer for " << init.ProgressLine();
                Advance(CDlgInit::kAnswerMs);
            }
        }
        // Copied while the window still exists; the tests read it after MakeFrame.
        history_ = init.ProgressHistory();
        return IDCANCEL;
    }
    void MakeFrame() {
        MainFrameParts parts;
        // A short interval, so that missing answers are noticed quickly.
        parts.keepAliveSeconds = 1;
        // Reads business_ when called, not when the frame is made.
        parts.queryAssetDir = [this] { return business_->QueryAssetDir(); };
        parts.onClosed = [this] { closed_ = true; };
        frame_ = std::make_unique<CMainFrame>(business_, &ui_, std::move(parts));
        // Create shows the start-up window, which the modal handler drives through RunInit, so the
        // catalogues are loaded by the time it returns.
        ASSERT_TRUE(frame_->Create(1));
    }

    kvplatformsession::ProgramFolderFactory factory_{KV_BIN_DIR};
    std::unique_ptr<kvtest::TestPlatform> platform_;
    BusinessManager* business_ = nullptr;
    CUIManager ui_;
    std::unique_ptr<CMainFrame> frame_;
    std::vector<std::string> history_;
    std::function<INT_PTR(CDialog&)> onDialog;
    bool closed_ = false;
};

TEST_F(FrameWithPlatform, StartUpLoadsThePlatformsCataloguesIntoTheCaches) {
    MakeFrame();
    std::map<std::string, KvDOMAIN::Department> departments;
    std::map<std::string, KvDOMAIN::Camera> cameras;
    business_->GetDepartmentRsrc(departments);
    business_->GetCamerRsrc(cameras);
    EXPECT_FALSE(departments.empty());
    EXPECT_FALSE(cameras.empty());
    // Failed and timed-out requests both leave a line with this word, so its absence means that
    // none of them went wrong that way.
    for (const std::string& line : history_) EXPECT_EQ(line.find("失败"), std::string::npos) << line;
    // The rest follows without waiting.
    EXPECT_TRUE(uitest::WaitFor([&] {
        std::vector<KvDOMAIN::CustomGroup> groups;
        std::vector<KvDOMAIN::Group_Camera> members;
        // The custom groups are not among the five start-up steps and arrive later, hence the
        // polling.
        business_->GetCustomGroupRsrc(groups, members);
        return !groups.empty();
    }, 20000));
}

TEST_F(FrameWithPlatform, ForcedOfflineEndsTheClientWithItsNotice) {
    MakeFrame();
    std::string notice;
    onDialog = [&](CDialog& d) -> INT_PTR {
        if (auto* n = dynamic_cast<CDlgForceUserOffline*>(&d)) notice = n->GetLabelText();
        // The exit window gets up to 20 seconds because it ends itself once the log-out is done.
        // Other dialogs get 0 and are closed straight away by the value returned.
        uitest::WaitFor([&] { return !d.IsInModalLoop(); }, dynamic_cast<CDlgFini*>(&d) ? 20000 : 0);
        return IDCANCEL;
    };
    // 200 is the SIP success status: the client accepted the message. The effects come later, so
    // closed_ is polled.
    ASSERT_EQ(platform_->SendForceOffline(kUser), 200);
    ASSERT_TRUE(uitest::WaitFor([&] { return closed_; }, 30000));
    EXPECT_FALSE(notice.empty());
    EXPECT_TRUE(frame_->IsClosed());
}

TEST_F(FrameWithPlatform, LoginElsewhereEndsTheClientWithItsNotice) {
    MakeFrame();
    std::string notice;
    onDialog = [&](CDialog& d) -> INT_PTR {
        if (auto* n = dynamic_cast<CDlgClientUserReLogin*>(&d)) notice = n->GetLabelText();
        uitest::WaitFor([&] { return !d.IsInModalLoop(); }, dynamic_cast<CDlgFini*>(&d) ? 20000 : 0);
        return IDCANCEL;
    };
    ASSERT_EQ(platform_->SendReLogin("10.20.30.40", 5060), 200);
    ASSERT_TRUE(uitest::WaitFor([&] { return closed_; }, 30000));
    // The notice must carry the address and port exactly as the platform sent them.
    EXPECT_EQ(notice, "当前用户在异地重复登录，地址：10.20.30.40，端口：5060");
}

TEST_F(FrameWithPlatform, SilentKeepalivesBringTheReconnectDialogAndAnswersCloseIt) {
    MakeFrame();
    bool reconnectShown = false;
    INT_PTR reconnectResult = 0;
    onDialog = [&](CDialog& d) -> INT_PTR {
        if (dynamic_cast<CDlgReconnect*>(&d)) {
            reconnectShown = true;
            // Answers resume only once the dialog is up, so it must have been the silence that
            // opened it and the answers that close it.
            platform_->AnswerKeepalives(true);
            QElapsedTimer clock;
            clock.start();
            while (d.IsInModalLoop() && clock.elapsed() < 30000) {
                // Each pass moves the dialog's timer by one period, then spends 50 real
                // milliseconds, as the condition is never true, so that keepalives can travel.
                Advance(CDlgReconnect::kTimerMs);
                uitest::WaitFor([] { return false; }, 50);
            }
            // Stays 0 if the dialog was still open after 30 seconds, which fails the check below.
            reconnectResult = d.IsInModalLoop() ? 0 : IDOK;
            return IDCANCEL;
        }
        return IDCANCEL;
    };
    platform_->AnswerKeepalives(false);
    ASSERT_TRUE(uitest::WaitFor([&] { return reconnectShown; }, 30000));
    EXPECT_EQ(reconnectResult, IDOK);
    EXPECT_FALSE(frame_->IsClosed());
}

// Mended: the platform never answered, so the dialog hung for half a minute and failed.
TEST_F(FrameWithPlatform, APasswordChangedThroughTheDialogIsTheOneTheNextLoginNeeds) {
    std::vector<std::string> boxes;
    onDialog = [&](CDialog& d) -> INT_PTR {
        // The message box opens while the click further down is still being handled, so this
        // handler is entered a second time, inside the first.
        if (auto* box = dynamic_cast<CDlgMessage*>(&d)) {
            boxes.push_back(box->GetMessageText());
            return IDOK;
        }
        if (dynamic_cast<CDlgModifyPSW*>(&d) == nullptr) return IDCANCEL;
        for (const auto& [id, text] : {std::pair<UINT, const char*>{CDlgModifyPSW::kOldEditId, kPassword},
                                       {CDlgModifyPSW::kNewEditId, "fresh1"},
                                       {CDlgModifyPSW::kConfirmEditId, "fresh1"}}) {
            d.GetDlgItem(id)->SetWindowText(text);
        }
        CWnd* modify = d.GetDlgItem(CDlgModifyPSW::kModifyButtonId);
        kvtest::Click(*modify, modify->GetQWidget()->rect().center());
        // A successful change has already ended the dialog by the time the click returns.
        return d.IsInModalLoop() ? IDCANCEL : IDOK;
    };
    // No main frame is needed here: the dialog is wired straight to the real session's request.
    CDlgModifyPSW dialog(nullptr, business_, [this](const char* password, bool& changed) {
        return business_->RequestChangePW(password, changed);
    });
    dialog.SetSkinModule(skin_);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(boxes, std::vector<std::string>{"密码修改成功,请重新登录."});

    // The change only proves itself at a new login, so the session ends first. business_ takes the
    // result of each attempt, which leaves TearDown the last session to log out.
    kvplatformsession::LogOut(business_);
    business_ = kvplatformsession::LogIn(platform_->SipPort(), kUser, kPassword);
    EXPECT_EQ(business_, nullptr) << "the old password no longer logs in";
    business_ = kvplatformsession::LogIn(platform_->SipPort(), kUser, "fresh1");
    EXPECT_NE(business_, nullptr);
}

}  // namespace frame_platform_test
