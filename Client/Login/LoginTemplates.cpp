/*
 * Registers the templates of both login windows on the first call; later or concurrent calls
 * register nothing again.
 */
#include "Client/Login/LoginTemplates.h"

#include <mutex>

#include "Platform/Ui/Dialog.h"

void RegisterLoginTemplates() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterDialogTemplate(kLoginTemplate, DialogTemplate{WS_POPUP | WS_SYSMENU, 0, 234, 206});
        RegisterDialogTemplate(kLoginningTemplate, DialogTemplate{WS_POPUP, 0, 180, 40});
    });
}
