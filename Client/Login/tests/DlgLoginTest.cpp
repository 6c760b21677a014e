// The login dialog against the business double: the entry checks in their order, the server
// and login failures, what a successful login stores, the stored record shown, the folding.
#include <unistd.h>

#include <QImage>
#include <cstdlib>
#include <string>

#include "Client/Login/tests/LoginTestSupport.h"
#include "Client/Update/ProfileIni.h"
#include "Testing/Support/Input.h"
#include "Testing/Support/TempFolder.h"

namespace login_colour {
// Turns a COLORREF into Qt's colour type, so that skin colours can be compared with the pixels of
// a grabbed picture.
inline QColor Q(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
// Compares channel by channel: a difference of 23 still matches, 24 does not. The margin lets
// slightly blended pixels count as the colour.
inline bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
           std::abs(a.blue() - b.blue()) < 24;
}
}  // namespace login_colour

namespace dlg_login_test {

// A set of entries that passes every check as it stands, so a test changes just the field it is
// about.
struct Entries {
    std::string ip = "127.0.0.1";
    std::string port = "5060";
    std::string user = "admin";
    std::string password = "secret";
    std::string mediaPort = "6000";
};

class DlgLoginFixture : public logintest::LoginTest {
protected:
    // The path lies in this fixture's temporary folder, and the file does not exist until a login
    // writes it.
    void SetUp() override {
        logintest::LoginTest::SetUp();
        ini_ = folder_.File("ClientUpdate.ini");
    }

    static void Fill(CDlgLogin& login, const Entries& e) {
        login.ServerIpEdit().SetWindowText(e.ip.c_str());
        login.PortEdit().SetWindowText(e.port.c_str());
        login.UserCombo().SetWindowText(e.user.c_str());
        login.PasswordEdit().SetWindowText(e.password.c_str());
        login.MediaPortEdit().SetWindowText(e.mediaPort.c_str());
    }

    // Runs the dialog; steps run inside it. The dialog's result.
    INT_PTR Run(std::function<void(CDlgLogin&)> steps, KvDOMAIN::LoginInfo record = {}) {
        // The hook has to be in place before DoModal, which calls it with the open dialog.
        inLogin = std::move(steps);
        CDlgLogin login(&business);
        login.SetUpdateIniPath(ini_);
        login.SetLoginInfo(record);
        const INT_PTR result = login.DoModal();
        // Read after the modal run, whatever its result, so a test can look at the record once the
        // dialog object is gone.
        login.GetLoginInfo(result_);
        return result;
    }

    // A missing file or key gives an empty string, which then fails the comparison in the test.
    std::string Ini(const char* key) {
        return kvupdate::GetProfileString(ini_, "Update", key, "", 260);
    }

    kvtest::TempFolder folder_;
    std::string ini_;
    KvDOMAIN::LoginInfo result_;
};

// Each row is one dialog run with faulty entries. The rows with two faults prove the order, since
// only the earlier check may speak.
TEST_F(DlgLoginFixture, EntriesAreCheckedInOrderAndTheFirstFailureIsTold) {
    struct Case {
        Entries entries;
        const char* text;
        int kind;
    };
    // Applies the change to a fresh valid set, so no fault leaks from one row into the next.
    auto with = [](auto change) {
        Entries e;
        change(e);
        return e;
    };
    // The limits are tested one step outside: 65536 for the port, 41 characters for the user name,
    // 21 for the password. The odd media port is the one row told with kind 3 instead of 2.
    const Case cases[] = {
        {with([](Entries& e) { e.ip = ""; e.port = ""; }), "请输入IP", 2},
        {with([](Entries& e) { e.ip = "1.2.3"; }), "IP格式错误", 2},
        {with([](Entries& e) { e.ip = "256.1.1.1"; }), "IP格式错误", 2},
        {with([](Entries& e) { e.ip = "1.2.3.4.5"; }), "IP格式错误", 2},
        {with([](Entries& e) { e.port = ""; e.user = ""; }), "请输入端口号", 2},
        {with([](Entries& e) { e.port = "abc"; }), "请输入端口号", 2},
        {with([](Entries& e) { e.port = "0"; }), "请输入端口号", 2},
        {with([](Entries& e) { e.port = "65536"; }), "请输入端口号", 2},
        {with([](Entries& e) { e.user = ""; }), "请输入用户名", 2},
        {with([](Entries& e) { e.user = std::string(41, 'u'); }), "用户名长度超过限定字符长度:40", 2},
        {with([](Entries& e) { e.password = ""; }), "请输入密码", 2},
        {with([](Entries& e) { e.password = std::string(21, 'p'); }), "密码长度超过限定字符长度:20", 2},
        {with([](Entries& e) { e.mediaPort = ""; }), "请输入媒体端口", 2},
        {with([](Entries& e) { e.mediaPort = "1"; }), "媒体端口必须是偶数", 3},
    };
    for (const Case& c : cases) {
        // Messages and recorded calls pile up across runs, so both are emptied before each row.
        shown.clear();
        business.ClearCalls();
        EXPECT_EQ(Run([&](CDlgLogin& login) {
                      Fill(login, c.entries);
                      login.OnButtonLogin();
                  }),
                  IDCANCEL);
        // Exactly one message, even where two entries are wrong. The assertion also guards the
        // access to shown[0] below.
        ASSERT_EQ(shown.size(), 1u) << c.text;
        EXPECT_EQ(shown[0].text, c.text);
        EXPECT_EQ(shown[0].kind, c.kind) << c.text;
        // The checks come before any server work, so a rejected entry leaves nothing to undo.
        EXPECT_EQ(business.CallCount("CreateServer"), 0) << c.text;
    }
}

// The accepted side of the limits: 40 and 20 characters still pass, and media port 0 passes as an
// even number although an empty entry is refused.
TEST_F(DlgLoginFixture, TheLongestNamesAndMediaPortZeroAreAccepted) {
    Entries e;
    e.user = std::string(40, 'u');
    e.password = std::string(20, 'p');
    e.mediaPort = "0";
    EXPECT_EQ(Run([&](CDlgLogin& login) {
                  Fill(login, e);
                  login.OnButtonLogin();
              }),
              IDOK);
    EXPECT_TRUE(shown.empty());
    // The record holds character arrays; wrapping them in a string compares contents, not
    // pointers.
    EXPECT_EQ(std::string(result_.UserName), e.user);
    EXPECT_EQ(result_.AVPort, 0);
}

TEST_F(DlgLoginFixture, AServerThatCannotBeCreatedIsToldAndDestroyed) {
    // The failure code is set on the double, and the entries are valid, so the run gets past the
    // checks and fails at CreateServer.
    business.SetResult("CreateServer", -1400);
    bool stillOpen = false;
    EXPECT_EQ(Run([&](CDlgLogin& login) {
                  Fill(login, Entries{});
                  login.OnButtonLogin();
                  // Taken inside the steps, because after DoModal has returned the loop is over in
                  // any case.
                  stillOpen = login.IsInModalLoop();
              }),
              IDCANCEL);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "[-1400]网络繁忙，请稍后重试...");
    // The server is destroyed once even though its creation failed, and Login is not tried after
    // it.
    EXPECT_EQ(business.CallCount("DestroyServer"), 1);
    EXPECT_EQ(business.CallCount("Login"), 0);
}

TEST_F(DlgLoginFixture, AFailedLoginDestroysTheServerAndLeavesTheUpdateFileAlone) {
    // CreateServer succeeds here and the worker's Login is what fails, so the server exists and
    // has to be destroyed again.
    business.SetResult("Login", -1102);
    bool stillOpen = false;
    std::string userAfter;
    EXPECT_EQ(Run([&](CDlgLogin& login) {
                  Fill(login, Entries{});
                  login.OnButtonLogin();
                  stillOpen = login.IsInModalLoop();
                  // Read while the dialog is still open, to show that a refused login leaves the
                  // operator's entries for another try.
                  userAfter = login.UserCombo().GetWindowText();
              }),
              IDCANCEL);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(userAfter, "admin") << "the entries are kept";
    // The progress window has told the failure already; a second message from the login dialog
    // would make this 2.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "登录失败，用户名错误！");
    EXPECT_EQ(business.CallCount("DestroyServer"), 1);
    // access returns -1 for a file that does not exist, so the failed login has not even created
    // it.
    EXPECT_EQ(access(ini_.c_str(), F_OK), -1);
    EXPECT_EQ(business.CallCount("SaveAutoLoginInfo"), 0);
}

// Runs the same login without and with the auto login box, and compares what reaches the business
// layer with what the dialog keeps for itself.
TEST_F(DlgLoginFixture, ALoginStoresTheUpdateServerAndTheRecordWithThePasswordOnlyForAutoLogin) {
    for (const bool autoLogin : {false, true}) {
        business.ClearCalls();
        EXPECT_EQ(Run([&](CDlgLogin& login) {
                      Fill(login, Entries{});
                      // Entry 0 of the transport list is the one stored as protocol 2 below.
                      login.TransportCombo().SetCurSel(0);
                      login.AutoLoginCheck().SetCheck(autoLogin ? 1 : 0);
                      login.OnButtonLogin();
                  }),
                  IDOK);
        EXPECT_EQ(Ini("IP"), "127.0.0.1");
        // The port written for the update server is not the login port itself: 5060 entered gives
        // 5062.
        EXPECT_EQ(Ini("Port"), "5062");
        const auto calls = business.Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "CreateServer"), 1);
        KvDOMAIN::LoginInfo stored;
        {
            // Copied under the double's lock, since Login runs on a worker thread; the
            // expectations then work on the copy without holding it.
            std::lock_guard<std::mutex> guard(business.Lock());
            stored = business.AutoLogin;
        }
        EXPECT_EQ(stored.IsAutoLogin, autoLogin);
        // Without auto login the stored password is empty, while the other fields are stored in
        // both runs.
        EXPECT_EQ(std::string(stored.Password), autoLogin ? "secret" : "") << autoLogin;
        EXPECT_EQ(std::string(stored.ServerIp), "127.0.0.1");
        EXPECT_EQ(stored.PortNum, 5060);
        EXPECT_EQ(stored.Protocol, 2);
        EXPECT_EQ(stored.AVPort, 6000);
        EXPECT_EQ(std::string(result_.Password), "secret") << "the dialog's own record keeps it";
    }
}

TEST_F(DlgLoginFixture, TheProgressWindowStandsBelowTheDialogAndCoversNoneOfItsRows) {
    CRect dialog;
    EXPECT_EQ(Run([&](CDlgLogin& login) {
                  Fill(login, Entries{});
                  // Both rectangles are in screen coordinates. This one is taken before the click,
                  // while the dialog is open.
                  login.GetWindowRect(&dialog);
                  // A real mouse click goes through the button, so the whole path from input to
                  // progress window is covered.
                  kvtest::Click(*login.GetDlgItem(CDlgLogin::kLoginButton), QPoint(10, 10));
              }),
              IDOK);
    // An empty rectangle would mean that no progress window was seen, and the overlap test would
    // then prove nothing.
    ASSERT_FALSE(progressRect.IsRectEmpty());
    // Two rectangles overlap only when they cross on both axes. The strict comparisons let windows
    // that share just an edge count as apart.
    const bool overlaps = progressRect.left < dialog.right && dialog.left < progressRect.right &&
                          progressRect.top < dialog.bottom && dialog.top < progressRect.bottom;
    EXPECT_FALSE(overlaps) << progressRect.left << "," << progressRect.top << " over the dialog at " << dialog.left
        << "," << dialog.top << " " << dialog.Width() << "x" << dialog.Height();
    EXPECT_GE(progressRect.top, dialog.bottom);
}

// In the second row 1035 + 8 + 65 = 1108 passes the bottom at 1040, so the window goes above: 700
// - 8 - 65 = 627. In the third, x = -100 + (200 - 270) / 2 = -135 is pulled back to 0.
TEST(LoginningPlace, StandsBelowElseAboveAndInsideTheWorkArea) {
    const CRect work(0, 0, 1920, 1040);
    const CSize size(270, 65);
    const struct {
        CRect from;
        CRect expected;
    } cases[] = {
        {CRect(784, 372, 1135, 707), CRect(824, 715, 1094, 780)},   // centred below
        {CRect(784, 700, 1135, 1035), CRect(824, 627, 1094, 692)},  // no room below: above
        {CRect(-100, 372, 100, 707), CRect(0, 715, 270, 780)},      // kept on the screen
    };
    for (const auto& c : cases) {
        const CRect placed = CDlgLoginning::PlaceBeside(c.from, size, work);
        EXPECT_TRUE(placed == c.expected) << placed.left << "," << placed.top;
    }
}

TEST_F(DlgLoginFixture, TheStoredRecordIsShown) {
    {
        std::lock_guard<std::mutex> guard(business.Lock());
        // The last name in the list is the one the dialog is expected to show.
        business.LoginUserNames = {"first", "latest"};
    }
    struct Case {
        int protocol;
        const char* transport;
    };
    // Protocol 2 shows TCP; 1 and the otherwise unused 3 both show RTP, so RTP is the fallback for
    // other values tried here.
    for (const Case c : {Case{2, "TCP"}, Case{1, "RTP"}, Case{3, "RTP"}}) {
        KvDOMAIN::LoginInfo record;
        std::snprintf(record.ServerIp, sizeof(record.ServerIp), "10.0.0.5");
        record.PortNum = 0;
        // A negative media port is expected to appear as 0, unlike port 0, which leaves its field
        // empty.
        record.AVPort = -2;
        record.Protocol = c.protocol;
        record.IsAutoLogin = true;
        std::snprintf(record.LocalIp, sizeof(record.LocalIp), "203.0.113.77");  // not ours
        // The steps only look at the fields and do not log in, so the result of the run is of no
        // interest.
        Run(
            [&](CDlgLogin& login) {
                EXPECT_EQ(login.ServerIpEdit().GetWindowText(), "10.0.0.5");
                EXPECT_EQ(login.PortEdit().GetWindowText(), "") << "port 0 stays empty";
                EXPECT_EQ(login.UserCombo().GetCount(), 2);
                EXPECT_EQ(login.UserCombo().GetWindowText(), "latest");
                EXPECT_EQ(login.MediaPortEdit().GetWindowText(), "0");
                EXPECT_EQ(login.TransportCombo().GetWindowText(), c.transport) << c.protocol;
                EXPECT_EQ(login.AutoLoginCheck().GetCheck(), 1);
                // The list depends on the machine's network addresses and may be empty. A recorded
                // address the machine does not have leaves the first entry selected.
                if (login.LocalIpCombo().GetCount() > 0) {
                    EXPECT_EQ(login.LocalIpCombo().GetCurSel(), 0);
                }
                EXPECT_FALSE(login.IsExpanded());
            },
            record);
    }
}

// Unfolding is free, but folding hides the media port field, so it is refused while that entry is
// odd.
TEST_F(DlgLoginFixture, TheAdvancedPartUnfoldsAndFoldsOnlyWithAnEvenMediaPort) {
    Run([&](CDlgLogin& login) {
        CRect before;
        login.GetWindowRect(&before);
        login.OnExpand();
        CRect open;
        login.GetWindowRect(&open);
        EXPECT_EQ(open.Height(), before.Height() + CDlgLogin::kAdvancedHeight);
        // Asks the widget for its own hidden flag, which does not depend on whether its parents
        // are on screen.
        EXPECT_FALSE(login.MediaPortEdit().GetQWidget()->isHidden());
        // An odd value keeps the part open and is told once; the even 8 further down then lets it
        // fold.
        login.MediaPortEdit().SetWindowText("7");
        login.OnCollapse();
        EXPECT_TRUE(login.IsExpanded());
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "媒体端口必须是偶数");
        login.MediaPortEdit().SetWindowText("8");
        login.OnCollapse();
        EXPECT_FALSE(login.IsExpanded());
        CRect closed;
        login.GetWindowRect(&closed);
        // The folded height has to return exactly, or each unfolding and folding would leave the
        // dialog a little larger or smaller.
        EXPECT_EQ(closed.Height(), before.Height());
        EXPECT_TRUE(login.MediaPortEdit().GetQWidget()->isHidden());
    });
}

TEST_F(DlgLoginFixture, TheAdvancedFieldsStandInAFramedGroupWithItsCaption) {
    Run([&](CDlgLogin& login) {
        CWnd* group = login.GetDlgItem(CDlgLogin::kAdvancedGroup);
        ASSERT_NE(group, nullptr);
        // The mask cuts the button type out of the style word, since other style bits may be set
        // beside it.
        EXPECT_EQ(group->GetStyle() & BS_TYPEMASK, BS_GROUPBOX);
        EXPECT_FALSE(group->IsWindowVisible());
        // The operator unfolds the part with the expand button.
        CWnd* expand = login.GetDlgItem(CDlgLogin::kExpandButton);
        ASSERT_NE(expand, nullptr);
        // Press and release at the same point make one click on the button.
        Mouse(*expand, QEvent::MouseButtonPress, 5, 5, Qt::LeftButton);
        Mouse(*expand, QEvent::MouseButtonRelease, 5, 5, Qt::LeftButton);
        ASSERT_TRUE(login.IsExpanded());
        ASSERT_TRUE(group->IsWindowVisible());
        // Grabbed only after unfolding, as the group is hidden before that.
        const QImage shot = uitest::Grab(*group);
        CRect r;
        group->GetClientRect(&r);
        // The frame's left and bottom lines below the caption.
        EXPECT_EQ(uitest::PixelAt(shot, 0, r.Height() / 2), GetSysColor(COLOR_BTNSHADOW));
        // The bottom line is looked for one row above the last, in the middle of the width; the
        // left line in column 0 at half height.
        EXPECT_EQ(uitest::PixelAt(shot, r.Width() / 2, r.Height() - 2),
                  GetSysColor(COLOR_BTNSHADOW));
        // Clicks inside the frame reach the fields, not the group.
        EXPECT_TRUE(group->GetQWidget()->testAttribute(Qt::WA_TransparentForMouseEvents));
    });
}

TEST_F(DlgLoginFixture, TheAutoLoginBoxWritesInTheDialogsTextColour) {
    Run([&](CDlgLogin& login) {
        LoginDialogStyle style;
        // The expected colours come from the loaded skin, so the test follows the skin and not
        // fixed values.
        ASSERT_TRUE(SkinXml::GetInstance()->GetLoginDialogStyle("Function", "Login", style));
        const QColor text = login_colour::Q(style.inputTextColor.ToColorRef());
        const QColor back = login_colour::Q(style.fieldBkColor.ToColorRef());
        const QImage shot = uitest::Grab(login.AutoLoginCheck());
        // The caption's strokes come out in the text colour on the dialog's own background.
        bool inked = false;
        // Both flags stay set once a matching pixel is found, so one pixel of each colour anywhere
        // in the box is enough.
        bool onBackground = false;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor p = shot.pixelColor(x, y);
                inked = inked || login_colour::Near(p, text);
                onBackground = onBackground || login_colour::Near(p, back);
            }
        }
        EXPECT_TRUE(inked);
        EXPECT_TRUE(onBackground);
    });
}

// Builds the dialog itself, because Run passes the double and this case needs a null business. No
// message is shown and the dialog ends with Cancel.
TEST_F(DlgLoginFixture, WithoutTheBusinessLayerLoginDoesNothing) {
    inLogin = [](CDlgLogin& login) { login.OnButtonLogin(); };
    CDlgLogin login(nullptr);
    login.SetUpdateIniPath(ini_);
    EXPECT_EQ(login.DoModal(), IDCANCEL);
    EXPECT_TRUE(shown.empty());
}

}  // namespace dlg_login_test
