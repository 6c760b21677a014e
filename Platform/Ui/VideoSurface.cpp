/*
 * Carries video frames from a writer to the window's painting through two buffers. Write fills
 * back_ holding only present_lock_, then swaps it with front_ and records size, target and time
 * under frame_lock_, so a slow writer does not hold up ReadFrame. A repaint request follows the
 * swap. The free functions find the surface by window handle, and a width or height of 0 means
 * there is no frame to read.
 */
#include "Platform/Ui/VideoSurface.h"

#include <chrono>
#include <cstring>

#include "Platform/Ui/InternalMessages.h"
#include "Platform/Ui/WindowHandle.h"
#include "Platform/Ui/WindowRegistry.h"

bool PresentVideoFrame(HWND hwnd, const KvVideoFrame& frame, LPCRECT target) {
    auto surface = WindowRegistry::Instance().Surface(hwnd, true);
    return surface && surface->Present(frame, target);
}

// Sizes above 1 are rounded down to even, so a 641 x 361 client area gives 640 x 360, while 1
// stays 1. On false the outputs are left untouched.
bool GetVideoFrameSize(HWND hwnd, int* width, int* height) {
    int w = 0;
    int h = 0;
    if (!WindowRegistry::Instance().GetClientSize(hwnd, &w, &h)) return false;
    if (!VideoSurface::FitsSize(w, h)) return false;
    *width = w > 1 ? w & ~1 : w;
    *height = h > 1 ? h & ~1 : h;
    return true;
}

void ReleaseVideoSurface(HWND hwnd) {
    auto surface = WindowRegistry::Instance().Surface(hwnd, false);
    if (surface) surface->Clear();
}

bool WriteVideoFrame(HWND hwnd, int width, int height, const VideoFrameWriter& write) {
    auto surface = WindowRegistry::Instance().Surface(hwnd, true);
    return surface && surface->Write(width, height, write, nullptr);
}

bool VideoFrameWaiting(HWND hwnd) {
    auto surface = WindowRegistry::Instance().Surface(hwnd, false);
    return surface && surface->Waiting();
}

namespace {
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

bool VideoSurface::Present(const KvVideoFrame& frame, LPCRECT target) {
    // The size first: a stride check on an unchecked width could overflow.
    if (frame.data == nullptr || !FitsSize(frame.width, frame.height) ||
        frame.stride < frame.width * 4) {
        return false;
    }
    // The fourth byte may be anything (BGR0 leaves it 0); painted pixels are opaque. Copy and
    // set it in one pass of whole pixels, which the compiler turns into vector code.
    return Write(
        frame.width, frame.height,
        [&frame](uint8_t* rows, int stride) {
            const size_t width = static_cast<size_t>(frame.width);
            for (int y = 0; y < frame.height; ++y) {
                const uint8_t* source = frame.data + static_cast<size_t>(frame.stride) * y;
                uint8_t* row = rows + static_cast<size_t>(stride) * y;
                for (size_t x = 0; x < width; ++x) {
                    uint32_t pixel;
                    // memcpy, because the caller's data and stride need not be aligned for a
                    // uint32_t.
                    std::memcpy(&pixel, source + x * 4, sizeof pixel);
                    pixel |= kOpaque;
                    std::memcpy(row + x * 4, &pixel, sizeof pixel);
                }
            }
            return true;
        },
        target);
}

bool VideoSurface::Write(int width, int height, const VideoFrameWriter& write, LPCRECT target) {
    if (released_.load()) return false;
    if (!FitsSize(width, height)) return false;
    std::lock_guard<std::mutex> present(present_lock_);
    const int stride = StrideFor(width);
    // After a swap back_ holds an older frame, and resize keeps those pixels, so the writer has to
    // fill every row.
    back_.resize(static_cast<size_t>(stride / 4) * static_cast<size_t>(height));
    // A writer that fails leaves front_ and its size as they were, so the previous frame can still
    // be painted.
    if (!write(reinterpret_cast<uint8_t*>(back_.data()), stride)) return false;
    {
        std::lock_guard<std::mutex> guard(frame_lock_);
        front_.swap(back_);
        unpainted_ = true;
        written_at_ = NowMs();
        width_ = width;
        height_ = height;
        has_target_ = target != nullptr;
        if (target != nullptr) target_ = *target;
    }
    RequestRepaint();
    // Asked again because Release does not take present_lock_ and may have run during the write.
    return !released_.load();
}

void VideoSurface::Clear() {
    {
        std::lock_guard<std::mutex> guard(frame_lock_);
        // Unlike Release, this leaves released_ alone, so a later Write can bring a new frame.
        front_.clear();
        unpainted_ = false;
        width_ = height_ = 0;
    }
    RequestRepaint();
}

void VideoSurface::Release() {
    released_.store(true);
    std::lock_guard<std::mutex> guard(frame_lock_);
    front_.clear();
    unpainted_ = false;
    width_ = height_ = 0;
}

bool VideoSurface::FrameTarget(bool* hasTarget, RECT* target) const {
    std::lock_guard<std::mutex> guard(frame_lock_);
    if (width_ == 0 || height_ == 0) return false;
    *hasTarget = has_target_;
    if (has_target_) *target = target_;
    return true;
}

bool VideoSurface::Waiting() const {
    std::lock_guard<std::mutex> guard(frame_lock_);
    // A frame left unpainted for kWaitLimitMs stops counting as waiting, so a window that does not
    // paint cannot hold a caller back forever.
    return unpainted_ && NowMs() - written_at_ < kWaitLimitMs;
}

bool VideoSurface::ReadFrame(const FrameReader& reader) {
    std::lock_guard<std::mutex> guard(frame_lock_);
    if (width_ == 0 || height_ == 0) return false;
    unpainted_ = false;
    // The reader runs under frame_lock_: the pixels are good only during the call, and calling
    // back into Clear or Waiting would deadlock.
    reader(reinterpret_cast<const uint8_t*>(front_.data()), width_, height_, StrideFor(width_),
           has_target_ ? &target_ : nullptr);
    return true;
}

void VideoSurface::RequestRepaint() {
    // One repaint request in flight at a time: a fast player does not flood the GUI queue.
    if (repaint_pending_.exchange(true)) return;
    // If the post fails the flag must drop again, or every later request would return early.
    if (!PostMessage(hwnd_, kWmKvVideoRepaint, 0, 0)) repaint_pending_.store(false);
}
