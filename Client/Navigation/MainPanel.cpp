/*
 * Composes the home page from two child panels that share one rectangle, of which ShowPage leaves
 * one visible. The UI manager and the skin are passed on to both children and used while the
 * windows are created, so they have to be set before that. OnSize places the children from fixed
 * margins, and OnPaint draws the banner, the middle and the bottom strip to matching margins, so a
 * change to one needs the other.
 */
#include "Client/Navigation/MainPanel.h"

#include "Business/IBusiness.h"
#include "Client/Host/ShellContext.h"
#include "Client/Host/UIManager.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/PngPainter.h"
#include "UiKit/SkinXml.h"

namespace kvmainpanel {
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | BS_MULTILINE | BS_OWNERDRAW;
constexpr int kPageButtonWidth = 73;
constexpr int kPageButtonHeight = 23;
}  // namespace kvmainpanel

// Without a manager of its own the page uses the shared one. Registration and unregistration both
// come through here and must reach the same manager.
CUIManager& CMainPanel::Ui() const { return ui_ ? *ui_ : *CUIManager::GetInstance(); }
HMODULE CMainPanel::Skin() const { return skin_ ? skin_ : GetShellSkinModule(); }

// Both children get the same pointer, so that they register with the same manager as this page. A
// null pointer sends all three back to their fallback.
void CMainPanel::SetUIManager(CUIManager* ui) {
    ui_ = ui;
    functionPanel_.SetUIManager(ui);
    appPanel_.SetUIManager(ui);
}

void CMainPanel::SetSkinModule(HMODULE module) {
    skin_ = module;
    functionPanel_.SetSkinModule(module);
    appPanel_.SetSkinModule(module);
}

int CMainPanel::OnCreate(LPCREATESTRUCT cs) {
    const int result = CCommonWnd::OnCreate(cs);
    Ui().RegisterPanel(this, PanelNames::kHome);
    WindowStyle style;
    // A skin without this entry leaves the default panel colour in place.
    if (SkinXml::GetInstance()->GetWindowStyle("Base", "Dialog", "Panel", style))
        panelColour_ = style.bkColor.ToColorRef();
    // A child that already has a window is not created again. Both start hidden, and ShowPage(1)
    // below brings up the first.
    if (!functionPanel_.GetSafeHwnd()) {
        functionPanel_.Create(CRect(0, 0, 0, 0), this, kFunctionPanelId);
        functionPanel_.SetVisible(0);
    }
    if (!appPanel_.GetSafeHwnd()) {
        appPanel_.Create(CRect(0, 0, 0, 0), this, kAppPanelId);
        appPanel_.SetVisible(0);
    }
    using namespace kvmainpanel;
    functionPageButton_.Create("", kButtonStyle, CRect(0, 0, kPageButtonWidth, kPageButtonHeight),
                               this, kFunctionPageButtonId);
    functionPageButton_.LoadImageFromResource(Skin(), 502);
    functionPageButton_.SetToolTipText("功能面板", TRUE);
    functionPageButton_.ShowWindow(SW_SHOW);
    appPageButton_.Create("", kButtonStyle, CRect(0, 0, kPageButtonWidth, kPageButtonHeight), this,
                          kAppPageButtonId);
    appPageButton_.LoadImageFromResource(Skin(), 503);
    appPageButton_.SetToolTipText("应用程序", TRUE);
    appPageButton_.ShowWindow(SW_SHOW);
    TextStyle text;
    SkinXml::GetInstance()->GetTextStyle("Function", "MainPanel", "Static", text);
    welcome_.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kWelcomeId);
    welcome_.SetTextFont(text.fontFace.c_str(), text.fontSize, text.textColor.ToColorRef(), 0);
    welcome_.SetBkColor(text.bkColor.ToColorRef());
    welcome_.SetAlignment(0);
    welcome_.ShowWindow(SW_SHOW);
    // Comes after both panels and both buttons exist, because it sets the visibility of the former
    // and the selected state of the latter.
    ShowPage(1);
    UpdateWelcome();
    return result;
}

void CMainPanel::OnDestroy() {
    // The page leaves the manager's register before the base class handles the destruction.
    Ui().UnregisterPanel(this);
    CCommonWnd::OnDestroy();
}

void CMainPanel::UpdateWelcome() {
    if (!welcome_.GetSafeHwnd()) return;
    std::string user, password;
    // Without a business object the name stays empty and the greeting stands alone. The text is
    // not refreshed by itself: after a change of operator or business object UpdateWelcome has to
    // be called again.
    if (business_) business_->GetMyUserName(user, password);
    welcome_.SetText(("欢迎您:" + user).c_str());
}

// Panels and buttons change together here, so the selected button matches the visible page. Code
// that shows a panel directly would break that.
void CMainPanel::ShowPage(int page) {
    if (page != 1 && page != 2) return;
    const bool first = page == 1;
    if (functionPanel_.GetSafeHwnd()) functionPanel_.SetVisible(first ? 1 : 0);
    if (appPanel_.GetSafeHwnd()) appPanel_.SetVisible(first ? 0 : 1);
    functionPageButton_.SetSelected(first);
    appPageButton_.SetSelected(!first);
}

BOOL CMainPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kFunctionPageButtonId:
            ShowPage(1);
            return TRUE;
        case kAppPageButtonId:
            ShowPage(2);
            return TRUE;
        default:
            return CCommonWnd::OnCommand(wParam, lParam);
    }
}

void CMainPanel::OnSize(UINT type, int cx, int cy) {
    CCommonWnd::OnSize(type, cx, cy);
    CRect c;
    GetClientRect(&c);
    // Both panels get this rectangle, hidden or not, so switching pages needs no new layout.
    const CRect page(c.left + 20, c.top + 95, c.right - 20, c.bottom - 35);
    if (functionPanel_.GetSafeHwnd()) functionPanel_.SetWindowRect(&page, TRUE);
    if (appPanel_.GetSafeHwnd()) appPanel_.SetWindowRect(&page, TRUE);
    // The two buttons meet at the middle of the page. In a client area of 1000 by 700 the page
    // spans 20 to 980 and ends at 665, so the buttons start at 427 and 500, both at y 665, inside
    // the 35 pixel bottom strip.
    const long middle = page.left + page.Width() / 2;
    functionPageButton_.SetWindowPos(0, middle - kvmainpanel::kPageButtonWidth, page.bottom, 0, 0,
                                     SWP_NOSIZE | SWP_NOZORDER);
    appPageButton_.SetWindowPos(0, middle, page.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    welcome_.MoveWindow(CRect(c.right - 165, c.top + 18, c.right - 15, c.top + 33));
}

void CMainPanel::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    const long l = c.left, t = c.top, r = c.right, b = c.bottom;
    CPngPainter painter(Skin());
    painter.FillTiled(&dc, 508, l, t, r, t + 42);
    painter.Draw(&dc, 413, l, t + 42, r, t + 47, TRUE);
    // Three pieces side by side make one 200 pixel field at the right of the banner: 10 pixels,
    // 180, then 10. The small picture 524 ends 169 pixels from the right edge, 4 pixels before the
    // welcome text begins.
    painter.Draw(&dc, 522, r - 200, t + 6, r - 190, t + 39, FALSE);
    painter.Draw(&dc, 298, r - 190, t + 6, r - 10, t + 39, TRUE);
    painter.Draw(&dc, 523, r - 10, t + 6, r, t + 39, FALSE);
    painter.Draw(&dc, 524, r - 184, t + 14, r - 169, t + 36, FALSE);
    // Covers everything between the banner and the bottom strip, so it has to precede the logo,
    // which would otherwise be painted over.
    dc.FillSolidRect(CRect(l, t + 47, r, b - 35), panelColour_);
    const std::string folder = imageFolder_.empty() ? ShellImageFolder() : imageFolder_;
    // The platform's name centred in the banner, the logo at the top right of the pages.
    painter.DrawImageFile(&dc, (folder + "plat_name.png").c_str(), l, t, r, t + 42, 5);
    painter.DrawImageFile(&dc, (folder + "logo.png").c_str(), l, t + 52, r - 30, b, 3);
    painter.Draw(&dc, 513, l, b - 35, r, b, TRUE);
}
