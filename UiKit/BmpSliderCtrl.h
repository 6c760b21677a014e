#pragma once
// CBmpSliderCtrl: a horizontal track whose channel and thumb are drawn from three bitmaps the
// owner loads: the empty channel, the filled channel and a thumb strip of three frames
// (normal, -, dragged). It tells the parent of every mouse move over it with
// WM_USER + 12000 (wParam the key flags, lParam a POINT* in screen coordinates, valid while
// the message is handled), sent before the track handles the move.
#include "Platform/Ui/Bitmap.h"
#include "Platform/Ui/WndT.h"

class CBmpSliderCtrl : public CWndT<QWidget> {
public:
    static constexpr UINT kMouseMoveMessage = WM_USER + 12000;
    static constexpr int kEndCap = 8;

    CBmpSliderCtrl() = default;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
    void SetPos(int position);
    int GetPos() const { return pos_; }
    // The thumb's rectangle in client coordinates.
    CRect GetThumbRect() const;

    CBitmap& EmptyChannel() { return empty_; }
    CBitmap& FilledChannel() { return filled_; }
    CBitmap& ThumbStrip() { return thumb_; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    int ThumbWidth() const;
    void MoveThumbTo(int x);

    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    bool dragging_ = false;
    CBitmap empty_;
    CBitmap filled_;
    CBitmap thumb_;
};
