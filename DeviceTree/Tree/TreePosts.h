#pragma once
// The tree-control changes a builder hands to the GUI thread from a loader or hiding thread:
// item texts, a camera item's image for its state, and an item's deletion.
#include <string>
#include <utility>
#include <vector>

#include "DeviceTree/Tree/GuiQueue.h"
#include "Platform/Ui/TreeCtrl.h"

class CCustomTreeCtrl;

using ItemTexts = std::vector<std::pair<HTREEITEM, std::string>>;

// The tree outlives the queue.
void PostItemTexts(CGuiQueue& gui, CCustomTreeCtrl& tree, ItemTexts texts);
void PostCameraImage(CGuiQueue& gui, CCustomTreeCtrl& tree, HTREEITEM item, int state);
// The items below it go along.
void PostDeleteItem(CGuiQueue& gui, CCustomTreeCtrl& tree, HTREEITEM item);
