#pragma once
// CBitmapSlider: a slider drawn from three bitmaps of the skin (channel, thumb, thumb while
// dragged). It tells its parent of the position with WM_USER + 9425 while dragging and
// WM_USER + 9426 when the thumb is let go or a key moved it (wParam: its control id,
// lParam: the position). Vertical sliders have their maximum at the top.
#include "Platform/Ui/Bitmap.h"
#include "Platform/Ui/Static.h"

class CBitmapSlider : public CStatic {
public:
    static constexpr UINT kMovingMessage = WM_USER + 9425;
    static constexpr UINT kMovedMessage = WM_USER + 9426;
    static constexpr UINT kChannelBitmap = 284;
    static constexpr UINT kThumbBitmap = 285;
    static constexpr UINT kThumbActiveBitmap = 283;

    CBitmapSlider() = default;

    void SetResourceModule(HMODULE module) { module_ = module; }
    void SetRange(int minimum, int maximum);
    void SetRangeMin(int minimum) { min_ = minimum; }
    void SetRangeMax(int maximum) { max_ = maximum; }
    int GetRangeMin() const { return min_; }
    int GetRangeMax() const { return max_; }
    // Clamped to the range (the maximum first), then repainted.
    void SetPos(int position);
    int GetPos() const { return pos_; }
    void SetPageSize(int page) { page_ = page; }
    int GetPageSize() const { return page_; }
    void SetMargin(int left, int top, int right, int bottom);
    void SetVertical(bool vertical) { vertical_ = vertical; }
    bool IsVertical() const { return vertical_; }
    // A disabled slider ignores the mouse and the keys.
    void Enable(bool enable);
    bool IsEnabled() const { return enabled_; }
    void DrawFocusRect(bool draw) { draw_focus_rect_ = draw; }

    BOOL LoadChannelBitmap();
    BOOL LoadThumbBitmaps();

    bool IsDragging() const { return dragging_; }
    // Ends a drag in progress without a message (the owner switched the slider off).
    void CancelDrag();

    // The thumb centre's pixel along the slider's axis for a position, and back.
    int Pos2Pixel(int position) const;
    int Pixel2Pos(int pixel) const;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnSetFocus(CWnd* old) override;
    void OnKillFocus(CWnd* next) override;
    void OnDestroy() override;

private:
    void Notify(UINT message);
    int ThumbLength() const { return vertical_ ? thumb_height_ : thumb_width_; }
    int ClampCentre(int centre) const;
    void DeleteBitmaps();

    int max_ = 100;
    int min_ = 0;
    int pos_ = 0;
    int page_ = 20;
    CRect rect_;
    int width_ = 0;
    int height_ = 0;
    int thumb_width_ = 0;
    int thumb_height_ = 0;
    int margin_left_ = 0;
    int margin_right_ = 0;
    int margin_top_ = 0;
    int margin_bottom_ = 0;
    int grab_offset_ = 0;
    HMODULE module_ = 0;
    bool vertical_ = false;
    bool thumb_active_loaded_ = false;
    bool channel_transparent_ = false;
    bool thumb_loaded_ = false;
    bool channel_loaded_ = false;
    bool dragging_ = false;
    bool has_focus_ = false;
    bool draw_focus_rect_ = false;
    bool enabled_ = true;
    CBitmap channel_;
    CBitmap thumb_;
    CBitmap thumb_active_;
};
