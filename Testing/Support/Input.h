#pragma once
// The operator's mouse and keys for window tests: events sent straight to a widget (or to a
// window of the window layer, through its widget), in the order a real mouse makes them.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <string>
#include <utility>

namespace kvtest {

inline QWidget* WidgetOf(QWidget* widget) { return widget; }
inline QWidget* WidgetOf(QWidget& widget) { return &widget; }
// A window of the window layer, or anything else that shows through a widget.
template <class Window>
auto WidgetOf(Window& window) -> decltype(window.GetQWidget()) {
    return window.GetQWidget();
}

inline QPoint CentreOf(QWidget* widget) {
    return QPoint(widget->width() / 2, widget->height() / 2);
}

// One mouse event at a point of the widget: a press or a double click holds its button on top
// of `held`, a release lets its button go from `held`, a move reports no button and holds `held`.
template <class Target>
void Mouse(Target&& target, QEvent::Type type, QPoint local,
           Qt::MouseButton button = Qt::LeftButton, Qt::MouseButtons held = Qt::NoButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* w = WidgetOf(target);
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) held |= button;
    if (type == QEvent::MouseButtonRelease) held &= ~Qt::MouseButtons(button);
    if (type == QEvent::MouseMove) button = Qt::NoButton;
    QMouseEvent event(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, held,
                      modifiers);
    QCoreApplication::sendEvent(w, &event);
}

// The mouse moved onto a point with no button down.
template <class Target>
void MoveTo(Target&& target, QPoint local) {
    Mouse(target, QEvent::MouseMove, local, Qt::NoButton);
}

// Pressed and released at a point.
template <class Target>
void Click(Target&& target, QPoint local, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(target, QEvent::MouseButtonPress, local, button, Qt::NoButton, modifiers);
    Mouse(target, QEvent::MouseButtonRelease, local, button, Qt::NoButton, modifiers);
}

template <class Target>
void ClickCentre(Target&& target, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* w = WidgetOf(target);
    Click(w, CentreOf(w), button);
}

template <class Target>
void RightClick(Target&& target, QPoint local) {
    Click(target, local, Qt::RightButton);
}

// A click, then the second press as a double click and its release.
template <class Target>
void DoubleClick(Target&& target, QPoint local, Qt::MouseButton button = Qt::LeftButton) {
    Click(target, local, button);
    Mouse(target, QEvent::MouseButtonDblClick, local, button);
    Mouse(target, QEvent::MouseButtonRelease, local, button);
}

// Pressed at `from`, moved with the button held through `steps` points evenly on the way (the
// last one is `to`) and let go at `to`. The widget pressed gets every event, as a mouse grab
// gives them; `to` may lie outside it.
template <class Target>
void Drag(Target&& target, QPoint from, QPoint to, int steps = 1,
          Qt::MouseButton button = Qt::LeftButton) {
    Mouse(target, QEvent::MouseButtonPress, from, button);
    for (int i = 1; i <= steps; ++i)
        Mouse(target, QEvent::MouseMove, from + (to - from) * i / steps, button, button);
    Mouse(target, QEvent::MouseButtonRelease, to, button, button);
}

// A key pressed (and, with `release`, let go) on the widget.
template <class Target>
void Key(Target&& target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
         const QString& text = QString(), bool release = false) {
    QWidget* w = WidgetOf(target);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(w, &press);
    if (!release) return;
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(w, &up);
}

// Letters, digits and blanks typed into the widget, a key press each.
template <class Target>
void Type(Target&& target, const std::string& text) {
    for (const char c : text) {
        const int key = c >= 'a' && c <= 'z'   ? Qt::Key_A + (c - 'a')
                        : c >= 'A' && c <= 'Z' ? Qt::Key_A + (c - 'A')
                        : c >= '0' && c <= '9' ? Qt::Key_0 + (c - '0')
                        : c == ' '             ? Qt::Key_Space
                        : c == '.'             ? Qt::Key_Period
                                               : Qt::Key_unknown;
        Key(target, key, Qt::NoModifier, QString(QChar(c)));
    }
}

}  // namespace kvtest
