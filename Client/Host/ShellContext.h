#pragma once
// What every window of the shell shares: the skin module loaded at start-up, the program's
// folders, and the client's modal message box.
#include <string>

#include "Platform/Ui/WinDef.h"

// 0 until the start-up loaded the skin; setting it also gives it to the kit's windows.
HMODULE GetShellSkinModule();
void SetShellSkinModule(HMODULE module);

// The program folder with a trailing '/', and the image folder "image/" in it.
std::string ShellProgramFolder();
std::string ShellImageFolder();

// The windows a second start brings to the front: the login dialog and the start-up window
// while they stand, the main window from the end of the start-up on. GUI thread; the last
// marked window that still lives is the one raised.
void MarkInstanceWindow(HWND window);
HWND GetInstanceWindow();

// The client's message box (GBK texts): kind 1 asks with two buttons and no caption close
// button (1 means yes), kinds 2 and 3 inform with one centred button (3 with the warning
// icon); the result of the box. Any other kind shows nothing and gives -1.
int ShowMessageBox(const char* text, const char* caption, int kind);
