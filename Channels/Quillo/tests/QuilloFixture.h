#pragma once
// The net interface logged in to the test platform on loopback, with the real players and the
// signalling library's limits scaled down so that no test waits out a real one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Channels/Quillo/CQuillo.h"
#include "Channels/Quillo/tests/StatusProbe.h"
#include "Signalling/Session/SokelTime.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/TempFolder.h"
#include "UiKit/VideoWnd.h"

namespace quillotest {

constexpr const char* kUser = "34020000002220000001";
constexpr const char* kPassword = "secret";
constexpr const char* kCamera = "34020000001310000001";

// Kinds of request the platform received.
inline bool IsInvite(const kvtest::ReceivedRequest& r) { return r.method == "INVITE"; }
inline bool IsBye(const kvtest::ReceivedRequest& r) { return r.method == "BYE"; }

// The test pattern's file, and a file's video frame count as ffprobe reads it (-1 unread).
std::string PatternFile();
int CountFrames(const std::string& file);

class QuilloFixture : public ::testing::Test {
protected:
    // transport 2 TCP media, 1 UDP media; pace of the platform's media.
    explicit QuilloFixture(int transport = 2, double pace = 1.0)
        : transport_(transport), pace_(pace) {}
    void SetUp() override;
    void TearDown() override;

    CQuillo& Quillo() { return *quillo_; }
    // A visible video window of the stream's size (352x288), made at the first call.
    CVideoWnd& VideoWindow();
    kvtest::TestPlatform& Platform() { return *platform_; }
    StatusProbe& Probe() { return probe_; }
    // Destroys the interface before the test ends (to check what goes with it).
    void DestroyQuillo();
    // The platform's calls of one kind ("Play", "Download" ...), oldest first.
    size_t Invites() const;
    const std::string& Folder() const { return folder_.Path(); }

private:
    // The SIP stack's own limits at their real lengths, which a busy platform does not
    // overrun; no test waits one out.
    kvtest::ScopedEnv timers_{"KV_SIP_TIMER_PERCENT", "100"};
    SokelTime::ScopedScale scale_{0.02};
    int transport_;
    double pace_;
    kvtest::TempFolder folder_;
    StatusProbe probe_;
    std::unique_ptr<kvtest::TestPlatform> platform_;
    CQuillo* quillo_ = nullptr;
    bool initialised_ = false;
    std::unique_ptr<CWnd> parent_;
    std::unique_ptr<CVideoWnd> video_;
};

}  // namespace quillotest
