#pragma once
// CFunctionPanel: the launcher grid of the home page, one picture button per loaded plug-in
// (not the alarm plug-in), a comment box that describes the plug-in under the mouse, and the
// refusal tip when the operator may not open a plug-in.
#include <memory>
#include <mutex>
#include <vector>

#include "Client/Navigation/OperatePanel.h"
#include "Client/Navigation/PanelButton.h"
#include "UiKit/FontStatic.h"

class CUIManager;
class CDlgOperateTip;

class CFunctionPanel : public COperatePanel {
public:
    static constexpr UINT kCommentId = 6000;
    static constexpr UINT kSubCommentId = 6001;
    static constexpr UINT kFirstCommand = 1000;
    static constexpr UINT kLastCommand = 1012;

    CFunctionPanel();
    ~CFunctionPanel() override;

    void SetUIManager(CUIManager* ui) { ui_ = ui; }
    void SetSkinModule(HMODULE module) { skin_ = module; }

    bool AddPlugInButton(int id) override;
    // A click on a plug-in's button.
    void OpenPlugIn(int id);

    const std::vector<kvui::WndPtr<CPanelButton>>& Buttons() const { return buttons_; }
    CFontStatic& Comment() { return comment_; }
    CFontStatic& SubComment() { return subComment_; }
    CDlgOperateTip* OperateTip() const { return operateTip_.get(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    void OnMouseMove(UINT flags, CPoint point) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CUIManager& Ui() const;
    HMODULE Skin() const;
    void LayoutButtons();
    void ShowComment(int id);

    CUIManager* ui_ = nullptr;
    HMODULE skin_ = 0;
    std::mutex buttonLock_;
    // In the order they were added. The panel may go from inside a button's click.
    std::vector<kvui::WndPtr<CPanelButton>> buttons_;
    CFontStatic comment_;
    CFontStatic subComment_;
    bool commentShown_ = false;
    kvui::WndPtr<CDlgOperateTip> operateTip_;
    COLORREF background_ = RGB(36, 38, 42);
    COLORREF boxFrame_ = RGB(64, 66, 72);
    COLORREF boxFill_ = RGB(70, 73, 80);
};
