// The cycle worker on beats given by hand, against a recording grid: when it switches, what it
// hands over and gets back, requests, the end with the last pane cycle, and stops that come
// while it waits for the GUI thread.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Testing/Support/Polling.h"
#include "plugins/Lumet/Cycle/CycleThread.h"
#include "plugins/Lumet/tests/CycleBeats.h"

namespace cycle_thread_test {

// What the worker asked, beat by beat; the answers are scripted.
class RecordingGrid : public ICycleProc {
public:
    // One entry for each call the worker makes. The position is what the worker handed in, copied
    // before the answer overwrites the buffers; close calls leave it empty, and whole-grid calls
    // have pane 0.
    struct Call {
        std::string what;
        int pane = 0;
        std::string position;  // camera, or "first|last" for pages
    };

    // The buffers go both ways: on entry they hold the position last shown, on return the one now
    // open. The flag for giving up is not read here.
    bool CyclePrevPage(const char*, char* fp, char* fc, char* lp, char* lc,
                       const std::atomic<bool>*) override {
        return Page("prev", fp, fc, lp, lc);
    }
    bool CycleNextPage(const char*, char* fp, char* fc, char* lp, char* lc,
                       const std::atomic<bool>*) override {
        return Page("next", fp, fc, lp, lc);
    }
    bool CyclePrevInPane(const char*, char* parent, char* camera, int pane,
                         const std::atomic<bool>*) override {
        return InPane("prev", parent, camera, pane);
    }
    bool CycleNextInPane(const char*, char* parent, char* camera, int pane,
                         const std::atomic<bool>*) override {
        return InPane("next", parent, camera, pane);
    }
    void CloseAllForCycle(const std::atomic<bool>*) override { Record({"closeAll", 0, ""}); }
    void CloseForCycle(int pane) override { Record({"close", pane, ""}); }

    std::vector<std::string> Whats() const {
        std::vector<std::string> out;
        for (const Call& c : calls) out.push_back(c.what);
        return out;
    }

    std::vector<Call> calls;
    // Set if a call arrives on another thread. The list of calls has no lock, so it relies on the
    // worker handing its calls over to the GUI thread.
    bool offGuiThread = false;
    bool answer = true;
    std::function<void()> during;  // run inside the next switch
    // Numbers the cameras, so each successful answer has a new name: a pane switch uses one
    // number, a page two.
    int opened = 0;

private:
    void Record(const Call& call) {
        if (std::this_thread::get_id() != guiThread_) offGuiThread = true;
        calls.push_back(call);
    }
    bool InPane(const char* what, char* parent, char* camera, int pane) {
        Record({what, pane, camera});
        // The exchange empties the hook before running it, so it runs once even if it leads to
        // further switches. It runs before the answer is filled in, while the worker still waits
        // for this switch.
        if (during) std::exchange(during, nullptr)();
        // A refused switch leaves the caller's buffers as they were.
        if (!answer) return false;
        const std::string next = "cam" + std::to_string(++opened);
        std::strcpy(parent, "grp");
        std::strcpy(camera, next.c_str());
        return true;
    }
    bool Page(const char* what, char* fp, char* fc, char* lp, char* lc) {
        Record({what, 0, std::string(fc) + "|" + lc});
        if (!answer) return false;
        std::strcpy(fp, "grp");
        std::strcpy(lp, "grp");
        std::strcpy(fc, ("cam" + std::to_string(++opened)).c_str());
        std::strcpy(lc, ("cam" + std::to_string(++opened)).c_str());
        return true;
    }
    // Taken when the fixture is built, which happens on the thread that runs the test and its GUI
    // events.
    std::thread::id guiThread_ = std::this_thread::get_id();
};

class CycleThreadTest : public ::testing::Test {
protected:
    CycleThreadTest() { cycle_.SetCallback(&grid_); }
    // The beats (1-based) on which the grid was asked to open something.
    std::vector<int> SwitchBeats(int beats) {
        std::vector<int> out;
        for (int beat = 1; beat <= beats; ++beat) {
            const size_t before = grid_.calls.size();
            EXPECT_TRUE(beats_.Give());
            if (grid_.calls.size() > before) out.push_back(beat);
        }
        return out;
    }

    // The order of these members matters: the grid is destroyed after the cycle thread that calls
    // it, and the beats need a cycle thread that already exists.
    RecordingGrid grid_;
    CycleThread cycle_;
    cycletest::Beats beats_{cycle_};
};

TEST_F(CycleThreadTest, SwitchesOnTheFirstBeatThenEveryIntervalAndOne) {
    cycle_.AddPaneCycle("grp", 3, 3);
    // With interval 3, beat 1 switches, beats 2 to 4 wait and beat 5 switches again, then beat 9.
    EXPECT_EQ(SwitchBeats(9), (std::vector<int>{1, 5, 9}));
    EXPECT_EQ(grid_.Whats(), (std::vector<std::string>{"close", "next", "close", "next", "close",
                                                        "next"}));
    EXPECT_EQ(grid_.calls[0].pane, 3);
    EXPECT_FALSE(grid_.offGuiThread);
}

TEST_F(CycleThreadTest, HandsTheLastPositionToTheNextSwitch) {
    // Interval 0 switches on every beat. Each switch makes a close and a next call, so the next
    // calls stand at indexes 1, 3 and 5.
    cycle_.AddPaneCycle("grp", 1, 0);
    ASSERT_TRUE(beats_.Give(3));
    ASSERT_EQ(grid_.calls.size(), 6u);
    EXPECT_EQ(grid_.calls[1].position, "");
    EXPECT_EQ(grid_.calls[3].position, "cam1");
    EXPECT_EQ(grid_.calls[5].position, "cam2");
}

TEST_F(CycleThreadTest, ARequestSwitchesOnTheNextBeatInItsDirection) {
    cycle_.AddPaneCycle("grp", 1, 60);
    ASSERT_TRUE(beats_.Give());
    cycle_.PanePrevious(1);
    ASSERT_TRUE(beats_.Give());
    cycle_.PaneNext(1);
    ASSERT_TRUE(beats_.Give());
    EXPECT_EQ(grid_.Whats(), (std::vector<std::string>{"close", "next", "close", "prev", "close",
                                                        "next"}));
}

TEST_F(CycleThreadTest, ASwitchThatOpensNothingIsTriedAgainOnTheNextBeat) {
    grid_.answer = false;
    cycle_.SetGridCycle("grp", 60);
    // Despite the interval of 60, each beat tries again: the wait begins only after a switch that
    // opened something.
    EXPECT_EQ(SwitchBeats(3), (std::vector<int>{1, 2, 3}));
    grid_.answer = true;
    cycle_.GridPrevious();
    ASSERT_TRUE(beats_.Give());
    EXPECT_EQ(grid_.calls.back().what, "prev");
    // The order is the group, then parent and camera of the first pane, then parent and camera of
    // the last. The refused tries used up no numbers, so the names start at cam1.
    EXPECT_EQ(cycle_.GridPosition(), (std::vector<std::string>{"grp", "grp", "cam1", "grp", "cam2"}));
    ASSERT_TRUE(beats_.Give());  // the page now shown waits out its interval
    EXPECT_EQ(grid_.calls.back().what, "prev");
}

TEST_F(CycleThreadTest, AResultGoesOnlyToTheEntryThatIsStillThere) {
    cycle_.AddPaneCycle("grp", 1, 5);
    // The operator stops and starts the pane again while its switch runs.
    grid_.during = [this] {
        cycle_.RemovePaneCycle(1);
        cycle_.AddPaneCycle("grp", 1, 5);
    };
    // Beat one's switch returns cam1 for the entry just removed. Had the new entry taken it, it
    // would wait out its interval of 5 on beat two; instead it makes its own first switch, with an
    // empty position.
    ASSERT_TRUE(beats_.Give(2));
    ASSERT_EQ(grid_.calls.size(), 4u);
    EXPECT_EQ(grid_.calls[3].position, "") << "the new entry starts at the group";
}

TEST_F(CycleThreadTest, TheWorkerEndsWithTheLastEntryAndStartsWithTheNext) {
    cycle_.AddPaneCycle("a", 1, 60);
    cycle_.AddPaneCycle("b", 2, 60);
    EXPECT_TRUE(cycle_.IsGroupCycling("b"));
    ASSERT_TRUE(beats_.Give());
    cycle_.RemovePaneCycle(1);
    // The beat lets the worker see the removal; pane 2 is still cycling, so it has to go on
    // serving.
    ASSERT_TRUE(beats_.Give());
    EXPECT_TRUE(cycle_.IsServing());
    EXPECT_FALSE(cycle_.IsPaneCycling(1));
    cycle_.RemovePaneCycle(2);
    EXPECT_FALSE(cycle_.IsGroupCycling("b"));
    ASSERT_TRUE(beats_.Give(2));
    EXPECT_FALSE(cycle_.IsServing());
    cycle_.AddPaneCycle("c", 4, 60);
    ASSERT_TRUE(beats_.Give());
    EXPECT_EQ(grid_.calls.back().pane, 4);
}

TEST_F(CycleThreadTest, AStopNeverWaitsForTheGuiThread) {
    cycle_.AddPaneCycle("grp", 1, 60);
    const size_t before = grid_.calls.size();
    // Calls GiveBeat() directly because Give() would run the GUI thread and so let the switch
    // through.
    cycle_.GiveBeat();
    // The GUI thread runs nothing here: the worker's switch stays queued.
    cycle_.StopAll();
    ASSERT_TRUE(kvtest::Eventually([&] { return !cycle_.IsServing(); }));
    cycle_.Stop();
    // Runs whatever is still queued, now that the worker has ended, to show that the abandoned
    // switch does not reach the grid.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid_.calls.size(), before) << "a switch given up is not made later";
}

}  // namespace cycle_thread_test
