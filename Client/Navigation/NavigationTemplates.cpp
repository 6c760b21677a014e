/*
 * Registers the three dialog templates of the floating window; the once flag makes repeated calls,
 * even from several threads, register them one time.
 */
#include "Client/Navigation/NavigationTemplates.h"

#include <mutex>

#include "Platform/Ui/Dialog.h"

void RegisterNavigationTemplates() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterDialogTemplate(kDragTemplate, DialogTemplate{WS_POPUP, 0, 400, 300});
        RegisterDialogTemplate(kDragClientViewBarTemplate, DialogTemplate{WS_CHILD, 0, 400, 250});
        RegisterDialogTemplate(kDragCaptionBarTemplate, DialogTemplate{WS_CHILD, 0, 400, 30});
    });
}
