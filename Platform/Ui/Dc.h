#pragma once
// CDC: the drawing calls window code makes, over QPainter. Coordinates are device pixels,
// rectangles exclude their right and bottom edges. A CDC without a painter (a paint DC
// outside painting, a memory DC without a bitmap) draws nothing.
#include <memory>
#include <string>

#include "Platform/Ui/Brush.h"
#include "Platform/Ui/Geometry.h"

class QPainter;
class CBitmap;
class CFont;
class CPen;
class CWnd;
class KvImage;

// DrawText layout flags.
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_EDITCONTROL = 0x00002000;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;

// The measures of the selected font that callers place text by, in pixels: TextOut puts the
// baseline tmAscent below the y it is given.
struct TEXTMETRIC {
    int tmAscent = 0;
};

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr DWORD SRCCOPY = 0x00CC0020;

class CDC {
public:
    CDC();
    // Draws with a painter of the caller's, which must outlive this DC.
    explicit CDC(QPainter* painter);
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A memory DC: draws into the bitmap selected into it.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    bool IsActive() const { return painter_ != nullptr; }
    QPainter* GetPainter() const { return painter_; }

    // Each returns the object selected before (null for the DC's default).
    CFont* SelectObject(CFont* font);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CBitmap* SelectObject(CBitmap* bitmap);

    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return text_colour_; }
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const { return bk_colour_; }
    int SetBkMode(int mode);
    int GetBkMode() const { return bk_mode_; }

    void FillSolidRect(LPCRECT rect, COLORREF colour);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
    BOOL FillRect(LPCRECT rect, CBrush* brush);
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    // Outline with the pen, inside filled with the brush.
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT rect);
    CPoint MoveTo(int x, int y);
    // The end point itself is not drawn.
    BOOL LineTo(int x, int y);

    // GBK text. count -1: up to the terminating zero. Returns the height of the text; with
    // DT_CALCRECT the rectangle is set to the text's extent and nothing is drawn.
    int DrawText(const char* text, int count, LPRECT rect, UINT format);
    int DrawText(const std::string& text, LPRECT rect, UINT format);
    BOOL TextOut(int x, int y, const char* text, int count);
    CSize GetTextExtent(const char* text, int count) const;
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;

    // Copies from a memory DC (SRCCOPY only).
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc,
                    int widthSrc, int heightSrc, DWORD rop);

    // Pictures with alpha: natural size at (x, y); a source part stretched into a target;
    // tiles aligned to the DC's origin.
    void DrawImage(const KvImage& image, int x, int y);
    void DrawImage(const KvImage& image, const RECT& target, const RECT& source);
    void FillTiled(const KvImage& image, const RECT& target);

protected:
    void SetPainter(QPainter* painter, bool owned);

private:
    void FillRectColour(int x, int y, int cx, int cy, COLORREF colour);

    QPainter* painter_ = nullptr;
    std::unique_ptr<QPainter> own_painter_;
    bool memory_ = false;
    CBitmap* bitmap_ = nullptr;
    CFont* font_ = nullptr;
    CPen* pen_ = nullptr;
    CBrush* brush_ = nullptr;
    COLORREF text_colour_ = RGB(0, 0, 0);
    COLORREF bk_colour_ = RGB(255, 255, 255);
    int bk_mode_ = OPAQUE;
    CPoint position_;
};

// The DC of a window while it paints (inside OnPaint or OnEraseBkgnd). The paint DCs of one
// paint event draw with the window's one painter, each from its state as it found it.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

private:
    CWnd* wnd_ = nullptr;
};
