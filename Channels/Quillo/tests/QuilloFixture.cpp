#include "Channels/Quillo/tests/QuilloFixture.h"

#include <cstdlib>

#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Program.h"

namespace quillotest {

void QuilloFixture::SetUp() {
    kvtest::PlatformOptions options;
    options.users[kUser] = kPassword;
    options.pace = pace_;
    platform_ = std::make_unique<kvtest::TestPlatform>(options);
    std::string error;
    ASSERT_TRUE(platform_->Start(&error)) << error;
    char root[] = "";
    ASSERT_EQ(CQuillo::Init(root), 0);
    initialised_ = true;
    long err = 0;
    quillo_ = CQuillo::CreateInterface(transport_, 0, "127.0.0.1", 0, &err);
    ASSERT_NE(quillo_, nullptr) << err;
    ASSERT_EQ(quillo_->SetIFNotifier(&probe_), 0);
    // The login limit at its real length: a loaded machine can take longer than the scaled one
    // for the challenge and its answer, and no test here waits it out.
    SokelTime::ScopedScale whole(1.0);
    ASSERT_GE(quillo_->Login("127.0.0.1", platform_->SipPort(), kUser, kPassword, 2), 0);
}

void QuilloFixture::TearDown() {
    // A test that stopped early leaves its observer, which may name what has gone with it.
    if (platform_) platform_->OnRequest(nullptr);
    DestroyQuillo();
    platform_.reset();
    if (initialised_) CQuillo::UnInit();
    if (video_) video_->DestroyWindow();
    if (parent_) parent_->DestroyWindow();
}

CVideoWnd& QuilloFixture::VideoWindow() {
    if (!video_) {
        auto parent = std::make_unique<uitest::RecordingWnd>();
        EXPECT_TRUE(parent->CreatePopup(CRect(50, 50, 450, 350)));
        parent->ShowWindow(SW_SHOW);
        video_ = std::make_unique<CVideoWnd>();
        EXPECT_TRUE(video_->Create(CRect(0, 0, 352, 288), parent.get(), 7));
        parent_ = std::move(parent);
    }
    return *video_;
}

void QuilloFixture::DestroyQuillo() {
    CQuillo::DestroyInterface(quillo_);
    quillo_ = nullptr;
}

size_t QuilloFixture::Invites() const {
    return platform_->CountRequests(
        [](const kvtest::ReceivedRequest& r) { return r.method == "INVITE"; });
}

std::string PatternFile() { return kvtest::TestPlatform::DefaultDataFolder() + "/pattern.ps"; }

int CountFrames(const std::string& file) {
    std::string out;
    const int code =
        kvtest::RunProgram({"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames",
                            "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0", file},
                           &out);
    if (code != 0) return -1;
    return std::atoi(out.c_str());
}

}  // namespace quillotest
