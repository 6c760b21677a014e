/*
 * Paints a child window as a solid background with one wrapped, centred caption, and forwards
 * mouse input and Esc to the parent. A paint picks a font, gets the caption's wrapped height and
 * moves the drawing area so that the text block sits in the vertical middle. The font is the
 * window's own or one from a cache shared between windows. The measured height stays with the
 * window, so a repaint with the same text, width and font skips the measuring pass.
 */
#include "UiKit/VideoWnd.h"

#include <QFont>
#include <map>
#include <utility>

#include "Platform/Ui/Dc.h"

namespace video_wnd {

// Measuring and drawing must share these flags: with different wrapping the measured height would
// not fit the lines drawn.
constexpr UINT kLayout = DT_WORDBREAK | DT_CENTER | DT_EDITCONTROL;

// Fonts are made and used on the GUI thread only.
CFont* SharedFont(int pointSize, const std::string& face) {
    // Entries are never erased and each font lives behind its own pointer, so a returned CFont
    // stays valid while the map grows.
    static std::map<std::pair<int, std::string>, std::unique_ptr<CFont>> fonts;
    std::unique_ptr<CFont>& font = fonts[{pointSize, face}];
    if (font == nullptr) {
        font = std::make_unique<CFont>();
        font->CreatePointFont(pointSize, face.c_str());
    }
    return font.get();
}

}  // namespace video_wnd

struct CVideoWnd::MeasuredText {
    std::string text;
    int width = -1;
    QFont font;
    int height = 0;
};

CVideoWnd::CVideoWnd() = default;

// Defined here, where MeasuredText is complete, because the unique_ptr member needs the full type
// to delete it.
CVideoWnd::~CVideoWnd() = default;

bool CVideoWnd::Create(const RECT& rect, CWnd* parent, UINT id) {
    if (!CStatic::Create(nullptr, WS_CHILD | WS_VISIBLE | SS_NOTIFY, rect, parent, id))
        return false;
    ModifyStyleEx(0, WS_EX_TRANSPARENT);
    ShowWindow(SW_SHOW);
    return true;
}

CFont* CVideoWnd::TextFont() {
    return font_.IsCreated() ? &font_ : video_wnd::SharedFont(font_size_, font_face_);
}

int CVideoWnd::MeasuredHeight(CDC& dc, CFont* font, const CRect& area) {
    const QFont& qfont = font->GetQFont();
    MeasuredText* m = measured_.get();
    if (m != nullptr && m->width == area.Width() && m->text == text_ && m->font == qfont)
        return m->height;
    if (m == nullptr) {
        measured_ = std::make_unique<MeasuredText>();
        m = measured_.get();
    }
    // DT_CALCRECT writes its result into the rectangle, so a copy is passed and the caller's area
    // keeps its width and height.
    CRect measured = area;
    m->height = dc.DrawText(text_, &measured, video_wnd::kLayout | DT_CALCRECT);
    m->text = text_;
    m->width = static_cast<int>(area.Width());
    m->font = qfont;
    return m->height;
}

void CVideoWnd::SetText(const std::string& text) {
    text_ = text;
    Invalidate(TRUE);
}

// Reports the background as erased, since OnPaint fills the whole client area itself.
BOOL CVideoWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CVideoWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The layer paints through a back buffer already: one fill gives the one-step copy.
    dc.FillSolidRect(&client, bk_colour_);
    if (text_.empty()) return;  // most windows show no text; its layout is the dear part

    // The window has no frame or bars: its client area is the whole of it.
    CRect text = client;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(text_colour_);
    CFont* font = TextFont();
    dc.SelectObject(font);
    // Half of the spare height comes off the top and the bottom: an area 100 high with text 40
    // high gives 30 on both sides. Text taller than the area gives a negative value, which extends
    // the rectangle beyond both edges and keeps the text centred.
    const int shrink = (text.Height() - MeasuredHeight(dc, font, text)) / 2;
    text.top += shrink;
    text.bottom -= shrink;
    dc.DrawText(text_, &text, video_wnd::kLayout);
}

void CVideoWnd::ToParent(UINT message, WPARAM wParam, LPARAM lParam) {
    if (CWnd* parent = GetParent()) parent->SendMessage(message, wParam, lParam);
}

void CVideoWnd::OnLButtonDown(UINT flags, CPoint point) {
    ToParent(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
    CStatic::OnLButtonDown(flags, point);
}

void CVideoWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    ToParent(WM_LBUTTONDBLCLK, flags, MAKELPARAM(point.x, point.y));
    CStatic::OnLButtonDblClk(flags, point);
}

void CVideoWnd::OnLButtonUp(UINT flags, CPoint point) {
    ToParent(WM_LBUTTONUP, flags, MAKELPARAM(point.x, point.y));
    CStatic::OnLButtonUp(flags, point);
}

void CVideoWnd::OnRButtonDown(UINT flags, CPoint point) {
    ToParent(WM_RBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
    CStatic::OnRButtonDown(flags, point);
}

void CVideoWnd::OnMouseMove(UINT flags, CPoint point) {
    ToParent(WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y));
    CStatic::OnMouseMove(flags, point);
}

void CVideoWnd::OnKeyDown(UINT key, UINT, UINT flags) {
    // Only Esc goes on; every other key is swallowed.
    if (key == VK_ESCAPE) ToParent(WM_KEYDOWN, VK_ESCAPE, flags);
}
