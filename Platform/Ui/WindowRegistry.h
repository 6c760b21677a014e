#pragma once
// The handles of live windows. Any thread may ask whether a handle is alive, read its client
// size or reach its video surface; only the GUI thread turns a handle into its window object.
#include <memory>
#include <mutex>
#include <unordered_map>

#include "Platform/Ui/WinDef.h"

class CWnd;
class VideoSurface;

class WindowRegistry {
public:
    static WindowRegistry& Instance();

    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;

    // GUI thread. Handles are never reused, so a stale one stays dead.
    HWND Register(CWnd* wnd);
    void Unregister(HWND hwnd);
    CWnd* Find(HWND hwnd) const;

    bool Contains(HWND hwnd) const;
    void SetClientSize(HWND hwnd, int width, int height);
    bool GetClientSize(HWND hwnd, int* width, int* height) const;

    // The window's video surface, made on first use; null for an unknown handle.
    std::shared_ptr<VideoSurface> Surface(HWND hwnd, bool create);

private:
    WindowRegistry() = default;

    struct Entry {
        CWnd* wnd = nullptr;  // dereferenced on the GUI thread only
        int width = 0;
        int height = 0;
        std::shared_ptr<VideoSurface> surface;
    };

    mutable std::mutex lock_;
    std::unordered_map<HWND, Entry> entries_;  // guarded by lock_
    HWND next_ = 0x100;                        // guarded by lock_
};
