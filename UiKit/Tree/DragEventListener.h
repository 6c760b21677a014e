#pragma once
// What a tree tells its owner about a drag of one of its items.
#include "Platform/Ui/TreeCtrl.h"

class CDragEventListener {
public:
    virtual ~CDragEventListener() = default;
    // Client coordinates of the tree, at every move while the drag runs.
    virtual void OnDragMove(int x, int y) = 0;
    // Screen coordinates, when the drag ends.
    virtual void OnDrop(int x, int y, HTREEITEM item) = 0;
    virtual void OnDragBegin() = 0;
};
