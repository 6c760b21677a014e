#pragma once
// CCaptionBar: the top strip of the main window: the caption background and product logo,
// the navigation bar, and eight image buttons (switch user, lock, skin, settings, minimise,
// maximise or restore, close). It keeps the window size mode (full screen, 1024 by 768,
// 1280 by 1024), stored as the resolution setting when the bar goes, and switches between
// the two skins.
#include <functional>
#include <memory>
#include <string>

#include "Client/Frame/CaptionFrame.h"
#include "Client/Frame/DlgModifyPSW.h"
#include "UiKit/CommonWnd.h"
#include "UiKit/PngButton.h"

class IBusiness;
class CMenuCH;

// To the main frame after a password change.
constexpr UINT WM_PASSWORD_CHANGED = WM_USER + 1207;

class CCaptionBar : public CCommonWnd {
public:
    static constexpr UINT kNavigationBarId = 3000;
    static constexpr UINT kMaxButtonId = 3001;
    static constexpr UINT kMinButtonId = 3002;
    static constexpr UINT kCloseButtonId = 3003;
    static constexpr UINT kSettingButtonId = 3004;
    static constexpr UINT kLockButtonId = 3005;
    static constexpr UINT kRestoreButtonId = 3006;
    static constexpr UINT kSkinButtonId = 3507;
    static constexpr UINT kSwitchUserButtonId = 3508;
    static constexpr UINT kManualCommand = 4002;
    static constexpr UINT kAboutCommand = 4003;
    static constexpr UINT kResolution1024Command = 4004;
    static constexpr UINT kResolution1280Command = 4005;
    static constexpr UINT kFullScreenCommand = 4006;
    static constexpr UINT kPasswordCommand = 4008;
    static constexpr UINT kUpdateCommand = 4009;
    static constexpr UINT kBlackSkinCommand = 4010;
    static constexpr UINT kBlueSkinCommand = 4011;

    using NavigationFactory = std::function<std::unique_ptr<CWnd>(CWnd* parent, UINT id)>;

    CCaptionBar(IBusiness* business, ICaptionFrame* frame);
    ~CCaptionBar() override;

    // Before Create: how the navigation bar is made (none without), how the password is
    // changed, the product title that starts the manual's name.
    void SetNavigationFactory(NavigationFactory factory) { navigationFactory_ = std::move(factory); }
    void SetChangePassword(CDlgModifyPSW::ChangePassword change) { changePassword_ = std::move(change); }
    void SetProductTitle(const std::string& title) { productTitle_ = title; }
    // The folder of "product_logo.png" (with its trailing '/'); the shell's image folder unless set.
    void SetImageFolder(const std::string& folder) { imageFolder_ = folder; }

    // The stored mode at start-up: 1 and 2 are their sizes, anything else full screen.
    void SetResolutionMode(int mode);
    int GetResolutionMode() const { return resolutionMode_; }
    int GetLastResolutionMode() const { return lastResolutionMode_; }
    int GetSkinType() const { return skinType_; }
    int GetLogoWidth() const { return logoWidth_; }
    CWnd* GetNavigationBar() const { return navigationBar_.get(); }
    CPngButton& Button(UINT id);

    // The two menus as the buttons show them.
    void BuildSettingsMenu(CMenuCH& menu, CMenuCH& resolutions) const;
    void BuildSkinMenu(CMenuCH& menu) const;

    // The manual's path: the working folder and the product title before the fixed name.
    std::string ManualPath() const;

    // Reads a PNG file's width and height from its header (0 and 0 when it cannot be read).
    static void GetPNGWidthHeight(const std::string& path, int* width, int* height);

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnDestroy() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    std::string LogoPath() const;
    void MeasureLogo();
    void CreateButtons();
    void Layout();
    void Maximize();
    void FullScreen();
    void ApplyMode(int mode);
    void Restore();
    void ShowMaxButton(bool show);
    void TrackMenu(CMenuCH& menu);
    void SwitchSkin(int skin);
    void ReadSkinType();
    void StoreResolutionMode();
    void OpenManual();

    IBusiness* business_;
    ICaptionFrame* frame_;
    NavigationFactory navigationFactory_;
    CDlgModifyPSW::ChangePassword changePassword_;
    std::string productTitle_;
    std::string imageFolder_;
    kvui::WndPtr<CWnd> navigationBar_;  // its tabs' closes may end the client
    CPngButton closeButton_, maxButton_, restoreButton_, minButton_, lockButton_, settingButton_,
        skinButton_, switchUserButton_;
    int resolutionMode_ = 0;
    int lastResolutionMode_ = 0;
    int skinType_ = -1;
    int logoWidth_ = -1;
};
