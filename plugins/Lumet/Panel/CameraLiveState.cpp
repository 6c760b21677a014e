/*
 * Works out the view state a camera's tree item takes after a grid event, with no state of its
 * own. NextCachedViewState sorts out offline items and unopened panes first and leaves the rest to
 * NextViewState. The next pointer is written only along with kSet, so callers check the step
 * before they read it.
 */
#include "plugins/Lumet/Panel/CameraLiveState.h"

#include "DeviceTree/Nodes/KvCameraNode.h"

namespace lumet {

LiveStep NextViewState(int viewState, int event, const PaneFlags& pane, int* next) {
    const bool talking = viewState == KvLiveState::kTalkback;
    switch (event) {
        // A running talkback outranks what the panes do with the camera.
        case CameraEvent::kRecordOn:
            if (talking) return LiveStep::kEnd;
            *next = KvLiveState::kRecording;
            return LiveStep::kSet;
        case CameraEvent::kRecordOff:
        case CameraEvent::kRunning:
            if (talking) return LiveStep::kEnd;
            *next = KvLiveState::kPlaying;
            return LiveStep::kSet;
        case CameraEvent::kClosed:
            if (talking) return LiveStep::kEnd;
            *next = KvLiveState::kIdle;
            return LiveStep::kSet;
        case CameraEvent::kTalkOn:
            *next = KvLiveState::kTalkback;
            return LiveStep::kSet;
        // The state before the talkback is not kept, so it is rebuilt from the pane, recording
        // first: a pane with both flags set gives kRecording.
        case CameraEvent::kTalkOff:
            *next = pane.recording      ? KvLiveState::kRecording
                    : pane.videoRunning ? KvLiveState::kPlaying
                                        : KvLiveState::kIdle;
            return LiveStep::kSet;
        default:
            return LiveStep::kKeep;
    }
}

LiveStep NextCachedViewState(int viewState, bool online, int event, const PaneFlags& pane,
                             int* next) {
    if (!online) {
        // Other events, such as kOpened, give kKeep, so the pass still goes on past an offline
        // item.
        const bool known = event == CameraEvent::kRecordOn || event == CameraEvent::kRecordOff ||
                           event == CameraEvent::kRunning || event == CameraEvent::kClosed ||
                           event == CameraEvent::kTalkOn || event == CameraEvent::kTalkOff;
        return known ? LiveStep::kEnd : LiveStep::kKeep;
    }
    // A talking item goes on to NextViewState, which answers kEnd and not kKeep.
    if (event == CameraEvent::kRunning && viewState != KvLiveState::kTalkback && !pane.opened)
        return LiveStep::kKeep;
    return NextViewState(viewState, event, pane, next);
}

}  // namespace lumet
