#pragma once
// The net interface's manager against the test platform on loopback, with the real players
// of the program folder and an offscreen video window; the user's cache folder is a
// temporary one. The time limits stay as they are: no test here waits one out, and scaled
// down they would fire on a busy machine and reopen streams the tests watch.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Channels/Quillo/KvNetIFManager.h"
#include "Channels/Quillo/tests/StatusProbe.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/TempFolder.h"
#include "UiKit/VideoWnd.h"

class CPlaybackChannel;
class CTessel;

namespace playback_fixture {

constexpr const char* kUser = "34020000002220000001";
constexpr const char* kPassword = "secret";
constexpr const char* kCamera = "34020000001310000001";
constexpr auto kDeadline = std::chrono::seconds(30);

class PlaybackFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // pace of the platform's media: 1 real time, 0 as fast as the client takes it.
    virtual double Pace() const { return 1.0; }
    // true: the platform's recordings hold nothing and end at once.
    virtual bool EmptyRecordings() const { return false; }

    static HLV_DATA_TYPE::RECORD_INFO Record(int startHour, int endHour,
                                             const char* camera = kCamera);
    std::shared_ptr<CPlaybackChannel> Channel(long handle);
    long Window() { return video_.GetSafeHwnd(); }
    std::string CacheFolder(const std::string& camera = kCamera) const;
    // Requests of one method in the order they came.
    std::vector<kvtest::ReceivedRequest> Requests(const std::string& method) const;
    bool WaitForRequests(const std::string& method, std::size_t count) const;
    // The platform's one stream meets the match.
    bool WaitForStream(const std::function<bool(const kvtest::StreamInfo&)>& match) const;

    kvtest::TempFolder cacheHome_;
    kvtest::ScopedEnv xdg_{"XDG_CACHE_HOME", cacheHome_.Path()};
    std::unique_ptr<kvtest::TestPlatform> platform_;
    CTessel* layer_ = nullptr;
    std::unique_ptr<CKvNetIFManager> manager_;
    quillotest::StatusProbe probe_;
    uitest::RecordingWnd parent_;
    CVideoWnd video_;
};

}  // namespace playback_fixture
