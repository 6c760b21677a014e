#pragma once
#include <vector>

// What the grid tells the device panel of its cameras, once the page joined them: the events
// 1 to 9 of a camera, so that its tree items follow, and the operator's "选中摄像机".
class ICameraTree {
public:
    virtual ~ICameraTree() = default;
    // Any thread that reports camera events; false while the panel's tree is not built.
    virtual bool UpdateCameraState(const char* cameraId, int event) = 0;
    // The same event for the items the grid keeps for an open camera.
    virtual void ApplyCameraStateToItems(int event, const std::vector<int>& items) = 0;
    // GUI thread.
    virtual void SelectCameraItem(const char* cameraId) = 0;
};
