#pragma once
// How a playback window reports to its grid.
class IPlaybackWndProc {
public:
    virtual ~IPlaybackWndProc() = default;
    virtual bool IsFullScreen() = 0;
    virtual void SetFullScreen(bool on) = 0;
    // Active: the first picture, a pause, a resume or a speed change; false: the playback ended.
    virtual void OnPlaybackStateChanged(long playHandle, bool active) = 0;
    virtual void OnRecordStateChanged(const char* camera, long playHandle, bool recording) = 0;
    virtual void OnAudioStateChanged(const char* camera, long playHandle, bool on) = 0;
    // Asked by no window of this plug-in; the answers are fixed.
    virtual bool IsAlarmLinkage() { return false; }
    virtual bool CanRecord() { return true; }
    virtual bool IsLocked() { return false; }
    virtual bool CanCapture() { return true; }
    virtual bool HasBusiness() = 0;
    virtual bool CanControl() = 0;
};
