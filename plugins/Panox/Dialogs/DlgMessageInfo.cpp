/*
 * Binds the kit's message box to this page's template, registered before the base uses it.
 */
#include "plugins/Panox/Dialogs/DlgMessageInfo.h"

#include "plugins/Panox/PanoxTemplates.h"

CDlgMessageInfo::CDlgMessageInfo(HMODULE skinModule, CWnd* parent)
    : CDlgMessage(panox::RegisteredTemplate(panox::kMessageInfoTemplate), skinModule, parent,
                  true) {}
