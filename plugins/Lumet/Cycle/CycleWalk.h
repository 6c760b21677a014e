#pragma once
// The walk of camera cycling through one group of the device tree: the next or previous camera
// item below the group, depth first, wrapping round at the group's end. Camera items are the
// leaves; every other item is a group.
#include "Platform/Ui/TreeCtrl.h"

namespace lumet {

// The tree as the walk reads it; 0 is no item.
class CycleTreeView {
public:
    virtual ~CycleTreeView() = default;
    virtual HTREEITEM FirstChild(HTREEITEM item) const = 0;
    virtual HTREEITEM NextSibling(HTREEITEM item) const = 0;
    virtual HTREEITEM PrevSibling(HTREEITEM item) const = 0;
    virtual HTREEITEM Parent(HTREEITEM item) const = 0;
    virtual bool IsCamera(HTREEITEM item) const = 0;
};

HTREEITEM FirstCameraBelow(const CycleTreeView& tree, HTREEITEM item);
HTREEITEM LastCameraBelow(const CycleTreeView& tree, HTREEITEM item);
// From the group item itself the first (last) camera below it. A start outside the group goes
// up to the top of the tree and finds nothing, so the walk always ends.
HTREEITEM NextCameraItem(const CycleTreeView& tree, HTREEITEM group, HTREEITEM current);
HTREEITEM PreviousCameraItem(const CycleTreeView& tree, HTREEITEM group, HTREEITEM current);
// Whether item lies below group.
bool IsBelowGroup(const CycleTreeView& tree, HTREEITEM group, HTREEITEM item);

}  // namespace lumet
