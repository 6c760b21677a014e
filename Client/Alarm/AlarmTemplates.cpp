#include "Client/Alarm/AlarmTemplates.h"

#include <mutex>

#include "Platform/Ui/Dialog.h"

namespace kvalarmtemplates {

DialogTemplate MakeTemplate(DWORD style, int cx, int cy) {
    DialogTemplate t;
    t.style = style;
    t.cx = cx;
    t.cy = cy;
    return t;
}

}  // namespace kvalarmtemplates

void RegisterAlarmTemplates() {
    static std::once_flag once;
    std::call_once(once, [] {
        using kvalarmtemplates::MakeTemplate;
        RegisterDialogTemplate(kAlarmEventTemplate, MakeTemplate(WS_CHILD, 400, 120));
        RegisterDialogTemplate(kAlarmPopupTemplate, MakeTemplate(WS_POPUP, 400, 20));
        RegisterDialogTemplate(kAlarmInfoTemplate, MakeTemplate(WS_CHILD, 400, 80));
        RegisterDialogTemplate(kAlarmCameraTemplate,
                               MakeTemplate(WS_POPUP | WS_VISIBLE | WS_SYSMENU, 160, 198));
    });
}
