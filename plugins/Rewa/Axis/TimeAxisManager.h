#pragma once
// TimeAxisManager: which stretch of time the record bars show and at what scale. Times are
// seconds since 1970 counted under UTC rules, so that printed times are the records' own
// calendar fields. Twelve ticks are visible; the centre lies six ticks after the start.
// Only the GUI thread reads and changes it (results reach the page through the GUI thread).
#include <cstdint>

#include "plugins/Rewa/Axis/ITimeAxisProc.h"

class TimeAxisManager {
public:
    static constexpr int kVisibleTicks = 12;
    static constexpr int kMinZoom = 1, kMaxZoom = 5;

    static TimeAxisManager* GetInstance();
    virtual ~TimeAxisManager() = default;
    TimeAxisManager(const TimeAxisManager&) = delete;
    TimeAxisManager& operator=(const TimeAxisManager&) = delete;

    void SetTimeAxisProc(ITimeAxisProc* listener) { listener_ = listener; }
    ITimeAxisProc* GetTimeAxisProc() const { return listener_; }

    uint32_t GetStartTime() const { return start_; }
    void SetStartTime(uint32_t t) { start_ = t; }
    int GetSecondsPerTick() const { return secondsPerTick_; }
    int GetZoomLevel() const { return zoom_; }
    void SetZoomLevel(int level);
    float GetTickWidth() const { return tickWidth_; }
    void SetTickWidth(float w) { tickWidth_ = w; }
    uint32_t GetCentreTime() const;
    void SetCentreTime(uint32_t t);

    // Signed spans: an offset before the axis start maps left of the area's edge.
    float SecondsToPixels(int64_t seconds) const;
    int64_t PixelsToSeconds(float pixels) const;
    // The x of a time in an area starting at left, and the time at an x.
    float XOfTime(uint32_t t, int left) const;
    uint32_t TimeAtX(int x, int left) const;

    void StepForward();
    void StepBackward();
    void MoveByPixels(int pixels);
    // Each keeps the centre time; false (and no notice) at the last level.
    bool ZoomOut();
    bool ZoomIn();
    void NotifyChanged();
    void NotifyHover(int pixels);

    // Back to the state of a fresh process (start 0, level 5, width 0, no listener).
    void Reset();

private:
    TimeAxisManager() = default;
    bool Zoom(int level);

    uint32_t start_ = 0;
    int secondsPerTick_ = 7200;
    int zoom_ = 5;
    float tickWidth_ = 0.0f;
    ITimeAxisProc* listener_ = nullptr;  // not owned
};
