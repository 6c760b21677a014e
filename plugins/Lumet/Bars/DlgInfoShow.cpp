/*
 * Builds a small panel with two gauges and their captions over a stretched skin bitmap. The
 * controls are created without a size during dialog initialisation and get their places from one
 * layout routine, which also runs on each resize. The skin module must be set before the dialog is
 * created, because the gauges take it at that point.
 */
#include "plugins/Lumet/Bars/DlgInfoShow.h"

#include <mutex>

#include "Platform/Ui/Bitmap.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/SkinXml.h"

namespace {

void RegisterInfoShowTemplate() {
    // Registers the template once per process, however many panels are made.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterDialogTemplate(CDlgInfoShow::kTemplateId, DialogTemplate{WS_CHILD, 0, 164, 50});
    });
}

void MakeGaugeCaption(CFontStatic& caption, CWnd* parent, UINT id, const char* text,
                 const TextStyle& style) {
    caption.CreateEx(0, nullptr, text, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id);
    caption.SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef(), 0);
    caption.SetBkColor(style.bkColor.ToColorRef());
    caption.SetAlignment(CFontStatic::kRight);
    caption.SetText(text);
    caption.ShowWindow(SW_SHOW);
}

}  // namespace

// The template is registered in the constructor, so it is known before Create asks for it by id.
CDlgInfoShow::CDlgInfoShow() : CDialog(kTemplateId) { RegisterInfoShowTemplate(); }

BOOL CDlgInfoShow::Create(CWnd* parent) { return CDialog::Create(kTemplateId, parent); }

BOOL CDlgInfoShow::OnInitDialog() {
    CDialog::OnInitDialog();
    CreateControls();
    return TRUE;
}

void CDlgInfoShow::CreateControls() {
    m_cpuGauge.SetSkinModule(m_hSkin);
    m_cpuGauge.CreateGauge(CRect(0, 0, 0, 0), this);
    m_memGauge.SetSkinModule(m_hSkin);
    m_memGauge.CreateGauge(CRect(0, 0, 0, 0), this);
    // Both captions use the one style read for "CPUInfo".
    TextStyle style;
    SkinXml::GetInstance()->GetChildTextStyle("Function", "LiveVideo", "CPUInfo", "Static", style);
    MakeGaugeCaption(m_cpuCaption, this, kCpuCaptionId, "CPU:", style);
    MakeGaugeCaption(m_memCaption, this, kMemCaptionId, "内存:", style);
    LayoutControls();
}

void CDlgInfoShow::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    LayoutControls();
}

void CDlgInfoShow::LayoutControls() {
    CRect c;
    GetClientRect(&c);
    // The window checks let a resize arrive before the controls exist. Each row is 14 pixels high
    // and the second starts 17 below the first.
    if (m_cpuCaption.GetSafeHwnd() != 0) m_cpuCaption.MoveWindow(c.left + 5, c.top + 3, 30, 14);
    if (m_cpuGauge.GetSafeHwnd() != 0) m_cpuGauge.MoveWindow(c.left + 38, c.top + 3, 109, 14);
    if (m_memCaption.GetSafeHwnd() != 0) m_memCaption.MoveWindow(c.left + 5, c.top + 20, 30, 14);
    if (m_memGauge.GetSafeHwnd() != 0) m_memGauge.MoveWindow(c.left + 38, c.top + 20, 109, 14);
}

void CDlgInfoShow::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    CBitmap background;
    // Without the bitmap nothing is drawn, but the paint DC above has already been opened, so the
    // paint request still counts as handled.
    if (!background.LoadBitmap(m_hSkin, kBackgroundBitmap)) return;
    const CSize size = background.GetBitmapDimension();
    dc.DrawImage(background.Image(), c, CRect(0, 0, size.cx, size.cy));
}

// OnPaint covers the whole client area, so erasing first would only add flicker.
BOOL CDlgInfoShow::OnEraseBkgnd(CDC*) { return TRUE; }
