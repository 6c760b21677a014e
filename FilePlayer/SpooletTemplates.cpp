/*
 * Registers a window style and size for every dialog id of the player, once per process: popups
 * for windows that stand alone, children for those placed inside another window.
 */
#include "FilePlayer/SpooletTemplates.h"

#include <mutex>

#include "Platform/Ui/Dialog.h"

namespace spoolet {

void RegisterSpooletTemplates() {
    // Each main dialog's constructor calls this, so the flag keeps a second one from registering
    // again.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterDialogTemplate(kMainTemplate, DialogTemplate{WS_POPUP | WS_VISIBLE, 0, 0, 0});
        // Children carry no size of their own; the main window, for example, sizes the list and
        // the view in LayoutChildren.
        for (UINT id : {kListTemplate, kVideoViewTemplate, kVideoTemplate, kVideoToolTemplate,
                        kVideoControlTemplate, kFindTemplate, kProgressTemplate, kBaseSetTemplate,
                        kPictureSetTemplate, kKeyboardTemplate})
            RegisterDialogTemplate(id, DialogTemplate{WS_CHILD, 0, 0, 0});
        RegisterDialogTemplate(kAboutTemplate, DialogTemplate{WS_POPUP, 0, 307, 154});
        RegisterDialogTemplate(kNoticeTemplate, DialogTemplate{WS_POPUP, 0, 200, 100});
        // Sized to 600 x 400 pixels when it opens.
        RegisterDialogTemplate(kSettingsTemplate, DialogTemplate{WS_POPUP, 0, 400, 246});
        RegisterDialogTemplate(kCaptureNoteTemplate, DialogTemplate{WS_POPUP, 0, 194, 92});
        RegisterDialogTemplate(kErrorTemplate, DialogTemplate{WS_POPUP, 0, 200, 100});
    });
}

}  // namespace spoolet
