/*
 * Manages the strip and area where plug-in windows live, beside the home panel. Each size change
 * or full-screen switch leads to LayoutAll, which sizes the home panel and gives the UI manager
 * the rectangle from PlugInArea. Full-screen requests and alarm pop-ups arrive through WindowProc
 * and are handed on to the parent window. The skin may replace the default colours during
 * creation.
 */
#include "Client/Navigation/ClientViewBar.h"

#include "Client/Alarm/AlarmPopupInfo.h"
#include "Client/Host/UIManager.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/SkinXml.h"

CUIManager& CClientViewBar::Ui() const { return ui_ ? *ui_ : *CUIManager::GetInstance(); }

void CClientViewBar::SetUIManager(CUIManager* ui) {
    ui_ = ui;
    homePanel_.SetUIManager(ui);
}

void CClientViewBar::SetSkinModule(HMODULE module) { homePanel_.SetSkinModule(module); }

BOOL CClientViewBar::Create(RECT rect, CWnd* parent, UINT id) {
    if (!CreateEx(0, nullptr, nullptr, kChildStyle | WS_CLIPCHILDREN, rect, parent, id)) return FALSE;
    ModifyStyleEx(0, WS_EX_TRANSPARENT);
    ShowWindow(SW_SHOW);
    return TRUE;
}

int CClientViewBar::OnCreate(LPCREATESTRUCT cs) {
    const int result = CCommonWnd::OnCreate(cs);
    DragBarStyle style;
    if (SkinXml::GetInstance()->GetDragBarStyle("Function", "ClientViewBar", style)) {
        band_ = style.bandColor.ToColorRef();
        left_ = style.leftEdgeColor.ToColorRef();
        right_ = style.rightEdgeColor.ToColorRef();
    }
    Ui().RegisterPanel(this, PanelNames::kClientViewBar);
    // An existing home panel window is kept; the empty rectangle is replaced at the first layout.
    if (!homePanel_.GetSafeHwnd()) homePanel_.Create(CRect(0, 0, 0, 0), this, kHomePanelId);
    // The UI manager shows it when the home page is activated.
    homePanel_.SetVisible(0);
    return result;
}

void CClientViewBar::OnDestroy() {
    Ui().UnregisterPanel(this);
    CCommonWnd::OnDestroy();
}

// Leaves one pixel at each side for the edge lines once the home panel exists, and the band at the
// top unless in full screen. An 800 by 600 client area gives (1, 8, 799, 600), and in full screen
// (1, 0, 799, 600).
CRect CClientViewBar::PlugInArea() const {
    CRect c;
    GetClientRect(&c);
    const bool home = homePanel_.GetSafeHwnd() != 0;
    return CRect(home ? c.left + 1 : c.left, fullScreen_ ? c.top : c.top + kBandHeight,
                 home ? c.right - 1 : c.right, c.bottom);
}

void CClientViewBar::LayoutAll() {
    CRect c;
    GetClientRect(&c);
    if (homePanel_.GetSafeHwnd()) {
        // Unlike the plug-ins, the home panel starts at the very top and covers the band.
        const CRect home(c.left + 1, c.top, c.right - 1, c.bottom);
        homePanel_.SetWindowRect(&home, TRUE);
    }
    const CRect area = PlugInArea();
    Ui().ResizePlugIns(area.left, area.top, area.right, area.bottom);
}

void CClientViewBar::OnSize(UINT type, int cx, int cy) {
    CCommonWnd::OnSize(type, cx, cy);
    LayoutAll();
}

void CClientViewBar::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(CRect(c.left + 1, c.top, c.right - 1, c.top + kBandHeight), band_);
    dc.FillSolidRect(CRect(c.left, c.top, c.left + 1, c.bottom), left_);
    dc.FillSolidRect(CRect(c.right - 1, c.top, c.right, c.bottom), right_);
}

LRESULT CClientViewBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PLUGIN_FULLSCREEN) {
        // Set before LayoutAll, because PlugInArea reads this flag to choose the top edge.
        fullScreen_ = wParam != 0;
        // The frame switches its own full screen; the plug-ins follow at the next layout.
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_PLUGIN_FULLSCREEN, wParam, 0);
        LayoutAll();
        return 0;
    }
    if (message == WM_ALARM_POPUP) {
        // The record goes on unchanged; whoever receives it owns it.
        CWnd* parent = GetParent();
        // A failed post means nobody will receive the record, so it is deleted here; after a
        // successful post it must not be touched again.
        if (!parent || !parent->PostMessage(WM_ALARM_POPUP, wParam, lParam))
            delete reinterpret_cast<AlarmPopupInfo*>(wParam);
        return 0;
    }
    return CCommonWnd::WindowProc(message, wParam, lParam);
}
