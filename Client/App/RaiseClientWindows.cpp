#include "Client/App/RaiseClientWindows.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

namespace {

// How many top-level owners stand above a window (0 for one without an owner).
int OwnerDepth(const QWidget* window) {
    int depth = 0;
    for (const QWidget* w = window->parentWidget(); w != nullptr; w = w->parentWidget())
        if (w->isWindow()) ++depth;
    return depth;
}

}  // namespace

std::vector<QWidget*> ClientRaiseOrder(QWidget* marked) {
    std::vector<QWidget*> order;
    if (marked == nullptr) return order;
    marked = marked->window();
    order.push_back(marked);
    std::vector<QWidget*> others;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Menus and tips close by themselves; they are not raised.
        const Qt::WindowType type = w->windowType();
        if (w == marked || !w->isVisible() || type == Qt::Popup || type == Qt::ToolTip ||
            type == Qt::Desktop)
            continue;
        others.push_back(w);
    }
    // Owners first; windows of one depth keep the application's order.
    std::stable_sort(others.begin(), others.end(), [](const QWidget* a, const QWidget* b) {
        return OwnerDepth(a) < OwnerDepth(b);
    });
    order.insert(order.end(), others.begin(), others.end());
    return order;
}

void RaiseClientWindows(QWidget* marked) {
    if (marked == nullptr) return;
    QWidget* window = marked->window();
    window->showNormal();
    for (QWidget* w : ClientRaiseOrder(window)) w->raise();
    window->activateWindow();
}
