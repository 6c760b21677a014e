#pragma once
// The dialog templates of the shell's frame windows, registered once by the windows
// themselves.
#include "Platform/Ui/WinDef.h"

constexpr UINT kFiniTemplate = 103;
constexpr UINT kUnlockTemplate = 160;
constexpr UINT kAboutTemplate = 168;
constexpr UINT kReconnectTemplate = 169;
constexpr UINT kInitTemplate = 170;
constexpr UINT kClientUserReLoginTemplate = 175;
constexpr UINT kModifyPswTemplate = 177;
constexpr UINT kAutoUpdateTemplate = 181;
constexpr UINT kForceUserOfflineTemplate = 800;

void RegisterFrameTemplates();
