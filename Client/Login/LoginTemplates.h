#pragma once
// The dialog templates of the login windows, registered once by the windows themselves.
#include "Platform/Ui/WinDef.h"

constexpr UINT kLoginTemplate = 158;
constexpr UINT kLoginningTemplate = 185;

void RegisterLoginTemplates();
