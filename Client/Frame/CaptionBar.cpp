/*
 * Draws the caption strip of the main window and carries out its commands. Creation measures the
 * logo, makes the navigation bar and buttons and reads the current skin; a resize then places the
 * children between the logo and the right edge. Clicks and menu choices arrive as ids in
 * OnCommand, which calls the frame, opens a modal dialog or changes the window size. The size
 * commands share resolutionMode_ and lastResolutionMode_, so that restoring can go back to the
 * size that maximising left. The navigation factory must be set before the window is created, and
 * the mode is saved when it is destroyed.
 */
#include "Client/Frame/CaptionBar.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "Business/IBusiness.h"
#include "Business/Settings.h"
#include "Client/Frame/DlgAbout.h"
#include "Client/Frame/DlgAutoUpdate.h"
#include "Client/Frame/DlgUnlock.h"
#include "Client/Frame/FrameControls.h"
#include "Client/Host/ShellContext.h"
#include "Client/Update/PackageInstall.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "Platform/Ui/WindowHandle.h"
#include "Platform/Win/CodePage.h"
#include "Platform/Win/Paths.h"
#include "UiKit/MenuCH.h"
#include "UiKit/PngPainter.h"

namespace {

constexpr DWORD kCaptionButtonStyle = 0x5000200B;  // child, visible, multi-line, owner-drawn
// SwitchSkin stores these paths and ReadSkinType later compares the part after the last backslash
// with its own literals, so a renamed skin file has to change in both places.
const char* const kBlackSkinPath = "\\Skin\\Black\\Nocta.dll";
const char* const kBlueSkinPath = "\\Skin\\Blue\\Cyano.dll";
const char* const kManualName = "Halvo-5100_用户使用手册.pdf";
const char* const kNoManualText = "没有安装用户手册";

// PNG stores its numbers with the high byte first: the bytes 00 00 01 2C give 300. Each byte is
// widened before the shift so that the top one does not land in a sign bit.
uint32_t BigEndian(const unsigned char* b) {
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

// The caption bar's pop-up menus: owner-drawn items from the shell's skin.
void PreparePopupMenu(CMenuCH& menu) {
    menu.CreatePopupMenu();
    menu.SetBitmapModule(GetShellSkinModule());
    menu.SetItemHeight(20);
    menu.SetItemWidth(150);
    menu.SetDrawStyle(3);
}

}  // namespace

CCaptionBar::CCaptionBar(IBusiness* business, ICaptionFrame* frame)
    : business_(business), frame_(frame) {}

CCaptionBar::~CCaptionBar() = default;

// The switch-user button has no case of its own: its id, like an unknown one, ends in the default.
CPngButton& CCaptionBar::Button(UINT id) {
    switch (id) {
    case kCloseButtonId: return closeButton_;
    case kMaxButtonId: return maxButton_;
    case kRestoreButtonId: return restoreButton_;
    case kMinButtonId: return minButton_;
    case kLockButtonId: return lockButton_;
    case kSettingButtonId: return settingButton_;
    case kSkinButtonId: return skinButton_;
    default: return switchUserButton_;
    }
}

// Both results are zeroed first, so each early return leaves 0 and 0 for the caller.
void CCaptionBar::GetPNGWidthHeight(const std::string& path, int* width, int* height) {
    *width = 0;
    *height = 0;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        std::printf("[GetPNGWidthHeight]:can't open file:%s\n", path.c_str());
        return;
    }
    // 24 bytes are enough: the 8-byte signature, the length and type of the first chunk, then
    // width at offset 16 and height at offset 20.
    unsigned char head[24];
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (got < sizeof head || BigEndian(head) != 0x89504E47 || BigEndian(head + 4) != 0x0D0A1A0A) {
        std::printf("[GetPNGWidthHeight]:png format error\n");
        if (got < sizeof head) return;
    }
    // A header beyond any real picture is no picture.
    const uint32_t w = BigEndian(head + 16);
    // The limit is tested while the values are still unsigned, so a huge number cannot turn
    // negative in the cast and pass.
    const uint32_t h = BigEndian(head + 20);
    if (w > 10000 || h > 10000) return;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
}

std::string CCaptionBar::LogoPath() const {
    return kvframe::ProductPicture(imageFolder_, "product_logo.png");
}

// The 2 added pixels match the width of the box OnPaint draws the logo in. Without a readable logo
// the result is 2, and the navigation bar starts almost at the left edge.
void CCaptionBar::MeasureLogo() {
    int width = 0, height = 0;
    GetPNGWidthHeight(LogoPath(), &width, &height);
    logoWidth_ = width + 2;
}

int CCaptionBar::OnCreate(LPCREATESTRUCT cs) {
    if (CCommonWnd::OnCreate(cs) == -1) return -1;
    // The logo's width places the navigation bar, so it is known before any child is.
    MeasureLogo();
    // The factory hands over a unique_ptr; release passes the ownership to navigationBar_, which
    // OnDestroy later empties.
    if (!navigationBar_ && navigationFactory_)
        navigationBar_.reset(navigationFactory_(this, kNavigationBarId).release());
    CreateButtons();
    ReadSkinType();
    return 0;
}

// Position does not matter here, since Layout places the buttons, but the 20 by 20 size does:
// Layout reads it back and keeps it.
void CCaptionBar::CreateButtons() {
    const struct {
        CPngButton* button;
        UINT id;
        UINT image;
        const char* tip;
    } buttons[] = {
        {&closeButton_, kCloseButtonId, 514, "关闭"},
        {&maxButton_, kMaxButtonId, 515, "最大化"},
        {&restoreButton_, kRestoreButtonId, 536, "还原"},
        {&minButton_, kMinButtonId, 516, "最小化"},
        {&lockButton_, kLockButtonId, 517, "锁定"},
        {&settingButton_, kSettingButtonId, 518, "设置"},
        {&skinButton_, kSkinButtonId, 409, "皮肤"},
        {&switchUserButton_, kSwitchUserButtonId, 305, "切换用户"},
    };
    const HMODULE skin = GetShellSkinModule();
    for (const auto& b : buttons) {
        b.button->Create("", kCaptionButtonStyle, CRect(0, 0, 20, 20), this, b.id);
        b.button->LoadImageFromResource(skin, b.image);
        b.button->SetToolTipText(b.tip, TRUE);
        // The maximise and restore buttons share one place, so one of them starts hidden. Restore
        // is the visible one, in line with the initial mode 0, full screen.
        b.button->ShowWindow(b.button == &maxButton_ ? SW_HIDE : SW_SHOW);
    }
}

// Takes the file name from the stored path: "\Skin\Blue\Cyano.dll" gives "Cyano.dll" and type 1. A
// path with no backslash or with another name leaves skinType_ as it was, initially -1, so neither
// skin is ticked in the menu and SwitchSkin accepts both.
void CCaptionBar::ReadSkinType() {
    std::string path;
    if (business_) business_->GetSkinPath(path);
    const size_t slash = path.rfind('\\');
    if (slash == std::string::npos) return;
    const std::string name = path.substr(slash + 1);
    if (name == "Cyano.dll") skinType_ = 1;
    else if (name == "Nocta.dll") skinType_ = 0;
}

void CCaptionBar::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    CPngPainter painter(GetShellSkinModule());
    // The background is three pictures: end pieces 3 pixels wide and a middle that fills the rest.
    // OnEraseBkgnd erases nothing, so these have to cover the whole strip.
    painter.Draw(&dc, 504, c.left, c.top, c.left + 3, c.bottom, TRUE);
    painter.Draw(&dc, 505, c.left + 3, c.top, c.right - 3, c.bottom, TRUE);
    painter.Draw(&dc, 506, c.right - 3, c.top, c.right, c.bottom, TRUE);
    const std::string logo = LogoPath();
    int width = 0, height = 0;
    // The logo file is measured again at each paint. The navigation bar takes up a changed width
    // at the next Layout.
    GetPNGWidthHeight(logo, &width, &height);
    logoWidth_ = width + 2;
    if (width > 0) {
        CPngPainter(0).DrawImageFile(&dc, logo.c_str(), c.left, c.top, c.left + width + 2,
                                     c.bottom, CPngPainter::kCentred);
    }
}

void CCaptionBar::OnSize(UINT type, int cx, int cy) {
    CCommonWnd::OnSize(type, cx, cy);
    Layout();
}

// Places the navigation bar from the left and the buttons from the right. With a client width of
// 1024 and logoWidth_ 200, the bar runs from 205 to 839. Close stands at 998, maximise and restore
// at 977, minimise at 956, settings at 926, skin at 901, lock at 876 and switch user at 851. The
// buttons take 173 pixels in all, so the 185 kept free leaves a gap of 12; a new button or a wider
// step must raise that figure too.
void CCaptionBar::Layout() {
    CRect c;
    GetClientRect(&c);
    if (navigationBar_ && navigationBar_->GetSafeHwnd()) {
        navigationBar_->MoveWindow(c.left + logoWidth_ + 5, c.top,
                                   c.right - 185 - (c.left + logoWidth_ + 5), c.Height(), TRUE);
    }
    int x = c.right - 5;
    auto place = [this](CPngButton& button, int at) {
        // A size message can come before the children exist, so a button without a window is
        // passed over.
        if (!button.GetSafeHwnd()) return;
        CRect r;
        button.GetWindowRect(&r);
        button.MoveWindow(at, 1, r.Width(), r.Height(), TRUE);
    };
    x -= 21;
    place(closeButton_, x);
    x -= 21;
    place(maxButton_, x);
    place(restoreButton_, x);
    x -= 21;
    place(minButton_, x);
    x -= 30;
    place(settingButton_, x);
    x -= 25;
    place(skinButton_, x);
    x -= 25;
    place(lockButton_, x);
    x -= 25;
    place(switchUserButton_, x);
}

void CCaptionBar::OnLButtonDown(UINT flags, CPoint point) {
    // The frame starts a move of the main window.
    if (CWnd* parent = GetParent()) {
        // Posted rather than sent, so this handler finishes before the frame acts. The point, in
        // the bar's own coordinates, travels in wParam and lParam is 0; the receiver has to unpack
        // it from there.
        parent->PostMessage(WM_LBUTTONDOWN, MAKEWPARAM(point.x, point.y), 0);
    }
    CCommonWnd::OnLButtonDown(flags, point);
}

void CCaptionBar::OnLButtonDblClk(UINT flags, CPoint point) {
    if (frame_ && frame_->IsMaximized()) Restore();
    else Maximize();
    CCommonWnd::OnLButtonDblClk(flags, point);
}

// Keeps exactly one of the two buttons visible, as they lie on top of each other.
void CCaptionBar::ShowMaxButton(bool show) {
    maxButton_.ShowWindow(show ? SW_SHOW : SW_HIDE);
    restoreButton_.ShowWindow(show ? SW_HIDE : SW_SHOW);
}

// Remembers the size being left, for Restore: from mode 2 it sets lastResolutionMode_ to 2 and the
// mode to 0, and Restore then calls ApplyMode(2). Without a frame only the buttons change.
void CCaptionBar::Maximize() {
    ShowMaxButton(false);
    if (!frame_) return;
    frame_->SetShowState(ICaptionFrame::kShowMaximized);
    lastResolutionMode_ = resolutionMode_;
    resolutionMode_ = 0;
}

void CCaptionBar::FullScreen() {
    ShowMaxButton(false);
    if (!frame_) return;
    frame_->SetShowState(ICaptionFrame::kShowMaximized);
    // When full screen is chosen again the mode is already 0; copying it would overwrite the
    // remembered size, and Restore would fall back to 1024 by 768.
    if (resolutionMode_ != 0) {
        lastResolutionMode_ = resolutionMode_;
        resolutionMode_ = 0;
    }
}

// Mode 2 is 1280 by 1024, anything else 1024 by 768. The frame is centred across the screen and
// set at its top: on a screen 1920 wide, mode 1 starts at x 448 and mode 2 at 320.
void CCaptionBar::ApplyMode(int mode) {
    ShowMaxButton(true);
    if (!frame_) return;
    // The normal state comes first, so that the new size is given to a window that is no longer
    // maximised.
    frame_->SetShowState(ICaptionFrame::kShowNormal);
    const int width = mode == 2 ? 1280 : 1024;
    const int height = mode == 2 ? 1024 : 768;
    frame_->MoveFrame((GetSystemMetrics(SM_CXSCREEN) - width) / 2, 0, width, height);
    lastResolutionMode_ = resolutionMode_;
    resolutionMode_ = mode;
}

void CCaptionBar::Restore() {
    ShowMaxButton(true);
    if (!frame_) return;
    // Only a remembered 2 brings back the larger size. A remembered 0, as after a start in full
    // screen, gives 1024 by 768.
    ApplyMode(lastResolutionMode_ == 2 ? 2 : 1);
}

// The mode is set before it is applied, so the methods below copy it into lastResolutionMode_. A
// stored 2 ends with both values at 2; a stored 7 goes to FullScreen and ends with 7 remembered
// and mode 0, from which Restore picks 1024 by 768.
void CCaptionBar::SetResolutionMode(int mode) {
    lastResolutionMode_ = 0;
    resolutionMode_ = mode;
    if (mode == 1 || mode == 2) ApplyMode(mode);
    else FullScreen();
}

void CCaptionBar::BuildSettingsMenu(CMenuCH& menu, CMenuCH& resolutions) const {
    PreparePopupMenu(menu);
    PreparePopupMenu(resolutions);
    resolutions.AppendMenu(MF_OWNERDRAW, kResolution1024Command, "分辨率 1024*768");
    resolutions.AppendMenu(MF_OWNERDRAW, kResolution1280Command, "分辨率 1280*1024");
    // The submenu is passed by the address of its object, so the caller has to keep both menus
    // alive while the menu is shown; OnCommand holds them in one scope.
    menu.AppendMenu(MF_OWNERDRAW | MF_POPUP, reinterpret_cast<UINT_PTR>(&resolutions), "分辨率");
    menu.AppendMenu(MF_OWNERDRAW, kPasswordCommand, "修改密码");
    menu.AppendMenu(MF_OWNERDRAW, kFullScreenCommand, "全屏");
    menu.AppendMenu(MF_OWNERDRAW, kUpdateCommand, "检查新版本");
    menu.AppendMenu(MF_OWNERDRAW, kManualCommand, "用户手册", 2018);
    menu.AppendMenu(MF_OWNERDRAW, kAboutCommand, "关于", 2019);
    // The menu is built anew for each click, so the tick follows the current mode and needs no
    // clearing.
    if (resolutionMode_ == 0) menu.CheckMenuItem(kFullScreenCommand, MF_CHECKED);
    if (resolutionMode_ == 1) resolutions.CheckMenuItem(kResolution1024Command, MF_CHECKED);
    if (resolutionMode_ == 2) resolutions.CheckMenuItem(kResolution1280Command, MF_CHECKED);
}

void CCaptionBar::BuildSkinMenu(CMenuCH& menu) const {
    PreparePopupMenu(menu);
    menu.AppendMenu(MF_OWNERDRAW, kBlackSkinCommand, "墨黑风格");
    menu.AppendMenu(MF_OWNERDRAW, kBlueSkinCommand, "深蓝风格");
    if (skinType_ == 0) menu.CheckMenuItem(kBlackSkinCommand, MF_CHECKED);
    if (skinType_ == 1) menu.CheckMenuItem(kBlueSkinCommand, MF_CHECKED);
}

void CCaptionBar::TrackMenu(CMenuCH& menu) {
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    // With no flags set, the choice is not returned here but reaches this window as a command,
    // which OnCommand handles by the item's id.
    menu.TrackPopupMenu(0, cursor.x, cursor.y, this);
}

// The order matters: the question comes before the path is stored, so a refusal leaves the setting
// alone, and the path is stored before the restart, so the next ReadSkinType finds it. Choosing
// the current skin asks nothing.
void CCaptionBar::SwitchSkin(int skin) {
    if (skin == skinType_) return;
    if (!frame_ || !frame_->ConfirmSkinRestart()) return;
    std::string path = skin == 0 ? kBlackSkinPath : kBlueSkinPath;
    if (business_) business_->SetSkinPath(path);
    frame_->RestartForSkin();
}

// Beside the program, as everything the client brings: the working folder is wherever the
// client was started from.
std::string CCaptionBar::ManualPath() const {
    std::string name;
    // An empty path tells OpenManual that the name could not be converted.
    if (!kvwin::AnsiToUtf8(productTitle_ + kManualName, name)) return std::string();
    return kvwin::GetProgramFolder() + "/" + name;
}

void CCaptionBar::OpenManual() {
    // The tests below run in order, so the viewer is started only for a manual that can be read,
    // and one message serves every failure.
    const std::string path = ManualPath();
    // The desktop's viewer opens it; without a manual the choice would seem to do nothing.
    if (path.empty() || ::access(path.c_str(), R_OK) != 0 ||
        !kvupdate::SpawnDetached({"xdg-open", path}))
        ShowMessageBox(kNoManualText, "提示", 2);
}

BOOL CCaptionBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Buttons and menu items share this switch, so their ids must not overlap. The high word of
    // wParam is not looked at.
    const UINT id = LOWORD(wParam);
    switch (id) {
    case kCloseButtonId:
        if (frame_) frame_->Exit();
        return TRUE;
    case kMaxButtonId: Maximize(); return TRUE;
    case kRestoreButtonId: Restore(); return TRUE;
    case kMinButtonId:
        if (frame_) frame_->SetShowState(ICaptionFrame::kShowMinimized);
        return TRUE;
    case kLockButtonId: {
        CDlgUnlock unlock(nullptr, business_);
        unlock.SetSkinModule(GetShellSkinModule());
        unlock.HideCloseButton();
        unlock.DoModal();
        return TRUE;
    }
    case kSettingButtonId: {
        CMenuCH menu, resolutions;
        BuildSettingsMenu(menu, resolutions);
        TrackMenu(menu);
        return TRUE;
    }
    case kSkinButtonId: {
        CMenuCH menu;
        BuildSkinMenu(menu);
        TrackMenu(menu);
        return TRUE;
    }
    case kSwitchUserButtonId:
        if (frame_) frame_->SwitchUser();
        return TRUE;
    case kResolution1024Command:
        // Choosing the size already in use does not move the window back to its starting place.
        if (resolutionMode_ != 1) ApplyMode(1);
        return TRUE;
    case kResolution1280Command:
        if (resolutionMode_ != 2) ApplyMode(2);
        return TRUE;
    case kFullScreenCommand: FullScreen(); return TRUE;
    case kPasswordCommand: {
        CDlgModifyPSW dialog(nullptr, business_, changePassword_);
        dialog.SetSkinModule(GetShellSkinModule());
        if (dialog.DoModal() == IDOK) {
            // Sent, not posted, so the frame has dealt with the new password before this command
            // returns; a cancelled dialog sends nothing.
            if (CWnd* parent = GetParent()) parent->SendMessage(WM_PASSWORD_CHANGED, 0, 0);
        }
        return TRUE;
    }
    case kUpdateCommand: {
        CDlgAutoUpdate dialog(nullptr, frame_, kvwin::GetProgramFolder());
        dialog.SetSkinModule(GetShellSkinModule());
        dialog.DoModal();
        return TRUE;
    }
    case kManualCommand: OpenManual(); return TRUE;
    case kAboutCommand: {
        CDlgAbout about;
        about.SetSkinModule(GetShellSkinModule());
        about.HideCloseButton();
        about.DoModal();
        return TRUE;
    }
    case kBlackSkinCommand: SwitchSkin(0); return TRUE;
    case kBlueSkinCommand: SwitchSkin(1); return TRUE;
    default: return CCommonWnd::OnCommand(wParam, lParam);
    }
}

// Writes the mode as decimal text, "2" for 1280 by 1024. The value is set first and then saved;
// without a business object nothing is stored.
void CCaptionBar::StoreResolutionMode() {
    if (!business_) return;
    KvDOMAIN::Cavel setting;
    std::snprintf(setting.PrimaryValue, sizeof setting.PrimaryValue, "%d", resolutionMode_);
    business_->SetCavel(Setting::kResolution, setting);
    business_->SaveCavel();
}

void CCaptionBar::OnDestroy() {
    CCommonWnd::OnDestroy();
    if (navigationBar_) {
        // The window is destroyed before its object is released, and GetNavigationBar returns null
        // from then on.
        navigationBar_->DestroyWindow();
        navigationBar_.reset();
    }
    StoreResolutionMode();
}
