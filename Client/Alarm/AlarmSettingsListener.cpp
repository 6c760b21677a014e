/*
 * Turns a saved-settings event into a window message, for as long as the object lives.
 */
#include "Client/Alarm/AlarmSettingsListener.h"

#include "Platform/Ui/WindowHandle.h"

AlarmSettingsListener::AlarmSettingsListener(IBusiness& business, HWND target)
    : business_(business), target_(target) {
    // The object's address is the key under which the destructor removes it, so it is set before
    // registering.
    Key = reinterpret_cast<long>(this);
    AddUpdateType(UpdateData::kSettings);
    business_.AddDataUpdateListener(this);
}

AlarmSettingsListener::~AlarmSettingsListener() { business_.RemoveDataUpdateListener(Key); }

long AlarmSettingsListener::OnDataUpdate(UpdateDataType* event) {
    if (event != nullptr && event->DataType == UpdateData::kSettings &&
        event->Operation == UpdateData::kSettingsSaved)
        ::PostMessage(target_, WM_ALARM_TYPES_CHANGED, 0, 0);
    return 0;
}
