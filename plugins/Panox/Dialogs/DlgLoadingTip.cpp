/*
 * Makes a translucent window filled with the page's colour and keeps a fixed-size picture centred
 * in it. OnInitDialog sets the colour and transparency and loads the picture, OnSize recentres it,
 * and OnDestroy unloads it.
 */
#include "plugins/Panox/Dialogs/DlgLoadingTip.h"

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/WinStyles.h"
#include "UiKit/SkinXml.h"
#include "plugins/Panox/PanoxTemplates.h"

CDlgLoadingTip::CDlgLoadingTip() : CDialog(panox::kLoadingTipTemplate) {
    panox::RegisterPanoxTemplates();
}

BOOL CDlgLoadingTip::Create(CWnd* parent) {
    return CDialog::Create(panox::kLoadingTipTemplate, parent);
}

BOOL CDlgLoadingTip::OnInitDialog() {
    CDialog::OnInitDialog();
    WindowStyle style;
    // Without this style entry m_bkColor keeps its default.
    if (SkinXml::GetInstance()->GetWindowStyle("Function", "DecodeWall", "DlgMgr", style))
        m_bkColor = style.bkColor;
    // The layered style must be on before the alpha is set; 192 of 255 is about 75% opaque.
    ModifyStyleEx(0, WS_EX_LAYERED);
    SetLayeredWindowAttributes(0, kAlpha, LWA_ALPHA);
    m_picture.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kPictureId);
    m_picture.ShowWindow(SW_SHOW);
    // A missing picture leaves the tip empty; nobody is told.
    m_picture.Load(m_hSkin, kLoadingGif, "gif");
    CenterPicture();
    return TRUE;
}

void CDlgLoadingTip::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    CenterPicture();
}

void CDlgLoadingTip::CenterPicture() {
    // A size message may arrive before the picture control exists. In a client 400 wide the
    // picture starts at 80.
    if (m_picture.GetSafeHwnd() == 0) return;
    CRect client;
    GetClientRect(&client);
    m_picture.MoveWindow(static_cast<int>((client.Width() - kPictureSize) / 2),
                         static_cast<int>((client.Height() - kPictureSize) / 2), kPictureSize,
                         kPictureSize);
}

void CDlgLoadingTip::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_bkColor.ToColorRef());
}

// OnPaint fills the whole client area, so a separate erase would only flicker.
BOOL CDlgLoadingTip::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

void CDlgLoadingTip::OnDestroy() {
    CDialog::OnDestroy();
    m_picture.UnLoad();
}
