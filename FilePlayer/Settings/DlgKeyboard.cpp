/*
 * Registers the dialog templates on construction and adds no controls.
 */
#include "FilePlayer/Settings/DlgKeyboard.h"

#include "FilePlayer/SpooletTemplates.h"

CDlgKeyboard::CDlgKeyboard(CWnd* parent) : CSettingsPage(spoolet::kKeyboardTemplate, parent) {
    spoolet::RegisterSpooletTemplates();
}
