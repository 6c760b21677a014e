/*
 * Holds the skin module handle and the list of marked windows that the shell shares, builds folder
 * paths from the program folder, and runs a modal message box that takes its skin from the stored
 * handle.
 */
#include "Client/Host/ShellContext.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "Platform/Ui/WindowHandle.h"
#include "Platform/Win/Paths.h"
#include "UiKit/DlgMessageEx.h"
#include "UiKit/KitSkinModule.h"

namespace {
std::atomic<HMODULE> shellSkinModule{0};
std::vector<HWND> instanceWindows;  // GUI thread
}

HMODULE GetShellSkinModule() { return shellSkinModule; }

void SetShellSkinModule(HMODULE module) {
    shellSkinModule = module;
    SetKitSkinModule(module);
}

std::string ShellProgramFolder() { return kvwin::GetProgramFolder() + "/"; }

std::string ShellImageFolder() { return ShellProgramFolder() + "image/"; }

// Dead handles are dropped on each call, so passing 0 only prunes the list. A window marked twice
// is listed twice.
void MarkInstanceWindow(HWND window) {
    instanceWindows.erase(std::remove_if(instanceWindows.begin(), instanceWindows.end(),
                                         [](HWND w) { return !IsWindow(w); }),
                          instanceWindows.end());
    if (window != 0)
        instanceWindows.push_back(window);
}

HWND GetInstanceWindow() {
    // Searched from the newest mark back: with A and then B marked and B destroyed, A is returned.
    for (auto it = instanceWindows.rbegin(); it != instanceWindows.rend(); ++it) {
        if (IsWindow(*it))
            return *it;
    }
    return 0;
}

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
