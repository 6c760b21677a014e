/*
 * Registers the kit's dialog templates under their ids, setting only style and size. The once flag
 * makes repeated calls do nothing, and a call that overlaps the first waits for it, so the
 * templates are registered whenever the function returns.
 */
#include "UiKit/KitTemplates.h"

#include <mutex>

#include "Platform/Ui/Dialog.h"

namespace kvkittemplates {

DialogTemplate Make(DWORD style, int cx, int cy) {
    DialogTemplate t;
    t.style = style;
    t.cx = cx;
    t.cy = cy;
    return t;
}

}  // namespace kvkittemplates

void RegisterKitTemplates() {
    static std::once_flag once;
    std::call_once(once, [] {
        using kvkittemplates::Make;
        RegisterDialogTemplate(kMessageTemplate,
                               Make(WS_POPUP | WS_VISIBLE | WS_SYSMENU, 207, 129));
        RegisterDialogTemplate(kMessageExTemplate, Make(WS_POPUP | WS_SYSMENU, 206, 119));
        RegisterDialogTemplate(kCommonInfoTipTemplate, Make(WS_POPUP | WS_SYSMENU, 173, 108));
        RegisterDialogTemplate(kOperateTipTemplate, Make(WS_POPUP, 210, 70));
    });
}
