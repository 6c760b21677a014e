#include "plugins/Panox/Dialogs/DlgMessageInfo.h"

#include "plugins/Panox/PanoxTemplates.h"

namespace {
// Templates are registered before the base reads its own.
UINT RegisteredTemplate() {
    panox::RegisterPanoxTemplates();
    return panox::kMessageInfoTemplate;
}
}  // namespace

CDlgMessageInfo::CDlgMessageInfo(HMODULE skinModule, CWnd* parent)
    : CDlgMessage(RegisteredTemplate(), skinModule, parent, true) {}
