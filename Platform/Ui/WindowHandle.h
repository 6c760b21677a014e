#pragma once
// Window handles for code that carries them without knowing Qt: the business layer, the
// players, worker threads. Every call here may be made from any thread.
#include "Platform/Ui/WinDef.h"
#include "Platform/Ui/WinMessages.h"

// On the GUI thread: a direct call of the window's WindowProc, 0 for an unknown handle.
// From any other thread it is refused (0, with a debug line): a worker must never wait for
// the GUI thread, which may itself be waiting for that worker. Workers post instead.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// Queues the message for the GUI thread; FALSE for an unknown handle. A message whose window
// is destroyed before it is delivered is dropped.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// TRUE while the handle names a live window.
BOOL IsWindow(HWND hwnd);

// The client rectangle (0, 0, width, height) as last laid out on the GUI thread.
BOOL GetClientRect(HWND hwnd, LPRECT rect);

// Asks for a repaint of the whole window (rect null) or a part of it.
BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase);
