#pragma once
// The strategy tree's context menu for the selected item: its entries by the item's kind,
// greyed and checked as the item stands.
#include <string>
#include <vector>

#include "Platform/Ui/WinDef.h"

class StrategyStore;

namespace panox {

struct StrategyItem;

enum StrategyCommand : UINT {
    kCmdAddStrategy = 3001,
    kCmdUploadStrategy = 3002,
    kCmdAddScreen = 3003,
    kCmdAddCamera = 3004,
    kCmdDeleteStrategy = 3005,
    kCmdDeleteScreen = 3006,
    kCmdScreenTour = 3007,
    kCmdDeleteCamera = 3008,
    kCmdCameraTour = 3009,
    kCmdStartStrategy = 3010,
    kCmdStopStrategy = 3011,
    kCmdAutoDecode = 3012,
};

struct MenuEntry {
    UINT flags;  // MF_GRAYED, MF_CHECKED or 0
    UINT id;
    std::string text;
};

// A strategy that is not in the store gets an empty menu.
std::vector<MenuEntry> MenuEntriesFor(const StrategyItem& item, StrategyStore& store);

}  // namespace panox
