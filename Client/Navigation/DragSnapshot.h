#pragma once
// The picture of a plug-in window that follows the cursor while its tab is dragged outside
// the navigation bar: the window's contents shrunk to 600 x 400, hot spot 5 pixels above and
// left of its corner.
#include "Platform/Ui/Image.h"
#include "Platform/Ui/WndT.h"

class CDragSnapshot : public CWndT<QWidget> {
public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 400;
    static constexpr int kHotSpot = -5;

    // A picture of the window; false when it has none to show.
    bool Take(CWnd& source);
    bool HasPicture() const { return !picture_.IsNull(); }
    // Shows the picture under the cursor's screen point.
    void DragTo(const POINT& screen);
    void Drop();
    // Drops and lets the picture go.
    void Forget();
    bool IsDragging() const { return dragging_; }

protected:
    void OnPaint() override;

private:
    KvImage picture_;
    bool dragging_ = false;
};
