/*
 * Checks the window layer from the caller's side: geometry, styles, timers, dialogs, message boxes
 * and skin resources. The window tests create RecordingWnd objects, change them, and read the
 * outcome from the window calls, the Qt widget or the recorded messages. Where a user or a clock
 * would be needed, hooks in kvui::test supply the answer or move the time. Those hooks are not
 * tied to a window, so the tests that set them also put them back, or the next test would inherit
 * them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <thread>

#include "Platform/Ui/Dialog.h"
#include "Platform/Ui/MessageBox.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"

using uitest::RecordingWnd;
using uitest::WaitFor;

namespace {

TEST(Geometry, ChildRectanglesAndScreenConversions) {
    RecordingWnd top;
    ASSERT_TRUE(top.CreatePopup(CRect(300, 200, 500, 350)));
    top.ShowWindow(SW_SHOW);
    RecordingWnd child;
    ASSERT_TRUE(child.CreateChild(&top, CRect(10, 20, 110, 70), 42));

    CRect rect;
    child.GetClientRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 100, 50));
    child.GetWindowRect(&rect);
    // The parent's origin plus the child's offset: 300 + 10 = 310 and 200 + 20 = 220.
    EXPECT_EQ(rect, CRect(310, 220, 410, 270));
    top.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(10, 20, 110, 70));
    CPoint p(5, 6);
    child.ClientToScreen(&p);
    EXPECT_EQ(p, CPoint(315, 226));
    EXPECT_EQ(top.GetDlgItem(42), &child);
    EXPECT_EQ(child.GetParent(), &top);

    // A hidden window hears of its new size at once, as window code expects.
    top.ShowWindow(SW_HIDE);
    // Drops what creation and showing recorded, so that the count below covers the move alone.
    child.received.clear();
    child.MoveWindow(0, 0, 64, 32);
    ASSERT_EQ(child.Of(WM_SIZE).size(), 1u);
    EXPECT_EQ(child.Of(WM_SIZE)[0].lParam, MAKELPARAM(64, 32));
}

TEST(Geometry, ChildMovesIntoAnotherParentWithItsPlaceAndVisibility) {
    RecordingWnd first, second;
    ASSERT_TRUE(first.CreatePopup(CRect(0, 0, 300, 200)));
    ASSERT_TRUE(second.CreatePopup(CRect(400, 0, 700, 200)));
    first.ShowWindow(SW_SHOW);
    second.ShowWindow(SW_SHOW);
    RecordingWnd shown, hidden;
    ASSERT_TRUE(shown.CreateChild(&first, CRect(10, 20, 110, 70), 1));
    ASSERT_TRUE(hidden.CreateChild(&first, CRect(0, 0, 50, 50), 2));
    hidden.ShowWindow(SW_HIDE);

    EXPECT_EQ(shown.SetParent(&second), &first);
    EXPECT_EQ(hidden.SetParent(&second), &first);
    EXPECT_EQ(shown.GetParent(), &second);
    EXPECT_EQ(second.GetDlgItem(1), &shown);
    // The control id moves with the child: its old parent no longer finds it.
    EXPECT_EQ(first.GetDlgItem(1), nullptr);
    EXPECT_TRUE(shown.IsWindowVisible());
    EXPECT_FALSE(hidden.IsWindowVisible());
    CRect rect;
    shown.GetWindowRect(&rect);
    // The offset (10, 20) is kept and now counts from the new parent at (400, 0).
    EXPECT_EQ(rect, CRect(410, 20, 510, 70));
    // Only live child windows move.
    EXPECT_EQ(first.SetParent(&second), nullptr);
    RecordingWnd dead;
    EXPECT_EQ(shown.SetParent(&dead), nullptr);
    // A refused move leaves the child where it was.
    EXPECT_EQ(shown.GetParent(), &second);
}

TEST(Styles, ToolTopmostAndLayeredWindows) {
    RecordingWnd tip;
    ASSERT_TRUE(tip.CreatePopup(CRect(0, 0, 50, 20), WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
    const Qt::WindowFlags flags = tip.GetQWidget()->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);

    // A window made layered shows nothing until its alpha is set.
    tip.ModifyStyleEx(0, WS_EX_LAYERED);
    EXPECT_EQ(tip.GetLayeredAlpha(), 0);
    EXPECT_DOUBLE_EQ(tip.GetQWidget()->windowOpacity(), 0.0);
    EXPECT_TRUE(tip.SetLayeredWindowAttributes(0, 230, LWA_ALPHA));
    // Alpha 230 of 255 is an opacity of about 0.902.
    EXPECT_NEAR(tip.GetQWidget()->windowOpacity(), 230 / 255.0, 0.01);
}

TEST(Styles, OnlyAFullCaptionGivesAPopUpAFrame) {
    struct Case {
        DWORD style;
        bool frameless;
    };
    // WS_CAPTION includes the WS_BORDER bit, so the second case fails if a single shared bit is
    // taken for a caption.
    for (const Case c : {Case{WS_POPUP, true}, Case{WS_POPUP | WS_BORDER, true},
                         Case{WS_POPUP | WS_CAPTION, false}}) {
        RecordingWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", c.style, CRect(10, 10, 60, 30), nullptr, 0));
        EXPECT_EQ((wnd.GetQWidget()->windowFlags() & Qt::FramelessWindowHint) != 0, c.frameless)
            << std::hex << c.style;
    }
}

TEST(Timers, ManualClockFiresTimersInOrder) {
    // Switched before any timer is set, so that both run on the clock the test moves.
    kvui::test::UseManualTimers(true);
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreatePopup(CRect(0, 0, 10, 10)));
    wnd.SetTimer(100, 5000);
    wnd.SetTimer(1, 50);
    kvui::test::AdvanceTimers(4999);
    auto timers = wnd.Of(WM_TIMER);
    // The 50 ms timer is due at 50, 100 and so on up to 4950, which makes 99 times; the 5000 ms
    // timer is still 1 ms away.
    EXPECT_EQ(timers.size(), 99u);
    for (const auto& t : timers) EXPECT_EQ(t.wParam, 1u);
    // Both timers would be due at 5000; with this one killed, the last step can add only timer
    // 100.
    wnd.KillTimer(1);
    kvui::test::AdvanceTimers(1);
    timers = wnd.Of(WM_TIMER);
    ASSERT_EQ(timers.size(), 100u);
    EXPECT_EQ(timers.back().wParam, 100u);
    // A destroyed window's timers go with it.
    wnd.DestroyWindow();
    kvui::test::AdvanceTimers(10000);
    EXPECT_EQ(wnd.Of(WM_TIMER).size(), 100u);
    kvui::test::UseManualTimers(false);
}

constexpr UINT kTestTemplate = 9001;
constexpr UINT kSelfEndingTemplate = 9002;

// Counts how often the dialog is initialised and cancelled. With endAtInit it ends itself with 77
// from inside OnInitDialog.
class CountingDialog : public CDialog {
public:
    explicit CountingDialog(UINT id = kTestTemplate) : CDialog(id) {}
    BOOL OnInitDialog() override {
        ++inits;
        if (endAtInit) EndDialog(77);
        return TRUE;
    }
    void OnCancel() override {
        ++cancels;
        CDialog::OnCancel();
    }
    int inits = 0;
    int cancels = 0;
    bool endAtInit = false;
};

class Dialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        DialogTemplate t;
        t.style = WS_POPUP | WS_SYSMENU;
        t.cx = 207;
        t.cy = 129;
        RegisterDialogTemplate(kTestTemplate, t);
        RegisterDialogTemplate(kSelfEndingTemplate, t);
    }
    // Runs even when an ASSERT leaves a test early, so no handler reaches the next one.
    void TearDown() override { kvui::test::SetModalHandler(nullptr); }
};

TEST_F(Dialogs, TemplateSizeIsInDialogUnits) {
    // A horizontal unit is 1.5 pixels and a vertical one 1.625, rounded to the nearest pixel: 173
    // gives 259.5, so 260, and 108 gives 175.5, so 176. The template's 207 by 129 becomes 311 by
    // 210 in the same way, and that is the client area.
    EXPECT_EQ(DialogUnitsToPixels(173, 108), CSize(260, 176));
    CountingDialog dialog;
    ASSERT_TRUE(dialog.Create(kTestTemplate));
    CRect rect;
    dialog.GetClientRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 311, 210));
    EXPECT_EQ(dialog.inits, 1);
}

TEST_F(Dialogs, ModalDialogsAreAnsweredWithoutAUser) {
    CountingDialog dialog;
    kvui::test::SetModalHandler([](CDialog& d) {
        EXPECT_TRUE(d.IsInModalLoop());
        EXPECT_TRUE(d.IsWindowVisible());
        return static_cast<INT_PTR>(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetSafeHwnd(), 0);

    // Escape inside the loop ends it through OnCancel; a second run builds the window again.
    kvui::test::SetModalHandler([](CDialog& d) {
        // The key ends the dialog through OnCancel first, so the IDOK returned afterwards does not
        // replace IDCANCEL.
        kvtest::Key(d, Qt::Key_Escape);
        return static_cast<INT_PTR>(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.cancels, 1);
    EXPECT_EQ(dialog.inits, 2);

    // Without a handler the headless platform cancels.
    kvui::test::SetModalHandler(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(Dialogs, EndingInsideInitialisationAndUnknownTemplates) {
    CountingDialog ends(kSelfEndingTemplate);
    ends.endAtInit = true;
    // No modal handler is set, which alone would give IDCANCEL; 77 therefore comes from EndDialog
    // during initialisation.
    EXPECT_EQ(ends.DoModal(), 77);
    CountingDialog unknown(12345);
    // No template has this id, so DoModal gives -1 and OnInitDialog is not reached.
    EXPECT_EQ(unknown.DoModal(), -1);
    EXPECT_EQ(unknown.inits, 0);
}

TEST(MessageBoxes, AnsweredByTheTestWithTheirGbkTexts) {
    MessageBoxRequest seen;
    kvui::test::SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        seen = r;
        return IDYES;
    });
    EXPECT_EQ(MessageBox(0, "确定删除?", "提示", MB_YESNO), IDYES);
    EXPECT_EQ(seen.text, std::string("确定删除?"));
    EXPECT_EQ(seen.caption, std::string("提示"));
    EXPECT_EQ(seen.type, MB_YESNO);
    kvui::test::SetMessageBoxHandler(nullptr);
    // With no handler set, a yes/no box is answered with no.
    EXPECT_EQ(AfxMessageBox("x", MB_YESNO), IDNO);
    int fromWorker = -1;
    std::thread worker([&] { fromWorker = MessageBox(0, "x", "y", MB_OK); });
    worker.join();
    // Off the GUI thread the call returns 0, which is no button's id, instead of waiting for an
    // answer.
    EXPECT_EQ(fromWorker, 0);
}

TEST(ResourceModules, SkinsAreChosenByNameAmongTheInstalledOnes) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::string folder = root.path().toStdString();
    QDir(root.path()).mkpath("Nocta/png");
    QDir(root.path()).mkpath("Cyano");
    // The path carries the lookup key: the folder is the resource type in lower case, the file
    // name its number.
    std::ofstream(folder + "/Nocta/png/525.png", std::ios::binary) << "bytes";
    // An empty folder is enough to count as a skin, and the names come sorted although Nocta was
    // made first.
    EXPECT_EQ(ListInstalledSkins(folder), (std::vector<std::string>{"Cyano", "Nocta"}));

    struct Case {
        const char* stored;
        bool loads;
    };
    // The last part of the stored path, without its extension, picks the skin; the folders before
    // it do not matter, and both kinds of slash separate. A name that is not installed, dots or a
    // space give no module.
    for (const Case c :
         {Case{"\\Skin\\Black\\Nocta.dll", true}, Case{"\\Skin\\Blue\\Cyano.dll", true},
          Case{"Nocta", true}, Case{"/skin/Nocta.so", true}, Case{"\\Skin\\Glimra.dll", false},
          Case{"\\Skin\\..", false}, Case{"No cta.dll", false}, Case{"", false},
          Case{"\\Skin\\Black\\", false}}) {
        const HMODULE module = LoadSkinLibrary(folder, c.stored);
        EXPECT_EQ(module != 0, c.loads) << c.stored;
        if (module != 0) {
            EXPECT_TRUE(FreeResourceModule(module));
        }
    }

    const HMODULE nocta = LoadSkinLibrary(folder, "Nocta.dll");
    std::string bytes;
    EXPECT_TRUE(LoadResourceBytes(nocta, 525, "PNG", &bytes));
    EXPECT_EQ(bytes, "bytes");
    EXPECT_TRUE(LoadResourceBytes(nocta, 525, "png", &bytes));
    EXPECT_FALSE(LoadResourceBytes(nocta, 526, "PNG", &bytes));
    // Joined to the skin's folder, this type would lead to the existing file, so the refusal shows
    // that a type may not be a path.
    EXPECT_FALSE(LoadResourceBytes(nocta, 525, "../Nocta/png", &bytes));
    EXPECT_TRUE(FreeResourceModule(nocta));
    // The same request worked before the module was freed, so the handle itself has stopped being
    // valid.
    EXPECT_FALSE(LoadResourceBytes(nocta, 525, "PNG", &bytes));
}

}  // namespace
