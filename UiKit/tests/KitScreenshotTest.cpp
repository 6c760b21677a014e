// Pictures of the kit's message box, tips and PNG buttons in each skin, for people to look at.
#include <gtest/gtest.h>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/DlgOperateTip.h"
#include "UiKit/KitSkinModule.h"
#include "UiKit/PngButton.h"
#include "UiKit/SearchEdit.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/ScreenshotSupport.h"

namespace kv_kitscreenshottest {

const std::string kSkinFolder = std::string(KV_BIN_DIR) + "/skin";

// A panel in the skin's dialog body colour holding a row of buttons in their states.
class ButtonRow : public uitest::RecordingWnd {
public:
    explicit ButtonRow(HMODULE skin) : skin_(skin) {}

    CPngButton& First() { return buttons_[0]; }

    void Build() {
        CreatePopup(CRect(0, 0, 620, 110));
        ButtonStyle style;
        // Taken from the shared SkinXml instance, so the style sheet must be loaded before Build
        // runs.
        SkinXml::GetInstance()->GetBaseButtonStyle(style);
        const char* texts[] = {"确定", "悬停", "按下", "禁用", "选中"};
        for (int i = 0; i < 5; ++i) {
            CPngButton& b = buttons_[i];
            // Buttons are 92 wide and start every 100 pixels, which leaves gaps of 8; the fifth
            // runs from 410 to 502 and fits the panel's 620.
            b.Create("", 0x5001200B, CRect(10 + i * 100, 14, 102 + i * 100, 42), this, 100 + i);
            b.LoadImageFromResource(skin_, 542);
            b.SetTextLeftMargin(0);
            b.SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef());
            b.SetButtonText(texts[i]);
        }
        // The states are forced by message or setter because no mouse is there. Button 0 stays as
        // it is, and the others match their captions in order: hovered, pressed, disabled,
        // selected.
        buttons_[1].SendMessage(WM_MOUSEHOVER);
        buttons_[2].setDown(true);
        buttons_[3].EnableWindow(FALSE);
        buttons_[4].SetSelected(true);
        for (int i = 0; i < 4; ++i) {
            CPngButton& c = closes_[i];
            c.Create("", 0x5001200B, CRect(14 + i * 30, 66, 25 + i * 30, 77), this, 200 + i);
            c.LoadImageFromResource(skin_, CDlgInfoTip::kCloseStrip);
        }
        closes_[1].SendMessage(WM_MOUSEHOVER);
        closes_[2].setDown(true);
        closes_[3].EnableWindow(FALSE);
        search_.SetResourceModule(skin_);
        search_.Create("", WS_CHILD | WS_VISIBLE, CRect(150, 58, 350, 82), this, 300);
        // The panel is shown last, when all its children exist and have their states.
        ShowWindow(SW_SHOW);
    }

protected:
    void OnPaint() override {
        CPaintDC dc(this);
        CRect c;
        GetClientRect(&c);
        dc.FillSolidRect(&c, RGB(226, 226, 226));
    }

private:
    HMODULE skin_;
    CPngButton buttons_[5];
    CPngButton closes_[4];
    CSearchEdit search_;
};

bool Save(const QImage& image, const char* skin, const char* what) {
    // Gives names such as Nocta_tooltip.png. An image of the same name from an earlier run is
    // overwritten, and a file that cannot be written gives false, which the callers report.
    const QString file = QString("%1/%2_%3.png").arg(kittest::ScreenshotDir(), skin, what);
    return image.save(file);
}

TEST(Screenshots, KitWindowsInBothSkins) {
    // With manual timers an animation moves on only through AdvanceTimers, so each picture is
    // taken at a known step. The providers below likewise replace the real desktop: 1920 x 1080
    // with a 40 pixel taskbar at the bottom, hence a work area that ends at 1040.
    kvui::test::UseManualTimers(true);
    kvui::test::SetTaskbarProvider([](RECT* r) {
        *r = RECT{0, 1040, 1920, 1080};
        return true;
    });
    kvui::test::SetScreenProvider([] { return SIZE{1920, 1080}; });
    kvui::test::SetWorkAreaProvider([] { return RECT{0, 0, 1920, 1040}; });
    POINT cursor{0, 0};
    // The hook holds a reference to the local cursor: assigning to it below moves the pretended
    // pointer, and the hook has to be removed before the variable goes away.
    kvui::test::SetCursorProvider([&cursor](POINT* p) {
        *p = cursor;
        return true;
    });
    for (const char* skin : {"Nocta", "Cyano"}) {
        const HMODULE module = LoadSkinLibrary(kSkinFolder, skin);
        ASSERT_NE(module, 0) << skin;
        // The module is set before the style sheet is loaded, because LoadFromResource is given
        // only an id and needs to know where to look.
        SkinXml::GetInstance()->SetSkinModule(module);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        SetKitSkinModule(module);
        {
            CDlgMessage box(module, nullptr);
            box.SetTitle("提示");
            box.SetMessageText("确定要删除选中的监控点吗？删除后将不能恢复。");
            box.SetMessageType(CDlgMessage::kQuestion);
            // The picture has to be taken in here, while the box is open. The IDOK returned is
            // what DoModal then gives back.
            kvui::test::SetModalHandler([&](CDialog& d) {
                EXPECT_TRUE(Save(kittest::Shot(d), skin, "message_box")) << skin;
                return static_cast<INT_PTR>(IDOK);
            });
            EXPECT_EQ(box.DoModal(), IDOK);
            // Built in the same block as the first box; its handler replaces the previous one
            // before DoModal is called.
            CDlgMessage notice(module, nullptr);
            notice.SetTitle("提示");
            notice.SetMessageText("添加成功！");
            notice.SetMessageType(CDlgMessage::kNotice);
            kvui::test::SetModalHandler([&](CDialog& d) {
                EXPECT_TRUE(Save(kittest::Shot(d), skin, "notice_box")) << skin;
                return static_cast<INT_PTR>(IDOK);
            });
            EXPECT_EQ(notice.DoModal(), IDOK);
            kvui::test::SetModalHandler(nullptr);
        }
        {
            CDlgCommonInfoTip tip(nullptr);
            ASSERT_TRUE(tip.CreateTip(nullptr));
            tip.ShowTip("抓图成功，图片已保存到 /home/operator/Pictures/20261217");
            EXPECT_TRUE(Save(kittest::Shot(tip), skin, "info_tip")) << skin;
            // Each window is destroyed inside its own block, so none is left when the skin module
            // is freed at the end of the pass.
            tip.DestroyWindow();
        }
        {
            CDlgOperateTip tip;
            ASSERT_TRUE(tip.CreateTip(module, nullptr));
            tip.ShowTip("正在请求回放操作，请稍候再操作");
            // Nothing moves until the timers are advanced by hand. After 24 steps the tip must
            // have reached an alpha of 230, which is checked before the picture is taken.
            kvui::test::AdvanceTimers(24 * CDlgOperateTip::kStepMs);
            EXPECT_EQ(tip.GetLayeredAlpha(), 230);
            EXPECT_TRUE(Save(kittest::Shot(tip), skin, "operate_tip")) << skin;
            tip.DestroyWindow();
        }
        {
            ButtonRow row(module);
            row.Build();
            uitest::Grab(row);  // the search box makes its children at its first paint
            uitest::Grab(row);
            EXPECT_TRUE(Save(kittest::Shot(row), skin, "png_buttons")) << skin;
            // The first button's tooltip, faded in fully after the mouse rests on it.
            row.First().SetToolTipText("确定并保存当前的设置", TRUE);
            CRect area;
            row.First().GetWindowRect(&area);
            // Places the pretended pointer, in screen coordinates, inside the first button. No
            // real mouse event follows, so the move is relayed to the tooltip by hand.
            cursor = POINT{area.left + 20, area.top + 10};
            row.First().GetToolTip()->RelayMouseMove();
            // First the rest time after which the tip appears, then twelve fade steps on top.
            kvui::test::AdvanceTimers(CustomToolTip::kRestMs + 12 * CustomToolTip::kFadeMs);
            CustomToolTipPlain* tip = row.First().GetToolTip();
            // Tool 0 being current shows that the tip is really up for the button, so the picture
            // is not of an idle window.
            ASSERT_EQ(tip->GetCurrentTool(), 0);
            EXPECT_TRUE(Save(kittest::Shot(*tip), skin, "tooltip")) << skin;
            // Takes the pointer off the button, so the next skin starts from the same state as the
            // first.
            cursor = POINT{0, 0};
            row.DestroyWindow();
        }
        // Undoes the set-up in reverse: the kit and the style sheet let go of the module before it
        // is freed, and the next skin starts clean.
        SetKitSkinModule(0);
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(module);
    }
    // The hooks and the timer mode belong to the whole process, so they are taken back for the
    // tests that run afterwards.
    kvui::test::SetTaskbarProvider(nullptr);
    kvui::test::SetScreenProvider(nullptr);
    kvui::test::SetWorkAreaProvider(nullptr);
    kvui::test::SetCursorProvider(nullptr);
    kvui::test::UseManualTimers(false);
}

}  // namespace kv_kitscreenshottest
