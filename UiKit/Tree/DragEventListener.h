#pragma once
// What a tree or a list tells its owner about a drag of one of its items or rows.
#include "Platform/Ui/TreeCtrl.h"

class CDragEventListener {
public:
    virtual ~CDragEventListener() = default;
    // At every move while the drag runs: client coordinates of the trees and of the device
    // panel's search list, screen coordinates of the kit's plain list (CListCtrlCl).
    virtual void OnDragMove(int x, int y) = 0;
    // Screen coordinates, when the drag ends.
    virtual void OnDrop(int x, int y, HTREEITEM item) = 0;
    virtual void OnDragBegin() = 0;
};
