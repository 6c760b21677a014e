#pragma once
// How a live-view event of a camera moves the state of its tree items (KvLiveState). The
// events are the grid's: 1 recording started, 2 recording stopped, 3 opened, 4 video running,
// 5 closed, 6 and 7 sound, 8 talkback started, 9 talkback ended.
namespace lumet {

namespace CameraEvent {
constexpr int kRecordOn = 1;
constexpr int kRecordOff = 2;
constexpr int kOpened = 3;
constexpr int kRunning = 4;
constexpr int kClosed = 5;
constexpr int kSoundOn = 6;
constexpr int kSoundOff = 7;
constexpr int kTalkOn = 8;
constexpr int kTalkOff = 9;
}  // namespace CameraEvent

// What the camera's pane shows, for the end of a talkback.
struct PaneFlags {
    bool recording = false;
    bool videoRunning = false;
    bool opened = false;
};

enum class LiveStep {
    kKeep,  // the item keeps its state, the next item is tried
    kSet,   // the item takes the new state
    kEnd,   // the item and the ones after it keep their state
};

// viewState is the node's (KvLiveState::kIdle, kPlaying, kRecording or kTalkback). On kSet,
// next holds the node's new view state.
LiveStep NextViewState(int viewState, int event, const PaneFlags& pane, int* next);

// The same for the items the grid keeps for an open camera: an offline item ends the pass,
// and "video running" counts only while the camera's pane is open.
LiveStep NextCachedViewState(int viewState, bool online, int event, const PaneFlags& pane,
                             int* next);

}  // namespace lumet
