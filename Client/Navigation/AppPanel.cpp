/*
 * Runs a panel that registers itself with the UI manager, paints a flat background and holds
 * owner-drawn plug-in buttons. Creation takes the colour from the skin, or keeps the default if
 * the skin has no such style. A button's click comes back as a command, which runs the callback
 * the shell supplied.
 */
#include "Client/Navigation/AppPanel.h"

#include "Client/Host/ShellContext.h"
#include "Client/Host/UIManager.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/SkinXml.h"

CUIManager& CAppPanel::Ui() const { return ui_ ? *ui_ : *CUIManager::GetInstance(); }
HMODULE CAppPanel::Skin() const { return skin_ ? skin_ : GetShellSkinModule(); }

int CAppPanel::OnCreate(LPCREATESTRUCT cs) {
    const int result = COperatePanel::OnCreate(cs);
    Ui().RegisterPanel(this, PanelNames::kAppPanel);
    WindowStyle style;
    if (SkinXml::GetInstance()->GetWindowStyle("Base", "Dialog", "Panel", style))
        colour_ = style.bkColor.ToColorRef();
    return result;
}

void CAppPanel::OnDestroy() {
    Ui().UnregisterPanel(this);
    COperatePanel::OnDestroy();
    // The buttons were created as children of this panel, so their windows are destroyed
    // explicitly before the owning pointers go.
    for (auto& button : buttons_) button->DestroyWindow();
    buttons_.clear();
}

bool CAppPanel::AddPlugInButton(int id) {
    auto button = kvui::MakeWnd<CPanelButton>();
    button->Create("", WS_CHILD | WS_VISIBLE | BS_MULTILINE | BS_OWNERDRAW,
                   CRect(0, 0, CPanelButton::kWidth, CPanelButton::kHeight), this,
                   static_cast<UINT>(id));
    button->LoadImageFromResource(Skin(), kButtonImage);
    button->ShowWindow(SW_SHOW);
    buttons_.push_back(std::move(button));
    // Laid out only after the button is in the list, since LayoutButtons places what the list
    // holds.
    LayoutButtons();
    return true;
}

void CAppPanel::OnSize(UINT type, int cx, int cy) {
    COperatePanel::OnSize(type, cx, cy);
    LayoutButtons();
}

void CAppPanel::LayoutButtons() {
    CRect c;
    GetClientRect(&c);
    for (auto& button : buttons_)
        button->SetWindowPos(0, c.left + 40, c.top + 25, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CAppPanel::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, colour_);
}

BOOL CAppPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == static_cast<UINT>(PlugInIds::kWebPageButton)) {
        // Calling an empty std::function would throw, so without a callback the click is simply
        // consumed.
        if (openWebPage_) openWebPage_();
        return TRUE;
    }
    return COperatePanel::OnCommand(wParam, lParam);
}
