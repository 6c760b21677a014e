#pragma once
// CRecordInfoScale: the time scale over the record bars: ticks with their times, the time
// under the pointer and the date-time of the view's centre. Dragging it pans the axis.
#include <QWidget>
#include <cstdint>

#include "Platform/Ui/Font.h"
#include "Platform/Ui/WndT.h"

class CRecordInfoScale : public CWndT<QWidget> {
public:
    static constexpr int kMargin = 10;

    BOOL Create(const RECT& rect, CWnd* parent, UINT id, HMODULE skin);
    void SetHoverSeconds(uint32_t seconds);
    uint32_t GetHoverSeconds() const { return hover_; }
    int GetMargin() const { return kMargin; }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;

private:
    HMODULE skin_ = 0;
    CFont tickFont_, dateFont_;
    bool dragging_ = false;
    CPoint last_;
    uint32_t hover_ = 0;
    bool tracking_ = false;
    COLORREF background_ = 0, tickText_ = 0, hoverText_ = 0, centreText_ = 0;
};
