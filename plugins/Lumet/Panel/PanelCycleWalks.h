#pragma once
// CPanelCycleWalks: the device panel's part in camera cycling: the selected group, and the
// walks through a group that open its online cameras page by page or one by one in a pane.
// They run on the GUI thread, where the tree is; the positions are the cycle's 21-byte texts.
#include <atomic>
#include <string>

#include "plugins/Lumet/Panel/DevicePanelContext.h"

class CPanelCycleWalks : private CDevicePanelPart {
public:
    CPanelCycleWalks(DevicePanelContext& context, CLivePanelTrees& trees)
        : CDevicePanelPart(context, trees) {}

    // The selected group (a camera's own group); group stays empty without one.
    void GetSelectedCycleGroup(std::string& group, bool& hasCameras);
    bool CyclePage(bool forward, const char* group, char* firstParent, char* firstCamera,
                   char* lastParent, char* lastCamera, const std::atomic<bool>* stop);
    bool CycleInPane(bool forward, const char* group, char* parent, char* camera, int paneNumber,
                     const std::atomic<bool>* stop);

private:
    HTREEITEM FindCameraItem(const char* parentId, const char* cameraId);
    // Where a walk starts: the group item for an empty position or one outside the group.
    HTREEITEM CycleStart(HTREEITEM groupItem, const char* parentId, const char* cameraId);
    // An online camera into the pane, its cycle mark set on success and cleared otherwise.
    bool OpenForCycle(const std::string& cameraId, int paneNumber);
    bool CanWalk(const char* group, const std::atomic<bool>* stop) const;
};
