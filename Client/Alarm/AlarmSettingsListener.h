#pragma once
// Hears the business layer's settings event, which a stored alarm sound raises as saved
// settings do, on the thread that saved; tells the alarm pop-up on the GUI thread, where the
// alarm window reads its type table again.
#include "Business/IBusiness.h"
#include "Client/Alarm/AlarmMessages.h"

class AlarmSettingsListener : public IDataUpdateListener {
public:
    // Registers with the business layer; target hears WM_ALARM_TYPES_CHANGED.
    AlarmSettingsListener(IBusiness& business, HWND target);
    ~AlarmSettingsListener() override;

    long OnDataUpdate(UpdateDataType* event) override;

private:
    IBusiness& business_;
    HWND target_;
};
