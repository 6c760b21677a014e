/*
 * Draws a dialog frame out of skin images and supplies its own close button, caption text and
 * dragging. The window is given its rounded shape on creation and again on each size change, while
 * the button and caption are made in OnInitDialog. Title offset and width may be set earlier,
 * since they are stored and LayoutTitle applies them once the caption exists. The close button's
 * command ends in OnCancel.
 */
#include "UiKit/DlgBaseMode.h"

#include <cstring>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Rgn.h"
#include "UiKit/PngPainter.h"

namespace {
constexpr DWORD kCloseButtonStyle = 0x5000200B;  // child, visible, multi-line, owner-drawn
constexpr DWORD kCaptionStyle = 0x50000000;      // child, visible, left-aligned
constexpr int kCornerEllipse = 10;
}  // namespace

CDlgBaseMode::CDlgBaseMode(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

void CDlgBaseMode::SetTitleFont(const std::string& face, int height, COLORREF colour) {
    if (!face.empty()) caption_face_ = face;
    caption_font_height_ = height;
    caption_colour_ = colour;
    if (caption_.GetSafeHwnd() != 0) caption_.Invalidate();
}

void CDlgBaseMode::SetTitleOffset(int x) {
    caption_x_ = x;
    LayoutTitle();
}

void CDlgBaseMode::SetTitleWidth(int width) {
    caption_width_ = width;
    LayoutTitle();
}

void CDlgBaseMode::SetTitle(const std::string& text) {
    if (caption_.GetSafeHwnd() == 0) return;
    if (!caption_font_.IsCreated()) {
        LOGFONT lf;
        lf.lfHeight = caption_font_height_;
        std::strncpy(lf.lfFaceName, caption_face_.c_str(), LF_FACESIZE - 1);
        caption_font_.CreateFontIndirect(&lf);
        caption_.SetFont(&caption_font_, TRUE);
    }
    caption_.SetWindowText(text.c_str());
}

BOOL CDlgBaseMode::OnInitDialog() {
    CDialog::OnInitDialog();
    CreateCaptionControls();
    return TRUE;
}

void CDlgBaseMode::OnCancel() { CDialog::OnCancel(); }

// OnCancel is virtual, so a derived dialog's own cancel handling also runs for the close button.
void CDlgBaseMode::OnCloseButton() { OnCancel(); }

void CDlgBaseMode::CreateCaptionControls() {
    CRect client;
    GetClientRect(&client);
    if (!close_hidden_) {
        close_button_.Create(
            "", kCloseButtonStyle,
            CRect(client.right - 30, client.top + 8, client.right - 10, client.top + 28), this,
            kCloseButtonId);
        close_button_.LoadImageFromResource(skin_module_, kCloseStrip);
        close_button_.SetToolTipText("关闭", TRUE);
        close_button_.ShowWindow(SW_SHOW);
    }
    // Made with an empty rectangle; LayoutTitle gives it its place from the stored offset and
    // width.
    caption_.Create("", kCaptionStyle, CRect(0, 0, 0, 0), this, kCaptionId);
    LayoutTitle();
}

void CDlgBaseMode::LayoutTitle() {
    if (caption_.GetSafeHwnd() == 0) return;
    CRect client;
    GetClientRect(&client);
    caption_.MoveWindow(client.left + caption_x_, client.top + 9, caption_width_, 17, TRUE);
}

void CDlgBaseMode::ApplyRoundRegion() {
    CRect window;
    GetWindowRect(&window);
    CRgn region;
    // Measured from the window's own corner, hence width and height instead of the screen
    // rectangle. The region leaves out its right and bottom edges, so a window of 400 x 300 asks
    // for 401 x 301.
    region.CreateRoundRectRgn(0, 0, window.Width() + 1, window.Height() + 1, kCornerEllipse,
                              kCornerEllipse);
    SetWindowRgn(&region, TRUE);
}

int CDlgBaseMode::OnCreate(LPCREATESTRUCT cs) {
    if (CDialog::OnCreate(cs) == -1) return -1;
    ApplyRoundRegion();
    return 0;
}

void CDlgBaseMode::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    // A window region does not grow with its window: without this an enlarged dialog would be cut
    // off at the old outline.
    ApplyRoundRegion();
}

void CDlgBaseMode::OnLButtonDown(UINT flags, CPoint point) {
    // The caption band moves the dialog; clicks on child controls never arrive here.
    if (point.y < kCaptionHeight) {
        // A press reported on the title bar makes the system run its own move loop; posting it
        // lets this handler finish first.
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    }
    CDialog::OnLButtonDown(flags, point);
}

BOOL CDlgBaseMode::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kCloseButtonId) {
        OnCloseButton();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

HBRUSH CDlgBaseMode::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
    if (wnd != nullptr && wnd->GetDlgCtrlID() == static_cast<int>(kCaptionId) && dc != nullptr) {
        dc->SetTextColor(caption_colour_);
        dc->SetBkMode(TRANSPARENT);
        // The null brush and transparent text mode leave the skin image visible behind the
        // caption.
        return GetStockBrush(NULL_BRUSH);
    }
    return brush;
}

void CDlgBaseMode::OnPaint() {
    CPaintDC dc(this);
    DrawBackground(&dc);
}

void CDlgBaseMode::DrawBackground(CDC* dc) {
    CRect c;
    GetClientRect(&c);
    CPngPainter painter(skin_module_);
    // With a client area of 400 x 300 the middle caption piece spans x 9 to 391 and y 0 to 33, the
    // side borders y 33 to 289, and the bottom row y 289 to 300.
    const int e = kEdgeWidth;
    painter.Draw(dc, kCaptionLeft, c.left, c.top, c.left + e, c.top + kCaptionHeight, TRUE);
    painter.Draw(dc, kCaptionRight, c.right - e, c.top, c.right, c.top + kCaptionHeight, TRUE);
    painter.Draw(dc, kCaptionMiddle, c.left + e, c.top, c.right - e, c.top + kCaptionHeight, TRUE);
    painter.Draw(dc, kBorderLeft, c.left, c.top + kCaptionHeight, c.left + e,
                 c.bottom - kBottomHeight, TRUE);
    painter.Draw(dc, kBorderRight, c.right - e, c.top + kCaptionHeight, c.right,
                 c.bottom - kBottomHeight, TRUE);
    painter.Draw(dc, kBottomLeft, c.left, c.bottom - kBottomHeight, c.left + e, c.bottom, TRUE);
    painter.Draw(dc, kBottomMiddle, c.left + e, c.bottom - kBottomHeight, c.right - e, c.bottom,
                 TRUE);
    painter.Draw(dc, kBottomRight, c.right - e, c.bottom - kBottomHeight, c.right, c.bottom, TRUE);
    // Comes last because it overlaps the border images: at 400 x 300 it fills x 4 to 396 and y 33
    // to 296, leaving 4 pixels of the sides and of the bottom in view.
    dc->FillSolidRect(CRect(c.left + kBodyInset, c.top + kCaptionHeight, c.right - kBodyInset,
                            c.bottom - kBodyInset),
                      body_colour_);
}
