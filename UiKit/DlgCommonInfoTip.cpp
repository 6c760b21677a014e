/*
 * Shows one text in an info tip, either through a single instance for the process or through one
 * created for a parent. Both ways set the skin module before creating the window, because the
 * controls load their images during creation. The window is then reused: ShowTip can be called
 * again after the tip has closed.
 */
#include "UiKit/DlgCommonInfoTip.h"

#include "UiKit/KitSkinModule.h"
#include "UiKit/KitTemplates.h"
#include "UiKit/SkinXml.h"

namespace kvcommoninfotip {
constexpr DWORD kTextStyle = 0x50000000;  // child, visible, left
}  // namespace kvcommoninfotip

CDlgCommonInfoTip::CDlgCommonInfoTip(CWnd* parent) : CDlgInfoTip(kCommonInfoTipTemplate, parent) {
    RegisterKitTemplates();
}

CDlgCommonInfoTip* CDlgCommonInfoTip::GetInstance(HMODULE skinModule) {
    // Lives as long as the process.
    static CDlgCommonInfoTip* const tip = [skinModule] {
        auto* made = new CDlgCommonInfoTip(nullptr);
        made->SetTipSkinModule(skinModule);
        made->Create(kCommonInfoTipTemplate, nullptr);
        return made;
    }();
    return tip;
}

BOOL CDlgCommonInfoTip::CreateTip(CWnd* parent) {
    SetTipSkinModule(GetKitSkinModule());
    return Create(kCommonInfoTipTemplate, parent);
}

void CDlgCommonInfoTip::ShowTip(const std::string& text) {
    if (text_.GetSafeHwnd() != 0) text_.SetText(text.c_str());
    // A tip already on the screen gets the new text only; its place and running close check stay
    // as they are.
    if (IsShown()) return;
    SetShown(true);
    PlaceAboveTaskbar();
    SetTimer(kAutoCloseTimer, kAutoCloseMs);
    ShowWindow(SW_SHOW);
}

BOOL CDlgCommonInfoTip::OnInitDialog() {
    CDlgInfoTip::OnInitDialog();
    InitTextControl();
    LayoutControls();
    return TRUE;
}

void CDlgCommonInfoTip::InitTextControl() {
    text_.Create("", kvcommoninfotip::kTextStyle, CRect(0, 0, 0, 0), this, kTextId);
    TextStyle style;
    SkinXml::GetInstance()->GetChildTextStyle("Function", "FuncBaseLib", "InfoTip", "Static",
                                              style);
    text_.SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef(), 0);
    text_.SetAlignment(0);
    text_.SetBkColor(style.bkColor.ToColorRef());
    text_.ShowWindow(SW_SHOW);
}

void CDlgCommonInfoTip::LayoutControls() {
    if (text_.GetSafeHwnd() == 0) return;
    CRect c;
    GetClientRect(&c);
    // The box is 60 high with its centre 5 pixels below the middle: in a client area 120 high it
    // runs from 35 to 95.
    const long half = c.Height() / 2;
    text_.MoveWindow(CRect(c.left + 10, half - 25, c.right - 10, half + 35));
}

void CDlgCommonInfoTip::OnSize(UINT type, int cx, int cy) {
    CDlgInfoTip::OnSize(type, cx, cy);
    LayoutControls();
}

// Swallows the double click, so the base class does not handle it.
void CDlgCommonInfoTip::OnLButtonDblClk(UINT, CPoint) {}
