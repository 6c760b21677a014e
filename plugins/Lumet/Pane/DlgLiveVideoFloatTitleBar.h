#pragma once
// CDlgLiveVideoFloatTitleBar: the translucent bar over a live pane's top edge with the
// camera's name and a button that closes the video. Its mouse events go to the pane, as the
// tool bar's do, except plain moves.
#include <string>

#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"
#include "plugins/Common/DlgVideoFloatBar.h"

class CLiveVideoWnd;

class CDlgLiveVideoFloatTitleBar : public CDlgVideoFloatBar {
public:
    static constexpr UINT kTitleId = 2001;
    static constexpr UINT kCloseId = 2000;

    explicit CDlgLiveVideoFloatTitleBar(CLiveVideoWnd* pane);

    // A pop-up owned by the pane.
    BOOL CreateBar(HMODULE skin);
    void SetTitle(const std::string& text);
    std::string Title() const { return m_title.GetText(); }
    // Stores the flag, then shows the bar without activation or hides it.
    void SetVisible(int visible);
    int Visible() const { return m_nVisible; }
    CFontStatic& TitleStatic() { return m_title; }
    CPngButton& CloseButton() { return m_close; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;

private:
    void Relay(UINT message, UINT flags, CPoint client);

    CLiveVideoWnd* m_pPane;  // not owned
    HMODULE m_hSkinModule = 0;
    bool m_bMouseTracked = false;
    COLORREF m_background = RGB(36, 38, 42);
    CFontStatic m_title;
    CPngButton m_close;
    int m_nVisible = 0;
};
