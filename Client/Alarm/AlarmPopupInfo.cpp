/*
 * Builds the record of a pop-up request and passes its ownership through a window message.
 */
#include "Client/Alarm/AlarmPopupInfo.h"

#include <algorithm>
#include <cstring>

#include "Platform/Ui/WindowHandle.h"

AlarmPopupInfo::AlarmPopupInfo(const std::string& sourceId, std::string sourceName,
                               std::string typeName, std::vector<std::string> cameras)
    : alarmTypeName(std::move(typeName)),
      alarmSource(std::move(sourceName)),
      cameraIds(std::move(cameras)) {
    // One byte is kept for the terminator: a 25-byte id gives n = 20 and the zero goes to
    // cameraId[20].
    const size_t n = std::min(sourceId.size(), sizeof(cameraId) - 1);
    std::memcpy(cameraId, sourceId.data(), n);
    cameraId[n] = '\0';
}

bool PostAlarmPopup(HWND target, AlarmPopupInfoPtr record) {
    if (!::PostMessage(target, WM_ALARM_POPUP, reinterpret_cast<WPARAM>(record.get()), 0))
        return false;
    // Given up only after the post succeeded; until then the unique_ptr still deletes it.
    record.release();
    return true;
}
