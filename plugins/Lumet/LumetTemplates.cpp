/*
 * Registers the two dialog templates under a once flag, so concurrent or repeated calls add each
 * of them just once.
 */
#include "plugins/Lumet/LumetTemplates.h"

#include <mutex>

#include "Platform/Ui/Dialog.h"

namespace lumet {

void RegisterLumetTemplates() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterDialogTemplate(kLiveVideoTemplate, DialogTemplate{WS_CHILD, 0, 0, 0});
        RegisterDialogTemplate(kVideoViewTemplate, DialogTemplate{WS_CHILD, 0, 0, 0});
    });
}

}  // namespace lumet
