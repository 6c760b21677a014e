/*
 * Shows a window's scroll bars with Qt widgets and turns the user's actions on them into
 * WM_VSCROLL and WM_HSCROLL, leaving the position to window code. CWnd::SetScrollInfo makes a
 * WindowScrollBar on first use, later finds it by object name, updates it and sends WM_SIZE if the
 * space taken by the bars changed. In the other direction, Qt's slider signals pass through
 * OnAction and Report to the owner. Both bars are placed again when the parent is resized or
 * either one comes or goes.
 */
#include "Platform/Ui/ScrollBar.h"

#include <QEvent>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>

namespace kvscroll {

// Indexed by SB_HORZ (0) and SB_VERT (1), so the order must match them. FindBar looks bars up by
// these names, which must stay unique among a window's direct children.
const char* const kBarNames[] = {"kv_hscroll", "kv_vscroll"};

// Both bars of a window along its edges, each leaving the corner to the other when both show.
void PlaceBars(QWidget* window);

// One of a window's own bars: a plain Qt scroll bar along an edge of the window's widget, no
// window of its own. It keeps the position window code sets and reports what the user asks.
class WindowScrollBar : public QScrollBar {
public:
    WindowScrollBar(CWnd* owner, int bar)
        : QScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, owner->GetQWidget()),
          owner_(owner),
          bar_(bar) {
        setObjectName(kBarNames[bar]);
        setFocusPolicy(Qt::NoFocus);
        // No layout manages the bar, so it has to watch the parent's resizes itself.
        parentWidget()->installEventFilter(this);
        QObject::connect(this, &QAbstractSlider::actionTriggered, this,
                         [this](int action) { OnAction(action); });
        QObject::connect(this, &QAbstractSlider::sliderReleased, this, [this] {
            Report(SB_THUMBPOSITION, sliderPosition());
            Report(SB_ENDSCROLL, 0);
        });
        // An explicit hide keeps the bar from appearing with its parent before SetInfo has decided
        // to show it.
        hide();
    }

    // Takes over only the fields named in fMask; the others keep their earlier values, and the
    // position is then fitted to the result.
    void SetInfo(const SCROLLINFO& info) {
        if (info.fMask & SIF_RANGE) {
            min_ = info.nMin;
            max_ = info.nMax;
        }
        if (info.fMask & SIF_PAGE) page_ = info.nPage;
        if (info.fMask & SIF_POS) pos_ = info.nPos;
        pos_ = std::clamp(pos_, min_, std::max(min_, LastPos()));
        const QSignalBlocker quiet(this);
        setRange(min_, std::max(min_, LastPos()));
        setPageStep(static_cast<int>(std::max<UINT>(page_, 1)));
        setSingleStep(1);
        setValue(pos_);
        // A bar is needed only when the range exceeds one page: 0 to 99 with a page of 100 needs
        // none. The second test covers a range of one position, such as 0 to 0 with page 0.
        // SIF_DISABLENOSCROLL shows an unneeded bar disabled instead of hiding it.
        const bool needed = max_ - min_ + 1 > static_cast<int>(page_) && max_ > min_;
        setEnabled(needed);
        const bool shown = needed || (info.fMask & SIF_DISABLENOSCROLL) != 0;
        // isVisibleTo asks whether the bar would show with its parent, so the comparison also
        // holds while the window itself is hidden.
        if (shown != isVisibleTo(parentWidget())) {
            setVisible(shown);
            // Both bars are placed, because the other one gains or gives up the corner.
            PlaceBars(parentWidget());
        }
    }

    // Writes the requested fields and fMask, nothing else.
    void GetInfo(SCROLLINFO* info, UINT mask) const {
        info->fMask = mask;
        if (mask & SIF_RANGE) {
            info->nMin = min_;
            info->nMax = max_;
        }
        if (mask & SIF_PAGE) info->nPage = page_;
        if (mask & SIF_POS) info->nPos = pos_;
        // While the thumb is held this is its live place; otherwise it equals the set position.
        if (mask & SIF_TRACKPOS) info->nTrackPos = isSliderDown() ? sliderPosition() : pos_;
    }

    int Thickness() const {
        return isVisibleTo(parentWidget())
                   ? (bar_ == SB_VERT ? sizeHint().width() : sizeHint().height())
                   : 0;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize) PlaceBars(parentWidget());
        // False lets the parent go on to handle its own event.
        return false;
    }

    // Along its edge, short of the other bar's thickness at the corner.
    void Place(int corner) {
        const QWidget* window = parentWidget();
        // In a 200 x 100 window with both bars 16 thick, the vertical one gets 16 x 84 at (184, 0)
        // and the horizontal one 184 x 16 at (0, 84).
        const int thickness = bar_ == SB_VERT ? sizeHint().width() : sizeHint().height();
        if (bar_ == SB_VERT)
            setGeometry(window->width() - thickness, 0, thickness, window->height() - corner);
        else
            setGeometry(0, window->height() - thickness, window->width() - corner, thickness);
        raise();
    }

private:
    // The highest position that still fills a page: 0 to 99 with a page of 10 gives 90. A page of
    // 0 counts as 1 and gives 99. The result can fall below min_ when the page exceeds the range,
    // so SetInfo bounds it.
    int LastPos() const { return max_ - std::max(static_cast<int>(page_) - 1, 0); }

    // Qt emits actionTriggered after moving sliderPosition but before taking it over as the value,
    // so putting sliderPosition back in this slot cancels the step. The vertical codes serve both
    // bars, since SB_LINELEFT equals SB_LINEUP and so on.
    void OnAction(int action) {
        UINT request = SB_ENDSCROLL;
        switch (action) {
            case SliderSingleStepAdd:
                request = SB_LINEDOWN;
                break;
            case SliderSingleStepSub:
                request = SB_LINEUP;
                break;
            case SliderPageStepAdd:
                request = SB_PAGEDOWN;
                break;
            case SliderPageStepSub:
                request = SB_PAGEUP;
                break;
            case SliderToMinimum:
                request = SB_TOP;
                break;
            case SliderToMaximum:
                request = SB_BOTTOM;
                break;
            case SliderMove:
                // Returns before the reset below, so the thumb can follow a drag.
                Report(SB_THUMBTRACK, sliderPosition());
                return;
            default:
                return;
        }
        // The bar stays where window code put it until window code moves it.
        setSliderPosition(pos_);
        // Sent after the reset, so a position that the window sets while handling the message is
        // kept.
        Report(request, 0);
    }

    void Report(UINT request, int thumb) {
        if (owner_->GetSafeHwnd() == 0) return;
        owner_->SendMessage(bar_ == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                            MAKEWPARAM(static_cast<int>(request), thumb), 0);
    }

    CWnd* owner_;
    int bar_;
    int min_ = 0;
    int max_ = 100;
    UINT page_ = 0;
    int pos_ = 0;
};

WindowScrollBar* FindBar(const QWidget* window, int bar) {
    if (window == nullptr || (bar != SB_VERT && bar != SB_HORZ)) return nullptr;
    // Direct children only: a nested window's bars carry the same names.
    return window->findChild<WindowScrollBar*>(kBarNames[bar], Qt::FindDirectChildrenOnly);
}

void PlaceBars(QWidget* window) {
    WindowScrollBar* vertical = FindBar(window, SB_VERT);
    WindowScrollBar* horizontal = FindBar(window, SB_HORZ);
    if (vertical != nullptr) vertical->Place(horizontal != nullptr ? horizontal->Thickness() : 0);
    if (horizontal != nullptr) horizontal->Place(vertical != nullptr ? vertical->Thickness() : 0);
}

}  // namespace kvscroll

namespace kvui {
namespace detail {

QScrollBar* FindScrollBar(const QWidget* window, int bar) { return kvscroll::FindBar(window, bar); }

SIZE ScrollBarSpace(const QWidget* window) {
    const kvscroll::WindowScrollBar* vertical = kvscroll::FindBar(window, SB_VERT);
    const kvscroll::WindowScrollBar* horizontal = kvscroll::FindBar(window, SB_HORZ);
    return SIZE{vertical != nullptr ? vertical->Thickness() : 0,
                horizontal != nullptr ? horizontal->Thickness() : 0};
}

}  // namespace detail
}  // namespace kvui

int CWnd::SetScrollInfo(int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (info == nullptr || widget_ == nullptr || (bar != SB_VERT && bar != SB_HORZ)) return 0;
    kvscroll::WindowScrollBar* scroll = kvscroll::FindBar(widget_, bar);
    if (scroll == nullptr) {
        scroll = new kvscroll::WindowScrollBar(this, bar);
        has_scroll_bars_ = true;
    }
    // Read before the update, since the caller gets the previous position back; a new bar gives 0.
    SCROLLINFO before;
    scroll->GetInfo(&before, SIF_POS);
    // Measured before and after SetInfo, so that WM_SIZE goes out only when a bar appeared,
    // vanished or changed thickness.
    const SIZE space = kvui::detail::ScrollBarSpace(widget_);
    scroll->SetInfo(*info);
    const SIZE now = kvui::detail::ScrollBarSpace(widget_);
    // A bar that comes or goes changes the client area.
    if (now.cx != space.cx || now.cy != space.cy) {
        CRect client;
        GetClientRect(&client);
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    }
    if (redraw) scroll->update();
    return before.nPos;
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) const {
    const kvscroll::WindowScrollBar* scroll = kvscroll::FindBar(widget_, bar);
    // FindBar has already turned a null widget or an unknown bar into null. On FALSE, info is left
    // untouched.
    if (info == nullptr || scroll == nullptr) return FALSE;
    scroll->GetInfo(info, mask);
    return TRUE;
}

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) {
    SCROLLINFO info;
    // Range and page stay as they are; a bar first made by this call has the range 0 to 100 and
    // page 0.
    info.fMask = SIF_POS;
    info.nPos = pos;
    return SetScrollInfo(bar, &info, redraw);
}

int CWnd::GetScrollPos(int bar) const {
    SCROLLINFO info;
    return GetScrollInfo(bar, &info, SIF_POS) ? info.nPos : 0;
}

void CWnd::ScrollWindow(int dx, int dy, LPCRECT scrollRect, LPCRECT) {
    if (widget_ == nullptr) return;
    // With a rectangle, only that area is repainted and no child moves.
    if (scrollRect != nullptr) {
        widget_->update(QRect(static_cast<int>(scrollRect->left), static_cast<int>(scrollRect->top),
                              static_cast<int>(scrollRect->right - scrollRect->left),
                              static_cast<int>(scrollRect->bottom - scrollRect->top)));
        return;
    }
    for (QObject* child : widget_->children()) {
        auto* childWidget = qobject_cast<QWidget*>(child);
        // Moves only children that belong to a CWnd; top-level windows and plain Qt widgets stay
        // where they are.
        if (childWidget == nullptr || childWidget->isWindow() || FromWidget(childWidget) == nullptr)
            continue;
        childWidget->move(childWidget->pos() + QPoint(dx, dy));
    }
    widget_->update();
}
