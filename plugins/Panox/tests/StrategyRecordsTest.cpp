/*
 * Checks the order in which a wall's decoder outputs are listed: first by position on the wall,
 * then by channel, both compared as signed numbers. Output makes records with just these two
 * fields set; one test compares pairs, the other runs std::sort over a whole list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "plugins/Panox/StrategyRecords.h"

namespace strategy_records_test {

KvDOMAIN::DecOutChann Output(int position, int channel) {
    KvDOMAIN::DecOutChann c;
    c.WallInnerIndex = position;
    c.ChannIndex = channel;
    return c;
}

// Equal records must compare as not less, in line with what std::sort demands: 3/2 against 3/2
// gives false. Position -1 comes before 0 even with the higher channel 5.
TEST(LessByWallPositionTest, PositionFirstThenChannelBothSigned) {
    struct Case {
        int aPos, aChan, bPos, bChan;
        bool less;
    } cases[] = {
        {1, 9, 2, 0, true},   {2, 0, 1, 9, false}, {3, 1, 3, 2, true},  {3, 2, 3, 1, false},
        {3, 2, 3, 2, false},  {-1, 5, 0, 0, true}, {0, 0, -1, 5, false}, {4, -3, 4, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(panox::LessByWallPosition()(Output(c.aPos, c.aChan), Output(c.bPos, c.bChan)),
                  c.less)
            << c.aPos << "/" << c.aChan << " vs " << c.bPos << "/" << c.bChan;
    }
}

TEST(LessByWallPositionTest, SortsAWallsOutputsAsTheTreeListsThem) {
    std::vector<KvDOMAIN::DecOutChann> outputs{Output(2, 1), Output(1, 2), Output(-1, 0),
                                               Output(1, 1), Output(0, 7)};
    std::sort(outputs.begin(), outputs.end(), panox::LessByWallPosition());
    std::vector<std::pair<int, int>> order;
    for (const auto& o : outputs) order.emplace_back(o.WallInnerIndex, o.ChannIndex);
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{-1, 0}, {0, 7}, {1, 1}, {1, 2}, {2, 1}}));
}

}  // namespace strategy_records_test
