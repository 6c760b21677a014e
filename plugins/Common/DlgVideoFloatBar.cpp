/*
 * Makes the bar half transparent once its window exists and paints the skin's background over all
 * of it.
 */
#include "plugins/Common/DlgVideoFloatBar.h"

#include "Platform/Ui/Dc.h"
#include "UiKit/PngPainter.h"

CDlgVideoFloatBar::CDlgVideoFloatBar(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent) {}

BOOL CDlgVideoFloatBar::OnInitDialog() {
    CDialog::OnInitDialog();
    // The templates do not carry the layered style.
    ModifyStyleEx(0, WS_EX_LAYERED);
    // Works only on a window that already has the layered style. With LWA_ALPHA alone the colour
    // key 0 is ignored, and 128 of 255 is about half opaque.
    SetLayeredWindowAttributes(0, kAlpha, LWA_ALPHA);
    return TRUE;
}

void CDlgVideoFloatBar::OnPaint() {
    CPaintDC dc(this);
    // Returns only after CPaintDC was made, which validates the area; otherwise paint messages
    // would keep coming.
    if (skin_module_ == 0) return;
    CRect c;
    GetClientRect(&c);
    CPngPainter(skin_module_)
        .Draw(&dc, kBackgroundImage, static_cast<int>(c.left), static_cast<int>(c.top),
              static_cast<int>(c.right), static_cast<int>(c.bottom), TRUE);
}

BOOL CDlgVideoFloatBar::OnEraseBkgnd(CDC*) { return TRUE; }
