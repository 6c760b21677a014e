// Pictures of a skinned dialog in each skin, saved in the build folder for people to look at.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/Rgn.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "UiKit/DlgBaseMode.h"
#include "UiKit/PngPainter.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/ScreenshotSupport.h"

namespace screenshot_test {

// Builds a question dialog from the kit's parts once for each skin, saves a picture of it and
// checks that its main areas differ in colour. The skin's module is loaded first and its style
// sheet is read into the shared SkinXml instance, from which the dialog takes its fonts while it
// initialises. The dialog must be gone before SkinXml is cleared and the module freed, since it
// draws with images from that module.
constexpr UINT kTemplate = 9201;
const std::string kSkinFolder = std::string(KV_BIN_DIR) + "/skin";

// A question box made of the kit's parts: icon, text and two answer buttons.
class QuestionDialog : public CDlgBaseMode {
public:
    // The module is set before the window exists, because both initialisation and painting ask for
    // it.
    explicit QuestionDialog(HMODULE skin) : CDlgBaseMode(kTemplate, nullptr) {
        SetSkinModule(skin);
    }

    BOOL OnInitDialog() override {
        MoveWindow(0, 0, 360, 200);
        DialogStyle modal;
        if (SkinXml::GetInstance()->GetBaseModalStyle(modal)) {
            SetTitleFont(modal.captionFontFace, 14, modal.captionTextColor.ToColorRef());
        }
        CDlgBaseMode::OnInitDialog();
        SetTitle("系统提示");
        ButtonStyle style;
        SkinXml::GetInstance()->GetBaseButtonStyle(style);
        CRect client;
        GetClientRect(&client);
        const int w = client.Width();
        // With a client width of 360 the buttons span 83 to 175 and 185 to 277, 5 pixels either
        // side of the middle.
        MakeButton(ok_, IDOK, "确定",
                   CRect(w / 2 - 97, client.bottom - 50, w / 2 - 5, client.bottom - 22), style);
        MakeButton(cancel_, IDCANCEL, "取消",
                   CRect(w / 2 + 5, client.bottom - 50, w / 2 + 97, client.bottom - 22), style);
        text_.Create("确定要删除选中的监控点吗？删除后不可恢复。", WS_CHILD | WS_VISIBLE,
                     CRect(120, 72, client.right - 20, 130), this, 2000);
        // The size is in tenths of a point, so 100 means 10 points. The font is a member because
        // the control goes on using it after this method returns.
        font_.CreatePointFont(100, "宋体");
        text_.SetFont(&font_);
        return TRUE;
    }

protected:
    void OnPaint() override {
        CPaintDC dc(this);
        DrawBackground(&dc);
        // Drawn after the background, which would otherwise cover the icon.
        CPngPainter(GetSkinModule()).Draw(&dc, 539, 40, 65, 100, 120, FALSE);
    }
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) override {
        if (wnd == &text_) {
            dc->SetTextColor(RGB(40, 40, 40));
            dc->SetBkMode(TRANSPARENT);
            // The empty brush and the transparent mode leave the painted skin visible behind the
            // text.
            return GetStockBrush(NULL_BRUSH);
        }
        return CDlgBaseMode::OnCtlColor(dc, wnd, kind);
    }

private:
    void MakeButton(CPngButton& button, int id, const char* text, const CRect& rect,
                    const ButtonStyle& style) {
        button.Create("", 0x5001200B, rect, this, id);
        button.LoadImageFromResource(GetSkinModule(), 542);
        button.SetTextLeftMargin(0);
        button.SetTextFont(style.fontFace.c_str(), 10, RGB(255, 255, 255));
        button.SetButtonText(text);
    }
    CPngButton ok_, cancel_;
    CStatic text_;
    CFont font_;
};

using kittest::Shot;

TEST(Screenshots, SkinnedDialogInBothSkins) {
    DialogTemplate t;
    t.style = WS_POPUP | WS_SYSMENU;
    // Registered once, before either skin's dialog is created from it.
    RegisterDialogTemplate(kTemplate, t);
    for (const char* skin : {"Nocta", "Cyano"}) {
        const HMODULE module = LoadSkinLibrary(kSkinFolder, skin);
        ASSERT_NE(module, 0) << skin;
        SkinXml::GetInstance()->SetSkinModule(module);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        {
            // The inner block destroys the dialog object before the module is freed below.
            QuestionDialog dialog(module);
            ASSERT_TRUE(dialog.Create(kTemplate));
            dialog.ShowWindow(SW_SHOW);
            const QImage shot = Shot(dialog);
            const QString file = QString("%1/%2_dialog.png").arg(kittest::ScreenshotDir(), skin);
            ASSERT_TRUE(shot.save(file)) << file.toStdString();
            // Not a blank picture: the band, the body and the buttons differ.
            EXPECT_NE(shot.pixel(180, 16), shot.pixel(180, 100));
            // Point (140, 164) lies inside the first button. At x = 180 it would fall into the gap
            // between the two.
            EXPECT_NE(shot.pixel(180, 100), shot.pixel(140, 164));
            dialog.DestroyWindow();
        }
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(module);
    }
}

}  // namespace screenshot_test
