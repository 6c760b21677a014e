#include "UiKit/SplitterControl.h"

#include <QWidget>
#include <algorithm>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Pen.h"

namespace {
constexpr COLORREF kGhostColour = RGB(128, 128, 128);
constexpr COLORREF kBarFill = RGB(200, 220, 220);
constexpr COLORREF kBarOutline = RGB(200, 200, 200);
}  // namespace

CSplitterControl::CSplitterControl() = default;
CSplitterControl::~CSplitterControl() = default;

int CSplitterControl::AxisCentre(const CRect& rect) const {
    return kind_ == kVertical ? (rect.left + rect.right) / 2 : (rect.top + rect.bottom) / 2;
}

BOOL CSplitterControl::Create(CWnd* parent, const RECT& rect) {
    CRect bar(rect);
    kind_ = bar.Width() < bar.Height() ? kVertical : kHorizontal;
    if (kind_ == kVertical)
        bar.right = bar.left + kThickness;
    else
        bar.bottom = bar.top + kThickness;
    if (!CStatic::Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, bar, parent, kControlId))
        return FALSE;
    SetWindowCursor(kind_ == kVertical ? IDC_SIZEWE : IDC_SIZENS);
    // The bar cannot move until its owner widens the range.
    minimum_ = maximum_ = AxisCentre(bar);
    return TRUE;
}

void CSplitterControl::SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

void CSplitterControl::ResizeWindowWidth(CWnd* wnd, int dx, int alignment) {
    if (wnd == nullptr || wnd->GetParent() == nullptr) return;
    CRect rect;
    wnd->GetWindowRect(&rect);
    wnd->GetParent()->ScreenToClient(&rect);
    if (alignment == kAlignLeft)
        rect.right += dx;
    else if (alignment == kAlignRight)
        rect.left -= dx;
    wnd->MoveWindow(&rect, TRUE);
}

void CSplitterControl::DrawDragBar(int x, int y) {
    if (!ghost_) {
        ghost_ = std::make_unique<QWidget>(
            nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
        ghost_->setAttribute(Qt::WA_TransparentForMouseEvents);
        ghost_->setAttribute(Qt::WA_ShowWithoutActivating);
        ghost_->setStyleSheet(QString("background-color: rgb(%1, %2, %3);")
                                  .arg(GetRValue(kGhostColour))
                                  .arg(GetGValue(kGhostColour))
                                  .arg(GetBValue(kGhostColour)));
        ghost_->setWindowOpacity(0.5);
    }
    CRect window;
    GetWindowRect(&window);
    const QRect place =
        kind_ == kVertical
            ? QRect(x - window.Width() / 2, window.top, window.Width(), window.Height())
            : QRect(window.left, y - window.Height() / 2, window.Width(), window.Height());
    if (ghost_->isVisible() && ghost_->geometry() == place) {
        ghost_->hide();
        return;
    }
    ghost_->setGeometry(place);
    ghost_->show();
}

void CSplitterControl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.Draw3dRect(&client, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    client.DeflateRect(1, 1);
    CPen pen(PS_SOLID, 1, kBarOutline);
    CBrush brush(kBarFill);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.Rectangle(&client);
}

void CSplitterControl::OnLButtonDown(UINT flags, CPoint point) {
    CStatic::OnLButtonDown(flags, point);
    pressed_ = true;
    SetCapture();
    CRect window;
    GetWindowRect(&window);
    x_ = kind_ == kVertical ? AxisCentre(window) : window.left;
    y_ = kind_ == kVertical ? window.top : AxisCentre(window);
    start_ = kind_ == kVertical ? x_ : y_;
    DrawDragBar(x_, y_);
}

void CSplitterControl::OnMouseMove(UINT flags, CPoint point) {
    CWnd* parent = GetParent();
    if (pressed_ && parent != nullptr) {
        DrawDragBar(x_, y_);
        CPoint at = point;
        ClientToScreen(&at);
        parent->ScreenToClient(&at);
        at.x = std::clamp<long>(at.x, minimum_, std::max(minimum_, maximum_));
        at.y = std::clamp<long>(at.y, minimum_, std::max(minimum_, maximum_));
        parent->ClientToScreen(&at);
        x_ = at.x;
        y_ = at.y;
        DrawDragBar(x_, y_);
    }
    CStatic::OnMouseMove(flags, point);
}

void CSplitterControl::OnLButtonUp(UINT flags, CPoint point) {
    if (pressed_) {
        DrawDragBar(x_, y_);
        pressed_ = false;
        CWnd* owner = GetOwner();
        CWnd* parent = GetParent();
        if (owner != nullptr && owner->GetSafeHwnd() != 0 && parent != nullptr) {
            CPoint at(x_, y_);
            owner->ScreenToClient(&at);
            CRect bar;
            GetWindowRect(&bar);
            parent->ScreenToClient(&bar);
            if (kind_ == kVertical)
                bar.OffsetRect(at.x - AxisCentre(bar), 0);
            else
                bar.OffsetRect(0, at.y - AxisCentre(bar));
            MoveWindow(&bar, TRUE);

            Notify notify;
            notify.hdr.hwndFrom = GetSafeHwnd();
            notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
            notify.hdr.code = kNotifyMoved;
            notify.delta = (kind_ == kVertical ? x_ : y_) - start_;
            owner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()),
                               reinterpret_cast<LPARAM>(&notify));
        }
    }
    CStatic::OnLButtonUp(flags, point);
    ReleaseCapture();
}
