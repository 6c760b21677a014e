/*
 * Registers the style and size of the frame's dialogs under their template numbers, once per
 * process. The constructors of CDlgNoticeStrip and CDlgUnlock call it, so the templates exist
 * before such a dialog is created. With std::call_once, repeated calls do nothing, and a second
 * thread waits until the first has finished.
 */
#include "Client/Frame/FrameTemplates.h"

#include <mutex>

#include "Platform/Ui/Dialog.h"

void RegisterFrameTemplates() {
    static std::once_flag once;
    std::call_once(once, [] {
        const DWORD popup = WS_POPUP;
        // Only kInitTemplate takes this style; the others are plain pop-ups without a system menu.
        const DWORD popupMenu = WS_POPUP | WS_SYSMENU;
        RegisterDialogTemplate(kFiniTemplate, DialogTemplate{popup, 0, 404, 201});
        RegisterDialogTemplate(kUnlockTemplate, DialogTemplate{popup, 0, 221, 117});
        RegisterDialogTemplate(kAboutTemplate, DialogTemplate{popup, 0, 359, 117});
        RegisterDialogTemplate(kReconnectTemplate, DialogTemplate{popup, 0, 350, 41});
        RegisterDialogTemplate(kInitTemplate, DialogTemplate{popupMenu, 0, 403, 201});
        RegisterDialogTemplate(kClientUserReLoginTemplate, DialogTemplate{popup, 0, 355, 42});
        RegisterDialogTemplate(kModifyPswTemplate, DialogTemplate{popup, 0, 221, 165});
        RegisterDialogTemplate(kAutoUpdateTemplate, DialogTemplate{popup, 0, 238, 153});
        RegisterDialogTemplate(kForceUserOfflineTemplate, DialogTemplate{popup, 0, 355, 42});
    });
}
