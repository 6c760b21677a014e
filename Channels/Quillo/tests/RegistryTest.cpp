// The channel registry's routes: by stream handle, and what comes before a stream is claimed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Channels/Quillo/MediaChannelFactory.h"
#include "Channels/Quillo/VideoChannel.h"
#include "Channels/Quillo/tests/AceScope.h"

namespace registry_test {

// A video channel that writes down what reaches it.
class RecordingChannel : public CVideoChannel {
public:
    RecordingChannel() : CVideoChannel(nullptr, nullptr) {}
    // The handle is stored before the claim, so the channel already carries its stream number when
    // reports kept for that stream are handed over.
    void Open(long stream) {
        streamHandle.store(stream);
        ClaimStream(stream);
    }
    void OnStreamStatus(int code, int) override {
        seen.push_back("status " + std::to_string(code));
    }
    void OnStreamData(int, char, const char* data, int len) override {
        seen.push_back("data " + std::string(data, static_cast<size_t>(len)));
    }
    void OnForceClose(int code) override { seen.push_back("close " + std::to_string(code)); }
    void Shutdown() override {}
    std::vector<std::string> seen;
};

TEST(MediaChannelFactory, WhatAStreamReportsBeforeItsOpenReturnedReachesTheChannelInOrder) {
    // Declared first, so it is destroyed after the registry and the channel.
    quillotest::AceScope ace;
    CMediaChannelFactory registry;
    auto channel = std::make_shared<RecordingChannel>();
    registry.AddVideoChannel(1, channel);
    // No channel holds stream 42 yet, so these reports have to be kept. A status between two data
    // blocks shows that both kinds share one order.
    CMediaChannelFactory::VideoDataRoute(42, 0, 96, "a", 1, &registry);
    CMediaChannelFactory::StreamStatusRoute(0, 42, 96, &registry);
    CMediaChannelFactory::VideoDataRoute(42, 0, 96, "b", 1, &registry);
    // Nobody claims stream 7, so its data must not turn up among the reports of 42.
    CMediaChannelFactory::VideoDataRoute(7, 0, 96, "other", 5, &registry);
    EXPECT_TRUE(channel->seen.empty());
    channel->Open(42);
    CMediaChannelFactory::VideoDataRoute(42, 0, 96, "c", 1, &registry);
    // The handle is the third argument here and the code the fourth, while the status route takes
    // the code first and the handle second.
    CMediaChannelFactory::ForceCloseRoute(0, 0, 42, -1201, &registry);
    EXPECT_EQ(channel->seen,
              (std::vector<std::string>{"data a", "status 0", "data b", "data c", "close -1201"}));
    // A closed stream matches nothing.
    channel->Open(-1);
    // The channel's handle and the reported one are both -1 here, so a plain comparison would
    // match them. The count staying at 5 shows that -1 is treated as no stream.
    CMediaChannelFactory::VideoDataRoute(-1, 0, 96, "d", 1, &registry);
    EXPECT_EQ(channel->seen.size(), 5u);
}

}  // namespace registry_test
