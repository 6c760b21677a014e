#pragma once
// The request with which the client asks the live-video plug-in to show the cameras linked to
// an alarm. The client program and the plug-ins are built with the same standard library, so
// the record crosses between them as it is.
#include <memory>
#include <string>
#include <vector>

#include "Platform/Ui/WinMessages.h"

// Sent to the main frame: wParam is the record (AlarmPopupInfo*, taken over by the receiver),
// lParam 0. The frame hands it on to plug-in 1001's NotiyAlarmInfo.
constexpr UINT WM_ALARM_POPUP = WM_USER + 15110;

struct AlarmPopupInfo {
    char cameraId[21] = {};            // DeviceID of the alarm notice, zero-terminated
    bool isAutoPopup = false;          // raised when the alarm arrived, not asked for from the list
    std::string alarmTypeName;
    std::string alarmSource;
    std::vector<std::string> cameraIds;  // in order; never empty when the record is sent

    AlarmPopupInfo() = default;
    // The source id is cut to 20 bytes.
    AlarmPopupInfo(const std::string& sourceId, std::string sourceName, std::string typeName,
                   std::vector<std::string> cameras);
};

// One owner at a time: whoever holds the pointer deletes the record. The shell keeps it in a
// unique_ptr until a module with a valid handle takes it.
using AlarmPopupInfoPtr = std::unique_ptr<AlarmPopupInfo>;

// Posts WM_ALARM_POPUP with the record to target, which then owns it; a record that could not
// be posted is deleted here (false).
bool PostAlarmPopup(HWND target, AlarmPopupInfoPtr record);
