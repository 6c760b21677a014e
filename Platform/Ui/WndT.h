#pragma once
// The Qt side of a window: a Qt widget class QBase that hands its events to CWnd.
#include <QEvent>
#include <QWidget>

#include "Platform/Ui/Wnd.h"

template <class QBase>
class CWndT : public QBase, public CWnd {
public:
    CWndT() { BindWidget(this); }
    ~CWndT() override { UnbindWidget(); }

protected:
    bool event(QEvent* event) override {
        // The window may be let go while the event is handled: it then stays until here.
        DispatchScope scope(this);
        return RouteEvent(event) || QBase::event(event);
    }
    void CallQtDefault(QEvent* event) override { QBase::event(event); }
};
