/*
 * Runs the player from loading the picture module to freeing it, and holds the two process-wide
 * pointers, module and main window, that other code reads through the getters here.
 */
#include "FilePlayer/SpooletApp.h"

#include "FilePlayer/Binding/ModuleDirectory.h"
#include "FilePlayer/SpooletDlg.h"
#include "Platform/Ui/MessageBox.h"
#include "Platform/Ui/ResourceModule.h"

namespace {
HMODULE g_glimra = 0;
CSpooletDlg* g_main = nullptr;
}  // namespace

HMODULE GetGlimraModule() { return g_glimra; }
void SetGlimraModule(HMODULE module) { g_glimra = module; }
CSpooletDlg* GetMainDlg() { return g_main; }

CDlgVideoView* GetMainView() { return g_main != nullptr ? g_main->View() : nullptr; }
void SetMainDlg(CSpooletDlg* dlg) { g_main = dlg; }

namespace spoolet {

int RunSpoolet() {
    // Sockets need no start-up here; the package is the player's pictures.
    const HMODULE glimra = LoadResourceModule(GetModuleDirectory() + "skin/Glimra");
    if (glimra == 0) {
        AfxMessageBox(kResourceFailedText, MB_OK | MB_ICONERROR);
        return 1;
    }
    SetGlimraModule(glimra);
    {
        // The inner block ends the dialog's lifetime before the module its pictures were loaded
        // from is cleared and freed.
        CSpooletDlg dlg;
        dlg.DoModal();
    }
    SetGlimraModule(0);
    FreeResourceModule(glimra);
    return 0;
}

}  // namespace spoolet
