/*
 * Registers the shared tip template under a once flag; callers racing the first one wait until it
 * is registered.
 */
#include "plugins/Common/PlugInTemplates.h"

#include <mutex>

#include "Platform/Ui/Dialog.h"

namespace plugincommon {

void RegisterPlugInTemplates() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterDialogTemplate(kFileTipTemplate, DialogTemplate{WS_POPUP | WS_SYSMENU, 0, 173, 108});
    });
}

}  // namespace plugincommon
