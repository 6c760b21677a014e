/*
 * Wraps tree-control changes in closures handed to the GUI queue, so the calling thread does not
 * touch the control itself.
 */
#include "DeviceTree/Tree/TreePosts.h"

#include "DeviceTree/Tree/SkinLook.h"
#include "UiKit/Tree/CustomTreeCtrl.h"

void PostItemTexts(CGuiQueue& gui, CCustomTreeCtrl& tree, ItemTexts texts) {
    CCustomTreeCtrl* control = &tree;
    // The texts move into the closure, so the caller's vector need not live until it runs; the
    // control is held by pointer.
    gui.Post([control, texts = std::move(texts)] {
        for (const auto& [item, text] : texts) control->SetItemText(item, text.c_str());
    });
}

void PostCameraImage(CGuiQueue& gui, CCustomTreeCtrl& tree, HTREEITEM item, int state) {
    CCustomTreeCtrl* control = &tree;
    gui.Post([control, item, state] {
        control->SetItemImage(item, CameraItemImage(state, false), CameraItemImage(state, true));
    });
}

void PostDeleteItem(CGuiQueue& gui, CCustomTreeCtrl& tree, HTREEITEM item) {
    CCustomTreeCtrl* control = &tree;
    gui.Post([control, item] { control->DeleteItem(item); });
}
