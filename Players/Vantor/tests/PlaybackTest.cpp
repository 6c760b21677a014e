// Real streams through the vendor players and their stand-ins: pictures reach the caller's
// callbacks and the windows of the window layer.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <memory>

#include "Platform/Ui/tests/UiTestSupport.h"
#include "Platform/VendorPlayers/tests/StandInMedia.h"
#include "Platform/Win/DebugOutput.h"
#include "Players/Vantor/Vantor.h"
#include "Players/Vantor/tests/VantorTestSupport.h"
#include "Testing/Support/TempFolder.h"
#include "UiKit/VideoWnd.h"

using namespace vantortest;
using standin::Bytes;

namespace playback_test {

// The handle each test expects from Player_CreatePlayer. A test that creates players in a loop
// gets 1 again only because it destroys the previous one first.
constexpr int h = 1;

// Ignores the answers, because it runs whatever state the test left behind: a stream, a file,
// nothing open, or a player already destroyed. The playing stops first, then the source closes,
// and the handle goes last, since the other calls need it.
void EndPlayer() {
    Player_Stop(h);
    Player_CloseStream(h);
    Player_CloseFile(h);
    Player_DestoryPlayer(h);
}

// Ends the player when it goes. Declared after the collector its decode thread calls, it stops
// that thread before the collector goes, however the test leaves the scope.
struct PlayerEnd {
    PlayerEnd() = default;
    // A copy would end the player a second time, and possibly while the test still uses it.
    PlayerEnd(const PlayerEnd&) = delete;
    PlayerEnd& operator=(const PlayerEnd&) = delete;
    ~PlayerEnd() { EndPlayer(); }
};

class PlaybackTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(InitPlayers(FakeVidraPath()), 0); }
    // Also runs after a failed assertion, so a test that breaks off early doesn't leave its player
    // to the next one.
    void TearDown() override { EndPlayer(); }

    // Feeds the whole stream, offering a block again while the player is full.
    static void Feed(const Bytes& stream, size_t block = 4096) {
        for (const Bytes& piece : standin::Split(stream, block)) {
            int code;
            // Only the full answer is worth another try. Any other code ends the polling at once,
            // and the check after it then fails unless the code is 0. A fatal failure here leaves
            // Feed alone; the calling test goes on to its next line.
            ASSERT_TRUE(PollUntil([&] {
                code = Player_InputData(h, piece.data(), static_cast<int>(piece.size()), 0);
                return code != kPlayerInputFull;
            }));
            ASSERT_EQ(code, 0);
        }
    }
};

// Decoded colours are only roughly those that were encoded, so each channel may be off by up to
// 39. For blue (0, 0, 255), a pixel of (10, 20, 230) passes with differences of 10, 20 and 25,
// while the window's background of (255, 84, 94) fails on red alone.
bool Near(QRgb pixel, int r, int g, int b) {
    const int tolerance = 40;
    return std::abs(qRed(pixel) - r) < tolerance && std::abs(qGreen(pixel) - g) < tolerance &&
           std::abs(qBlue(pixel) - b) < tolerance;
}

// The same red program stream goes through three player types, and each has to deliver the same
// picture layout, whatever its library produces.
TEST_F(PlaybackTest, DecodedPicturesReachTheCallerAsI420) {
    standin::Clip red{"red", 160, 120, 1.0, true};
    const Bytes ps = standin::ReadFile(standin::ProgramStreamFile(red));
    for (int type : {'c', 'd', 'e'}) {
        SCOPED_TRACE(static_cast<char>(type));
        PictureCollector collector;
        PlayerEnd end;
        ASSERT_EQ(Player_CreatePlayer(type), h);
        ASSERT_EQ(Player_SetDecCallback(h, &PictureCollector::Callback, &collector), 0);
        ASSERT_EQ(Player_OpenStream(h, nullptr, 0, 0), 0);
        // Window 0: nothing is drawn, and the pictures go to the callback only.
        ASSERT_EQ(Player_PlayStream(h, 0), 0);
        Feed(ps);
        ASSERT_TRUE(collector.WaitForCount(5));
        // Stopped before the lock is taken. The guard is held to the end of the pass, over the
        // close and the destroy, so no callback may still be running that would wait for the same
        // lock.
        ASSERT_EQ(Player_Stop(h), 0);
        std::lock_guard<std::mutex> guard(collector.lock);
        EXPECT_EQ(collector.port, h);
        EXPECT_EQ(collector.width, 160);
        EXPECT_EQ(collector.height, 120);
        // An I420 picture has a full plane of Y and quarter planes of U and V: 19,200 + 4,800 +
        // 4,800 = 28,800 bytes for 160 x 120.
        for (const Bytes& picture : collector.pictures) {
            // Sound frames of the stream never arrive as pictures.
            ASSERT_EQ(picture.size(), 160u * 120u * 3u / 2u);
            // Red: U low, V high, in that order.
            EXPECT_NEAR(standin::PlaneMean(picture, 160, 120, 0), 81, 8);
            // Swapped colour planes would give about 240 here and 90 for the next one.
            EXPECT_NEAR(standin::PlaneMean(picture, 160, 120, 1), 90, 8);
            EXPECT_NEAR(standin::PlaneMean(picture, 160, 120, 2), 240, 8);
        }
        Player_CloseStream(h);
        ASSERT_EQ(Player_DestoryPlayer(h), 0);
    }
}

// Without a Player_OpenStream, the player opens the stream itself once a block is exactly the
// head. Blocks that come before it are accepted but don't reach the library.
TEST_F(PlaybackTest, APlayCtrlStreamOpensOnItsHeadAmongTheData) {
    PictureCollector collector;
    PlayerEnd end;
    ASSERT_EQ(Player_CreatePlayer('c'), h);
    ASSERT_EQ(Player_SetDecCallback(h, &PictureCollector::Callback, &collector), 0);
    const Bytes head = standin::ImkhHead();
    const Bytes longer = standin::Join(head, Bytes{0});
    PlayCtrlLog().Clear();
    // Begins as the head does but is one byte too long, so it doesn't count as one.
    EXPECT_EQ(Player_InputData(h, longer.data(), 41, 1), 0);
    // The right length, but shifted by one byte, so the beginning is wrong. Length and content
    // must both fit.
    EXPECT_EQ(Player_InputData(h, longer.data() + 1, 40, 1), 0);
    EXPECT_TRUE(PlayCtrlLog().Calls().empty());
    EXPECT_EQ(Player_InputData(h, head.data(), 40, 1), 0);
    EXPECT_EQ(PlayCtrlLog().Calls().size(), 2u);  // the open mode and the stream
    ASSERT_EQ(Player_PlayStream(h, 0), 0);
    Feed(standin::ReadFile(standin::ProgramStreamFile({"blue", 160, 120, 1.0, false})));
    EXPECT_TRUE(collector.WaitForCount(1));
}

// Adds a real video window inside a popup parent, so that a test can look at the pixels a player
// draws and at the messages the parent receives.
class WindowPlaybackTest : public PlaybackTest {
protected:
    void SetUp() override {
        PlaybackTest::SetUp();
        ASSERT_TRUE(parent_.CreatePopup(CRect(0, 0, 340, 260)));
        parent_.ShowWindow(SW_SHOW);
        // From 10 to 330 and from 10 to 250, the window is 320 x 240, which puts its centre at
        // (160, 120), the point Centre reads.
        ASSERT_TRUE(video_.Create(CRect(10, 10, 330, 250), &parent_, 7));
    }
    void TearDown() override {
        // The player ends before its windows do, so it isn't left drawing into one that has been
        // destroyed.
        PlaybackTest::TearDown();
        video_.DestroyWindow();
        parent_.DestroyWindow();
    }
    QRgb Centre() { return uitest::Grab(video_).pixel(160, 120); }

    uitest::RecordingWnd parent_;
    CVideoWnd video_;
};

// Each player type gets the blue clip in a container its library reads, and all of them draw into
// the same window, one after the other.
TEST_F(WindowPlaybackTest, EveryVendorPlaysItsStreamIntoAVideoWindow) {
    const standin::Clip blue{"blue", 160, 120, 1.0, false, true};
    const Bytes es = standin::ReadFile(standin::H264File(blue));
    const Bytes ps = standin::ReadFile(standin::ProgramStreamFile(blue));
    struct Case {
        int type;
        const char* what;
        Bytes head;    // handed to Player_OpenStream
        Bytes stream;  // fed after the play
    };
    const Case cases[] = {
        {'c', "program stream with its IMKH head", standin::ImkhHead(), ps},
        {'d', "DHAV frames", {}, standin::DhavFrames(es)},
        {'e', "transport stream", {}, standin::ReadFile(standin::TransportStreamFile(blue))},
        {'a', "raw H.264", {}, es},
        {'f', "program stream", {}, ps},
    };
    const HWND window = video_.GetSafeHwnd();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Player_CreatePlayer(c.type), h);
        // An empty vector's data() needn't be null, so a case without a head passes null
        // explicitly, with length 0.
        ASSERT_EQ(Player_OpenStream(h, c.head.empty() ? nullptr : c.head.data(),
                                    static_cast<int>(c.head.size()), 0),
                  0);
        ASSERT_EQ(Player_PlayStream(h, window), 0);
        Feed(c.stream);
        // Waits for the colour rather than a time, because decoding and drawing go on after Feed
        // has returned.
        EXPECT_TRUE(uitest::WaitFor([&] { return Near(Centre(), 0, 0, 255); }, 20000))
            << std::hex << Centre();
        EXPECT_EQ(Player_Stop(h), 0);
        // Closing and destroying free handle 1, which the next pass has to be given again.
        Player_CloseStream(h);
        ASSERT_EQ(Player_DestoryPlayer(h), 0);
        // The window shows its own background again.
        EXPECT_TRUE(uitest::WaitFor([&] { return Near(Centre(), 255, 84, 94); }));
    }
}

TEST_F(WindowPlaybackTest, AStreamWhoseWindowIsGoneReportsItsVideoOutput) {
    const Bytes ps =
        standin::ReadFile(standin::ProgramStreamFile({"blue", 160, 120, 1.0, false, true}));
    ASSERT_EQ(Player_CreatePlayer('c'), h);
    ASSERT_EQ(Player_OpenStream(h, nullptr, 0, 0), 0);
    ASSERT_EQ(Player_PlayStream(h, video_.GetSafeHwnd()), 0);
    Feed(ps);
    // Blue must be on the screen first; otherwise the window could go before the player had ever
    // drawn into it.
    ASSERT_TRUE(uitest::WaitFor([&] { return Near(Centre(), 0, 0, 255); }));
    video_.DestroyWindow();
    // The stream goes on as a camera's would, until the player tells of its window.
    const std::vector<Bytes> pieces = standin::Split(ps, 4096);
    size_t next = 0;
    int code = 0;
    EXPECT_TRUE(PollUntil([&] {
        // Goes round the pieces for as long as the polling lasts: with three of them, 0, 1, 2, 0
        // and so on. Unlike in Feed, a refused piece isn't offered again, since the index moves on
        // whatever the answer was.
        const Bytes& piece = pieces[next++ % pieces.size()];
        code = Player_InputData(h, piece.data(), static_cast<int>(piece.size()), 1);
        return code == kPlayerErrVideoOutput;
    }));
}

// Registers both kinds of notice for the end of a file and expects both to arrive, for two player
// types.
TEST_F(WindowPlaybackTest, AFileEndsWithItsCallbackAndItsMessage) {
    const std::string file = standin::ProgramStreamFile({"blue", 160, 120, 2.5, false, true});
    constexpr UINT kEndMessage = WM_USER + 77;
    for (int type : {'c', 'd'}) {
        SCOPED_TRACE(static_cast<char>(type));
        // Both passes use the same parent window, so the first one's message would otherwise
        // satisfy the second one's wait.
        parent_.received.clear();
        struct Ended {
            static void Callback(int port, void* user) {
                static_cast<std::atomic<int>*>(user)->store(port);
            }
        };
        // Atomic, as the callback may come on a thread of the player. It starts at 0, which is not
        // the handle, so a callback that never came is noticed.
        std::atomic<int> endedPort{0};
        ASSERT_EQ(Player_CreatePlayer(type), h);
        ASSERT_EQ(Player_SetFileEndCallback(h, &Ended::Callback, &endedPort), 0);
        ASSERT_EQ(Player_SetFileEndMsg(h, parent_.GetSafeHwnd(), kEndMessage), 0);
        ASSERT_EQ(Player_OpenFile(h, file.c_str()), 0);
        ASSERT_EQ(Player_PlayFile(h, video_.GetSafeHwnd()), 0);
        // Speeds the playing up twice, so the end of the 2.5 second file comes sooner.
        ASSERT_EQ(Player_Fast(h), 0);
        ASSERT_EQ(Player_Fast(h), 0);
        EXPECT_TRUE(uitest::WaitFor([&] { return !parent_.Of(kEndMessage).empty(); }, 20000));
        // Checked without a wait of its own, so the callback must have come by the time the
        // message is seen.
        EXPECT_EQ(endedPort, h);
        const auto messages = parent_.Of(kEndMessage);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].wParam, static_cast<WPARAM>(h));
        int seconds = -1;
        EXPECT_EQ(Player_GetFileTime(h, &seconds), 0);
        // Whole seconds with the fraction dropped: 2.5 gives 2.
        EXPECT_EQ(seconds, 2);
        EXPECT_EQ(Player_CloseFile(h), 0);
        ASSERT_EQ(Player_DestoryPlayer(h), 0);
    }
}

// Fills the library's buffer without playing, then compares the size of the record with the blocks
// offered. A block the library takes is recorded; one it refuses is recorded only when marked
// live.
TEST_F(PlaybackTest, AFullPlayCtrlTakesNothingAndRecordsOnlyLiveBlocks) {
    kvtest::TempFolder folder;
    const std::string record = folder.File("records/hik.ps");
    ASSERT_EQ(Player_CreatePlayer('c'), h);
    ASSERT_EQ(Player_OpenStream(h, nullptr, 0, 0), 0);
    ASSERT_EQ(Player_StartRecord(h, record.c_str()), 0);
    // Not playing: the library's 1,280,000 bytes fill up.
    const Bytes block(100000, 0x47);
    int accepted = 0;
    while (Player_InputData(h, block.data(), 100000, 0) == 0) ASSERT_LE(++accepted, 13);
    // 12 blocks make 1,200,000 bytes, and a 13th would need 1,300,000, more than the buffer holds.
    // The limit in the loop above only keeps it from running on if the buffer never fills.
    EXPECT_EQ(accepted, 12);
    // Offered again later: not recorded now. Live: recorded although the library refused it.
    EXPECT_EQ(Player_InputData(h, block.data(), 100000, 1), kPlayerInputFull);
    Player_StopRecord(h);
    // The 12 accepted blocks and the refused live one: 13 x 100,000. Had the refused block that
    // wasn't live been written too, the file would hold 1,400,000.
    EXPECT_EQ(std::filesystem::file_size(record), 1300000u);
    // Never recorded: nothing to stop.
    ASSERT_EQ(Player_DestoryPlayer(h), 0);
    ASSERT_EQ(Player_CreatePlayer('c'), h);
    Player_StopRecord(h);
}

TEST_F(PlaybackTest, PlayCtrlStillPicturesTakeTheirBufferByPictureSize) {
    kvtest::TempFolder folder;
    kvwin::DebugOutputCapture capture;
    struct Case {
        int width;
        int height;
        // Nine bytes a pixel at height 288 and four at height 576, plus 54 for the bitmap's
        // headers: 1,824,822 and 1,622,070 bytes.
        size_t buffer;  // what the adaptor hands the library
    };
    for (const Case c :
         {Case{704, 288, 704u * 288u * 9u + 54u}, Case{704, 576, 704u * 576u * 4u + 54u}}) {
        SCOPED_TRACE(c.height);
        ASSERT_EQ(Player_CreatePlayer('c'), h);
        ASSERT_EQ(Player_OpenStream(h, nullptr, 0, 0), 0);
        ASSERT_EQ(Player_PlayStream(h, 0), 0);
        Feed(standin::ReadFile(standin::ProgramStreamFile({"blue", c.width, c.height, 1.0, false})),
             65536);
        int size[2] = {};
        // Feed returns once the data is accepted, which may be before the first picture is
        // decoded, so the size is polled for.
        ASSERT_TRUE(PollUntil([&] { return Player_GetResolution(h, size) == 0; }));
        EXPECT_EQ(size[0], c.width);
        EXPECT_EQ(size[1], c.height);
        const std::string path = folder.File(std::to_string(c.height) + "/still.bmp");
        PlayCtrlLog().Clear();
        ASSERT_EQ(Player_CapPic(h, path.c_str()), 0);
        const auto calls = PlayCtrlLog().Calls();
        // The log was cleared just before the capture, so these two calls are all it made, and the
        // second is the one that carries the buffer's size.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[1], "PlayM4_GetBMP(1,ptr," + std::to_string(c.buffer) + ",ptr)");
        EXPECT_TRUE(capture.Contains("\n ===Capture Size " + std::to_string(c.width) + "，" +
                                     std::to_string(c.height) + "===="));
        const Bytes bmp = standin::ReadFile(path);
        // The file holds the picture, not the larger buffer. A row takes 704 x 3 = 2,112 bytes, a
        // multiple of four and so without padding, which gives 608,310 bytes at height 288.
        ASSERT_EQ(bmp.size(), 54u + static_cast<size_t>(c.width) * 3 * c.height);
        EXPECT_EQ(bmp[0], 'B');
        Player_Stop(h);
        Player_CloseStream(h);
        ASSERT_EQ(Player_DestoryPlayer(h), 0);
    }
    // A folder that cannot be made: nothing asked of the library, no file.
    ASSERT_EQ(Player_CreatePlayer('c'), h);
    PlayCtrlLog().Clear();
    EXPECT_EQ(Player_CapPic(h, "relative/still.bmp"), -6);
    EXPECT_TRUE(PlayCtrlLog().Calls().empty());
    EXPECT_TRUE(capture.Contains("\n ===Capture CreateDir failed===="));
}

TEST_F(PlaybackTest, PlayCtrlReportsTheRateItShows) {
    ASSERT_EQ(Player_CreatePlayer('c'), h);
    float fps = -1;
    EXPECT_EQ(Player_GetPlayFPS(h, &fps), -6);  // nothing open
    ASSERT_EQ(Player_OpenStream(h, nullptr, 0, 0), 0);
    ASSERT_EQ(Player_PlayStream(h, 0), 0);
    Feed(standin::ReadFile(standin::ProgramStreamFile({"blue", 160, 120, 2.0, false})));
    // An answer of 0 alone isn't enough: the rate itself may still be 0 until pictures have been
    // shown.
    ASSERT_TRUE(PollUntil([&] { return Player_GetPlayFPS(h, &fps) == 0 && fps > 0; }));
    EXPECT_LE(fps, 60.0f);
}

TEST_F(PlaybackTest, NetPlaySDKSkipsPicturesTooLargeForItsBuffer) {
    // Asks the library directly how many pictures it has played. The collector can't serve as the
    // signal, because in the second case nothing ever reaches it.
    auto playedFrames =
        reinterpret_cast<int (*)(int)>(NetPlayLog().Symbol("LC_PLAYM4_GetPlayedFrames"));
    ASSERT_NE(playedFrames, nullptr);
    struct Case {
        int width;
        int height;
        bool delivered;
    };
    // 800 x 800 fills the 960,000 bytes exactly; 816 x 800 would not fit.
    for (const Case c : {Case{800, 800, true}, Case{816, 800, false}}) {
        SCOPED_TRACE(c.width);
        PictureCollector collector;
        PlayerEnd end;
        ASSERT_EQ(Player_CreatePlayer('e'), h);
        ASSERT_EQ(Player_SetDecCallback(h, &PictureCollector::Callback, &collector), 0);
        ASSERT_EQ(Player_OpenStream(h, nullptr, 0, 0), 0);
        ASSERT_EQ(Player_PlayStream(h, 0), 0);
        Feed(standin::ReadFile(standin::ProgramStreamFile({"blue", c.width, c.height, 1.0, false})),
             65536);
        // The second picture is counted only after the first one's callback returned.
        ASSERT_TRUE(PollUntil([&] { return playedFrames(h) >= 2; }));
        {
            // The inner block gives the lock back before Player_Stop. The stream may still be
            // playing, and a callback waiting for the lock would hold up the thread that the stop
            // has to end.
            std::lock_guard<std::mutex> guard(collector.lock);
            ASSERT_EQ(collector.pictures.empty(), !c.delivered);
            if (c.delivered) {
                EXPECT_EQ(collector.pictures[0].size(), 960000u);
            }
        }
        Player_Stop(h);
        Player_CloseStream(h);
        ASSERT_EQ(Player_DestoryPlayer(h), 0);
    }
}

}  // namespace playback_test
