#pragma once
// Dialog templates: style and size in dialog units, registered by the module that owns them.
#include "Platform/Ui/WinDef.h"
#include "Platform/Ui/WinStyles.h"

struct DialogTemplate {
    DWORD style = WS_POPUP | WS_SYSMENU;
    DWORD exStyle = 0;
    int cx = 0;  // dialog units of the 8-point shell font: 4 per average character width
    int cy = 0;  // 8 per character height
};

// Templates are a module's own, as resources were: two plug-ins may both have a template 1000.
// A dialog finds its template in the module that holds its class, else in the module that
// registered the id last. `moduleAddress` is any address inside the registering module.
void RegisterModuleDialogTemplate(const void* moduleAddress, UINT id,
                                  const DialogTemplate& dialogTemplate);

// Registers in the calling module: this copy is compiled into every module that calls it.
static inline void RegisterDialogTemplate(UINT id, const DialogTemplate& dialogTemplate) {
    void (*self)(UINT, const DialogTemplate&) = &RegisterDialogTemplate;
    RegisterModuleDialogTemplate(reinterpret_cast<const void*>(self), id, dialogTemplate);
}
