#pragma once
// CClientViewBar: the main window's client area. It holds the home panel and every plug-in
// window, hands the plug-in area to the UI manager on every layout (from its top edge while
// a plug-in is in full screen), and passes full-screen requests and alarm pop-ups up to the
// main frame.
#include "Client/Navigation/MainPanel.h"
#include "UiKit/CommonWnd.h"

class CUIManager;

class CClientViewBar : public CCommonWnd {
public:
    static constexpr UINT kHomePanelId = 5000;
    static constexpr int kBandHeight = 8;

    void SetUIManager(CUIManager* ui);
    void SetSkinModule(HMODULE module);
    void SetBusiness(IBusiness* business) { homePanel_.SetBusiness(business); }
    BOOL Create(RECT rect, CWnd* parent, UINT id) override;

    bool IsFullScreen() const { return fullScreen_; }
    // The plug-in area as the last layout gave it.
    CRect PlugInArea() const;
    CMainPanel& HomePanel() { return homePanel_; }
    void LayoutAll();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

private:
    CUIManager& Ui() const;

    CUIManager* ui_ = nullptr;
    CMainPanel homePanel_;
    bool fullScreen_ = false;
    COLORREF band_ = RGB(240, 150, 40);
    COLORREF left_ = RGB(70, 73, 80);
    COLORREF right_ = RGB(70, 73, 80);
};
