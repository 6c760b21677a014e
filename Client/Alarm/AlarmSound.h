#pragma once
// The sound of an alarm type: the file configured for the type, else the type's default file
// beside the program, looped until something stops it. The start waits 500 ms on a timer of
// the owning window, so that the window stays responsive; a newer alarm replaces a start that
// is still pending.
#include <string>

#include "Platform/Ui/WinDef.h"

class CWnd;
class AlarmTypeTable;

class CAlarmSound {
public:
    static constexpr UINT_PTR kStartTimerId = 2;
    static constexpr UINT kStartDelayMs = 500;

    // programFolder is a file-system path without a trailing '/'.
    CAlarmSound(CWnd& timerWindow, const AlarmTypeTable& table, std::string programFolder);

    // Plays the sound of the type after the delay.
    void Play(int type);
    // The owner's WM_TIMER of kStartTimerId.
    void OnStartTimer();
    // Drops a pending start and stops what plays.
    void Stop();

    // The file-system path of a type's sound.
    std::string PathFor(int type) const;
    const std::string& PendingFile() const { return pending_; }

private:
    CWnd& timerWindow_;
    const AlarmTypeTable& table_;
    std::string programFolder_;
    std::string pending_;
};
