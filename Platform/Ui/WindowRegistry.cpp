/*
 * Maps handles to live windows, their sizes and video surfaces. One mutex guards the whole table
 * and is held only for a lookup or a change, so a CWnd pointer it hands out is not protected
 * afterwards, while a surface is kept alive by its shared pointer.
 */
#include "Platform/Ui/WindowRegistry.h"

#include "Platform/Ui/VideoSurface.h"

WindowRegistry& WindowRegistry::Instance() {
    static WindowRegistry registry;
    return registry;
}

HWND WindowRegistry::Register(CWnd* wnd) {
    std::lock_guard<std::mutex> guard(lock_);
    HWND hwnd = next_++;
    // Indexing creates the entry; its size is 0 x 0 until SetClientSize is called.
    entries_[hwnd].wnd = wnd;
    return hwnd;
}

void WindowRegistry::Unregister(HWND hwnd) {
    // Declared outside the locked block so that Release, and the surface's destruction if this was
    // the last reference, happen with the registry unlocked.
    std::shared_ptr<VideoSurface> surface;
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto it = entries_.find(hwnd);
        if (it == entries_.end()) return;
        surface = std::move(it->second.surface);
        entries_.erase(it);
    }
    // A player still holding the surface keeps it alive, but nothing reaches the window again.
    if (surface) surface->Release();
}

CWnd* WindowRegistry::Find(HWND hwnd) const {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = entries_.find(hwnd);
    return it == entries_.end() ? nullptr : it->second.wnd;
}

bool WindowRegistry::Contains(HWND hwnd) const {
    std::lock_guard<std::mutex> guard(lock_);
    return entries_.count(hwnd) != 0;
}

void WindowRegistry::SetClientSize(HWND hwnd, int width, int height) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = entries_.find(hwnd);
    if (it == entries_.end()) return;
    it->second.width = width;
    it->second.height = height;
}

bool WindowRegistry::GetClientSize(HWND hwnd, int* width, int* height) const {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = entries_.find(hwnd);
    if (it == entries_.end()) return false;
    *width = it->second.width;
    *height = it->second.height;
    return true;
}

std::shared_ptr<VideoSurface> WindowRegistry::Surface(HWND hwnd, bool create) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = entries_.find(hwnd);
    if (it == entries_.end()) return nullptr;
    // Made under the lock, so two threads asking at once get the same surface.
    if (!it->second.surface && create) it->second.surface = std::make_shared<VideoSurface>(hwnd);
    return it->second.surface;
}
