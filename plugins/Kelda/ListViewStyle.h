#pragma once
// The record and download lists look alike: an owner-drawn report list under a row of picture
// buttons of one size.
#include "Platform/Ui/ListCtrl.h"
#include "Platform/Ui/WinStyles.h"

namespace kelda {

constexpr DWORD kViewButtonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
constexpr DWORD kViewListStyle =
    WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED;
constexpr int kViewButtonWidth = 55;
constexpr int kViewButtonHeight = 28;

}  // namespace kelda
