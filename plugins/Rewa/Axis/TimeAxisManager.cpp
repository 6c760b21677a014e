/*
 * Converts between clock seconds and pixels for a stretch of time that can be moved and zoomed.
 * The centre is not stored but worked out from the start and the seconds per tick. Until a tick
 * width is set, both conversions give 0. Steps and zooms notify the listener; MoveByPixels and the
 * setters leave that to the caller.
 */
#include "plugins/Rewa/Axis/TimeAxisManager.h"

namespace {

constexpr int kSecondsPerTick[] = {300, 600, 1800, 3600, 7200};
constexpr int kCentreTicks = TimeAxisManager::kVisibleTicks / 2;

}  // namespace

TimeAxisManager* TimeAxisManager::GetInstance() {
    static TimeAxisManager axis;
    return &axis;
}

void TimeAxisManager::Reset() {
    start_ = 0;
    secondsPerTick_ = 7200;
    zoom_ = 5;
    tickWidth_ = 0.0f;
    listener_ = nullptr;
}

void TimeAxisManager::SetZoomLevel(int level) {
    zoom_ = level;
    if (level >= kMinZoom && level <= kMaxZoom) secondsPerTick_ = kSecondsPerTick[level - 1];
}

uint32_t TimeAxisManager::GetCentreTime() const {
    return static_cast<uint32_t>(static_cast<double>(start_) + kCentreTicks * secondsPerTick_);
}

void TimeAxisManager::SetCentreTime(uint32_t t) {
    start_ = static_cast<uint32_t>(static_cast<double>(t) - kCentreTicks * secondsPerTick_);
}

float TimeAxisManager::SecondsToPixels(int64_t seconds) const {
    if (secondsPerTick_ < 1) return 0.0f;
    return static_cast<float>(static_cast<double>(seconds) * (tickWidth_ / secondsPerTick_));
}

// Fractions are dropped toward zero. At 7200 s and 50 px per tick, 10 px give 1440 s.
int64_t TimeAxisManager::PixelsToSeconds(float pixels) const {
    if (!(tickWidth_ > 0.0f)) return 0;
    return static_cast<int64_t>((secondsPerTick_ / tickWidth_) * pixels);
}

float TimeAxisManager::XOfTime(uint32_t t, int left) const {
    // Widened to signed first, since an unsigned difference would wrap for times before the start.
    return left + SecondsToPixels(static_cast<int64_t>(t) - static_cast<int64_t>(start_));
}

uint32_t TimeAxisManager::TimeAtX(int x, int left) const {
    return static_cast<uint32_t>(start_ + PixelsToSeconds(static_cast<float>(x - left)));
}

void TimeAxisManager::StepForward() {
    start_ += secondsPerTick_;
    NotifyChanged();
}

void TimeAxisManager::StepBackward() {
    start_ -= secondsPerTick_;
    NotifyChanged();
}

void TimeAxisManager::MoveByPixels(int pixels) {
    if (!(tickWidth_ > 0.0f)) return;
    start_ = static_cast<uint32_t>(start_ + PixelsToSeconds(static_cast<float>(pixels)));
}

bool TimeAxisManager::ZoomOut() { return zoom_ < kMaxZoom && Zoom(zoom_ + 1); }

bool TimeAxisManager::ZoomIn() { return zoom_ > kMinZoom && Zoom(zoom_ - 1); }

bool TimeAxisManager::Zoom(int level) {
    // Read before the scale changes, because the centre depends on it: from level 5 to 4 the start
    // moves 6 * 3600 = 21600 s later.
    const uint32_t centre = GetCentreTime();
    SetZoomLevel(level);
    SetCentreTime(centre);
    NotifyChanged();
    return true;
}

void TimeAxisManager::NotifyChanged() {
    if (listener_ != nullptr) listener_->OnTimeAxisChanged();
}

void TimeAxisManager::NotifyHover(int pixels) {
    if (listener_ == nullptr) return;
    // Offsets below 1 are reported as 0, the listener's value for none.
    const int64_t seconds = pixels >= 1 ? PixelsToSeconds(static_cast<float>(pixels)) : 0;
    listener_->OnTimeAxisHover(static_cast<int>(seconds));
}
