#pragma once
// What the skinned tree keeps of each item it inserted: the images of its row and icon.
#include "Platform/Ui/TreeCtrl.h"

struct CustomTreeItem {
    HTREEITEM item = 0;
    int rowImage = -1;
    int rowSelectedImage = -1;
    int image = -1;
    int selectedImage = -1;
    // Shows an expand button before its children are loaded.
    bool hasChildren = false;
};
