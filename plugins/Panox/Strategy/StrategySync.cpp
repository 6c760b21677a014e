/*
 * Applies a run-state notice by walking the tree from the wall's running strategy down to the
 * output, screen, window and camera it names. Each level is marked running as it is reached, and
 * an unknown id ends the walk there. A notice without a window id switches the whole screen; one
 * with a window id touches that window and, if a display tour is named, its camera. The wall view
 * is optional and is told after the tree has changed.
 */
#include "plugins/Panox/Strategy/StrategySync.h"

#include "plugins/Panox/Strategy/StrategyImages.h"
#include "plugins/Panox/Strategy/StrategyTreeModel.h"

namespace panox {
namespace {

// Keeps the auto-decoding distinction: an auto-idle window becomes auto-running, another idle one
// plain running. A window already running in either way is left alone.
void MarkWindowRunning(StrategyItem& window) {
    if (window.State == kAutoIdle) {
        window.SetState(kAutoRunning, kWindowAutoRunningImage);
    } else if (window.State != kRunning && window.State != kAutoRunning) {
        window.SetState(kRunning, kWindowRunningImage);
    }
}

// The first sibling of an item that is in the state, looking at the previous ones nearest
// first, then at the following ones.
StrategyItem* SiblingIn(const StrategyItem& item, int state) {
    // The item must have a parent and be among its children, because the search for its position
    // has no other end.
    const auto& all = item.Parent->Children;
    size_t at = 0;
    while (all[at].get() != &item) ++at;
    // The decrement sits in the condition so that the unsigned index stops at 0: from position 2
    // it visits 1, then 0, and from position 0 nothing.
    for (size_t i = at; i-- > 0;) {
        if (all[i]->State == state) return all[i].get();
    }
    for (size_t i = at + 1; i < all.size(); ++i) {
        if (all[i]->State == state) return all[i].get();
    }
    return nullptr;
}

// Idles the sibling screen that ran before, with its running windows and their first running
// camera. The new screen may already be marked running, since the sibling search leaves out the
// item itself.
void ResetRunningScreen(const StrategyItem& screen, IWallMarks* wall) {
    StrategyItem* old = SiblingIn(screen, kRunning);
    if (old == nullptr) return;
    old->SetState(kIdle, kScreenIdleImage);
    for (const auto& window : old->Children) {
        if (window->State != kRunning && window->State != kAutoRunning) continue;
        if (window->State == kRunning)
            window->SetState(kIdle, kWindowIdleImage);
        else
            window->SetState(kAutoIdle, kWindowAutoIdleImage);
        for (const auto& camera : window->Children) {
            if (camera->State != kRunning) continue;
            camera->SetState(kIdle, kCameraOnlineImage);
            break;
        }
    }
    const StrategyItem* output = old->Parent;
    const StrategyItem* strategy = output->Parent;
    if (wall != nullptr)
        wall->SetTourCellsIdle(strategy->Parent->Id, strategy->Id, output->Id, old->Id);
}

void ResetRunningCamera(const StrategyTreeModel& model, const StrategyItem& camera) {
    if (StrategyItem* sibling = SiblingIn(camera, kRunning))
        sibling->SetState(kIdle, model.CameraIdleImage(sibling->CameraId()));
}

}  // namespace

void ApplySyncNotice(StrategyTreeModel& model, bool subscribed,
                     const KvDOMAIN::DecStrategySyncInfo& n, IWallMarks* wall) {
    const std::string wallId = n.MonitorWallID, strategyId = n.DecStrategyID,
                      outputId = n.DecOutStrategyID, screenId = n.DecOutTourId,
                      windowId = n.DecDisStrategyID, disTourId = n.DecDisTourID;
    if (!subscribed || wallId.empty() || strategyId.empty() || outputId.empty() || screenId.empty())
        return;
    StrategyItem* strategy = model.RunningStrategy(wallId);
    // Only the strategy recorded as running on the wall takes notices, so a late one for another
    // strategy changes nothing.
    if (strategy == nullptr || strategy->Id != strategyId) return;
    StrategyItem* output = strategy->Child(outputId);
    if (output == nullptr) return;
    if (output->State != kRunning) output->SetState(kRunning, kOutputRunningImage);
    StrategyItem* screen = output->Child(screenId);
    if (screen == nullptr) return;
    if (screen->State != kRunning) screen->SetState(kRunning, kScreenRunningImage);
    if (windowId.empty()) {
        // The old screen's cells go idle before the new screen's are set active below.
        ResetRunningScreen(*screen, wall);
        for (const auto& window : screen->Children) MarkWindowRunning(*window);
        if (wall != nullptr) wall->SetTourCellsActive(wallId, strategyId, outputId, screenId);
        return;
    }
    StrategyItem* window = screen->Child(windowId);
    if (window == nullptr) return;
    MarkWindowRunning(*window);
    if (disTourId.empty()) return;
    StrategyItem* camera = nullptr;
    for (const auto& child : window->Children) {
        // The notice carries no camera id, so the match is on the first part of the item's id:
        // "7,12" matches display tour "7", and "12" is then the camera.
        if (child->TourId() == disTourId) {
            camera = child.get();
            break;
        }
    }
    if (camera == nullptr) return;
    const std::string cameraId = camera->CameraId();
    if (camera->State != kRunning) {
        const int status = model.Camera(cameraId).Status;
        // The state is set apart from the images because a camera can run while offline: status 1
        // gets the running pair, status 0 the offline pair, and any other status keeps the present
        // images.
        camera->State = kRunning;
        if (status == 1) camera->SetImages(kCameraOnlineRunningImage);
        if (status == 0) camera->SetImages(kCameraOfflineImage);
    }
    // Runs even if the camera was already running, so another running sibling still goes idle.
    ResetRunningCamera(model, *camera);
    if (wall != nullptr)
        wall->ShowDisplayCamera(wallId, strategyId, outputId, screenId, windowId, disTourId,
                                cameraId);
}

}  // namespace panox
