// The stand-ins' core plays every format FFmpeg reads once the vendor framing is off: the
// pictures it hands on are the ones ffmpeg itself decodes.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "Platform/VendorPlayers/Core/CorePlayer.h"
#include "Platform/VendorPlayers/Core/PicturePacking.h"
#include "Platform/VendorPlayers/Core/StreamDeframer.h"
#include "Platform/VendorPlayers/tests/StandInMedia.h"
#include "Testing/Support/TempFolder.h"

using standin::Bytes;

namespace {

// Gathers what the player hands over so that a test thread can wait for it. The callbacks change
// the fields under the lock and then signal. Each test declares its collector before its player,
// so the player is destroyed first and never outlives the sink it refers to.
class Collector final : public vpcore::CoreSink {
public:
    void OnPicture(const vpcore::Picture& picture) override {
        // Packing happens before the lock is taken, so the lock covers just the move into the
        // list. The kUV order matches the yuv420p layout of the reference pictures.
        Bytes packed;
        vpcore::PackPlanes(picture, vpcore::ChromaOrder::kUV, packed);
        Change([&] {
            pictures.push_back(std::move(packed));
            width = picture.width;
            height = picture.height;
        });
    }
    void OnSound(const vpcore::Sound& sound) override {
        Change([&] { soundBytes += sound.bytes; });
    }
    void OnPresented() override {}
    void OnFileEnd() override {
        Change([&] { ended = true; });
    }

    // The predicate runs with the lock held, so it reads the guarded fields directly. Calling
    // Count() in it would lock the same non-recursive mutex twice. Gives false if the condition
    // still fails after 20 seconds.
    bool WaitFor(const std::function<bool()>& ready) {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(20), ready);
    }
    // Takes the lock itself, so it is for use outside WaitFor predicates and outside scopes that
    // already hold the lock.
    size_t Count() {
        std::lock_guard<std::mutex> guard(lock);
        return pictures.size();
    }

    std::mutex lock;
    std::condition_variable changed;
    std::vector<Bytes> pictures;  // guarded by lock
    int width = 0;                // guarded by lock
    int height = 0;               // guarded by lock
    int soundBytes = 0;           // guarded by lock
    bool ended = false;           // guarded by lock

private:
    // The inner scope gives the lock back before the signal, so a woken waiter can take it at
    // once.
    void Change(const std::function<void()>& change) {
        {
            std::lock_guard<std::mutex> guard(lock);
            change();
        }
        changed.notify_all();
    }
};

// One second at 25 pictures a second gives the 25 pictures that the file tests count.
const standin::Clip kPattern{"testsrc", 160, 120, 1.0, false};
// Fifteen of the clip's 25 pictures are enough: the pushed streams are given no end mark, so the
// tests do not wait for the last ones.
constexpr size_t kCompared = 15;
// Fast play: the pictures of a second come in a fraction of it.
constexpr double kFast = 16.0;

// Functions instead of ready bytes, so a clip is made or read when its case runs. The reference is
// the path of a file that ffmpeg decodes for the expected pictures.
struct Format {
    const char* what;
    std::function<Bytes()> bytes;
    std::function<std::string()> reference;
};

// Wrapped entries name the unwrapped file as their reference, because the framing must not change
// a single picture. The lambdas capture es, ps and ts by copy: these are locals and are gone once
// the list is returned.
std::vector<Format> Formats() {
    auto es = [] { return standin::H264File(kPattern); };
    auto ps = [] { return standin::ProgramStreamFile(kPattern); };
    auto ts = [] { return standin::TransportStreamFile(kPattern); };
    return {
        {"program stream", [=] { return standin::ReadFile(ps()); }, ps},
        {"program stream after an IMKH head",
         [=] { return standin::Join(standin::ImkhHead(), standin::ReadFile(ps())); }, ps},
        {"DHAV frames", [=] { return standin::DhavFrames(standin::ReadFile(es())); }, es},
        {"DHAV frames with sound frames",
         [=] { return standin::DhavFramesWithSound(standin::ReadFile(es())); }, es},
        {"transport stream", [=] { return standin::ReadFile(ts()); }, ts},
        {"raw H.264", [=] { return standin::ReadFile(es()); }, es},
    };
}

// The caller must already have waited for kCompared pictures, since the collector's list is
// indexed without a check. The reference is decoded before the lock is taken, so the player's
// callbacks are not held up while ffmpeg runs.
void ExpectReferencePictures(Collector& collector, const std::string& reference) {
    const std::vector<Bytes> expected = standin::ReferencePictures(reference, 160, 120);
    ASSERT_GE(expected.size(), kCompared);
    std::lock_guard<std::mutex> guard(collector.lock);
    EXPECT_EQ(collector.width, 160);
    EXPECT_EQ(collector.height, 120);
    for (size_t i = 0; i < kCompared; ++i)
        EXPECT_TRUE(collector.pictures[i] == expected[i]) << "picture " << i;
}

TEST(CorePlayerTest, PushedStreamsOfEveryFormatGiveFfmpegsPictures) {
    for (const Format& format : Formats()) {
        SCOPED_TRACE(format.what);
        Collector collector;
        vpcore::CorePlayer player(collector);
        ASSERT_TRUE(player.OpenStream(vpcore::CorePlayer::kDefaultBufferBytes));
        ASSERT_TRUE(player.SetSpeed(kFast));
        ASSERT_TRUE(player.Play(0));
        // Pieces of 1000 bytes cut through heads, frames and start codes, so the player has to
        // join them again. Each push must be accepted, so the buffer has to hold whatever has not
        // been played yet.
        for (const Bytes& piece : standin::Split(format.bytes(), 1000))
            ASSERT_EQ(player.Push(piece.data(), piece.size()),
                      vpcore::CorePlayer::PushResult::kAccepted);
        ASSERT_TRUE(collector.WaitFor([&] { return collector.pictures.size() >= kCompared; }));
        ExpectReferencePictures(collector, format.reference());
        int width = 0, height = 0;
        EXPECT_TRUE(player.PictureSize(&width, &height));
        EXPECT_EQ(width, 160);
        player.Close();
    }
}

// More junk than the format guess reads: the player finds the stream at its next start code.
TEST(CorePlayerTest, PushedStreamsAfterJunkPlayFromTheirStart) {
    // This length has to stay under StreamDeframer::kMaxJunk, because longer junk is no longer
    // skipped.
    const Bytes junk = standin::Junk(100 * 1024);
    for (const Format& format : Formats()) {
        if (std::string(format.what) == "raw H.264") continue;  // no start code is searched for
        SCOPED_TRACE(format.what);
        Collector collector;
        vpcore::CorePlayer player(collector);
        ASSERT_TRUE(player.OpenStream(vpcore::CorePlayer::kDefaultBufferBytes));
        ASSERT_TRUE(player.SetSpeed(kFast));
        ASSERT_TRUE(player.Play(0));
        for (const Bytes& piece : standin::Split(standin::Join(junk, format.bytes()), 1000))
            ASSERT_EQ(player.Push(piece.data(), piece.size()),
                      vpcore::CorePlayer::PushResult::kAccepted);
        ASSERT_TRUE(collector.WaitFor([&] { return collector.pictures.size() >= kCompared; }));
        ExpectReferencePictures(collector, format.reference());
        player.Close();
    }
}

TEST(CorePlayerTest, PushedBytesOfNoStreamAreReportedAtTheNextPush) {
    Collector collector;
    vpcore::CorePlayer player(collector);
    ASSERT_TRUE(player.OpenStream(vpcore::CorePlayer::kDefaultBufferBytes));
    ASSERT_TRUE(player.Play(0));
    // The 64 KiB above the limit take the player past the point where it still searches for a
    // start, and leave it more bytes in which it finds no stream.
    const Bytes junk = standin::Junk(vpcore::StreamDeframer::kMaxJunk + 64 * 1024);
    ASSERT_EQ(player.Push(junk.data(), junk.size()), vpcore::CorePlayer::PushResult::kAccepted);
    // Nothing signals the player's verdict: empty pushes ask for it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // An empty push adds no bytes and still returns the current state. The deadline ends the loop
    // if the verdict never comes, and the check after it then fails instead of the test hanging.
    while (player.Push(nullptr, 0) == vpcore::CorePlayer::PushResult::kAccepted &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(player.Push(junk.data(), 100), vpcore::CorePlayer::PushResult::kUnreadable);
    // A new play starts over.
    ASSERT_TRUE(player.Stop());
    ASSERT_TRUE(player.Play(0));
    // The verdict belonged to the earlier play: the same junk is accepted again without a second
    // OpenStream.
    EXPECT_EQ(player.Push(junk.data(), 100), vpcore::CorePlayer::PushResult::kAccepted);
    player.Close();
}

// Plays framed files from disk, where the player finds the end by itself and reports it through
// OnFileEnd, unlike in the pushed streams.
TEST(CorePlayerTest, FilesWithVendorFramingPlayToTheirEnd) {
    kvtest::TempFolder folder;
    const Bytes es = standin::ReadFile(standin::H264File(kPattern));
    const Bytes ps = standin::ReadFile(standin::ProgramStreamFile(kPattern));
    struct Case {
        const char* what;
        Bytes bytes;
    };
    for (const Case& c : {Case{"imkh.mpg", standin::Join(standin::ImkhHead(), ps)},
                          Case{"dhav.264", standin::DhavFrames(es)}}) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.File(c.what);
        standin::WriteFile(path, c.bytes);
        Collector collector;
        vpcore::CorePlayer player(collector);
        ASSERT_TRUE(player.OpenFile(path.c_str()));
        EXPECT_TRUE(player.IsFile());
        ASSERT_TRUE(player.SetSpeed(kFast));
        ASSERT_TRUE(player.Play(0));
        // Waiting for the end and not for a number of pictures makes the count below final, so
        // both a lost and a doubled picture would show.
        ASSERT_TRUE(collector.WaitFor([&] { return collector.ended; }));
        EXPECT_EQ(collector.Count(), 25u);
    }
    // A path without a file must make OpenFile return false; the player here is a temporary that
    // goes at the end of the statement.
    Collector collector;
    EXPECT_FALSE(vpcore::CorePlayer(collector).OpenFile(folder.File("missing").c_str()));
}

TEST(CorePlayerTest, AFileOfNoMediaDoesNotOpen) {
    kvtest::TempFolder folder;
    const std::string path = folder.File("noise.bin");
    Bytes noise(5000);
    uint32_t seed = 12345;
    // A linear congruential generator whose unsigned arithmetic wraps modulo 2^32, so each run
    // gets the same noise. Bits 16 to 23 are used because the lowest bits of such a generator
    // repeat after a few steps.
    for (uint8_t& b : noise) b = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
    standin::WriteFile(path, noise);
    Collector collector;
    vpcore::CorePlayer player(collector);
    EXPECT_FALSE(player.OpenFile(path.c_str()));
    // A failed OpenFile must leave the player closed, not half open.
    EXPECT_FALSE(player.IsOpen());
}

TEST(CorePlayerTest, SoundIsDecodedBesideThePictures) {
    standin::Clip clip = kPattern;
    // The sound flag is part of the cached file's name, so this clip does not collide with the
    // silent one of the other tests.
    clip.sound = true;
    Collector collector;
    vpcore::CorePlayer player(collector);
    ASSERT_TRUE(player.OpenFile(standin::ProgramStreamFile(clip).c_str()));
    ASSERT_TRUE(player.SetSpeed(kFast));
    ASSERT_TRUE(player.Play(0));
    ASSERT_TRUE(collector.WaitFor([&] { return collector.ended; }));
    // Locked by hand because two fields are read directly while the player still exists.
    std::lock_guard<std::mutex> guard(collector.lock);
    // A second of 16-bit mono at 16 kHz, give or take a frame of the coder.
    EXPECT_NEAR(collector.soundBytes, 32000, 4608);
    EXPECT_EQ(collector.pictures.size(), 25u);
}

TEST(CorePlayerTest, PushesAreRefusedWholeWhenFullAndAfterStop) {
    Collector collector;
    vpcore::CorePlayer player(collector);
    const Bytes block(400, 1);
    EXPECT_EQ(player.Push(block.data(), block.size()), vpcore::CorePlayer::PushResult::kNotOpen);
    // Nothing drains the 1000 bytes before Play. Two blocks make 800, and a third would need 1200,
    // so it is refused whole and Buffered() stays at 800.
    ASSERT_TRUE(player.OpenStream(1000));
    EXPECT_EQ(player.Push(block.data(), block.size()), vpcore::CorePlayer::PushResult::kAccepted);
    EXPECT_EQ(player.Push(block.data(), block.size()), vpcore::CorePlayer::PushResult::kAccepted);
    EXPECT_EQ(player.Push(block.data(), block.size()), vpcore::CorePlayer::PushResult::kFull);
    EXPECT_EQ(player.Buffered(), 800u);
    // Pushes are taken between OpenStream and the first Play, but not after a Stop, until Play is
    // called again.
    ASSERT_TRUE(player.Play(0));
    ASSERT_TRUE(player.Stop());
    EXPECT_EQ(player.Push(block.data(), block.size()), vpcore::CorePlayer::PushResult::kNotOpen);
}

TEST(CorePlayerTest, TheRecordHoldsThePushedBytesAsTheyCame) {
    kvtest::TempFolder folder;
    Collector collector;
    vpcore::CorePlayer player(collector);
    ASSERT_TRUE(player.OpenStream(vpcore::CorePlayer::kDefaultBufferBytes));
    const Bytes before(100, 7);
    ASSERT_EQ(player.Push(before.data(), before.size()), vpcore::CorePlayer::PushResult::kAccepted);
    // The 100 bytes pushed before this call must not show up in the record, which has to equal the
    // stream from its first byte.
    ASSERT_TRUE(player.StartRecord(folder.File("record.bin").c_str()));
    const Bytes stream = standin::ReadFile(standin::ProgramStreamFile(kPattern));
    for (const Bytes& piece : standin::Split(stream, 4096)) player.Push(piece.data(), piece.size());
    // The record is closed before it is read back, so nothing of it is still on its way to the
    // file.
    player.StopRecord();
    EXPECT_EQ(standin::ReadFile(folder.File("record.bin")), stream);
    EXPECT_FALSE(player.StartRecord(folder.File("no/such/folder/record.bin").c_str()));
    // Started again past the stream's first picture: it waits for the next key frame, which
    // opens the stream's next run.
    ASSERT_TRUE(player.StartRecord(folder.File("again.bin").c_str()));
    // The clip has 25 pictures and a key picture every 25, so its one key picture is at the start.
    // A tail from byte 5000 therefore holds no place to begin, and the record must equal just the
    // full stream pushed after it.
    const Bytes tail(stream.begin() + 5000, stream.end());
    for (const Bytes& piece : standin::Split(tail, 4096)) player.Push(piece.data(), piece.size());
    for (const Bytes& piece : standin::Split(stream, 4096)) player.Push(piece.data(), piece.size());
    player.StopRecord();
    EXPECT_EQ(standin::ReadFile(folder.File("again.bin")), stream);
}

TEST(CorePlayerTest, StillPicturesAreBmpFilesOfThePicture) {
    Collector collector;
    vpcore::CorePlayer player(collector);
    std::vector<uint8_t> bmp;
    // With nothing opened there is no picture to capture, and the call says so by returning false.
    EXPECT_FALSE(player.CaptureBmp(bmp));
    // A width of 150 gives rows of 450 bytes, which is no multiple of 4, so the row padding of the
    // BMP format comes into play.
    const standin::Clip odd{"blue", 150, 90, 1.0, false};
    ASSERT_TRUE(player.OpenFile(standin::ProgramStreamFile(odd).c_str()));
    ASSERT_TRUE(player.Play(0));
    // A capture needs a decoded picture, so the test waits for the first one.
    ASSERT_TRUE(collector.WaitFor([&] { return !collector.pictures.empty(); }));
    ASSERT_TRUE(player.CaptureBmp(bmp));
    // Rows of 150 x 3 bytes padded to 452.
    ASSERT_EQ(bmp.size(), 54u + 452u * 90u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    // Blue, green, red of the first pixel: blue.
    EXPECT_GT(bmp[54], 200);
    // Limits instead of exact 255 and 0: the colour has been through lossy H.264 and the
    // conversion between YUV and RGB.
    EXPECT_LT(bmp[56], 60);
    player.Close();
}

}  // namespace
