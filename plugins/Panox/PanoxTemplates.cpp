/*
 * Registers the style and size of each of the module's dialogs once per process, and hands dialog
 * constructors an id whose template is already there.
 */
#include "plugins/Panox/PanoxTemplates.h"

#include <mutex>

#include "Platform/Ui/Dialog.h"

namespace panox {

void RegisterPanoxTemplates() {
    static std::once_flag once;
    // A second thread that comes in meanwhile waits here until the first has finished, so no
    // caller goes on with half the templates.
    std::call_once(once, [] {
        RegisterDialogTemplate(kDecodeWallTemplate, DialogTemplate{WS_CHILD, 0, 420, 276});
        RegisterDialogTemplate(kVideoWallMgrTemplate, DialogTemplate{WS_CHILD, 0, 0, 0});
        RegisterDialogTemplate(kDecStrategyMgrTemplate, DialogTemplate{WS_CHILD, 0, 0, 0});
        RegisterDialogTemplate(kDecScreenSTemplate, DialogTemplate{WS_CHILD, 0, 317, 182});
        RegisterDialogTemplate(kStrategyGroupTemplate, DialogTemplate{WS_CHILD, 0, 0, 0});
        RegisterDialogTemplate(kMessageInfoTemplate, DialogTemplate{WS_POPUP, 0, 211, 121});
        RegisterDialogTemplate(kLoadingTipTemplate, DialogTemplate{WS_POPUP, 0, 333, 165});
        RegisterDialogTemplate(kDecStrategyAddTemplate, DialogTemplate{WS_POPUP, 0, 170, 76});
        RegisterDialogTemplate(kDecStrategyAddSuccessTemplate,
                               DialogTemplate{WS_POPUP, 0, 100, 76});
        RegisterDialogTemplate(kDecOutTourAddTemplate, DialogTemplate{WS_POPUP, 0, 190, 147});
        RegisterDialogTemplate(kDecOutTourInfoTemplate, DialogTemplate{WS_POPUP, 0, 200, 80});
        RegisterDialogTemplate(kDecDisTourInfoTemplate, DialogTemplate{WS_POPUP, 0, 200, 80});
    });
}

// Called in the argument of a base class's constructor, it registers the templates before that
// base is built.
UINT RegisteredTemplate(UINT templateId) {
    RegisterPanoxTemplates();
    return templateId;
}

}  // namespace panox
