/*
 * Puts the style and size of five dialogs into the platform's template registry under their
 * template numbers. std::call_once makes threads that arrive together wait until the first has
 * registered all five. Only the panel is registered with WS_EX_TOPMOST.
 */
#include "plugins/Lumet/Ptz/PtzTemplates.h"

#include <mutex>

#include "Platform/Ui/Dialog.h"
#include "plugins/Lumet/Ptz/DlgPresetAdd.h"
#include "plugins/Lumet/Ptz/DlgScanAdd.h"
#include "plugins/Lumet/Ptz/DlgTrackAdd.h"

namespace lumet {

void RegisterPtzTemplates() {
    static std::once_flag once;
    std::call_once(once, [] {
        constexpr DWORD kPopup = WS_POPUP | WS_SYSMENU;
        RegisterDialogTemplate(kPtzPanelTemplate, DialogTemplate{kPopup, WS_EX_TOPMOST, 142, 266});
        RegisterDialogTemplate(CDlgPresetAdd::kTemplate, DialogTemplate{kPopup, 0, 209, 97});
        RegisterDialogTemplate(kTourAddTemplate, DialogTemplate{kPopup, 0, 243, 92});
        RegisterDialogTemplate(CDlgTrackAdd::kTemplate, DialogTemplate{kPopup, 0, 230, 109});
        RegisterDialogTemplate(CDlgScanAdd::kTemplate, DialogTemplate{kPopup, 0, 227, 108});
    });
}

}  // namespace lumet
