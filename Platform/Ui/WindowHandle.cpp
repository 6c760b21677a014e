/*
 * Carries calls that name a window by its handle to the window itself. On the GUI thread the
 * handle is resolved to its CWnd, which acts at once; other threads get their requests queued for
 * the GUI thread. Liveness and size are answered from the registry under its lock, without
 * touching the CWnd, so they work from any thread.
 */
#include "Platform/Ui/WindowHandle.h"

#include "Platform/Ui/GuiThread.h"
#include "Platform/Ui/InternalMessages.h"
#include "Platform/Ui/WindowRegistry.h"
#include "Platform/Ui/Wnd.h"
#include "Platform/Win/DebugOutput.h"

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!GuiThread::Instance().IsCurrent()) {
        OutputDebugStringA("SendMessage refused off the GUI thread; post instead\n");
        return 0;
    }
    CWnd* wnd = WindowRegistry::Instance().Find(hwnd);
    return wnd != nullptr ? wnd->SendMessage(message, wParam, lParam) : 0;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!WindowRegistry::Instance().Contains(hwnd)) return FALSE;
    return GuiThread::Instance().Post(hwnd, message, wParam, lParam);
}

BOOL IsWindow(HWND hwnd) { return WindowRegistry::Instance().Contains(hwnd); }

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    int width = 0, height = 0;
    // The caller's rectangle is left untouched when the call fails.
    if (rect == nullptr || !WindowRegistry::Instance().GetClientSize(hwnd, &width, &height))
        return FALSE;
    *rect = RECT{0, 0, width, height};
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase) {
    if (GuiThread::Instance().IsCurrent()) {
        CWnd* wnd = WindowRegistry::Instance().Find(hwnd);
        if (wnd == nullptr) return FALSE;
        wnd->InvalidateRect(rect, erase);
        return TRUE;
    }
    // From a worker the whole window is repainted.
    return PostMessage(hwnd, kWmKvInvalidate, static_cast<WPARAM>(erase), 0);
}
