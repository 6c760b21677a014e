#pragma once
// CFontStatic: a label that paints itself double-buffered, with its own font, colour,
// alignment, left inset and a background of a stretched bitmap, a solid colour or the face
// colour. On request it tells its parent about presses, moves and the mouse leaving.
#include <string>

#include "Platform/Ui/Bitmap.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/Static.h"

class CFontStatic : public CStatic {
public:
    // Sent to the parent when notify parent is on: wParam the key flags, lParam a POINT* in
    // screen coordinates, valid while the message is handled.
    static constexpr UINT kLeftDownMessage = WM_USER + 3000;
    static constexpr UINT kLeftDblClkMessage = WM_USER + 3001;
    static constexpr UINT kLeftUpMessage = WM_USER + 3002;
    static constexpr UINT kRightDownMessage = WM_USER + 3003;
    static constexpr UINT kMouseMoveMessage = WM_USER + 3005;
    // Style codes of SetFontStyle.
    static constexpr int kBold = 1;
    static constexpr int kItalic = 2;
    static constexpr int kUnderline = 3;
    static constexpr int kStrikeOut = 4;
    static constexpr int kAntialiased = 5;
    // Alignment codes of SetAlignment.
    static constexpr int kCentred = 1;
    static constexpr int kRight = 2;

    CFontStatic() = default;

    // The static always hears the mouse (SS_NOTIFY).
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id, void* param = nullptr) override;

    void SetText(const char* text);
    std::string GetText() const { return text_; }
    void SetTextFont(const char* face, int height, COLORREF colour, int style);
    // Codes add up over calls; any other code clears them all and aligns left.
    void SetFontStyle(int code);
    void SetAlignment(int code);
    void SetBkColor(COLORREF colour);
    // One line, centred in the height, ended by "..." where it does not fit (a name in a
    // title); off by default: the text wraps.
    void SetSingleLine(bool single) { single_line_ = single; }
    void SetBitmapInstance(HMODULE module) { bitmap_module_ = module; }
    CFontStatic& SetBkBitmap(int id);
    CFontStatic& SetTextLeftMargin(int pixels);
    CFontStatic& SetNotifyParentMouseLeave(bool notify);
    CFontStatic& SetNotifyParent(bool notify);
    void SetTextColor(COLORREF colour) { text_colour_ = colour; }
    void SetFontHeight(int height) { font_height_ = height; }
    void SetFontName(const char* face);
    void SetFontNameAndHeight(const char* face, int height);

    bool IsBold() const { return bold_; }
    bool IsItalic() const { return italic_; }
    bool IsUnderline() const { return underline_; }
    bool IsStrikeOut() const { return strike_out_; }
    bool IsAntialiased() const { return antialiased_; }
    bool IsCentred() const { return centred_; }
    bool IsLeft() const { return left_; }
    bool IsRight() const { return right_; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;

private:
    void NotifyParent(UINT message, UINT flags, CPoint point);
    bool PaintBackground(CDC* dc, const CRect& client);
    // Kept from paint to paint, made again once what they are made from has changed.
    CFont* PaintFont();
    CBitmap* BackgroundBitmap();

    HMODULE bitmap_module_ = 0;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    bool strike_out_ = false;
    bool antialiased_ = false;
    bool use_bk_colour_ = false;
    bool centred_ = false;
    bool left_ = true;
    bool right_ = false;
    std::string font_face_;
    COLORREF text_colour_ = RGB(0, 0, 0);
    COLORREF bk_colour_ = RGB(255, 255, 255);
    int font_height_ = 12;
    int bitmap_id_ = 0;
    bool use_bk_bitmap_ = false;
    bool tracking_ = false;
    bool notify_mouse_leave_ = false;
    bool notify_parent_ = false;
    int left_inset_ = 0;
    bool single_line_ = false;
    std::string text_;

    // What font_ was made from: face, height and the style flags.
    struct FontKey {
        std::string face;
        int height = 0;
        int style = 0;
        bool operator==(const FontKey& other) const {
            return face == other.face && height == other.height && style == other.style;
        }
    };
    CFont font_;
    FontKey font_key_;
    CBitmap bitmap_;
    HMODULE bitmap_loaded_module_ = 0;
    int bitmap_loaded_id_ = 0;
};
