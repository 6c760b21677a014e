/*
 * Registers the dialog templates of the alarm windows on the first call; later calls do nothing.
 * Window constructors call it, so the templates exist before a Create needs them.
 */
#include "Client/Alarm/AlarmTemplates.h"

#include <mutex>

#include "Platform/Ui/Dialog.h"

void RegisterAlarmTemplates() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterDialogTemplate(kAlarmEventTemplate, DialogTemplate{WS_CHILD, 0, 400, 120});
        RegisterDialogTemplate(kAlarmPopupTemplate, DialogTemplate{WS_POPUP, 0, 400, 20});
        RegisterDialogTemplate(kAlarmInfoTemplate, DialogTemplate{WS_CHILD, 0, 400, 80});
        RegisterDialogTemplate(kAlarmCameraTemplate,
                               DialogTemplate{WS_POPUP | WS_VISIBLE | WS_SYSMENU, 0, 160, 198});
    });
}
