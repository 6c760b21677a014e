/*
 * Keeps the full path of a saved file next to a link that may show a shortened form of it, and
 * reveals the file when the link is pressed. Derived tips style and place the link through
 * StyleLink and LinkPlace, call SetFile for each new file, and start the timed showing.
 */
#include "plugins/Common/DlgFileInfoTip.h"

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Font.h"
#include "plugins/Common/ElidedText.h"

#include "plugins/Common/FileReveal.h"
#include "plugins/Common/PlugInTemplates.h"

namespace {
constexpr DWORD kLinkStyle = WS_CHILD | WS_VISIBLE;
}  // namespace

CDlgFileInfoTip::CDlgFileInfoTip(CWnd* parent)
    : CDlgInfoTip(plugincommon::kFileTipTemplate, parent) {
    plugincommon::RegisterPlugInTemplates();
}

BOOL CDlgFileInfoTip::CreateTip(HMODULE skinModule, CWnd* owner) {
    // The skin module goes in before the window is made, so that it is in place when OnInitDialog
    // runs.
    SetTipSkinModule(skinModule);
    return Create(plugincommon::kFileTipTemplate, owner);
}

BOOL CDlgFileInfoTip::OnInitDialog() {
    CDlgInfoTip::OnInitDialog();
    link_.Create("", kLinkStyle, CRect(0, 0, 0, 0), this, kLinkId);
    StyleLink(link_);
    link_.ShowWindow(SW_SHOW);
    Layout();
    return TRUE;
}

void CDlgFileInfoTip::SetFile(const std::string& linkText, const std::string& path,
                              bool canOpen) {
    if (link_.GetSafeHwnd() == 0) return;
    link_.SetText(linkText.c_str());
    file_path_ = path;
    // Each SetFile sets this anew, which is what lets OpenFolder work again after an earlier press
    // used it up.
    can_open_ = canOpen;
}

std::string CDlgFileInfoTip::FittedPath(const std::string& path, const char* face,
                                        int height) const {
    CFont font;
    // Face and height must be those given to the link in StyleLink, or the measured width will not
    // match what is drawn. Since dc is declared after the font, it is destroyed first and the font
    // outlives its selection.
    font.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 1, 0, 1, 0, 0, 0, 0, face);
    CDC dc;
    dc.SelectObject(&font);
    CRect client;
    GetClientRect(&client);
    return plugincommon::ElideMiddle(path, LinkPlace(client).Width(), [&dc](const std::string& text) {
        return static_cast<long>(dc.GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx);
    });
}

void CDlgFileInfoTip::SetLinkText(const std::string& text) {
    if (link_.GetSafeHwnd() != 0) link_.SetText(text.c_str());
}

void CDlgFileInfoTip::Layout() {
    // A size message can come before OnInitDialog has created the link.
    if (link_.GetSafeHwnd() == 0) return;
    CRect client;
    GetClientRect(&client);
    const CRect place = LinkPlace(client);
    link_.MoveWindow(&place, TRUE);
}

void CDlgFileInfoTip::StartShowing() {
    SetShown(true);
    // Placed before ShowWindow, so the tip does not appear at its old position first.
    PlaceAboveTaskbar();
    SetTimer(kAutoCloseTimer, kAutoCloseMs);
    ShowWindow(SW_SHOW);
}

void CDlgFileInfoTip::StopShowing() {
    SetShown(false);
    // A timer left running could close a later showing too early.
    KillTimer(kAutoCloseTimer);
    ShowWindow(SW_HIDE);
}

void CDlgFileInfoTip::OnSize(UINT type, int cx, int cy) {
    CDlgInfoTip::OnSize(type, cx, cy);
    Layout();
}

void CDlgFileInfoTip::OpenFolder() {
    if (!can_open_) return;
    plugincommon::RevealFile(file_path_);
    // One showing opens one file manager window, whatever became of the request.
    can_open_ = false;
}

LRESULT CDlgFileInfoTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CLinkFontStatic::kLinkMessage) {
        OpenFolder();
        return 0;
    }
    return CDlgInfoTip::WindowProc(message, wParam, lParam);
}
