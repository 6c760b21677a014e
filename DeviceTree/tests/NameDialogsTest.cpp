// The custom-group and scene name dialogs: what they accept, what they refuse and with which
// message, and the name they give back.
#include <gtest/gtest.h>

#include <string>

#include "DeviceTree/Dialogs/DlgNameAdd.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/tests/KitTestSupport.h"

namespace name_dialogs_test {

// What one run of a dialog left behind. A result of IDCANCEL here means that the confirmation did
// not close the dialog, since nothing in Confirm presses cancel before that.
struct Outcome {
    INT_PTR result = 0;
    std::vector<std::string> messages;  // the kit's message boxes and the system's, in order
    std::string name;
    std::string fieldAfter;
};

class NameDialogsTest : public kittest::KitTest {
protected:
    // The handler set in Confirm refers to that call's local Outcome, so it must not stay
    // installed once the test is over.
    void TearDown() override {
        kvui::test::SetMessageBoxHandler(nullptr);
        kittest::KitTest::TearDown();
    }
    // Types the text, presses "确定" (or Enter) once; a dialog still open is cancelled.
    template <typename Dialog>
    Outcome Confirm(const std::string& typed, bool enter = false) {
        Outcome out;
        Dialog dialog(nullptr);
        dialog.SetSkinModule(skin_);
        dialog.title = "添加自定义组";
        kvui::test::SetMessageBoxHandler([&](const MessageBoxRequest& request) {
            out.messages.push_back(request.text);
            return IDOK;
        });
        // One handler serves both levels of modal dialog. Confirming a bad name can open a
        // CDlgMessage from inside the name dialog, which enters this handler again; the type check
        // tells the two apart, and the box is answered with IDOK at once.
        kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
            if (auto* box = dynamic_cast<CDlgMessage*>(&d)) {
                out.messages.push_back(box->GetMessageText());
                return IDOK;
            }
            CWnd* field = d.GetDlgItem(CDlgNameAdd::kNameId);
            // The ASSERT macros return without a value and cannot be used in a lambda that returns
            // INT_PTR, so the null case is left by hand.
            EXPECT_NE(field, nullptr);
            if (field == nullptr) return IDCANCEL;
            field->SetWindowText(typed.c_str());
            if (enter)
                static_cast<CDlgNameAdd&>(d).OnOK();
            else
                d.SendMessage(WM_COMMAND, CDlgNameAdd::kConfirmId, 0);
            // SendMessage and OnOK return only after the name has been handled, so this reads the
            // field as an acceptance or refusal left it.
            out.fieldAfter = field->GetWindowText();
            return IDCANCEL;  // the answer only of a dialog still open
        });
        out.result = dialog.DoModal();
        out.name = dialog.GetName();
        return out;
    }
};

TEST_F(NameDialogsTest, AcceptsAndRefusesAsTheRulesSay) {
    struct Case {
        std::string typed;
        bool accepted;
        std::string returned;
    };
    // Each of these characters counts as two towards the limit of 36: 18 make 36 and pass, 19 make
    // 38 and are refused.
    auto chinese = [](int count) {
        std::string s;
        for (int i = 0; i < count; ++i) s += "监";
        return s;
    };
    const std::string eighteen = chinese(18);
    const Case cases[] = {
        {eighteen, true, eighteen},
        {"gate-01 & hall.2", true, "gate-01 & hall.2"},
        {"  lobby", true, "lobby"},  // checked trimmed, returned as checked
        {"a_b", false, ""},
        {"a/b", false, ""},
        {"a`b", false, ""},
        {chinese(19), false, ""},  // fits the field's 36 characters, not its 36 bytes
        {"   ", false, ""},
    };
    for (const Case& c : cases) {
        // Each case gets a new dialog, so neither text nor messages carry over from the one
        // before.
        const Outcome out = Confirm<CDlgCustomGroupAdd>(c.typed);
        EXPECT_EQ(out.result, c.accepted ? IDOK : IDCANCEL) << c.typed;
        if (c.accepted) {
            EXPECT_EQ(out.name, c.returned) << c.typed;
            EXPECT_TRUE(out.messages.empty()) << c.typed;
        } else {
            // A refusal is reported exactly once, whichever rule the name breaks.
            EXPECT_EQ(out.messages.size(), 1u) << c.typed;
            // A refused name is cleared for the next try; blanks only stay as typed.
            if (c.typed != "   ") {
                EXPECT_EQ(out.fieldAfter, "") << c.typed;
            }
        }
    }
}

TEST_F(NameDialogsTest, RefusalMessages) {
    EXPECT_EQ(Confirm<CDlgCustomGroupAdd>("   ").messages,
              (std::vector<std::string>{"请输入有效值"}));
    std::string nineteen;
    for (int i = 0; i < 19; ++i) nineteen += "监";
    EXPECT_EQ(Confirm<CDlgCustomGroupAdd>(nineteen).messages,
              (std::vector<std::string>{"自定义组名称超过限定字符长度: 英文36  中文18"}));
    // The length message names the kind of thing being named, so the two dialogs differ in its
    // first words while the limits stay the same.
    EXPECT_EQ(Confirm<CDlgSceneAdd>(nineteen).messages,
              (std::vector<std::string>{"场景名称超过限定字符长度: 英文36  中文18"}));
    // 37 ASCII characters pasted past the field's limit are refused by the same check.
    CDlgCustomGroupAdd dialog(nullptr);
    // Calling CheckName directly keeps the edit field and its own limit out of the test. An empty
    // result means accepted: 36 characters pass and 37 do not.
    EXPECT_EQ(dialog.CheckName(std::string(37, 'x')),
              "自定义组名称超过限定字符长度: 英文36  中文18");
    EXPECT_EQ(dialog.CheckName(std::string(36, 'x')), "");
    // The underscore is in the refused set, and the message lists the whole set rather than the
    // character that was found.
    EXPECT_EQ(Confirm<CDlgSceneAdd>("x_y").messages,
              (std::vector<std::string>{
                  "不能包含下列特殊字符:\n! \" # $ % : ; < = > ? @ { | } ~ / [ \\ ] ^ _ * "}));
}

// Enter goes through OnOK instead of the button's command. The refused name ends with the
// handler's own IDCANCEL, which shows that OnOK did not close the dialog.
TEST_F(NameDialogsTest, EnterOnARefusedNameKeepsTheDialogOpen) {
    const Outcome refused = Confirm<CDlgSceneAdd>("a?b", true);
    EXPECT_EQ(refused.result, IDCANCEL);
    EXPECT_EQ(refused.messages.size(), 1u);
    // The handler returns IDCANCEL here too, so IDOK can only come from the dialog having ended
    // itself.
    const Outcome accepted = Confirm<CDlgSceneAdd>("morning", true);
    EXPECT_EQ(accepted.result, IDOK);
    EXPECT_EQ(accepted.name, "morning");
}

TEST_F(NameDialogsTest, FieldTakesAtMost36CharactersAndShowsTheCurrentName) {
    CDlgSceneAdd dialog(nullptr);
    dialog.SetSkinModule(skin_);
    dialog.title = "修改场景名称";
    dialog.name = "old name";
    // This handler only looks at the opened dialog and then cancels. The title and name must be
    // set before DoModal for the window to show them.
    kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
        auto* field = dynamic_cast<CEdit*>(d.GetDlgItem(CDlgNameAdd::kNameId));
        EXPECT_NE(field, nullptr);
        if (field == nullptr) return IDCANCEL;
        EXPECT_EQ(field->GetLimitText(), 36u);
        EXPECT_EQ(field->GetWindowText(), "old name");
        EXPECT_EQ(d.GetWindowText(), "修改场景名称");
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Cancelling leaves the name that was passed in, so a caller has to look at the result, not
    // the name, to tell whether it was confirmed.
    EXPECT_EQ(dialog.GetName(), "old name");
}

}  // namespace name_dialogs_test
