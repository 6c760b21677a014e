#pragma once
// What a second start brings to the front: the client's marked window and, above it, every
// other visible top-level window of the client (the alarm and task bar, detached plug-in
// windows, open dialogs), each owner before the windows it owns, so that the windows stand as
// they did and none is left hidden behind the main window.
#include <vector>

class QWidget;

// The windows in the order they are raised (the last one stands on top).
std::vector<QWidget*> ClientRaiseOrder(QWidget* marked);

// Shows the marked window normally, raises the windows in that order and activates it.
void RaiseClientWindows(QWidget* marked);
