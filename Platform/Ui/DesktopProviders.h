#pragma once
// The providers behind Desktop.h; empty ones leave the answer to the screen.
#include <functional>

#include "Platform/Ui/WinDef.h"

namespace kvui {
namespace detail {

struct DesktopProviders {
    std::function<SIZE()> screen;
    std::function<RECT()> workArea;
    std::function<bool(RECT*)> taskbar;
    std::function<bool(POINT*)> cursor;
};

DesktopProviders& Desktop();

}  // namespace detail
}  // namespace kvui
