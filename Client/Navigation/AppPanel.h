#pragma once
// CAppPanel: the home page's application panel; its one button opens the web page that the
// local OEM settings name.
#include <functional>
#include <memory>
#include <vector>

#include "Client/Navigation/OperatePanel.h"
#include "Client/Navigation/PanelButton.h"

class CUIManager;

class CAppPanel : public COperatePanel {
public:
    static constexpr UINT kButtonImage = 173;

    void SetUIManager(CUIManager* ui) { ui_ = ui; }
    void SetSkinModule(HMODULE module) { skin_ = module; }
    // What the web-page button runs (the shell's OEM web page).
    void SetOpenWebPage(std::function<void()> open) { openWebPage_ = std::move(open); }

    bool AddPlugInButton(int id) override;
    const std::vector<kvui::WndPtr<CPanelButton>>& Buttons() const { return buttons_; }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CUIManager& Ui() const;
    HMODULE Skin() const;
    void LayoutButtons();

    CUIManager* ui_ = nullptr;
    HMODULE skin_ = 0;
    std::function<void()> openWebPage_;
    std::vector<kvui::WndPtr<CPanelButton>> buttons_;  // the panel may go from inside a click
    COLORREF colour_ = RGB(36, 38, 42);
};
