/*
 * Builds and takes down what a playback test runs against: a test platform on loopback, a media
 * layer logged in to it, the manager over that layer and a video window. SetUp creates them in the
 * order in which they depend on each other and stops at the first failure, so TearDown must cope
 * with a half-built set. The other methods give tests recording descriptions, the channel behind a
 * handle and views of what the platform received.
 */
#include "Channels/Quillo/Playback/tests/PlaybackFixture.h"

#include <algorithm>
#include <cstring>

#include "Channels/Quillo/Playback/PlaybackChannel.h"
#include "Channels/Tessel/Tessel.h"

namespace playback_fixture {

void PlaybackFixture::SetUp() {
    // Once per test program: the players of the program folder, the net media layer, ACE.
    static const long initialised = CQuillo::Init(const_cast<char*>(""));
    // The result stays in the static, so after a failed initialisation each later test stops here
    // as well.
    ASSERT_EQ(initialised, 0);
    kvtest::PlatformOptions options;
    options.users[kUser] = kPassword;
    options.pace = Pace();
    options.emptyRecordings = EmptyRecordings();
    platform_ = std::make_unique<kvtest::TestPlatform>(options);
    std::string error;
    ASSERT_TRUE(platform_->Start(&error)) << error;
    // This system's platform ends a recording with notice type 0.
    platform_->SetFileEndNotifyType(0);
    long err = 0;
    layer_ = CTessel::CreateTessel(2, 0, "127.0.0.1", 0, &err);
    ASSERT_NE(layer_, nullptr) << err;
    manager_ = std::make_unique<CKvNetIFManager>(layer_);
    ASSERT_EQ(manager_->SetIFNotifier(&probe_), 0);
    ASSERT_GE(layer_->Login("127.0.0.1", platform_->SipPort(), kUser, kPassword, 2), 0);
    ASSERT_TRUE(parent_.CreatePopup(CRect(0, 0, 380, 320)));
    parent_.ShowWindow(SW_SHOW);
    ASSERT_TRUE(video_.Create(CRect(10, 10, 362, 298), &parent_, 7));
}

void PlaybackFixture::TearDown() {
    // The manager shuts down while the layer it was built on still exists; the manager object
    // itself goes only after the layer.
    if (manager_) manager_->Shutdown();
    CTessel::DestroyTessel(layer_);
    manager_.reset();
    if (platform_) platform_->Stop();
    video_.DestroyWindow();
    parent_.DestroyWindow();
}

HLV_DATA_TYPE::RECORD_INFO PlaybackFixture::Record(int startHour, int endHour, const char* camera) {
    HLV_DATA_TYPE::RECORD_INFO info;
    std::strncpy(info.DeviceID, camera, sizeof(info.DeviceID) - 1);
    // Whole hours of one fixed day: Record(8, 10) runs from 08:00 to 10:00 on 1 January 2024.
    info.StartTime = {2024, 1, 1, startHour, 0, 0, 0};
    info.EndTime = {2024, 1, 1, endHour, 0, 0, 0};
    return info;
}

std::shared_ptr<CPlaybackChannel> PlaybackFixture::Channel(long handle) {
    // Null when the handle belongs to a channel of another type.
    return std::dynamic_pointer_cast<CPlaybackChannel>(
        manager_->Registry().FindVideoChannel(handle));
}

std::string PlaybackFixture::CacheFolder(const std::string& camera) const {
    return cacheHome_.File("tavrin/RecordCache/" + camera);
}

std::vector<kvtest::ReceivedRequest> PlaybackFixture::Requests(const std::string& method) const {
    std::vector<kvtest::ReceivedRequest> found;
    for (const kvtest::ReceivedRequest& r : platform_->Requests())
        if (r.method == method) found.push_back(r);
    return found;
}

bool PlaybackFixture::WaitForRequests(const std::string& method, std::size_t count) const {
    return platform_->WaitForRequest(
        [&](const kvtest::ReceivedRequest& r) { return r.method == method; }, kDeadline, nullptr,
        count);
}

bool PlaybackFixture::WaitForStream(
    const std::function<bool(const kvtest::StreamInfo&)>& match) const {
    return platform_->WaitForStreams(
        [&](const std::vector<kvtest::StreamInfo>& streams) {
            // Ended streams are passed over, so one that was closed before a reopen cannot satisfy
            // the match; an empty list keeps the wait going.
            return std::any_of(streams.begin(), streams.end(),
                               [&](const kvtest::StreamInfo& s) { return !s.ended && match(s); });
        },
        kDeadline);
}

}  // namespace playback_fixture
