#pragma once
// DevicePanelContext: what every part of the live device panel shares: the business manager,
// the grid, the skin, the panel's window with its tree and search list, the queue to the GUI
// thread and the close flag. The panel fills it in; its parts (CDevicePanelPart) borrow it.
#include <atomic>

#include "Business/IBusiness.h"
#include "DeviceTree/Search/FindListCtrl.h"
#include "DeviceTree/Tree/GuiQueue.h"
#include "Platform/Ui/Wnd.h"
#include "UiKit/Tree/CustomTreeCtrl.h"

class CDlgVideoView;
class CLivePanelTrees;

struct DevicePanelContext {
    IBusiness* business = nullptr;  // not owned
    CDlgVideoView* grid = nullptr;  // not owned
    HMODULE skin = 0;
    CWnd* window = nullptr;  // the panel: owner of its boxes and menus
    CCustomTreeCtrl* tree = nullptr;
    CFindListCtrl* findList = nullptr;
    CGuiQueue* gui = nullptr;
    // Set by the plug-in's close notice: loops that build the trees stop.
    std::atomic<bool> closing{false};

    // A modal box: type 1 asks, 2 tells; IDOK when the operator confirmed.
    INT_PTR ShowMessage(int type, const char* caption, const char* text) const;
    void ShowOfflineMessage() const;
};

// What each part of the panel stands on: the shared context and the trees, both the panel's.
class CDevicePanelPart {
protected:
    CDevicePanelPart(DevicePanelContext& context, CLivePanelTrees& trees)
        : context_(context), trees_(trees) {}
    ~CDevicePanelPart() = default;

    DevicePanelContext& context_;
    CLivePanelTrees& trees_;
};
