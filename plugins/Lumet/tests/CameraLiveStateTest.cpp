// How a camera event moves an item's live state: every event from every state, with a running
// talkback outranking the panes and its end worked out from the camera's pane.
#include <gtest/gtest.h>

#include "DeviceTree/Nodes/KvCameraNode.h"
#include "plugins/Lumet/Panel/CameraLiveState.h"

namespace camera_live_state_test {

using lumet::LiveStep;
using lumet::NextCachedViewState;
using lumet::NextViewState;
using lumet::PaneFlags;

TEST(CameraLiveStateTest, EventsMoveStatesAndTalkbackEndsThePass) {
    constexpr int kIdle = KvLiveState::kIdle, kPlay = KvLiveState::kPlaying,
                  kRec = KvLiveState::kRecording, kTalk = KvLiveState::kTalkback;
    struct Case {
        int state;
        int event;
        LiveStep step;
        int next;  // for kSet
    };
    // During a talkback the pane events 1, 2, 4 and 5 give kEnd and leave the state alone; only 9
    // leads out of it. Events 3, 6, 7 and the unknown 42 give kKeep.
    const Case cases[] = {
        {kIdle, 1, LiveStep::kSet, kRec},     {kPlay, 2, LiveStep::kSet, kPlay},
        {kIdle, 4, LiveStep::kSet, kPlay},    {kRec, 5, LiveStep::kSet, kIdle},
        {kIdle, 8, LiveStep::kSet, kTalk},    {kPlay, 8, LiveStep::kSet, kTalk},
        {kTalk, 1, LiveStep::kEnd, 0},        {kTalk, 2, LiveStep::kEnd, 0},
        {kTalk, 4, LiveStep::kEnd, 0},        {kTalk, 5, LiveStep::kEnd, 0},
        {kPlay, 3, LiveStep::kKeep, 0},       {kPlay, 6, LiveStep::kKeep, 0},
        {kPlay, 7, LiveStep::kKeep, 0},       {kPlay, 42, LiveStep::kKeep, 0},
        {kTalk, 9, LiveStep::kSet, kIdle},
    };
    for (const Case& c : cases) {
        int next = 0;
        EXPECT_EQ(NextViewState(c.state, c.event, PaneFlags{}, &next), c.step)
            << c.state << " " << c.event;
        // The 0 in the other rows is only a filler: next has a meaning for kSet alone, so it isn't
        // compared for kEnd or kKeep.
        if (c.step == LiveStep::kSet) {
            EXPECT_EQ(next, c.next) << c.state << " " << c.event;
        }
    }
}

// Event 9 can't return to the state before the talkback, as that isn't stored, so the state comes
// from the pane's flags. The first flag wins over the second: {true, true} gives recording,
// {false, true} playing and neither idle.
TEST(CameraLiveStateTest, TheEndOfATalkbackReadsTheCamerasPane) {
    struct Case {
        PaneFlags pane;
        int next;
    };
    const Case cases[] = {{{true, true}, KvLiveState::kRecording},
                          {{false, true}, KvLiveState::kPlaying},
                          {{false, false}, KvLiveState::kIdle}};
    for (const Case& c : cases) {
        int next = 0;
        EXPECT_EQ(NextViewState(KvLiveState::kTalkback, 9, c.pane, &next), LiveStep::kSet);
        EXPECT_EQ(next, c.next);
    }
}

// The grid's kept items: an offline item ends the pass, and a running video needs an open pane.
TEST(CameraLiveStateTest, KeptItemsStopAtAnOfflineItemAndNeedAnOpenPane) {
    constexpr int kIdle = KvLiveState::kIdle, kPlay = KvLiveState::kPlaying,
                  kRec = KvLiveState::kRecording, kTalk = KvLiveState::kTalkback;
    // An open pane whose video runs without recording, and a pane with the default flags.
    const PaneFlags open{false, true, true}, closed{};
    struct Case {
        int state;
        bool online;
        int event;
        PaneFlags pane;
        LiveStep step;
        int next;
    };
    // The rows also fix which check comes first. An offline item still gives kKeep for event 3, so
    // an event without meaning here is passed over before the online state counts. A talkback with
    // a closed pane gives kEnd for event 4, not kKeep, so the talkback is judged before the pane.
    // The stop, 5, needs no open pane.
    const Case cases[] = {
        {kIdle, true, 4, open, LiveStep::kSet, kPlay},
        {kIdle, true, 4, closed, LiveStep::kKeep, 0},
        {kIdle, false, 4, open, LiveStep::kEnd, 0},
        {kIdle, false, 1, open, LiveStep::kEnd, 0},
        {kIdle, false, 8, open, LiveStep::kEnd, 0},
        {kIdle, false, 9, open, LiveStep::kEnd, 0},
        {kIdle, false, 3, open, LiveStep::kKeep, 0},
        {kTalk, true, 4, open, LiveStep::kEnd, 0},
        {kTalk, true, 4, closed, LiveStep::kEnd, 0},
        {kPlay, true, 1, open, LiveStep::kSet, kRec},
        {kRec, true, 5, closed, LiveStep::kSet, kIdle},
        {kTalk, true, 9, open, LiveStep::kSet, kPlay},
    };
    for (const Case& c : cases) {
        int next = 0;
        EXPECT_EQ(NextCachedViewState(c.state, c.online, c.event, c.pane, &next), c.step)
            << c.state << " " << c.online << " " << c.event;
        if (c.step == LiveStep::kSet) {
            EXPECT_EQ(next, c.next) << c.state << " " << c.event;
        }
    }
}

}  // namespace camera_live_state_test
