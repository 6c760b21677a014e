#pragma once
// CMainPanel: the home page: the product banner, the operator's welcome, and two pages, the
// function panel and the application panel, switched by two buttons under them.
#include <functional>

#include "Client/Navigation/AppPanel.h"
#include "Client/Navigation/FunctionPanel.h"
#include "UiKit/CommonWnd.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"

class CUIManager;
class IBusiness;

class CMainPanel : public CCommonWnd {
public:
    static constexpr UINT kFunctionPanelId = 4000;
    static constexpr UINT kAppPanelId = 4001;
    static constexpr UINT kFunctionPageButtonId = 5000;
    static constexpr UINT kAppPageButtonId = 5001;
    static constexpr UINT kWelcomeId = 5002;

    void SetUIManager(CUIManager* ui);
    void SetSkinModule(HMODULE module);
    void SetBusiness(IBusiness* business) { business_ = business; }
    // The folder of "plat_name.png" and "logo.png" (GBK, ending in '/'); the shell's image
    // folder unless set.
    void SetImageFolder(std::string folder) { imageFolder_ = std::move(folder); }

    // 1 the function panel, 2 the application panel; other numbers change nothing.
    void ShowPage(int page);
    void UpdateWelcome();

    CFunctionPanel& FunctionPanel() { return functionPanel_; }
    CAppPanel& AppPanel() { return appPanel_; }
    CPngButton& FunctionPageButton() { return functionPageButton_; }
    CPngButton& AppPageButton() { return appPageButton_; }
    CFontStatic& Welcome() { return welcome_; }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CUIManager& Ui() const;
    HMODULE Skin() const;

    CUIManager* ui_ = nullptr;
    HMODULE skin_ = 0;
    IBusiness* business_ = nullptr;
    std::string imageFolder_;
    CFunctionPanel functionPanel_;
    CAppPanel appPanel_;
    CPngButton functionPageButton_;
    CPngButton appPageButton_;
    CFontStatic welcome_;
    COLORREF panelColour_ = RGB(36, 38, 42);
};
