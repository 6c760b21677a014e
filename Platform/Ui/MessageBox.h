#pragma once
// The system message box, for deliverables that show one before their skin is up.
#include "Platform/Ui/WinDef.h"

// GBK texts; IDOK, IDCANCEL, IDYES or IDNO. Off the GUI thread nothing is shown (0).
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
int AfxMessageBox(const char* text, UINT type = 0);
