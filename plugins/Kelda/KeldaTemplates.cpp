/*
 * Registers the dialog templates from which the module's windows are created by id.
 */
#include "plugins/Kelda/KeldaTemplates.h"

#include <mutex>

#include "Platform/Ui/Dialog.h"

namespace kelda {

void RegisterKeldaTemplates() {
    static std::once_flag once;
    // The page and the download panel both ask for this in their constructors; whichever comes
    // first registers for both.
    std::call_once(once, [] {
        for (UINT id : {kRecordManagerTemplate, kRecordDownloadTemplate, kDeviceGroupTemplate,
                        kRecordSelectorTemplate, kRecordInfoViewTemplate, kRecordConfigTemplate,
                        kClientRecordPlanTemplate}) {
            RegisterDialogTemplate(id, DialogTemplate{WS_CHILD, 0, 0, 0});
        }
        RegisterDialogTemplate(kDownloadListTemplate, DialogTemplate{WS_CHILD, 0, 340, 153});
        RegisterDialogTemplate(kSaveAsTemplate, DialogTemplate{WS_POPUP, 0, 285, 82});
    });
}

}  // namespace kelda
