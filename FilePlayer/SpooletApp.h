#pragma once
// The player program: its resource package Glimra and its main window, which the other
// windows reach as the application's main window.
#include "Platform/Ui/WinDef.h"

class CSpooletDlg;
class CDlgVideoView;

HMODULE GetGlimraModule();
void SetGlimraModule(HMODULE module);

CSpooletDlg* GetMainDlg();
void SetMainDlg(CSpooletDlg* dlg);
// The main window's video view; null without a main window.
CDlgVideoView* GetMainView();

namespace spoolet {
constexpr const char* kResourceFailedText = "加载图片资源失败!";
// Start-up: the resource package, then the main window run modally. The program's result.
int RunSpoolet();
}  // namespace spoolet
