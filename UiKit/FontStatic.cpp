/*
 * Paints a text label and passes mouse events on to the parent window. The setters only store
 * fields, and SetText alone also asks for a repaint, so a new font, colour or alignment shows at
 * the next paint. OnPaint lays the background first and then draws the text with the font from
 * PaintFont; font and bitmap are kept between paints until their inputs change. The press, release
 * and move handlers tell the parent before CStatic handles the event.
 */
#include "UiKit/FontStatic.h"

#include "Platform/Ui/Bitmap.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Font.h"
#include "UiKit/MouseLeave.h"

BOOL CFontStatic::CreateEx(DWORD exStyle, const char* className, const char* windowName,
                           DWORD style, const RECT& rect, CWnd* parent, UINT id, void* param) {
    // Windows treats a static without SS_NOTIFY as transparent to the mouse, so the handlers below
    // would not run without this flag.
    return CStatic::CreateEx(exStyle, className, windowName, style | SS_NOTIFY, rect, parent, id,
                             param);
}

void CFontStatic::SetText(const char* text) {
    text_ = text != nullptr ? text : "";
    Invalidate();
}

void CFontStatic::SetTextFont(const char* face, int height, COLORREF colour, int style) {
    SetFontName(face);
    font_height_ = height;
    text_colour_ = colour;
    SetFontStyle(style);
}

// Each known code switches one flag on and leaves the others, so bold and italic take two calls.
// There is no code to switch a single flag off: clear them with another code such as 0, which also
// resets the alignment, then add the wanted ones again.
void CFontStatic::SetFontStyle(int code) {
    switch (code) {
        case kBold:
            bold_ = true;
            break;
        case kItalic:
            italic_ = true;
            break;
        case kUnderline:
            underline_ = true;
            break;
        case kStrikeOut:
            strike_out_ = true;
            break;
        case kAntialiased:
            antialiased_ = true;
            break;
        default:
            bold_ = italic_ = underline_ = strike_out_ = antialiased_ = false;
            SetAlignment(0);
            break;
    }
}

void CFontStatic::SetAlignment(int code) {
    // Exactly one of the three flags is true afterwards; an unknown code means left.
    centred_ = code == kCentred;
    right_ = code == kRight;
    left_ = !centred_ && !right_;
}

void CFontStatic::SetBkColor(COLORREF colour) {
    bk_colour_ = colour;
    use_bk_colour_ = true;
}

CFontStatic& CFontStatic::SetBkBitmap(int id) {
    bitmap_id_ = id;
    // From here on the bitmap wins over a background colour, whichever of the two was set last.
    use_bk_bitmap_ = true;
    return *this;
}

CFontStatic& CFontStatic::SetTextLeftMargin(int pixels) {
    left_inset_ = pixels;
    return *this;
}

CFontStatic& CFontStatic::SetNotifyParentMouseLeave(bool notify) {
    notify_mouse_leave_ = notify;
    return *this;
}

CFontStatic& CFontStatic::SetNotifyParent(bool notify) {
    notify_parent_ = notify;
    return *this;
}

void CFontStatic::SetFontName(const char* face) { font_face_ = face != nullptr ? face : ""; }

void CFontStatic::SetFontNameAndHeight(const char* face, int height) {
    SetFontName(face);
    font_height_ = height;
}

// Reports the erase as done because OnPaint covers the whole client area; a separate erase would
// only add flicker.
BOOL CFontStatic::OnEraseBkgnd(CDC*) { return TRUE; }

CFont* CFontStatic::PaintFont() {
    // The five flags are packed into one number, a bit each: bold with underline gives 1 + 4 = 5.
    // Any new input to CreateFont must also go into this key, or a change to it would keep the old
    // font.
    const FontKey key{font_face_, font_height_,
                      bold_ | italic_ << 1 | underline_ << 2 | strike_out_ << 3 | antialiased_ << 4};
    if (font_.IsCreated() && key == font_key_) return &font_;
    font_.DeleteObject();
    font_key_ = key;
    if (!font_.CreateFont(font_height_, 0, 0, 0, bold_ ? FW_BOLD : FW_NORMAL, italic_, underline_,
                          strike_out_, 1 /* DEFAULT_CHARSET */, 0, 0,
                          antialiased_ ? 4 /* ANTIALIASED_QUALITY */ : 0, 0,
                          font_face_.c_str())) {
        return nullptr;
    }
    return &font_;
}

CBitmap* CFontStatic::BackgroundBitmap() {
    if (bitmap_.IsCreated() && bitmap_loaded_module_ == bitmap_module_ &&
        bitmap_loaded_id_ == bitmap_id_) {
        return &bitmap_;
    }
    bitmap_.DeleteObject();
    if (!bitmap_.LoadBitmap(bitmap_module_, static_cast<UINT>(bitmap_id_))) return nullptr;
    // Recorded only after a successful load, so a failed one is tried again at the next paint.
    bitmap_loaded_module_ = bitmap_module_;
    bitmap_loaded_id_ = bitmap_id_;
    return &bitmap_;
}

bool CFontStatic::PaintBackground(CDC* dc, const CRect& client) {
    if (use_bk_bitmap_) {
        CBitmap* bitmap = BackgroundBitmap();
        if (bitmap == nullptr) return false;
        CDC source;
        if (!source.CreateCompatibleDC(dc)) return false;
        source.SelectObject(bitmap);
        // The whole bitmap is stretched to the client area, without keeping its proportions.
        const CSize size = bitmap->GetBitmapDimension();
        dc->StretchBlt(0, 0, static_cast<int>(client.Width()), static_cast<int>(client.Height()),
                       &source, 0, 0, static_cast<int>(size.cx), static_cast<int>(size.cy),
                       SRCCOPY);
        return true;
    }
    dc->FillSolidRect(&client, use_bk_colour_ ? bk_colour_ : GetSysColor(COLOR_BTNFACE));
    return true;
}

// Straight onto the window: the layer paints through a back buffer already, and the ground
// covers the whole client area before the text goes over it.
void CFontStatic::OnPaint() {
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // A background bitmap that cannot be loaded leaves the screen as it was.
    if (!PaintBackground(&paint, client)) return;
    CFont* font = PaintFont();
    if (font == nullptr) return;
    UINT format = centred_ ? DT_CENTER : right_ ? DT_RIGHT : DT_LEFT;
    // DT_VCENTER works only together with DT_SINGLELINE, so wrapped text starts at the top.
    // DT_NOPREFIX keeps an ampersand in the text as a plain character.
    format |= DT_NOPREFIX | (single_line_ ? DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS
                                          : DT_WORDBREAK | DT_EDITCONTROL);
    paint.SelectObject(font);
    paint.SetTextColor(text_colour_);
    paint.SetBkMode(TRANSPARENT);
    CRect textRect = client;
    // Only the text moves in by the inset; the background has already been painted to the edge.
    textRect.left += left_inset_;
    paint.DrawText(text_, &textRect, format);
}

void CFontStatic::NotifyParent(UINT message, UINT flags, CPoint point) {
    CWnd* parent = GetParent();
    if (!notify_parent_ || parent == nullptr) return;
    POINT screen = point;
    ClientToScreen(&screen);
    // The point is a local variable, so this has to be SendMessage, which returns after the parent
    // has handled it. A posted message would carry a pointer to a dead stack frame.
    parent->SendMessage(message, flags, reinterpret_cast<LPARAM>(&screen));
}

void CFontStatic::OnLButtonDown(UINT flags, CPoint point) {
    NotifyParent(kLeftDownMessage, flags, point);
    CStatic::OnLButtonDown(flags, point);
}

void CFontStatic::OnLButtonDblClk(UINT flags, CPoint point) {
    NotifyParent(kLeftDblClkMessage, flags, point);
    CStatic::OnLButtonDblClk(flags, point);
}

void CFontStatic::OnLButtonUp(UINT flags, CPoint point) {
    NotifyParent(kLeftUpMessage, flags, point);
    CStatic::OnLButtonUp(flags, point);
}

void CFontStatic::OnRButtonDown(UINT flags, CPoint point) {
    NotifyParent(kRightDownMessage, flags, point);
    CStatic::OnRButtonDown(flags, point);
}

void CFontStatic::OnMouseMove(UINT flags, CPoint point) {
    // A leave request is used up by one leave, so it is made once per visit of the mouse and again
    // after OnMouseLeave clears the flag.
    if (!tracking_) tracking_ = TrackMouseLeave(*this);
    NotifyParent(kMouseMoveMessage, flags, point);
    CStatic::OnMouseMove(flags, point);
}

void CFontStatic::OnMouseLeave() {
    // Depends on its own switch, not on notify_parent_, and is posted, so the parent handles it
    // later.
    if (notify_mouse_leave_ && GetParent() != nullptr) GetParent()->PostMessage(WM_MOUSELEAVE);
    tracking_ = false;
}
