#pragma once
// A camera item's node. Deleting it takes it out of its group's camera list and lowers the
// camera totals above it; the online counts are the holder's to correct.
#include <string>

#include "DeviceTree/Nodes/KvNodeData.h"

// What the live view does with a camera, beside its online state: the item's image follows it.
namespace KvLiveState {
constexpr int kOffline = 1;  // idle and offline
constexpr int kIdle = 2;     // idle and online
constexpr int kPlaying = 3;
constexpr int kRecording = 4;
constexpr int kTalkback = 10;
}  // namespace KvLiveState

class CKvCameraNode final : public KvNodeData {
public:
    static constexpr int kOnline = 1;
    static constexpr int kOffline = 0;

    // Does not add itself to the parent's camera list: the creator does.
    CKvCameraNode(const std::string& name, const char* id, int type, CKvGroupNode* parent);
    ~CKvCameraNode();

    int GetType() const override { return type_; }
    std::string& GetName() override { return name_; }
    const char* GetId() const override { return id_; }

    int GetState() const { return state_; }
    void SetState(int state) { state_ = state; }
    // Online, or offline for any other state, with the online counts above it moved to match;
    // false when it had that state already.
    bool ChangeState(int state);

    // kIdle, kPlaying, kRecording or kTalkback; LiveState tells an idle camera's online state.
    int GetViewState() const { return viewState_; }
    void SetViewState(int state) { viewState_ = state; }
    int LiveState() const;
    // The camera record asks to leave the camera out of the tree while it is offline.
    bool HidesWhenOffline() const { return hideOffline_; }
    void SetHidesWhenOffline(bool hide) { hideOffline_ = hide; }
    // A scene camera's pane number.
    int GetViewIndex() const { return viewIndex_; }
    void SetViewIndex(int index) { viewIndex_ = index; }

private:
    int type_;
    int state_ = kOnline;
    int viewState_ = KvLiveState::kIdle;
    int viewIndex_ = 0;
    bool hideOffline_ = false;
    char id_[kIdSize] = {};
    std::string name_;
};
