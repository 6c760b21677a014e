/*
 * Chooses a sound file for an alarm type and starts it from a timer. Play stores the path and sets
 * the timer, OnStartTimer plays it, and Stop cancels both stages.
 */
#include "Client/Alarm/AlarmSound.h"

#include "Client/Alarm/AlarmTypeTable.h"
#include "Client/Alarm/AlarmTypes.h"
#include "Platform/Audio/PlaySound.h"
#include "Platform/Ui/Wnd.h"
#include "Platform/Win/Paths.h"

CAlarmSound::CAlarmSound(CWnd& timerWindow, const AlarmTypeTable& table, std::string programFolder)
    : timerWindow_(timerWindow), table_(table), programFolder_(std::move(programFolder)) {}

std::string CAlarmSound::PathFor(int type) const {
    // Looked up at each call, so a reloaded table counts from the next Play.
    const ALARM_TYPE_INFO* row = table_.Result() == 0 ? table_.Find(type) : nullptr;
    std::string configured;
    // The configured path is a GBK text of the client database.
    if (row && !row->strPath.empty() && kvwin::AnsiFileSystemPath(row->strPath.c_str(), configured))
        return configured;
    return programFolder_ + DefaultAlarmSoundFile(type);
}

void CAlarmSound::Play(int type) {
    pending_ = PathFor(type);
    // Alarms at 0 and 300 ms give one start, at 800 ms, with the second one's file.
    timerWindow_.SetTimer(kStartTimerId, kStartDelayMs);
}

void CAlarmSound::OnStartTimer() {
    // A window timer repeats until it is killed.
    timerWindow_.KillTimer(kStartTimerId);
    if (pending_.empty()) return;
    const std::string file = std::move(pending_);
    pending_.clear();
    // SND_NODEFAULT keeps a missing file silent instead of playing the system sound.
    PlaySound(file.c_str(), nullptr, SND_FILENAME | SND_LOOP | SND_NODEFAULT | SND_ASYNC);
}

void CAlarmSound::Stop() {
    timerWindow_.KillTimer(kStartTimerId);
    pending_.clear();
    PlaySound(nullptr, nullptr, 0);
}
