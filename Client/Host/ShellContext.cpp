#include "Client/Host/ShellContext.h"

#include <atomic>

#include "Platform/Win/Paths.h"
#include "UiKit/DlgMessageEx.h"
#include "UiKit/KitSkinModule.h"

namespace {
std::atomic<HMODULE> shellSkinModule{0};
}

HMODULE GetShellSkinModule() { return shellSkinModule; }

void SetShellSkinModule(HMODULE module) {
    shellSkinModule = module;
    SetKitSkinModule(module);
}

std::string ShellProgramFolder() { return kvwin::GetProgramFolder() + "/"; }

std::string ShellImageFolder() { return ShellProgramFolder() + "image/"; }

int ShowMessageBox(const char* text, const char* caption, int kind) {
    if (kind < CDlgMessage::kQuestion || kind > CDlgMessage::kWarning)
        return -1;
    CDlgMessageEx box(GetShellSkinModule(), nullptr);
    box.SetTitle(caption);
    box.SetMessageText(text);
    box.SetMessageType(kind);
    if (kind == CDlgMessage::kQuestion)
        box.HideCloseButton();
    return static_cast<int>(box.DoModal());
}
