// What a selection in the strategy tree shows on the wall, by the kind of the item, and the
// running strategy's cells and cameras marked again after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "plugins/Panox/Strategy/StrategySelection.h"
#include "plugins/Panox/Strategy/StrategyStore.h"
#include "plugins/Panox/Strategy/StrategySync.h"
#include "plugins/Panox/Strategy/StrategyTreeModel.h"

namespace strategy_selection_test {

using panox::StrategyItem;

// Builds a strategy with a single child at each level, from the camera up, because each list takes
// a copy of what is already filled in. Output, screen and window ids carry the strategy's id, so a
// recorded call shows which strategy it came from; tour-1 and cam-1 are the same in both
// strategies.
KvDOMAIN::DecStrategy Strategy(const std::string& id, int isEnable) {
    KvDOMAIN::DecStrategy s;
    CopyText(s.DecStrategyID, id);
    s.MonitorWallID = "wall-1";
    s.IsEnable = isEnable;
    KvDOMAIN::DecDisTour tour;
    CopyText(tour.DecDisTourID, "tour-1");
    CopyText(tour.CameraId, "cam-1");
    KvDOMAIN::DecDisStrategy window;
    CopyText(window.DecDisStrategyID, "win-" + id);
    window.DecDisTourList = {tour};
    KvDOMAIN::DecOutTour screen;
    CopyText(screen.DecOutTourId, "screen-" + id);
    screen.DecDisStrategyList = {window};
    KvDOMAIN::DecOutStrategy output;
    CopyText(output.DecOutStrategyID, "out-" + id);
    output.DecOutTourList = {screen};
    s.DecOutStrategyList = {output};
    return s;
}

// The fixture is itself the wall view: it writes each call down as text, in order, so a test can
// compare what a selection showed and in which sequence.
class StrategySelectionTest : public ::testing::Test, public panox::IWallSelectionView {
protected:
    // The walls are added before the strategies, since a subtree needs its wall in the model. Each
    // strategy goes into the model, which holds the tree items, and into the store, where
    // ShowSelection finds the record to show. Any camera id is answered with Status 1.
    StrategySelectionTest()
        : model_([](const std::string&) {
              KvDOMAIN::Camera camera;
              camera.Status = 1;
              return camera;
          }) {
        for (const char* id : {"wall-1", "wall-2"}) {
            KvDOMAIN::MonitorWall wall;
            CopyText(wall.MonitorWallID, id);
            model_.AddWall(wall);
        }
        for (const KvDOMAIN::DecStrategy& s : {Strategy("day", 1), Strategy("night", 0)}) {
            model_.BuildStrategySubtree(s);
            store_.Put(s);
        }
    }
    void ShowMonitorWall(std::string w) override { calls_.push_back("wall " + w); }
    void ShowStrategyOutput(KvDOMAIN::DecStrategy& s, std::string o, std::string t,
                            std::string d) override {
        calls_.push_back(std::string("strategy ") + s.DecStrategyID + "," + o + "," + t + "," + d);
    }
    void SetTourCellsActive(std::string w, std::string s, std::string o, std::string t) override {
        calls_.push_back("active " + w + "," + s + "," + o + "," + t);
    }
    // Not recorded, like ResetAllScreens below, so the expected lists say nothing about either.
    void SetTourCellsIdle(std::string, std::string, std::string, std::string) override {}
    void ShowDisplayCamera(std::string w, std::string s, std::string o, std::string t,
                           std::string win, std::string tour, std::string cam) override {
        calls_.push_back("camera " + w + "," + s + "," + o + "," + t + "," + win + "," + tour +
                         "," + cam);
    }
    void ResetAllScreens(std::string) override {}

    // Starts from an empty record, so the answer holds the calls of this one selection only.
    std::vector<std::string> Select(const StrategyItem& item) {
        calls_.clear();
        panox::ShowSelection(item, model_, store_, *this);
        return calls_;
    }
    StrategyItem* Day() { return model_.Wall("wall-1")->Child("day"); }

    panox::StrategyTreeModel model_;
    StrategyStore store_;
    std::vector<std::string> calls_;
};

// Each deeper kind fills one more id in the call, and the ids below the selected item stay empty:
// the strategy gives "day,,,", its screen "day,out-day,screen-day,". A camera item shows the same
// as its window, and a wall without strategies is shown as a bare wall.
TEST_F(StrategySelectionTest, EachKindShowsItsPartOfTheStrategy) {
    StrategyItem* day = Day();
    StrategyItem* output = day->Children[0].get();
    StrategyItem* screen = output->Children[0].get();
    StrategyItem* window = screen->Children[0].get();
    using Calls = std::vector<std::string>;
    EXPECT_EQ(Select(*model_.Wall("wall-2")), Calls{"wall wall-2"});
    // A wall with strategies shows its first one.
    EXPECT_EQ(Select(*model_.Wall("wall-1")), Calls{"strategy day,,,"});
    EXPECT_EQ(Select(*day), Calls{"strategy day,,,"});
    EXPECT_EQ(Select(*model_.Wall("wall-1")->Child("night")), Calls{"strategy night,,,"});
    EXPECT_EQ(Select(*output), Calls{"strategy day,out-day,,"});
    EXPECT_EQ(Select(*screen), Calls{"strategy day,out-day,screen-day,"});
    EXPECT_EQ(Select(*window), Calls{"strategy day,out-day,screen-day,win-day"});
    EXPECT_EQ(Select(*window->Children[0]), Calls{"strategy day,out-day,screen-day,win-day"});
    // The item is still in the tree but its record has left the store, so there is nothing to show
    // and the view is not called.
    store_.Remove("night");
    EXPECT_EQ(Select(*model_.Wall("wall-1")->Child("night")), Calls{});
}

// The running strategy's marks come after the strategy, for its wall's selection too; with
// all outputs idle there is nothing to mark.
TEST_F(StrategySelectionTest, ARunningStrategysCellsAndCamerasAreMarkedAgain) {
    KvDOMAIN::DecStrategySyncInfo notice;
    CopyText(notice.MonitorWallID, "wall-1");
    CopyText(notice.DecStrategyID, "day");
    CopyText(notice.DecOutStrategyID, "out-day");
    CopyText(notice.DecOutTourId, "screen-day");
    CopyText(notice.DecDisStrategyID, "win-day");
    CopyText(notice.DecDisTourID, "tour-1");
    // The strategy is enabled, but no notice has marked an output yet, so there is only the
    // strategy itself.
    EXPECT_EQ(Select(*Day()), std::vector<std::string>{"strategy day,,,"});
    // No view is passed: the notice changes the model's states alone, and the marks below can come
    // only from the selection.
    panox::ApplySyncNotice(model_, true, notice, nullptr);
    // The strategy is shown first, then the active screen's cells, then the camera.
    const std::vector<std::string> marked{
        "strategy day,,,", "active wall-1,day,out-day,screen-day",
        "camera wall-1,day,out-day,screen-day,win-day,tour-1,cam-1"};
    EXPECT_EQ(Select(*Day()), marked);
    EXPECT_EQ(Select(*model_.Wall("wall-1")), marked);
    // Shown idle (the page was hidden): nothing is repeated.
    model_.SetStrategyRunning(*Day(), false);
    EXPECT_EQ(Select(*Day()), std::vector<std::string>{"strategy day,,,"});
}

}  // namespace strategy_selection_test
