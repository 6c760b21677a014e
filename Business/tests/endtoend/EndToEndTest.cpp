// The business manager over the real net interface against the test platform: login, the
// resource queries filling the caches, a live view in a video window, and a talkback whose
// voice goes out coded and whose device tone plays on an ALSA file device.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "Business/BusinessManager.h"
#include "Business/ITalkbackControl.h"
#include "Business/tests/BusinessManagerTestAccess.h"
#include "Platform/Audio/FakePcmBackend.h"
#include "Platform/Audio/PcmBackend.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Signalling/Session/SokelTime.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/AudioMetrics.h"
#include "Testing/Support/TalkbackCoding.h"
#include "Testing/Support/TempFolder.h"
#include "UiKit/VideoWnd.h"

namespace business_end_to_end_test {

// SetUp gives the platform this user and password, and after the login the manager must report the
// same id as its own.
constexpr const char* kUser = "34020000002220000001";
constexpr const char* kPassword = "secret";
constexpr const char* kCamera = "34020000001310000001";
constexpr int kSampleRate = 16000;
// 1280 bytes are 640 samples of 16 bits, or 40 ms at 16 kHz. The talkback test counts one voice
// packet for each such block.
constexpr int kBlockBytes = 1280;
// The upper limit of each single wait, not a pause: a wait ends as soon as its condition holds.
constexpr int kDeadlineMs = 20000;
constexpr int kRecords = 120;  // recordings of kCamera on 2013-05-07 the platform answers with
constexpr int kSearchSlot = 48;

// What the business manager's callbacks heard, on the net interface's threads.
struct Heard {
    // Guards both lists, which net threads append to while the test polls them. The methods take
    // it themselves, and std::mutex is not recursive, so they must not be called with it held.
    std::mutex lock;
    std::vector<std::pair<int, int>> resources;  // kind, result
    std::vector<std::pair<long, int>> statuses;  // handle, status
    bool Has(const std::pair<int, int>& resource) {
        std::lock_guard<std::mutex> guard(lock);
        return std::find(resources.begin(), resources.end(), resource) != resources.end();
    }
    // Lists what did arrive, so a wait that runs out shows which kind is missing or came with
    // another result.
    std::string Text() {
        std::lock_guard<std::mutex> guard(lock);
        std::string text;
        for (const auto& [kind, result] : resources) {
            text += "(" + std::to_string(kind) + "," + std::to_string(result) + ") ";
        }
        return text;
    }
    bool HasStatus(long handle, int status) {
        std::lock_guard<std::mutex> guard(lock);
        return std::find(statuses.begin(), statuses.end(), std::make_pair(handle, status)) !=
               statuses.end();
    }
};

// The user pointer is the Heard given at registration. An entry is only appended, so repeated
// answers of one kind are kept side by side and Has finds any of them.
long OnResource(int kind, int result, void* user) {
    auto* heard = static_cast<Heard*>(user);
    std::lock_guard<std::mutex> guard(heard->lock);
    heard->resources.emplace_back(kind, result);
    return 0;
}

long OnStatus(long handle, int status, void* user) {
    auto* heard = static_cast<Heard*>(user);
    std::lock_guard<std::mutex> guard(heard->lock);
    heard->statuses.emplace_back(handle, status);
    return 0;
}

// The microphone pushed by the test, the speakers an ALSA device that writes a file.
class ToneDevices : public kvaudio::PcmBackend {
public:
    // The ALSA file device writes the raw samples it is given to the path, which lets the test
    // read back what was played. The quotes keep the path together as one argument of the device
    // name.
    explicit ToneDevices(const std::string& playbackFile)
        : speakers_(kvaudio::CreateAlsaPcmBackend("file:'" + playbackFile + "',raw", "null")) {}
    std::unique_ptr<kvaudio::PcmStream> OpenCapture(const kvaudio::PcmFormat& format,
                                                    std::string& error) override {
        return microphone_->OpenCapture(format, error);
    }
    std::unique_ptr<kvaudio::PcmStream> OpenPlayback(const kvaudio::PcmFormat& format,
                                                     std::string& error) override {
        return speakers_->OpenPlayback(format, error);
    }
    // The reference stays good only as long as this object lives. The test fetches it before
    // giving the object away, since it has no pointer to it afterwards.
    kvaudio::FakePcmBackend& Microphone() { return *microphone_; }

private:
    std::unique_ptr<kvaudio::FakePcmBackend> microphone_ =
        std::make_unique<kvaudio::FakePcmBackend>();
    std::unique_ptr<kvaudio::PcmBackend> speakers_;
};

// Gives 0 for a file that does not exist yet, so a wait can poll it before the speakers are
// opened. The error_code form keeps file_size from throwing in that case.
std::uintmax_t SizeOf(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// The pages of one record or mark search, as the business manager hands them on.
struct Pages {
    std::mutex lock;
    int pages = 0;
    int rows = 0;
    // Stays -1 until a page arrives, so a search without an answer differs from one that found 0
    // rows. Rows add up over the pages, while total and error are those of the latest page.
    int total = -1;
    int error = 0;
    std::vector<std::string> markNames;
    // Takes the lock for a single read, as the wait loops call it while pages are still coming in
    // on another thread.
    int Rows() {
        std::lock_guard<std::mutex> guard(lock);
        return rows;
    }
};

long OnRecordPage(const char*, int, int error, int total, std::vector<KvDOMAIN::RecordInfo>& rows,
                  void* user) {
    auto* pages = static_cast<Pages*>(user);
    std::lock_guard<std::mutex> guard(pages->lock);
    ++pages->pages;
    pages->rows += static_cast<int>(rows.size());
    pages->total = total;
    pages->error = error;
    return 0;
}

long OnMarkPage(const char*, int, int error, int total, std::vector<KvDOMAIN::RecordMark>& rows,
                void* user) {
    auto* pages = static_cast<Pages*>(user);
    std::lock_guard<std::mutex> guard(pages->lock);
    ++pages->pages;
    pages->rows += static_cast<int>(rows.size());
    pages->total = total;
    pages->error = error;
    // The names are copied out here so that the test can compare them after this call has
    // returned.
    for (const KvDOMAIN::RecordMark& mark : rows) pages->markNames.push_back(mark.MarkName);
    return 0;
}

// A time on 7 May 2013, the day of the platform's recordings: At(0) is its first second and At(23,
// 59, 59) its last.
HLV_DATA_TYPE::HLV_TIME At(int hour, int minute = 0, int second = 0) {
    return HLV_DATA_TYPE::HLV_TIME{2013, 5, 7, hour, minute, second, 0};
}

// Each test runs against its own platform and a fresh manager. The parameter is the media protocol
// passed to CreateServer: 1 for UDP, 2 for TCP.
class EndToEndTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        kvtest::PlatformOptions options;
        options.users[kUser] = kPassword;
        options.generatedRecords = kRecords;
        // The platform starts before the manager logs in because its SIP port is asked for only
        // once it is running.
        platform_ = std::make_unique<kvtest::TestPlatform>(options);
        std::string error;
        ASSERT_TRUE(platform_->Start(&error)) << error;
        business_ = BusinessManager::GetInstance();
        ASSERT_EQ(0, business_->Init());
        // An ASSERT that fails above ends SetUp early, but TearDown still runs; this tells it
        // whether there is an Init to undo.
        initialised_ = true;
        ASSERT_EQ(0, business_->CreateServer(GetParam(), 0, "127.0.0.1", 0));
        ASSERT_GE(business_->Login("127.0.0.1", platform_->SipPort(), kUser, kPassword), 0);
    }
    void TearDown() override {
        if (business_ != nullptr) {
            // The manager is taken down step by step while the platform still runs and the video
            // window still exists, so nothing it closes loses its peer or its drawing target
            // first. The instance goes last, since the other calls are made on it.
            business_->StopTalkBack();
            business_->DestroyServer();
            if (initialised_) business_->UnInit();
            BusinessManager::UnInstance();
        }
        platform_.reset();
        // The video window is a child of the parent, so it is destroyed first.
        if (video_) video_->DestroyWindow();
        if (parent_) parent_->DestroyWindow();
    }
    // Creates the windows on first use, so tests without a live view open none. The client area of
    // 352 by 288 puts the pixel at 176, 144 that the test looks at in the centre.
    CVideoWnd& VideoWindow() {
        if (!video_) {
            parent_ = std::make_unique<uitest::RecordingWnd>();
            EXPECT_TRUE(parent_->CreatePopup(CRect(50, 50, 450, 350)));
            parent_->ShowWindow(SW_SHOW);
            video_ = std::make_unique<CVideoWnd>();
            EXPECT_TRUE(video_->Create(CRect(0, 0, 352, 288), parent_.get(), 7));
        }
        return *video_;
    }

    // This and the scale below are members, so they take effect before SetUp starts the platform
    // and last until TearDown has finished.
    kvtest::ScopedEnv timers_{"KV_SIP_TIMER_PERCENT", "100"};
    // The signalling library's real limits: nothing here waits one out, and scaled down a
    // busy platform overran them (a catalogue query answered after 640 ms failed).
    SokelTime::ScopedScale scale_{1.0};
    kvtest::TempFolder folder_;
    std::unique_ptr<kvtest::TestPlatform> platform_;
    BusinessManager* business_ = nullptr;
    bool initialised_ = false;
    std::unique_ptr<uitest::RecordingWnd> parent_;
    std::unique_ptr<CVideoWnd> video_;
};

TEST_P(EndToEndTest, LoginFillsTheCachesAndALiveViewDrawsIntoTheVideoWindow) {
    // The queries wait until the platform has answered a REGISTER with 200, so they run in a
    // registered session.
    ASSERT_TRUE(platform_->WaitForRequest(
        [](const kvtest::ReceivedRequest& r) { return r.method == "REGISTER" && r.status == 200; },
        std::chrono::milliseconds(kDeadlineMs)));
    Heard heard;
    // Set before the first query, because an answer can come on a net thread before the query call
    // has even returned.
    business_->SetProcSrcReceiveResCallbackCallback(OnResource, &heard);
    ASSERT_GE(business_->QueryDepartment(), 0);
    ASSERT_GE(business_->QueryCamera(), 0);
    ASSERT_GE(business_->QuerySceneDir(), 0);
    ASSERT_GE(business_->QueryCustomGroupDirInfo(), 0);
    ASSERT_GE(business_->QueryUserIDInfo(), 0);
    ASSERT_GE(business_->QueryPrivilege(3), 0);
    ASSERT_GE(business_->QueryPrivilege(5), 0);
    // Departments, cameras, scenes, custom groups, user identifier, both privilege kinds, each
    // with usable data (-1002 is the lower layers' code for an answer that still carries it).
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            // Each kind must have come with 0 or -1002. The order of arrival does not matter, as
            // the whole list is checked again on each poll.
            for (int kind : {1, 2, 3, 4, 12, 14, 8}) {
                if (!heard.Has({kind, 0}) && !heard.Has({kind, -1002})) return false;
            }
            return true;
        },
        kDeadlineMs))
        << heard.Text();
    // Hearing the result does not yet mean the caches hold the data, so the test waits for them
    // before it looks up the camera.
    BusinessManagerTestAccess::WaitForCaches(*business_);
    KvDOMAIN::Camera camera;
    EXPECT_TRUE(business_->GetCamera(kCamera, camera));
    char user[32] = {};
    char platform[32] = {};
    ASSERT_EQ(0, business_->GetUserId(user, sizeof user));
    ASSERT_EQ(0, business_->GetPlatformId(platform, sizeof platform));
    EXPECT_STREQ(kUser, user);
    EXPECT_STREQ("34020000002000000001", platform);
    business_->SetProcSrcReceiveResCallbackCallback(nullptr, nullptr);

    // Registered ahead of StartRealPlay, so a status that comes while the play is being started is
    // not lost.
    ASSERT_TRUE(business_->SetProcRealPlayStatusCallback(OnStatus, &heard));
    const long play =
        business_->StartRealPlay(kCamera, VideoWindow().GetSafeHwnd(), nullptr, nullptr);
    ASSERT_GT(play, 0);
    // The status is matched by the handle of this play together with the value 0, so another
    // play's status could not satisfy the wait.
    ASSERT_TRUE(uitest::WaitFor([&] { return heard.HasStatus(play, 0); }, kDeadlineMs));
    // The window shows the stream's picture instead of its own background.
    const auto showsVideo = [&] {
        // RGB(255, 84, 94) is the window's own background. One differing point, centre or corner,
        // is enough, so a picture that leaves the corner uncovered still counts.
        const QImage shot = uitest::Grab(VideoWindow());
        return uitest::PixelAt(shot, 176, 144) != RGB(255, 84, 94) ||
               uitest::PixelAt(shot, 10, 10) != RGB(255, 84, 94);
    };
    ASSERT_TRUE(uitest::WaitFor(showsVideo, kDeadlineMs));
    QDir().mkpath(KV_SCREENSHOT_DIR);
    // The transport is part of the name, so the UDP and TCP runs do not overwrite each other's
    // picture.
    uitest::Grab(VideoWindow())
        .save(QString(KV_SCREENSHOT_DIR) + "/business-live-view-" +
              (GetParam() == 2 ? "tcp" : "udp") + ".png");
    EXPECT_EQ(0, business_->StopRealPlay(play));
}

TEST_P(EndToEndTest, ATalkbackCarriesTheOperatorsToneOutAndTheDevicesToneToTheSpeakers) {
    const std::string played = folder_.Path() + "/played.raw";
    auto devices = std::make_unique<ToneDevices>(played);
    // Taken before the devices are moved into the control. The move passes on ownership but leaves
    // the object where it is, so the reference stays usable while the control keeps it.
    kvaudio::FakePcmBackend& microphone = devices->Microphone();
    business_->SetTalkbackControl(business_->MakeTalkbackControl(std::move(devices)));
    const long handle = business_->StartTalkBack(kCamera);
    ASSERT_GE(handle, 0);
    // The device's voice playing shows the talkback stream is up.
    ASSERT_TRUE(uitest::WaitFor([&] { return SizeOf(played) >= 5 * kBlockBytes; }, kDeadlineMs));

    // A second of the operator's 1 kHz tone.
    std::vector<int16_t> tone = kvtest::SineWave(1000, kSampleRate, 0.5, kSampleRate);
    // PushCapture is given a size in bytes: 16000 samples of two bytes make 32000.
    microphone.PushCapture(tone.data(), tone.size() * 2);
    // 32000 / 1280 = 25, so the wait below ends once the only stream has carried at least 25 voice
    // packets, the whole second of tone.
    const uint64_t frames = tone.size() * 2 / kBlockBytes;
    ASSERT_TRUE(platform_->WaitForStreams(
        [&](const std::vector<kvtest::StreamInfo>& streams) {
            return streams.size() == 1 && streams[0].voicePackets >= frames;
        },
        std::chrono::milliseconds(kDeadlineMs)));
    const kvtest::StreamInfo stream = platform_->Streams().front();
    // The platform received coded voice, so it is decoded to samples before it can be compared
    // with the tone that went in.
    const std::vector<int16_t> heard = kvtest::DecodeTalkbackFrames(stream.voiceData);
    // The 3200 samples passed here are the first 0.2 s at 16 kHz. The lag is printed with a
    // failure to show where the two signals were lined up.
    int lag = -1;
    // The codec's own round trip gives about 23 dB; the first 0.2 s are the coder adapting.
    EXPECT_GE(kvtest::AlignedSnrDb(tone, heard, 3200, 80, &lag), 20.0) << "lag " << lag;

    // A second and a half of the device's tone on the speakers.
    ASSERT_TRUE(
        uitest::WaitFor([&] { return SizeOf(played) >= 60 * kBlockBytes / 2; }, kDeadlineMs));
    // Stopped before the file is read, so that it does not grow meanwhile. The wait above has seen
    // at least 60 * 1280 / 2 = 38400 bytes by now, which is 19200 samples or 1.2 s.
    EXPECT_EQ(0, business_->StopTalkBack());
    std::ifstream in(played, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The division drops an odd last byte, and the copy goes by the sample count, so it cannot run
    // past the vector.
    std::vector<int16_t> speakers(bytes.size() / 2);
    std::memcpy(speakers.data(), bytes.data(), speakers.size() * 2);
    // As long as what was recorded, because the file may hold more than the wait asked for; the
    // comparison finds the shift between the two tones itself.
    const std::vector<int16_t> reference =
        kvtest::SineWave(1000, kSampleRate, 0.5, speakers.size());
    EXPECT_GE(kvtest::AlignedSnrDb(reference, speakers, 3200, 80, &lag), 20.0) << "lag " << lag;
}

// The camera's planned and alarm recordings of the fixture's day.
HLV_DATA_TYPE::RECORD_FILECOND DaySearch() {
    HLV_DATA_TYPE::RECORD_FILECOND search;
    // snprintf cuts an id that is too long and ends it with a zero, so the fixed array cannot
    // overflow.
    std::snprintf(search.DeviceID, sizeof search.DeviceID, "%s", kCamera);
    // The two kinds are separate bits, so their sum of 6 asks for both in one search.
    search.RecordType = 4 + 2;
    search.StartTime = At(0);
    search.EndTime = At(23, 59, 59);
    return search;
}

TEST_P(EndToEndTest, ARecordSearchBringsEveryRecordingAndAnUploadedMarkIsFoundAgain) {
    ASSERT_TRUE(platform_->WaitForRequest(
        [](const kvtest::ReceivedRequest& r) { return r.method == "REGISTER" && r.status == 200; },
        std::chrono::milliseconds(kDeadlineMs)));
    // The search is the session's first request: its handle is above 0 all the same.
    Pages records;
    ASSERT_TRUE(business_->SetProcRecordInfoCallback(kSearchSlot, OnRecordPage, &records));
    HLV_DATA_TYPE::RECORD_FILECOND search = DaySearch();
    ASSERT_GE(business_->RecordFileQuery(kSearchSlot, &search), 0);
    // Waits for rows and not for pages, since the number of pages that 120 recordings arrive in is
    // not fixed.
    ASSERT_TRUE(uitest::WaitFor([&] { return records.Rows() >= kRecords; }, kDeadlineMs))
        << records.Rows();
    {
        // The wait ends as soon as the rows suffice, while a net thread may still be in the
        // callback, so the fields are read under the lock.
        std::lock_guard<std::mutex> guard(records.lock);
        EXPECT_EQ(records.total, kRecords);
        EXPECT_GE(records.pages, 1) << "the session may gather the platform's parts";
        EXPECT_EQ(records.rows, kRecords);
    }
    // Clears the slot while records still exists, as the callback writes through a pointer to this
    // local object.
    business_->SetProcRecordInfoCallback(kSearchSlot, nullptr, nullptr);

    KvDOMAIN::RecordMark mark;
    mark.MarkName = "进门";
    mark.CreateTime = "2013-05-07 15:00:00";
    // The mark names the same camera and lies within the day searched below, otherwise the search
    // would rightly leave it out.
    std::snprintf(mark.CameraId, sizeof mark.CameraId, "%s", kCamera);
    mark.StartTime = "2013-05-07 14:00:00";
    mark.EndTime = "2013-05-07 14:05:00";
    // A result of 0 is required before the search is sent, so the search cannot overtake the
    // upload.
    ASSERT_EQ(0, business_->UploadRecordMark(mark));
    Pages marks;
    ASSERT_TRUE(business_->SetProcRecordMarkCallback(kSearchSlot, OnMarkPage, &marks));
    HLV_DATA_TYPE::RECORD_MARKCOND condition;
    std::snprintf(condition.CameraId, sizeof condition.CameraId, "%s", kCamera);
    condition.StartTime = At(0);
    condition.EndTime = At(23, 59, 59);
    ASSERT_GE(business_->RecordMarkQuery(kSearchSlot, &condition), 0);
    ASSERT_TRUE(uitest::WaitFor([&] { return marks.Rows() >= 2; }, kDeadlineMs)) << marks.Rows();
    std::lock_guard<std::mutex> guard(marks.lock);
    EXPECT_EQ(marks.total, 2) << "the fixture's mark of the camera and the uploaded one";
    // The name is written in Chinese characters, so finding it unchanged also shows that the text
    // survives the way to the platform and back.
    EXPECT_NE(std::find(marks.markNames.begin(), marks.markNames.end(), mark.MarkName),
              marks.markNames.end());
    business_->SetProcRecordMarkCallback(kSearchSlot, nullptr, nullptr);
}

// The panel starts its searches one after the other; the platform answers the first while
// the next ones are being sent.
TEST_P(EndToEndTest, SearchesSentBackToBackEachBringTheirRecordings) {
    ASSERT_TRUE(platform_->WaitForRequest(
        [](const kvtest::ReceivedRequest& r) { return r.method == "REGISTER" && r.status == 200; },
        std::chrono::milliseconds(kDeadlineMs)));
    Pages records;
    ASSERT_TRUE(business_->SetProcRecordInfoCallback(kSearchSlot, OnRecordPage, &records));
    // One condition serves all four searches, so each must bring the same 120 recordings.
    HLV_DATA_TYPE::RECORD_FILECOND search = DaySearch();
    constexpr int kSearches = 4;
    std::vector<long> handles;
    // No wait between the sends: pages of an earlier search can arrive while a later one is still
    // being sent, which is the case under test.
    for (int i = 0; i < kSearches; ++i)
        handles.push_back(business_->RecordFileQuery(kSearchSlot, &search));
    for (long handle : handles) EXPECT_GT(handle, 0);
    // All four searches count into the same Pages, so 4 * 120 = 480 rows are due. A page lost from
    // any one of them leaves the sum short and the wait runs out.
    ASSERT_TRUE(
        uitest::WaitFor([&] { return records.Rows() >= kSearches * kRecords; }, kDeadlineMs))
        << records.Rows();
    business_->SetProcRecordInfoCallback(kSearchSlot, nullptr, nullptr);
}

// Runs each test once with 1 and once with 2, and names the runs Udp and Tcp so that a failure
// shows its transport.
INSTANTIATE_TEST_SUITE_P(Media, EndToEndTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? std::string("Tcp") : std::string("Udp");
                         });

}  // namespace business_end_to_end_test
