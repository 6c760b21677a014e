/*
 * Runs the message box modally and inspects it from a handler that stands in for the user. Each
 * handler is installed with SetModalHandler before the box is shown, and it receives the live
 * dialog, in which it reads children or clicks buttons. Its return value becomes the result of
 * DoModal unless the dialog has already ended itself. Handlers capture locals by reference, which
 * works because the modal call returns before those locals go out of scope.
 */
#include <cstring>

#include "Platform/Ui/Image.h"
#include "Testing/Support/Input.h"
#include "UiKit/DlgMessageEx.h"
#include "UiKit/tests/KitTestSupport.h"

using uitest::PixelAt;

namespace kv_messageboxtest {

// A message box of 300 x 200 client pixels, looked at from inside its modal loop.
template <class Base>
class SizedBox : public Base {
public:
    using Base::Base;
    // The resize comes before the base class initialises, so that its layout works from 300 x 200.
    // The expected rectangles below depend on that order: a button top of 150 is the height 200
    // less 50.
    BOOL OnInitDialog() override {
        this->MoveWindow(0, 0, 300, 200);
        return Base::OnInitDialog();
    }
};

class MessageBoxTest : public kittest::KitTest {
protected:
    // Converts the child's screen rectangle to the dialog's client coordinates, so the expected
    // values do not depend on where the dialog stands on the screen.
    static CRect ChildRect(CDialog& dialog, UINT id) {
        CWnd* child = dialog.GetDlgItem(static_cast<int>(id));
        CRect rect;
        if (child == nullptr) return rect;
        child->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        return rect;
    }
    // Gives null both for a missing child and for a child of another class, so a non-null result
    // proves the control is a CPngButton.
    static CPngButton* Button(CDialog& dialog, int id) {
        return dynamic_cast<CPngButton*>(dialog.GetDlgItem(id));
    }
};

TEST_F(MessageBoxTest, ButtonsFollowTheType) {
    struct Case {
        int type;
        const char* first;
        const char* second;
        CRect firstRect;
        CRect secondRect;
        bool secondVisible;
    };
    // Bottom edge of the client area. The button row runs from 200 - 50 = 150 to 200 - 22 = 178.
    const int b = 200;
    for (const Case& c : {
             // Two buttons of 92 pixels stand 5 pixels either side of the middle, 150: 150 - 97 =
             // 53 to 145, and 155 to 247. A single button is centred, 150 - 46 = 104 to 196. A 20
             // x 20 rectangle at the origin marks a button the layout did not place. That holds
             // for the second button of types 2 and 3, and for both buttons of type 7, where the
             // second also stays visible.
             Case{1, "是", "否", CRect(53, b - 50, 145, b - 22), CRect(155, b - 50, 247, b - 22),
                  true},
             Case{2, "确定", "取消", CRect(104, b - 50, 196, b - 22), CRect(0, 0, 20, 20), false},
             Case{3, "确定", "取消", CRect(104, b - 50, 196, b - 22), CRect(0, 0, 20, 20), false},
             Case{7, "确定", "取消", CRect(0, 0, 20, 20), CRect(0, 0, 20, 20), true},
         }) {
        SizedBox<CDlgMessage> box(skin_, nullptr);
        box.SetTitle("提示");
        box.SetMessageText("确定要删除吗？");
        box.SetMessageType(c.type);
        kvui::test::SetModalHandler([&](CDialog& d) {
            CPngButton* first = Button(d, IDOK);
            CPngButton* second = Button(d, IDCANCEL);
            EXPECT_NE(first, nullptr);
            EXPECT_NE(second, nullptr);
            // The lambda has to return a value, so ASSERT macros cannot be used in it. This return
            // keeps null pointers from being used below, and IDCANCEL also fails the check on
            // DoModal.
            if (first == nullptr || second == nullptr) return static_cast<INT_PTR>(IDCANCEL);
            EXPECT_EQ(first->GetButtonText(), c.first) << c.type;
            EXPECT_EQ(second->GetButtonText(), c.second) << c.type;
            EXPECT_EQ(ChildRect(d, IDOK), c.firstRect) << c.type;
            EXPECT_EQ(ChildRect(d, IDCANCEL), c.secondRect) << c.type;
            EXPECT_EQ(second->IsWindowVisible() != FALSE, c.secondVisible) << c.type;
            EXPECT_EQ(ChildRect(d, CDlgMessage::kTextId), CRect(120, 80, 290, 130)) << c.type;
            // The caption's close button stays unless the caller hides it.
            EXPECT_NE(d.GetDlgItem(CDlgBaseMode::kCloseButtonId), nullptr);
            EXPECT_EQ(d.GetWindowText(), "提示");
            return static_cast<INT_PTR>(IDOK);
        });
        EXPECT_EQ(box.DoModal(), IDOK);
    }
}

TEST_F(MessageBoxTest, EveryWayOutGivesOneOrTwo) {
    struct Case {
        const char* way;
        std::function<void(CDialog&)> act;
        INT_PTR result;
    };
    // Both keys go to the first button, not to the dialog, so Escape must cancel even when it
    // arrives at the button that answers IDOK.
    const auto key = [](CDialog& d, Qt::Key k) {
        kvtest::Key(*d.GetDlgItem(IDOK), k);
    };
    for (const Case& c : {
             Case{"first", [](CDialog& d) { Button(d, IDOK)->click(); }, IDOK},
             Case{"second", [](CDialog& d) { Button(d, IDCANCEL)->click(); }, IDCANCEL},
             Case{"enter", [&](CDialog& d) { key(d, Qt::Key_Return); }, IDOK},
             Case{"escape", [&](CDialog& d) { key(d, Qt::Key_Escape); }, IDCANCEL},
             Case{"close", [](CDialog& d) { Button(d, CDlgBaseMode::kCloseButtonId)->click(); },
                  IDCANCEL},
         }) {
        // A notice: the second button is hidden, and Escape still cancels.
        SizedBox<CDlgMessage> box(skin_, nullptr);
        box.SetMessageType(CDlgMessage::kNotice);
        kvui::test::SetModalHandler([&](CDialog& d) {
            c.act(d);
            // Not reached when the dialog ended itself.
            return static_cast<INT_PTR>(99);
        });
        // 99 is neither IDOK nor IDCANCEL, so an action that fails to end the dialog shows up here
        // as a wrong result.
        EXPECT_EQ(box.DoModal(), c.result) << c.way;
    }
}

TEST_F(MessageBoxTest, ANoticeIsAPromptWithOneButton) {
    const CDlgMessage* shown = nullptr;
    std::string title, text;
    // Starts as true, so the final check can pass only if the handler ran and found the second
    // button hidden or absent.
    bool secondVisible = true;
    kvui::test::SetModalHandler([&](CDialog& d) {
        shown = dynamic_cast<CDlgMessage*>(&d);
        if (shown != nullptr) {
            // Copied into strings because ShowNotice makes the box itself, and the box need not
            // exist any more when the checks run. For the same reason the pointer is afterwards
            // only compared with null.
            title = shown->GetTitle();
            text = shown->GetMessageText();
        }
        CPngButton* second = Button(d, IDCANCEL);
        secondVisible = second != nullptr && second->IsWindowVisible() != FALSE;
        return static_cast<INT_PTR>(IDOK);
    });
    ShowNotice(skin_, nullptr, "摄像机不在线！");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(title, "提示");
    EXPECT_EQ(text, "摄像机不在线！");
    EXPECT_FALSE(secondVisible);
}

TEST_F(MessageBoxTest, TypeIconAtItsCornerAndNoneForOtherTypes) {
    KvImage icon;
    ASSERT_TRUE(icon.LoadResource(skin_, 539, RT_PNG));
    for (const int type : {1, 9}) {
        SizedBox<CDlgMessage> box(skin_, nullptr);
        box.SetMessageType(type);
        kvui::test::SetModalHandler([&](CDialog& d) {
            const QImage shot = uitest::Grab(d);
            // The icon's middle at its natural size from (40, 65); the body colour otherwise.
            const int x = icon.GetWidth() / 2;
            const int y = icon.GetHeight() / 2;
            if (type == 1) {
                // The points match only if the icon is drawn unscaled with its corner at (40, 65).
                // For a 64 x 64 icon this would compare window point (72, 97) with image point
                // (32, 32).
                EXPECT_EQ(PixelAt(shot, 40 + x, 65 + y), PixelAt(icon.GetQImage(), x, y));
            } else {
                EXPECT_EQ(PixelAt(shot, 40 + x, 65 + y), RGB(226, 226, 226));
            }
            return static_cast<INT_PTR>(IDOK);
        });
        box.DoModal();
    }
}

TEST_F(MessageBoxTest, TextsAreBoundedCopiesAndNullKeepsThem) {
    CDlgMessage box(skin_, nullptr);
    box.SetTitle("提示");
    box.SetTitle(nullptr);
    EXPECT_STREQ(box.GetTitle(), "提示");
    const std::string ascii(300, 'a');
    box.SetMessageText(ascii.c_str());
    EXPECT_EQ(std::strlen(box.GetMessageText()), 255u);
    // 128 two-byte characters: 127 fit whole into 255 bytes.
    std::string chinese;
    for (int i = 0; i < 128; ++i) chinese += "字";
    box.SetTitle(chinese.c_str());
    // 128 characters take 256 bytes, one more than fits. Cutting at 255 would split the last one,
    // so the text ends after 127 characters, at 254 bytes.
    EXPECT_EQ(std::strlen(box.GetTitle()), 254u);
    EXPECT_EQ(std::string(box.GetTitle()), chinese.substr(0, 254));
}

TEST_F(MessageBoxTest, TheProcessSkinModuleIsTakenAtConstruction) {
    CDlgMessage box(nullptr);
    // Cleared after the box is constructed but before it is shown. The button strip can then load
    // only if the box kept the module it found in its constructor.
    SetKitSkinModule(0);
    box.SetMessageType(CDlgMessage::kNotice);
    kvui::test::SetModalHandler([&](CDialog& d) {
        // The strip came from the module of construction time.
        EXPECT_GT(Button(d, IDOK)->GetFrameWidth(), 0);
        return static_cast<INT_PTR>(IDOK);
    });
    EXPECT_EQ(box.DoModal(), IDOK);
}

TEST_F(MessageBoxTest, CheckLineStoresItsStateOnOk) {
    SizedBox<CDlgMessage> box(skin_, nullptr);
    box.SetShowCheckBox(1);
    kvui::test::SetModalHandler([&](CDialog& d) {
        auto* check = dynamic_cast<CButton*>(d.GetDlgItem(CDlgMessage::kCheckBoxId));
        EXPECT_NE(check, nullptr);
        if (check == nullptr) return static_cast<INT_PTR>(IDCANCEL);
        EXPECT_EQ(check->GetCheck(), BST_CHECKED);
        EXPECT_EQ(check->GetWindowText(), "是否删除文件");
        // Same left and right edges as the first of two buttons, ending at 148, 2 pixels above the
        // button row.
        EXPECT_EQ(ChildRect(d, CDlgMessage::kCheckBoxId), CRect(53, 120, 145, 148));
        check->SetCheck(BST_UNCHECKED);
        // The click ends the dialog with IDOK, which wins over the IDCANCEL returned below. The
        // box is unchecked first, so the stored result must differ from the initial checked state.
        Button(d, IDOK)->click();
        return static_cast<INT_PTR>(IDCANCEL);
    });
    EXPECT_EQ(box.DoModal(), IDOK);
    EXPECT_EQ(box.GetCheckResult(), BST_UNCHECKED);
}

TEST_F(MessageBoxTest, ShellBoxHasNoCheckLine) {
    SizedBox<CDlgMessageEx> box(skin_, nullptr);
    box.SetShowCheckBox(1);
    box.SetMessageType(CDlgMessage::kNotice);
    kvui::test::SetModalHandler([&](CDialog& d) {
        // The same SetShowCheckBox call that gives CDlgMessage its check line creates no control
        // in this class.
        EXPECT_EQ(d.GetDlgItem(CDlgMessage::kCheckBoxId), nullptr);
        EXPECT_EQ(ChildRect(d, IDOK), CRect(104, 150, 196, 178));
        return static_cast<INT_PTR>(IDOK);
    });
    EXPECT_EQ(box.DoModal(), IDOK);
}

TEST_F(MessageBoxTest, ButtonsTakeTheCallersTexts) {
    struct Case {
        int type;
        const char* givenFirst;
        const char* givenSecond;
        const char* first;
        const char* second;
        int clicked;
    };
    // A null or empty text leaves the default of the type in place: 是 and 否 for a question, 取消 for
    // the second button of a notice. Each text is decided separately, so one can be replaced
    // without the other.
    for (const Case& c : {
             Case{CDlgMessage::kQuestion, "确定", "取消", "确定", "取消", IDCANCEL},
             Case{CDlgMessage::kQuestion, nullptr, "", "是", "否", IDCANCEL},
             Case{CDlgMessage::kQuestion, "是", nullptr, "是", "否", IDCANCEL},
             Case{CDlgMessage::kNotice, "知道了", nullptr, "知道了", "取消", IDOK},
         }) {
        SizedBox<CDlgMessage> box(skin_, nullptr);
        box.SetMessageType(c.type);
        box.SetButtonTexts(c.givenFirst, c.givenSecond);
        kvui::test::SetModalHandler([&](CDialog& d) {
            CPngButton* first = Button(d, IDOK);
            CPngButton* second = Button(d, IDCANCEL);
            if (first == nullptr || second == nullptr) {
                ADD_FAILURE() << c.first;
                return static_cast<INT_PTR>(IDOK);
            }
            EXPECT_EQ(first->GetButtonText(), c.first);
            EXPECT_EQ(second->GetButtonText(), c.second);
            // The labels change nothing of what each button answers.
            Button(d, c.clicked)->click();
            return static_cast<INT_PTR>(99);
        });
        EXPECT_EQ(box.DoModal(), c.clicked) << c.first;
    }
}

}  // namespace kv_messageboxtest
