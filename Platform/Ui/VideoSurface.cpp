#include "Platform/Ui/VideoSurface.h"

#include <cstring>
#include <utility>

#include "Platform/Ui/InternalMessages.h"
#include "Platform/Ui/WindowHandle.h"
#include "Platform/Ui/WindowRegistry.h"

bool PresentVideoFrame(HWND hwnd, const KvVideoFrame& frame, LPCRECT target) {
    auto surface = WindowRegistry::Instance().Surface(hwnd, true);
    return surface && surface->Present(frame, target);
}

bool GetVideoFrameSize(HWND hwnd, int* width, int* height) {
    int w = 0;
    int h = 0;
    if (!WindowRegistry::Instance().GetClientSize(hwnd, &w, &h)) return false;
    if (!VideoSurface::FitsSize(w, h)) return false;
    *width = w;
    *height = h;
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

bool DeferVideoFrame(HWND hwnd, int width, int height, VideoFrameWriter write) {
    auto surface = WindowRegistry::Instance().Surface(hwnd, true);
    return surface && surface->Defer(width, height, std::move(write));
}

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
    back_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (!write(reinterpret_cast<uint8_t*>(back_.data()), width * 4)) return false;
    {
        std::lock_guard<std::mutex> guard(frame_lock_);
        front_.swap(back_);
        deferred_.reset();
        width_ = width;
        height_ = height;
        has_target_ = target != nullptr;
        if (target != nullptr) target_ = *target;
    }
    RequestRepaint();
    return !released_.load();
}

bool VideoSurface::Defer(int width, int height, VideoFrameWriter write) {
    if (released_.load()) return false;
    if (!FitsSize(width, height) || !write) return false;
    auto writer = std::make_shared<const VideoFrameWriter>(std::move(write));
    {
        std::lock_guard<std::mutex> guard(frame_lock_);
        // The writer it replaces goes after the lock: it may free a picture.
        deferred_.swap(writer);
        width_ = width;
        height_ = height;
        has_target_ = false;
    }
    RequestRepaint();
    return !released_.load();
}

void VideoSurface::Clear() {
    std::shared_ptr<const VideoFrameWriter> deferred;
    {
        std::lock_guard<std::mutex> guard(frame_lock_);
        deferred.swap(deferred_);
        front_.clear();
        width_ = height_ = 0;
    }
    RequestRepaint();
}

void VideoSurface::Release() {
    released_.store(true);
    std::shared_ptr<const VideoFrameWriter> deferred;
    std::lock_guard<std::mutex> guard(frame_lock_);
    deferred.swap(deferred_);
    front_.clear();
    width_ = height_ = 0;
}

bool VideoSurface::MaterializeDeferred() {
    std::shared_ptr<const VideoFrameWriter> deferred;
    int width = 0;
    int height = 0;
    {
        std::lock_guard<std::mutex> guard(frame_lock_);
        if (!deferred_) return false;
        deferred = deferred_;
        width = width_;
        height = height_;
    }
    // Written outside the lock: the writer is the player's code, and a player handing over
    // its next frame meanwhile must not wait for it.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    const bool written = (*deferred)(reinterpret_cast<uint8_t*>(pixels.data()), width * 4);
    std::lock_guard<std::mutex> guard(frame_lock_);
    if (deferred_ != deferred) return true;
    // A failed write leaves no frame rather than one half written.
    if (written) {
        front_.swap(pixels);
    } else {
        front_.clear();
        width_ = height_ = 0;
    }
    deferred_.reset();
    return true;
}

bool VideoSurface::FrameTarget(bool* hasTarget, RECT* target) const {
    std::lock_guard<std::mutex> guard(frame_lock_);
    if (width_ == 0 || height_ == 0) return false;
    *hasTarget = has_target_;
    if (has_target_) *target = target_;
    return true;
}

bool VideoSurface::WriteDeferred(uint8_t* rows, int stride, int width, int height) const {
    std::shared_ptr<const VideoFrameWriter> deferred;
    {
        std::lock_guard<std::mutex> guard(frame_lock_);
        if (!deferred_ || width_ != width || height_ != height) return false;
        deferred = deferred_;
    }
    return (*deferred)(rows, stride);
}

bool VideoSurface::ReadFrame(const FrameReader& reader) {
    // A frame handed over while the last one was written is written in its turn.
    for (int turn = 0; turn < 3 && MaterializeDeferred(); ++turn) {
    }
    std::lock_guard<std::mutex> guard(frame_lock_);
    if (deferred_ || width_ == 0 || height_ == 0) return false;
    reader(reinterpret_cast<const uint8_t*>(front_.data()), width_, height_,
           has_target_ ? &target_ : nullptr);
    return true;
}

void VideoSurface::RequestRepaint() {
    // One repaint request in flight at a time: a fast player does not flood the GUI queue.
    if (repaint_pending_.exchange(true)) return;
    if (!PostMessage(hwnd_, kWmKvVideoRepaint, 0, 0)) repaint_pending_.store(false);
}
