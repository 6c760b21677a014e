/*
 * Turns camera events into live states on the tree's camera nodes and posts the matching images.
 * UpdateCameraState visits the camera's items in the department and group trees and gives the grid
 * the list; ApplyCameraStateToItems works from a list of items it is handed. Both change nodes
 * through TakeStep, which sets the state at once, while the image follows when the posted task
 * runs.
 */
#include "plugins/Lumet/Panel/CameraItemStates.h"

#include <cstring>

#include "DeviceTree/Tree/DepartmentTreeBuilder.h"
#include "DeviceTree/Tree/GroupTreeBuilder.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Panel/LivePanelTrees.h"

void CCameraItemStates::KeepOpenedItems(const std::vector<std::string>& cameraIds) {
    CDlgVideoView* grid = context_.grid;
    if (grid == nullptr || !trees_.IsTreeLoaded()) return;
    for (const std::string& id : cameraIds) {
        OpenedVideoPtr record;
        // closing is read again for each camera, so the remaining ones are skipped once it is set.
        if (context_.closing || !grid->OpenedVideos().FindOpenedVideo(id.c_str(), record)) continue;
        grid->OpenedVideos().SetOpenedVideoWnds(id.c_str(), trees_.CameraItemIds(id));
    }
}

void CCameraItemStates::PostItemImage(HTREEITEM item, int liveState) {
    CCustomTreeCtrl* tree = context_.tree;
    // The task captures the tree pointer and plain values, not this object or the node, so it
    // needs only the tree to be alive when it runs.
    context_.gui->Post([tree, item, liveState] {
        tree->SetItemImage(item, LiveStateImage(liveState, false), LiveStateImage(liveState, true));
    });
}

bool CCameraItemStates::TakeStep(lumet::LiveStep step, int next, CKvCameraNode& node,
                                 HTREEITEM item) {
    if (step == lumet::LiveStep::kEnd) return false;
    if (step == lumet::LiveStep::kSet) {
        node.SetViewState(next);
        // The image is chosen from LiveState(), read after the change, rather than from next.
        PostItemImage(item, node.LiveState());
    }
    return true;
}

// Without a grid or a window for the camera, the flags keep their defaults.
lumet::PaneFlags CCameraItemStates::CameraPane(const char* cameraId) {
    lumet::PaneFlags pane;
    if (context_.grid == nullptr) return pane;
    if (CLiveVideoWnd* shown = context_.grid->FindVideoWnd(cameraId)) {
        pane.opened = shown->IsOpened();
        pane.recording = shown->IsRecording();
        pane.videoRunning = shown->IsVideoRunning();
    }
    return pane;
}

bool CCameraItemStates::UpdateCameraState(const char* cameraId, int event) {
    CDepartmentTreeBuilder* departments = trees_.Departments();
    if (cameraId == nullptr || departments == nullptr) return trees_.IsTreeLoaded();
    lumet::PaneFlags pane;
    // Only kTalkOff looks up the pane; for other events NextViewState gets default flags.
    if (event == lumet::CameraEvent::kTalkOff) pane = CameraPane(cameraId);
    std::vector<int> items;
    bool ended = false;
    const auto apply = [&](CKvCameraNode& node, HTREEITEM item) {
        // Items are collected even after the event has ended the walk, because the grid needs the
        // full list: if the first of three ends it, all three are still kept.
        items.push_back(static_cast<int>(item));
        if (ended) return;
        int next = 0;
        const lumet::LiveStep step = lumet::NextViewState(node.GetViewState(), event, pane, &next);
        ended = !TakeStep(step, next, node, item);
    };
    departments->VisitCamera(cameraId, apply);
    if (CGroupTreeBuilder* groups = trees_.Groups()) groups->VisitCamera(cameraId, apply);
    // The grid keeps the items of an open camera for its later events.
    const bool loaded = trees_.IsTreeLoaded();
    // The grid's list is replaced only once the tree is loaded, so items gathered before that
    // don't overwrite it.
    if (loaded && context_.grid != nullptr)
        context_.grid->OpenedVideos().SetOpenedVideoWnds(cameraId, items);
    return loaded;
}

void CCameraItemStates::ApplyCameraStateToItems(int event, const std::vector<int>& items) {
    CDepartmentTreeBuilder* departments = trees_.Departments();
    if (items.empty() || departments == nullptr) return;
    KvItemInfo first;
    // The first item names the camera for the whole list; if it can't be described or has no id,
    // nothing changes.
    if (!trees_.DescribeItem(items.front(), first) || first.id.empty()) return;
    const lumet::PaneFlags pane = CameraPane(first.id.c_str());
    bool ended = false;
    for (int kept : items) {
        const auto apply = [&](CKvCameraNode& node, HTREEITEM item) {
            // The handle is only compared with the camera's present items: for a kept list of 5
            // and 9 when the camera now has 5 and 7, only 5 can change.
            if (ended || item != kept) return;
            int next = 0;
            const bool online = node.GetState() == CKvCameraNode::kOnline;
            const lumet::LiveStep step =
                lumet::NextCachedViewState(node.GetViewState(), online, event, pane, &next);
            ended = !TakeStep(step, next, node, item);
        };
        departments->VisitCamera(first.id, apply);
        if (CGroupTreeBuilder* groups = trees_.Groups()) groups->VisitCamera(first.id, apply);
        if (ended) return;
    }
}

// The first match wins: talkback, if asked for, then recording, then playing. A pane that both
// plays and records therefore gives kRecording, and camera.Status counts only when none of these
// apply.
int CCameraItemStates::CameraItemState(const KvDOMAIN::Camera& camera, bool withTalkback) {
    if (withTalkback && context_.business != nullptr) {
        char talking[sizeof KvDOMAIN::Camera::DeviceID] = {};
        if (context_.business->IsStartTalkBack(talking, sizeof talking) &&
            std::strcmp(talking, camera.DeviceID) == 0)
            return KvLiveState::kTalkback;
    }
    if (context_.grid != nullptr) {
        bool running = false, recording = false;
        context_.grid->GetVideoWndFlags(camera.DeviceID, &running, &recording);
        if (recording) return KvLiveState::kRecording;
        if (running) return KvLiveState::kPlaying;
    }
    return camera.Status == 1 ? KvLiveState::kIdle : KvLiveState::kOffline;
}
