/*
 * Registers five bare dialog templates, three as children and two as pop-ups, so that dialogs can
 * be created by id; a concurrent caller waits until the first has finished.
 */
#include "plugins/Rewa/RewaTemplates.h"

#include <mutex>

#include "Platform/Ui/Dialog.h"

namespace rewa {

void RegisterRewaTemplates() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (UINT id : {kPlaybackTemplate, kPlaybackViewTemplate, kCtrlBarTemplate})
            RegisterDialogTemplate(id, DialogTemplate{WS_CHILD, 0, 0, 0});
        // Pop-ups without a caption, over the video.
        for (UINT id : {kFloatBarTemplate, kExpandBarTemplate})
            RegisterDialogTemplate(id, DialogTemplate{WS_POPUP, 0, 0, 0});
    });
}

}  // namespace rewa
