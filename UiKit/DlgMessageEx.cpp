/*
 * Selects the base constructor's fixed text face and passes its own template.
 */
#include "UiKit/DlgMessageEx.h"

#include "UiKit/KitTemplates.h"

CDlgMessageEx::CDlgMessageEx(HMODULE skinModule, CWnd* parent)
    : CDlgMessage(kMessageExTemplate, skinModule, parent, true) {}
