#pragma once
// CCameraItemStates: the camera items' images in step with live view. The grid's camera events
// move each item's live state (CameraLiveState), the grid keeps the items of an open camera for
// its later events, and a new item starts in the state the panes (and the talkback) give.
#include <string>
#include <vector>

#include "Business/IBusiness.h"
#include "DeviceTree/Nodes/KvCameraNode.h"
#include "plugins/Lumet/Panel/CameraLiveState.h"
#include "plugins/Lumet/Panel/DevicePanelContext.h"

class CCameraItemStates : private CDevicePanelPart {
public:
    CCameraItemStates(DevicePanelContext& context, CLivePanelTrees& trees)
        : CDevicePanelPart(context, trees) {}

    // Any thread that reports camera events; false while the department tree is not built.
    bool UpdateCameraState(const char* cameraId, int event);
    // The items may have gone since the grid kept them: only items that still show the camera
    // change.
    void ApplyCameraStateToItems(int event, const std::vector<int>& items);
    // The grid's kept items of each open camera set again to the items it has now.
    void KeepOpenedItems(const std::vector<std::string>& cameraIds);
    // The live state a new item of the camera starts in, from the panes (and the talkback).
    int CameraItemState(const KvDOMAIN::Camera& camera, bool withTalkback);

private:
    void PostItemImage(HTREEITEM item, int liveState);
    // An item's step for one event; false when the event ends the walk over the items.
    bool TakeStep(lumet::LiveStep step, int next, CKvCameraNode& node, HTREEITEM item);
    lumet::PaneFlags CameraPane(const char* cameraId);
};
