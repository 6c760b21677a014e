// The bridge on its own: what goes up, what it answers, what waits for the notifier.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "Channels/Quillo/TesselNotifier.h"
#include "Channels/Quillo/tests/AceScope.h"
#include "Channels/Quillo/tests/StatusProbe.h"

namespace bridge_test {

using namespace std::chrono_literals;

// Counts the calls of the routes; every other notice of the business layer is the probe's.
struct Routed {
    int statuses = 0;
    int data = 0;
    int ends = 0;
};

// The lambdas capture nothing, as they must to become plain function pointers, so the counters
// travel through user. Voice data, playback end and forced close stay null.
TesselRoutes CountingRoutes(Routed* routed) {
    TesselRoutes routes;
    routes.streamStatus = [](long, long, int, void* user) {
        ++static_cast<Routed*>(user)->statuses;
    };
    routes.videoData = [](long, int, char, const char*, int, void* user) {
        ++static_cast<Routed*>(user)->data;
    };
    routes.downloadEnd = [](long, long, int, void* user) { ++static_cast<Routed*>(user)->ends; };
    routes.user = routed;
    return routes;
}

TEST(TesselNotifier, BeforeTheNotifierCommonMessagesAreRefusedAndRoutesStayShut) {
    // Declared before the bridge and so destroyed after it: the bridge's destructor closes its
    // common task while ACE is still up.
    quillotest::AceScope ace;
    CTesselNotifier bridge;
    EXPECT_EQ(bridge.onCommonMsgNotify(1, 2, "text"), -1);
    // The message was refused before it reached the queue, so the task was not started.
    EXPECT_FALSE(bridge.CommonTask().IsRunning());
    // Stream status answers 0 without any routes, while the download end below needs the upper
    // notifier and answers -1.
    EXPECT_EQ(bridge.OnVideoStatusNotify(0, 5, 96), 0);
    EXPECT_EQ(bridge.onRecordDownloadEnd(1, 5, 0), -1);
    std::vector<KvDOMAIN::Camera> cameras;
    EXPECT_EQ(bridge.OnQureyCameraR(1, 0, 0, cameras), -1);
}

TEST(TesselNotifier, ForwardsAnswersStartsTheCommonTaskAndRoutesStreamsToTheChannels) {
    quillotest::AceScope ace;
    quillotest::StatusProbe probe;
    // The probe and the counters also outlive the bridge, which holds raw pointers to both.
    Routed routed;
    CTesselNotifier bridge;
    bridge.SetUpper(&probe);
    bridge.SetRoutes(CountingRoutes(&routed));
    EXPECT_EQ(bridge.onCommonMsgNotify(1, 2, "first"), 0);
    EXPECT_TRUE(bridge.CommonTask().IsRunning());
    // The common task delivers on its own thread, so the test has to wait; the routes further down
    // run within the call and are checked at once.
    ASSERT_TRUE(probe.WaitFor([&] { return probe.CommonMessages().size() == 1; }, 5s));
    std::vector<KvDOMAIN::Camera> cameras;
    EXPECT_EQ(bridge.OnQureyCameraR(1, 0, 0, cameras), 0);
    std::vector<KvDOMAIN::RecordMark> marks;
    // The notifier's own answer must come back here, not Forward's 0.
    EXPECT_EQ(bridge.onRecordRecordMark(1, "id", 0, 0, 0, marks), probe.markAnswer);
    std::vector<KvDOMAIN::RecordPolicy> policies;
    // Refused although a notifier is set, because this slot passes nothing on.
    EXPECT_EQ(bridge.onQueryRecordPolicyDirR(1, "id", 0, 0, 0, policies), -1);
    EXPECT_EQ(bridge.OnVideoStatusNotify(0, 5, 96), 0);
    EXPECT_EQ(bridge.OnReceiveVideoStreamData(5, 0, 96, "x", 1), 0);
    EXPECT_EQ(bridge.onRecordDownloadEnd(1, 5, 0), 0);
    EXPECT_EQ(routed.statuses, 1);
    EXPECT_EQ(routed.data, 1);
    EXPECT_EQ(routed.ends, 1);
    // Closed for good: nothing passes any more.
    bridge.Close();
    EXPECT_EQ(bridge.OnQureyCameraR(1, 0, 0, cameras), -1);
    // The answer is 0 open or closed, so only the counter, still 1 from before Close, shows that
    // the route was not called.
    EXPECT_EQ(bridge.OnReceiveVideoStreamData(5, 0, 96, "x", 1), 0);
    EXPECT_EQ(routed.data, 1);
}

}  // namespace bridge_test
