// The page's message box as a user meets it: its buttons by type, a click that answers, and
// its picture in both skins.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "UiKit/PngButton.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Panox/Dialogs/DlgMessageInfo.h"
#include "plugins/Panox/tests/support/TestSkin.h"

namespace dlg_message_info_test {

// The helpers look at a dialog from inside the modal handler: one finds a button by its id, the
// other gives a child's place in the dialog's client coordinates. The skin handling comes from the
// base fixture.
class DlgMessageInfoTest : public panox_test::SkinnedDialogTest {
protected:
    // Gives null both when the id has no control and when the control is of another class, so one
    // check covers both.
    static CPngButton* Button(CDialog& d, int id) {
        return dynamic_cast<CPngButton*>(d.GetDlgItem(id));
    }
    static CRect InDialog(CDialog& d, CWnd& child) {
        CRect r;
        child.GetWindowRect(&r);
        d.ScreenToClient(&r);
        return r;
    }
};

TEST_F(DlgMessageInfoTest, AQuestionHasTwoButtonsTenApartAndANoticeOne) {
    struct Case {
        int type;
        const char* first;
        bool second;
    } cases[] = {{1, "是", true}, {2, "确定", false}};
    for (const Case& c : cases) {
        CDlgMessageInfo box(skin_, nullptr);
        box.SetTitle("提示");
        box.SetMessageText("请输入有效值！");
        box.SetMessageType(c.type);
        // Runs inside DoModal, once the dialog has its window and its buttons are placed. That is
        // why the checks sit here and not after the call.
        kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
            CPngButton* ok = Button(d, IDOK);
            CPngButton* cancel = Button(d, IDCANCEL);
            // 99 is neither IDOK nor IDCANCEL, so the comparison after DoModal fails if a button
            // is absent.
            if (ok == nullptr || cancel == nullptr) return static_cast<INT_PTR>(99);
            CRect client;
            d.GetClientRect(&client);
            const CRect first = InDialog(d, *ok);
            EXPECT_EQ(ok->GetButtonText(), c.first);
            EXPECT_EQ(first.Size(), CSize(92, 28));
            EXPECT_EQ(first.top, client.bottom - 50);
            EXPECT_EQ(cancel->IsWindowVisible() != FALSE, c.second);
            if (c.second) {
                EXPECT_EQ(cancel->GetButtonText(), "否");
                EXPECT_EQ(InDialog(d, *cancel).left - first.right, 10);
                // Two buttons of 92 and a gap of 10 make 194, centred as a group: half of it is
                // 97. A single button is centred by 92 / 2 = 46.
                EXPECT_EQ(first.left, client.Width() / 2 - 97);
            } else {
                EXPECT_EQ(first.left, client.Width() / 2 - 46);
            }
            ok->click();
            return static_cast<INT_PTR>(99);  // not reached: the click ended the dialog
        });
        EXPECT_EQ(box.DoModal(), IDOK) << c.type;
    }
}

// The handler takes the picture while the box is up and answers IDCANCEL, so no click is needed.
TEST_F(DlgMessageInfoTest, Screenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        UseSkin(skin);
        CDlgMessageInfo box(skin_, nullptr);
        box.SetTitle("提示");
        box.SetMessageText("确定要删除该解码策略吗？");
        box.SetMessageType(1);
        kvui::test::SetModalHandler([skin](CDialog& d) -> INT_PTR {
            const QString file =
                QString("%1/%2_videowall_message.png").arg(kittest::ScreenshotDir(), skin);
            EXPECT_TRUE(kittest::Shot(d).save(file)) << skin;
            return IDCANCEL;
        });
        box.DoModal();
    }
}

}  // namespace dlg_message_info_test
