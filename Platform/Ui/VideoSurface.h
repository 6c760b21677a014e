#pragma once
// The video surface of a window: players hand it frames from their own threads, the GUI thread
// paints the newest one over the window's client area. No Qt here: players include it.
#include <atomic>
#include <cstdint>
#include <functional>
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
// (rows `stride` bytes apart, room for the width rounded up to 16 pixels, laid out as above but
// with every fourth byte 0xFF: the pixels are painted as they are), then asks the GUI thread to
// paint it over the whole client area. False for an unknown window, a size out of range or a
// write that failed; the last frame then stays.
using VideoFrameWriter = std::function<bool(uint8_t* rows, int stride)>;
bool WriteVideoFrame(HWND hwnd, int width, int height, const VideoFrameWriter& write);

// Any thread. Whether the window's newest frame is still waiting for the GUI thread to paint
// it: a player then drops its next picture before it scales it (a frame waiting longer than
// kWaitLimitMs does not count, so a window that never paints does not hold its video back).
bool VideoFrameWaiting(HWND hwnd);

// Any thread. The size of the frames to hand the window: its client area's, made even each way
// (an odd width costs the scaler several times an even one, an odd height much more than an
// even one); a frame one column or one row short is painted 1:1 with its last column or row
// drawn twice. False for an unknown or empty window or one larger than a surface takes.
bool GetVideoFrameSize(HWND hwnd, int* width, int* height);

// Any thread. Drops the last frame; the window shows its own painting again.
void ReleaseVideoSurface(HWND hwnd);

class VideoSurface {
public:
    static constexpr int kMaxSide = 16384;
    static constexpr int kWaitLimitMs = 1000;
    // A frame size a surface takes.
    static bool FitsSize(int width, int height) {
        return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
    }

    explicit VideoSurface(HWND hwnd) : hwnd_(hwnd) {}
    VideoSurface(const VideoSurface&) = delete;
    VideoSurface& operator=(const VideoSurface&) = delete;

    bool Present(const KvVideoFrame& frame, LPCRECT target);
    bool Write(int width, int height, const VideoFrameWriter& write, LPCRECT target);
    void Clear();
    // The window is gone: later frames are refused.
    void Release();

    // GUI thread: the newest frame, read under the surface's lock, which marks it painted;
    // false when there is none.
    using FrameReader = std::function<void(const uint8_t* pixels, int width, int height, int stride,
                                           const RECT* target)>;
    // The bytes from one row to the next of a frame that wide.
    static int StrideFor(int width) { return ((width + kRowPixels - 1) & ~(kRowPixels - 1)) * 4; }
    bool ReadFrame(const FrameReader& reader);
    // GUI thread: whether there is a frame and, when it has one, its target.
    bool FrameTarget(bool* hasTarget, RECT* target) const;
    void RepaintDelivered() { repaint_pending_.store(false); }
    // Any thread: see VideoFrameWaiting.
    bool Waiting() const;

private:
    // Blue, green, red, unused in memory is 0xUURRGGBB in a little-endian word.
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are read as words");
    static constexpr uint32_t kOpaque = 0xFF000000u;
    // swscale's vector converter writes whole groups of 16 pixels; in a row with less room it
    // leaves the last few pixels unwritten or writes past the row.
    static constexpr int kRowPixels = 16;

    void RequestRepaint();

    const HWND hwnd_;
    std::atomic<bool> released_{false};
    std::atomic<bool> repaint_pending_{false};

    std::mutex present_lock_;     // one presenter at a time
    std::vector<uint32_t> back_;  // guarded by present_lock_

    mutable std::mutex frame_lock_;
    std::vector<uint32_t> front_;  // pixels in host order, guarded by frame_lock_
    // The newest frame is not painted yet; since written_at_ (steady clock, ms); both guarded
    // by frame_lock_.
    bool unpainted_ = false;
    int64_t written_at_ = 0;
    int width_ = 0;            // guarded by frame_lock_
    int height_ = 0;           // guarded by frame_lock_
    bool has_target_ = false;  // guarded by frame_lock_
    RECT target_;              // guarded by frame_lock_
};
