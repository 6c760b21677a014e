#pragma once
// CBmpSliderCtrl: a horizontal track whose channel and thumb are drawn from three bitmaps the
// owner loads: the empty channel, the filled channel and a thumb strip of three frames
// (normal, -, dragged). It tells the parent of every mouse move over it with
// WM_USER + 12000 (wParam the key flags, lParam a POINT* in screen coordinates, valid while
// the message is handled), sent before the track handles the move. As a trackbar it tells the
// parent of position changes with WM_HSCROLL (TB_THUMBTRACK while dragged, TB_THUMBPOSITION
// and TB_ENDTRACK at the release, a key's code and TB_ENDTRACK for a key; lParam the
// control's handle) and takes the arrow, page, Home and End keys while it has the focus.
#include "Platform/Ui/Bitmap.h"
#include "Platform/Ui/CommonNotify.h"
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
    // The step of Page Up and Page Down: a fifth of the range unless set.
    void SetPageSize(int size) { page_ = size; }
    int GetPageSize() const;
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
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;

private:
    int ThumbWidth() const;
    void MoveThumbTo(int x);
    void NotifyParent(UINT code);

    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    int page_ = -1;
    bool dragging_ = false;
    CBitmap empty_;
    CBitmap filled_;
    CBitmap thumb_;
};
