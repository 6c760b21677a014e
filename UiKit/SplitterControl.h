#pragma once
// CSplitterControl: a thin bar between two panes. While it is dragged a ghost bar follows the
// mouse; on release the bar moves there and the owner learns by how many pixels (WM_NOTIFY).
#include <cstdint>
#include <memory>

#include "Platform/Ui/Static.h"

class CSplitterControl : public CStatic {
public:
    static constexpr UINT kControlId = 20000;
    static constexpr UINT kNotifyMoved = WM_USER + 1;
    static constexpr int kVertical = 1;    // moves left and right
    static constexpr int kHorizontal = 2;  // moves up and down
    static constexpr int kThickness = 5;
    // ResizeWindowWidth alignments.
    static constexpr int kAlignLeft = 1;
    static constexpr int kAlignRight = 2;

    // The notification record; it lives during the notification only.
    struct Notify {
        NMHDR hdr;
        int32_t delta = 0;
    };

    CSplitterControl();
    ~CSplitterControl() override;

    // Narrower than high makes a vertical bar, else a horizontal one, kThickness pixels thick.
    BOOL Create(CWnd* parent, const RECT& rect);
    // The range of the bar's centre along its axis, in the parent's client coordinates.
    void SetRange(int minimum, int maximum);
    int GetMinimum() const { return minimum_; }
    int GetMaximum() const { return maximum_; }
    int GetKind() const { return kind_; }
    bool IsPressed() const { return pressed_; }

    // Moves one edge of a window in its parent's client coordinates: kAlignLeft adds dx to
    // the right edge, kAlignRight subtracts dx from the left edge.
    static void ResizeWindowWidth(CWnd* wnd, int dx, int alignment);

protected:
    // Shows the ghost bar centred at (x, y), screen coordinates; a second call at the same
    // place takes it away again.
    virtual void DrawDragBar(int x, int y);

    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    int AxisCentre(const CRect& rect) const;

    bool pressed_ = false;
    int kind_ = kVertical;
    int x_ = 0;
    int y_ = 0;
    int minimum_ = 0;
    int maximum_ = 0;
    int start_ = 0;
    std::unique_ptr<QWidget> ghost_;
};
