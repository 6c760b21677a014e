/*
 * Builds a grid of plug-in buttons over a framed comment box and turns clicks and hovers into
 * calls to the UI manager. A button's control id is its plug-in's id, so a click reaches OnCommand
 * and OpenPlugIn with nothing to look up. A hover arrives as WM_PANELBUTTON_HOVER and fills the
 * two comment lines, which the next mouse move over the panel itself resets. LayoutButtons and
 * OnPaint each work out the box from the client area, so their offsets must be changed together.
 */
#include "Client/Navigation/FunctionPanel.h"

#include "Client/Host/ShellContext.h"
#include "Client/Host/UIManager.h"
#include "Client/Navigation/NavigationMessages.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Pen.h"
#include "UiKit/DlgOperateTip.h"
#include "UiKit/SkinXml.h"

namespace kvfunctionpanel {
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | BS_MULTILINE | BS_OWNERDRAW;
constexpr int kPitch = 130;
const char* const kDefaultHint = "鼠标移动到功能按钮上会显示相关功能模块按钮的注释。";
}  // namespace kvfunctionpanel

CFunctionPanel::CFunctionPanel() = default;
CFunctionPanel::~CFunctionPanel() = default;

// Falls back to the shared manager when none was set. OnCreate registers the panel and OnDestroy
// unregisters it through this, so a manager has to be set before the window is created and then
// left alone.
CUIManager& CFunctionPanel::Ui() const { return ui_ ? *ui_ : *CUIManager::GetInstance(); }
HMODULE CFunctionPanel::Skin() const { return skin_ ? skin_ : GetShellSkinModule(); }

int CFunctionPanel::OnCreate(LPCREATESTRUCT cs) {
    const int result = COperatePanel::OnCreate(cs);
    Ui().RegisterPanel(this, PanelNames::kFunctionPanel);
    FunctionPanelStyle style;
    // When the skin has no such entry, the colours keep the defaults from the header.
    if (SkinXml::GetInstance()->GetFunctionPanelStyle("Function", "FunctionPanel", "Dlg", style)) {
        background_ = style.bkColor.ToColorRef();
        boxFrame_ = style.boxFrameColor.ToColorRef();
        boxFill_ = style.lineColor.ToColorRef();
    }
    TextStyle text;
    SkinXml::GetInstance()->GetTextStyle("Function", "FunctionPanel", "Static", text);
    for (auto [line, lineId] : {std::pair<CFontStatic*, UINT>{&comment_, kCommentId},
                                std::pair<CFontStatic*, UINT>{&subComment_, kSubCommentId}}) {
        // The lines start empty in size; LayoutButtons places them once the panel gets its own
        // size.
        line->Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, lineId);
        line->SetAlignment(CFontStatic::kCentred);
        line->SetTextFont(text.fontFace.c_str(), text.fontSize, text.textColor.ToColorRef(), 1);
        line->SetBkColor(boxFill_);
        line->ShowWindow(SW_SHOW);
    }
    subComment_.SetText(kvfunctionpanel::kDefaultHint);
    if (!operateTip_) {
        operateTip_ = kvui::MakeWnd<CDlgOperateTip>();
        operateTip_->CreateTip(Skin(), this);
    }
    return result;
}

void CFunctionPanel::OnDestroy() {
    // Lookups through the UI manager never reach a destroyed panel.
    Ui().UnregisterPanel(this);
    COperatePanel::OnDestroy();
    {
        std::lock_guard<std::mutex> guard(buttonLock_);
        for (auto& button : buttons_) button->DestroyWindow();
        buttons_.clear();
    }
    if (operateTip_) {
        operateTip_->DestroyWindow();
        operateTip_.reset();
    }
}

// Answers true when the id already has a button, so adding twice is harmless, and false only when
// the UI manager knows no such plug-in.
bool CFunctionPanel::AddPlugInButton(int id) {
    for (const auto& button : buttons_) {
        if (button->GetDlgCtrlID() == id) return true;
    }
    CPlugIn* plugIn = Ui().FindPlugIn(id);
    if (!plugIn) return false;
    auto button = kvui::MakeWnd<CPanelButton>();
    button->Create("", kvfunctionpanel::kButtonStyle,
                   CRect(0, 0, CPanelButton::kWidth, CPanelButton::kHeight), this,
                   static_cast<UINT>(id));
    // Only the low 16 bits name the resource: 0x10005 would load 5.
    button->LoadImageFromResource(Skin(), static_cast<UINT>(plugIn->GetPanelBitMapId() & 0xFFFF));
    button->ShowWindow(SW_SHOW);
    // LayoutButtons runs under this lock. A std::mutex is not recursive, so LayoutButtons must not
    // take it as well.
    std::lock_guard<std::mutex> guard(buttonLock_);
    buttons_.push_back(std::move(button));
    LayoutButtons();
    return true;
}

void CFunctionPanel::OnSize(UINT type, int cx, int cy) {
    COperatePanel::OnSize(type, cx, cy);
    LayoutButtons();
}

// Fills rows from the top left at a pitch of 130. With a client width of 800, R is 630 and the
// columns start at 40, 170, 300, 430 and 560; after 560 the next would start at 690, so the row
// breaks and y goes from 25 to 155.
void CFunctionPanel::LayoutButtons() {
    CRect c;
    GetClientRect(&c);
    const long L = c.left + 30, T = c.top + 5, R = c.right - 170, B = c.bottom - 30;
    long x = L + 10, y = T + 20;
    for (auto& button : buttons_) {
        button->SetWindowPos(0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        // The row breaks as soon as the next column would start right of R.
        if (x + kvfunctionpanel::kPitch > R) {
            x = L + 10;
            y += kvfunctionpanel::kPitch;
        } else {
            x += kvfunctionpanel::kPitch;
        }
    }
    // The lines span the comment box 10 pixels in on both sides, so that centred text stands
    // in the box's middle (the box ends 20 pixels left of R).
    if (comment_.GetSafeHwnd()) comment_.MoveWindow(CRect(L + 10, B - 60, R - 30, B - 35));
    // Both lines must stay inside the box drawn by OnPaint. At a client height of 600 the box runs
    // from 500 to 574, the comment from 510 to 535 and this line from 537 to 562.
    if (subComment_.GetSafeHwnd()) subComment_.MoveWindow(CRect(L + 10, B - 33, R - 30, B - 8));
    CRect area(L, T, R, B);
    InvalidateRect(&area, TRUE);
}

void CFunctionPanel::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, background_);
    CPen pen(PS_SOLID, 1, boxFrame_);
    // The old pen goes back before the local pen is destroyed, since a pen must not be deleted
    // while a device context still has it selected.
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(c.left + 30, c.bottom - 100);
    dc.LineTo(c.right - 190, c.bottom - 100);
    dc.LineTo(c.right - 190, c.bottom - 26);
    dc.LineTo(c.left + 30, c.bottom - 26);
    dc.LineTo(c.left + 30, c.bottom - 100);
    dc.SelectObject(old);
    dc.FillSolidRect(CRect(c.left + 31, c.bottom - 99, c.right - 191, c.bottom - 27), boxFill_);
}

// The privilege is checked on each click, not when the button is added, so a refused plug-in still
// has its button and the operator gets the tip.
void CFunctionPanel::OpenPlugIn(int id) {
    if (!Ui().JudgePrivilege(id)) {
        if (operateTip_) operateTip_->ShowTip("权限不足,请联系管理员分配权限.");
        return;
    }
    Ui().Activate(id, -1);
}

BOOL CFunctionPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // Both ends belong to the range: 1000 and 1012 open plug-ins, while 1013 goes to the base
    // class.
    if (id >= kFirstCommand && id <= kLastCommand) {
        OpenPlugIn(static_cast<int>(id));
        return TRUE;
    }
    return COperatePanel::OnCommand(wParam, lParam);
}

void CFunctionPanel::ShowComment(int id) {
    CPlugIn* plugIn = Ui().FindPlugIn(id);
    // An unknown id leaves the previous text standing.
    if (!plugIn) return;
    std::string comment, subComment;
    plugIn->GetPlugInComment(comment);
    plugIn->GetPlugInSubComment(subComment);
    comment_.SetText(comment.c_str());
    subComment_.SetText(subComment.c_str());
    commentShown_ = true;
}

LRESULT CFunctionPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PANELBUTTON_HOVER) {
        ShowComment(static_cast<int>(lParam));
        return 0;
    }
    return COperatePanel::WindowProc(message, wParam, lParam);
}

void CFunctionPanel::OnMouseMove(UINT flags, CPoint point) {
    // The flag limits the reset to the first move after a comment was shown, so further moves do
    // not set the same texts again.
    if (commentShown_) {
        if (comment_.GetSafeHwnd()) comment_.SetText("");
        if (subComment_.GetSafeHwnd()) subComment_.SetText(kvfunctionpanel::kDefaultHint);
        commentShown_ = false;
    }
    COperatePanel::OnMouseMove(flags, point);
}
