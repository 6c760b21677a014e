/*
 * Builds the log panel from two tab buttons and two child pages and shows one page at a time.
 * OnInitDialog makes the buttons with empty rectangles and the pages after them, then lays
 * everything out. Clicks and ShowPanel both go through OnTabClicked, which keeps the choice in
 * local_selected_, so a panel that was hidden comes back with the page it had.
 */
#include "plugins/Ledra/LogManagerDlg.h"

#include <mutex>

#include "UiKit/SkinXml.h"

namespace ledra {

CLogManagerDlg::CLogManagerDlg(IBusiness* business, HMODULE skin, LogClock clock)
    : CPlugInPage(kLogPanelTemplate, SkinColor{36, 38, 42}), business_(business), skin_(skin),
      local_(std::make_unique<CLocalLogDlg>(business, skin, std::move(clock))),
      remote_(std::make_unique<CDialog>(kRemoteLogTemplate)) {
    static std::once_flag once;
    // One registration serves every later panel too; it has to be done before Create looks the
    // templates up by number.
    std::call_once(once, [] {
        RegisterDialogTemplate(kLogPanelTemplate, DialogTemplate{WS_CHILD, 0, 0, 0});
        RegisterDialogTemplate(kRemoteLogTemplate, DialogTemplate{WS_CHILD, 0, 0, 0});
    });
}

CLogManagerDlg::~CLogManagerDlg() = default;

BOOL CLogManagerDlg::Create(CWnd* parent) { return CDialog::Create(kLogPanelTemplate, parent); }

BOOL CLogManagerDlg::OnInitDialog() {
    CPlugInPage::OnInitDialog();
    CreateTabs();
    LayoutControls();
    return TRUE;
}

void CLogManagerDlg::CreateTabs() {
    ButtonStyle style;
    SkinXml::GetInstance()->GetButtonStyle("Function", "LogManager", "LableButton", style);
    struct {
        CPngButton* tab;
        UINT id;
        const char* text;
    } const tabs[] = {{&local_tab_, kLocalTab, "本地日志"}, {&remote_tab_, kRemoteTab, "远程设备日志"}};
    for (const auto& t : tabs) {
        t.tab->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, t.id);
        t.tab->LoadImageFromResource(skin_, 134);
        t.tab->SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef());
        t.tab->SetTextRightMargin(10);
        t.tab->SetButtonText(t.text);
    }
    local_tab_.SetSelected(true);
    // A disabled button sends no BN_CLICKED, so the operator cannot reach the remote page although
    // OnTabClicked could show it.
    remote_tab_.EnableWindow(FALSE);
    local_->Create(this);
    local_->ShowWindow(SW_SHOW);
    remote_->Create(kRemoteLogTemplate, this);
    remote_->ShowWindow(SW_HIDE);
}

void CLogManagerDlg::ShowPanel(bool show) {
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (show) {
        OnTabClicked(local_selected_ ? kLocalTab : kRemoteTab);
        return;
    }
    local_->ShowPage(false);
    remote_->ShowWindow(SW_HIDE);
}

void CLogManagerDlg::OnTabClicked(UINT id) {
    local_selected_ = id == kLocalTab;
    local_tab_.SetSelected(local_selected_);
    remote_tab_.SetSelected(!local_selected_);
    local_->ShowPage(local_selected_);
    remote_->ShowWindow(local_selected_ ? SW_HIDE : SW_SHOW);
}

BOOL CLogManagerDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == kLocalTab || id == kRemoteTab)) {
        OnTabClicked(id);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CLogManagerDlg::LayoutControls() {
    // A size message can arrive before CreateTabs has made the pages; OnInitDialog lays out again
    // once they exist.
    if (local_->GetSafeHwnd() == 0) return;
    CRect c;
    GetClientRect(&c);
    local_tab_.MoveWindow(CRect(c.left + 5, c.top + 5, c.left + 125, c.top + 29));
    remote_tab_.MoveWindow(CRect(c.left + 130, c.top + 5, c.left + 250, c.top + 29));
    // The tabs end at 29, so the page begins 5 below them. Both pages get the same rectangle since
    // one of them is hidden: a client area of 1000 by 640 gives 0, 34 to 1000, 637.
    const CRect page(c.left, c.top + 34, c.right, c.bottom - 3);
    local_->MoveWindow(page);
    remote_->MoveWindow(page);
}

void CLogManagerDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    LayoutControls();
}

void CLogManagerDlg::OnDestroy() {
    // The child windows go before the panel's own; the page objects live on until the panel object
    // is destroyed.
    if (local_->GetSafeHwnd() != 0) local_->DestroyWindow();
    if (remote_->GetSafeHwnd() != 0) remote_->DestroyWindow();
    CDialog::OnDestroy();
}

}  // namespace ledra
