#pragma once
// The video surface of a window: players hand it frames from their own threads, the GUI thread
// paints the newest one over the window's client area. No Qt here: players include it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/Ui/WinDef.h"

// Rows of 32-bit pixels, bytes blue, green, red, unused (FFmpeg's AV_PIX_FMT_BGRA or BGR0);
// the fourth byte is ignored.
struct KvVideoFrame {
    const uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// Any thread. Copies the frame and asks the GUI thread to paint it, stretched into the
// target (client coordinates) or the whole client area when target is null. False for an
// unknown window or a frame that is not well formed.
bool PresentVideoFrame(HWND hwnd, const KvVideoFrame& frame, LPCRECT target = nullptr);

// Any thread. Lets `write` put a width x height frame straight into the surface's next buffer
// (rows of width * 4 bytes, laid out as above but with every fourth byte 0xFF: the pixels are
// painted as they are), then asks the GUI thread to paint it over the whole client area. False
// for an unknown window, a size out of range or a write that failed; the last frame then stays.
using VideoFrameWriter = std::function<bool(uint8_t* rows, int stride)>;
bool WriteVideoFrame(HWND hwnd, int width, int height, const VideoFrameWriter& write);

// Any thread. Hands the surface a frame the GUI thread writes with `write` when it paints it,
// straight into the pixels the window is painted into where those are a plain image and the
// frame's size is the client area's, so the frame is written once on its way to the screen.
// The writer keeps what it needs (the picture) until the next frame replaces it, may be called
// for each repaint, and then also into a buffer of the surface's own. False as for
// WriteVideoFrame.
bool DeferVideoFrame(HWND hwnd, int width, int height, VideoFrameWriter write);

// Any thread. The size a frame for the window has to have to be painted 1:1 over its client
// area; false for an unknown or empty window or one larger than a surface takes.
bool GetVideoFrameSize(HWND hwnd, int* width, int* height);

// Any thread. Drops the last frame; the window shows its own painting again.
void ReleaseVideoSurface(HWND hwnd);

class VideoSurface {
public:
    static constexpr int kMaxSide = 16384;
    // A frame size a surface takes.
    static bool FitsSize(int width, int height) {
        return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
    }

    explicit VideoSurface(HWND hwnd) : hwnd_(hwnd) {}
    VideoSurface(const VideoSurface&) = delete;
    VideoSurface& operator=(const VideoSurface&) = delete;

    bool Present(const KvVideoFrame& frame, LPCRECT target);
    bool Write(int width, int height, const VideoFrameWriter& write, LPCRECT target);
    bool Defer(int width, int height, VideoFrameWriter write);
    void Clear();
    // The window is gone: later frames are refused.
    void Release();

    // GUI thread: the newest frame, read under the surface's lock; false when there is none.
    using FrameReader =
        std::function<void(const uint8_t* pixels, int width, int height, const RECT* target)>;
    // A deferred frame is written into the surface's buffer first.
    bool ReadFrame(const FrameReader& reader);
    // GUI thread: whether there is a frame and, when it has one, its target; no pixels written.
    bool FrameTarget(bool* hasTarget, RECT* target) const;
    // GUI thread: writes a deferred frame of that size into the caller's rows; false when the
    // newest frame is not one, is of another size, or its writer failed.
    bool WriteDeferred(uint8_t* rows, int stride, int width, int height) const;
    void RepaintDelivered() { repaint_pending_.store(false); }

private:
    // Blue, green, red, unused in memory is 0xUURRGGBB in a little-endian word.
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are read as words");
    static constexpr uint32_t kOpaque = 0xFF000000u;

    void RequestRepaint();
    // The deferred frame written into front_, unless a newer frame came meanwhile; false when
    // there was none.
    bool MaterializeDeferred();

    const HWND hwnd_;
    std::atomic<bool> released_{false};
    std::atomic<bool> repaint_pending_{false};

    std::mutex present_lock_;     // one presenter at a time
    std::vector<uint32_t> back_;  // guarded by present_lock_

    mutable std::mutex frame_lock_;
    std::vector<uint32_t> front_;  // pixels in host order, guarded by frame_lock_
    // The newest frame when it is still to be written; guarded by frame_lock_.
    std::shared_ptr<const VideoFrameWriter> deferred_;
    int width_ = 0;               // guarded by frame_lock_
    int height_ = 0;              // guarded by frame_lock_
    bool has_target_ = false;     // guarded by frame_lock_
    RECT target_;                 // guarded by frame_lock_
};
