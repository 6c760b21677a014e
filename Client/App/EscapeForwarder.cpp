#include "Client/App/EscapeForwarder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "Client/Host/UIManager.h"
#include "Platform/Ui/Wnd.h"

bool EscapeForwarder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        watched->isWidgetType()) {
        // A key press a widget leaves goes on to its parents: it is handed on once, when it
        // reaches the widget with the focus (or any widget while none has it).
        QWidget* widget = static_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        if (focus != nullptr && widget != focus)
            return false;
        CWnd* window = CWnd::FromWidget(widget);
        MSG msg;
        msg.hwnd = window != nullptr ? window->GetSafeHwnd() : 0;
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_ESCAPE;
        CUIManager::GetInstance()->PreTranslateMessage(&msg);
    }
    return false;
}
