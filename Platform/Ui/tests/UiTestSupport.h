#pragma once
// What the window tests share: the offscreen application, waiting on the GUI thread and a
// window that records messages.
#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Ui/Menu.h"
#include "Platform/Ui/VideoSurface.h"
#include "Platform/Ui/WindowRegistry.h"
#include "Platform/Ui/WndT.h"
#include "Testing/Support/Input.h"

namespace uitest {

// For a test program whose main makes no application: Qt's offscreen platform and the
// application, made by the first test suite that needs windows and kept to the end.
inline void StartOffscreenApplication(const char* programName) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static std::string name = programName;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}

// Runs the GUI thread's events until the condition holds or the deadline passes.
inline bool WaitFor(const std::function<bool()>& done, int deadlineMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > deadlineMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Whether the window's video surface holds a frame of that size with every pixel opaque, as
// the GUI thread paints it.
inline bool HasOpaqueVideoFrame(HWND hwnd, int width, int height) {
    auto surface = WindowRegistry::Instance().Surface(hwnd, false);
    bool held = false;
    if (surface) {
        surface->ReadFrame([&](const uint8_t* pixels, int w, int h, int stride, const RECT*) {
            held = w == width && h == height;
            for (int y = 0; held && y < h; ++y) {
                for (int x = 0; held && x < w; ++x) held = pixels[y * stride + x * 4 + 3] == 0xFF;
            }
        });
    }
    return held;
}

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A plain window that keeps every message of window code (WM_USER and up) and the mouse and
// key messages it is sent.
class RecordingWnd : public CWndT<QWidget> {
public:
    BOOL CreateChild(CWnd* parent, const RECT& rect, UINT id = 1) {
        return CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, rect, parent, id);
    }
    BOOL CreatePopup(const RECT& rect, DWORD exStyle = 0) {
        return CreateEx(exStyle, nullptr, "", WS_POPUP, rect, nullptr, 0);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= WM_USER || message == WM_TIMER || message == WM_SIZE ||
            message == WM_NOTIFY || (message >= WM_MOUSEMOVE && message <= WM_RBUTTONDBLCLK) ||
            message == WM_KEYDOWN || message == WM_DESTROY || message == WM_CREATE ||
            message == WM_PAINT) {
            received.push_back(Received{message, wParam, lParam});
        }
        if (onMessage) onMessage(message, wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<Received> Of(UINT message) const {
        std::vector<Received> out;
        for (const auto& r : received) {
            if (r.message == message) out.push_back(r);
        }
        return out;
    }

    std::vector<Received> received;
    std::function<void(UINT, WPARAM, LPARAM)> onMessage;
};

// The mouse over an item of a tracked menu's open window: moved onto it, and with click
// pressed and released there, as the operator chooses it.
inline bool PointMenuItem(CMenu& menu, int position, bool click) {
    QWidget* popup = menu.GetPopupWindow();
    if (popup == nullptr) return false;
    const RECT r = menu.GetItemRect(position);
    const QPoint local((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    kvtest::MoveTo(popup, local);
    if (click) kvtest::Click(popup, local);
    return true;
}

inline QImage Grab(CWnd& wnd) {
    return wnd.GetQWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The window as Qt painted it into its top-level window's image; a grab would paint it again
// into a device of its own. Null where that image is not a plain one.
inline QImage Painted(CWnd& wnd) {
    QWidget* widget = wnd.GetQWidget();
    auto* image = dynamic_cast<QImage*>(widget->window()->backingStore()->paintDevice());
    if (image == nullptr) return QImage();
    const QRect area(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    return image->copy(area).convertToFormat(QImage::Format_RGB32);
}

inline COLORREF PixelAt(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

}  // namespace uitest
