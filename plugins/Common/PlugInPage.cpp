/*
 * Reads the page's background from the skin once, at dialog initialisation, fills the client area
 * with it on every paint, and turns the splitter's notification into a virtual call.
 */
#include "plugins/Common/PlugInPage.h"

#include "Platform/Ui/Dc.h"
#include "UiKit/SkinXml.h"
#include "UiKit/SplitterControl.h"

CPlugInPage::CPlugInPage(UINT templateId, SkinColor fallback)
    : CDialog(templateId), background_(fallback) {}

BOOL CPlugInPage::OnInitDialog() {
    CDialog::OnInitDialog();
    WindowStyle style;
    // If the skin has no such style, the constructor's fallback stays.
    if (SkinXml::GetInstance()->GetWindowStyle("Base", "Dialog", "DlgPlugIn", style))
        background_ = style.bkColor;
    return TRUE;
}

BOOL CPlugInPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Both id and code must match before the cast below: only then does the NMHDR head a
    // splitter's Notify.
    if (header != nullptr && header->idFrom == CSplitterControl::kControlId &&
        header->code == CSplitterControl::kNotifyMoved) {
        OnSplitterMoved(reinterpret_cast<const CSplitterControl::Notify*>(lParam)->delta);
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

void CPlugInPage::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, background_.ToColorRef());
}

// The paint covers the whole page.
BOOL CPlugInPage::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }
