// The stream player through the exported functions: pushed bytes, play start, recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <random>

#include "Players/Vidra/CStreamPlayer.h"
#include "Players/Vidra/Vidra.h"
#include "Players/Vidra/tests/MediaFixture.h"
#include "Testing/Support/Program.h"
#include "Testing/Support/TempFolder.h"

using namespace vidratest;
using namespace std::chrono_literals;

namespace stream_player_test {

constexpr auto kPlayDeadline = 20s;

struct StreamGuard {
    explicit StreamGuard(int p) : port(p) {}
    ~StreamGuard() { Spoolet_CloseStream(port); }
    int port;
};

// Pushes bytes in pieces of random size; the result of the first refused piece, or 0.
int Push(int port, const Bytes& bytes, unsigned seed, size_t maxPiece = 20000) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> piece(1, maxPiece);
    for (size_t at = 0; at < bytes.size();) {
        const size_t n = std::min(piece(random), bytes.size() - at);
        const int result = Spoolet_InputSteam(port, bytes.data() + at, static_cast<int>(n), 0);
        if (result != 0) return result;
        at += n;
    }
    return 0;
}

// Bytes only become readable in whole blocks: a tail of padding lets the last ones through.
Bytes WithTail(Bytes bytes) {
    bytes.resize(bytes.size() + 2 * VBufferT::kBlockSize, 0);
    return bytes;
}

TEST(StreamPlayer, PlaysAProgramStreamPushedInRandomPieces) {
    const std::string file = ProgramStream(160, 120, 4);
    const std::vector<Bytes> reference = ReferenceFrames(file, 160, 120);
    FrameCollector collector;
    StreamGuard guard(0);  // any port serves a stream, 0 too
    ASSERT_EQ(Spoolet_OpenStream(0), 0);
    ASSERT_EQ(Spoolet_SetDecodeCB(0, &FrameCollector::Callback, &collector), 0);
    auto play = std::async(std::launch::async, [] { return Spoolet_PlayStream(0, 0); });
    ASSERT_EQ(Push(0, WithTail(ReadFile(file)), 7), 0);
    ASSERT_EQ(play.wait_for(kPlayDeadline), std::future_status::ready);
    ASSERT_EQ(play.get(), 0);
    // A live decoder keeps the newest pictures until more of the stream comes.
    ASSERT_TRUE(collector.WaitForCount(reference.size() - 2));
    int size[2] = {};
    EXPECT_EQ(Spoolet_GetResolution(0, size), 0);
    EXPECT_EQ(size[0], 160);
    EXPECT_EQ(Spoolet_CloseStream(0), 0);
    std::lock_guard<std::mutex> lock(collector.lock);
    ASSERT_LE(collector.frames.size(), reference.size());
    for (size_t i = 0; i < collector.frames.size(); ++i) {
        ASSERT_EQ(collector.frames[i], reference[i]) << "picture " << i;
    }
}

TEST(StreamPlayer, PlayWaitsForAWholeBlock) {
    const Bytes stream = WithTail(ReadFile(ProgramStream(160, 120, 4)));
    StreamGuard guard(81);
    ASSERT_EQ(Spoolet_OpenStream(81), 0);
    ASSERT_EQ(Spoolet_InputSteam(81, stream.data(), 5001, 0), 0);
    auto play = std::async(std::launch::async, [] { return Spoolet_PlayStream(81, 0); });
    EXPECT_EQ(play.wait_for(150ms), std::future_status::timeout);
    const Bytes rest(stream.begin() + 5001, stream.end());
    ASSERT_EQ(Push(81, rest, 3), 0);
    ASSERT_EQ(play.wait_for(kPlayDeadline), std::future_status::ready);
    EXPECT_EQ(play.get(), 0);
}

TEST(StreamPlayer, StoppingAWaitingPlayFailsIt) {
    StreamGuard guard(82);
    ASSERT_EQ(Spoolet_OpenStream(82), 0);
    ASSERT_EQ(Spoolet_InputSteam(82, "abc", 3, 0), 0);
    auto play = std::async(std::launch::async, [] { return Spoolet_PlayStream(82, 0); });
    EXPECT_EQ(play.wait_for(50ms), std::future_status::timeout);
    EXPECT_EQ(Spoolet_CloseStream(82), 0);
    ASSERT_EQ(play.wait_for(kPlayDeadline), std::future_status::ready);
    EXPECT_EQ(play.get(), -6);
    EXPECT_EQ(Spoolet_InputSteam(82, "abc", 3, 0), -1);  // the port is empty now
}

TEST(StreamPlayer, InputResults) {
    CStreamPlayer player;
    ASSERT_EQ(player.Open(83), 0);
    const char byte = 0;
    EXPECT_EQ(player.Input(nullptr, 10, 0), -5);
    EXPECT_EQ(player.Input(&byte, 0, 0), -5);
    EXPECT_EQ(player.Input(&byte, 1, 0), 0);
    player.Stop();
    EXPECT_EQ(player.Input(&byte, 1, 0), -1);
    EXPECT_EQ(player.Play(0), -1);
}

TEST(StreamPlayer, RecordsThePushedBytesAsTheyCame) {
    TempFolder folder;
    const std::string path = folder.File("rec/a/stream.ps");
    StreamGuard guard(84);
    ASSERT_EQ(Spoolet_OpenStream(84), 0);
    EXPECT_EQ(Spoolet_StartRecord(84, "relative/stream.ps"), -1);
    ASSERT_EQ(Spoolet_InputSteam(84, "before", 6, 0), 0);
    ASSERT_EQ(Spoolet_StartRecord(84, path.c_str()), 0);
    EXPECT_EQ(Spoolet_StartRecord(84, folder.File("other.ps").c_str()), -1);
    const Bytes stream = ReadFile(ProgramStream(160, 120, 1));
    ASSERT_EQ(Push(84, stream, 5, 3000), 0);
    EXPECT_EQ(Spoolet_StopRecord(84), 0);
    EXPECT_EQ(Spoolet_StopRecord(84), 0);
    ASSERT_EQ(Spoolet_InputSteam(84, "after", 5, 0), 0);
    EXPECT_EQ(ReadFile(path), stream);
    EXPECT_EQ(Spoolet_StopRecord(85), 0);  // no player
    EXPECT_EQ(Spoolet_StartRecord(85, path.c_str()), -1);
}

// Started in the middle of a group of pictures, the recording waits for the next key frame:
// it begins with that pack, holds the stream as it came from there on, and decodes from its
// first picture.
TEST(StreamPlayer, ARecordingBeginsAtTheNextKeyFrameWithItsParameterSets) {
    TempFolder folder;
    const Bytes stream = ReadFile(ProgramStream(160, 120, 4));
    const std::string path = folder.File("mid.ps");
    StreamGuard guard(88);
    ASSERT_EQ(Spoolet_OpenStream(88), 0);
    const size_t half = stream.size() / 2 + 777;
    ASSERT_EQ(Push(88, Bytes(stream.begin(), stream.begin() + half), 3, 3000), 0);
    ASSERT_EQ(Spoolet_StartRecord(88, path.c_str()), 0);
    ASSERT_EQ(Push(88, Bytes(stream.begin() + half, stream.end()), 5, 3000), 0);
    ASSERT_EQ(Spoolet_StopRecord(88), 0);
    const Bytes record = ReadFile(path);
    ASSERT_GT(record.size(), 4u);
    ASSERT_LT(record.size(), stream.size() - half);
    EXPECT_TRUE(std::equal(record.begin(), record.end(), stream.end() - record.size()))
        << "the stream's tail as it came";
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 4), (Bytes{0, 0, 1, 0xBA})) << "a pack";
    const kvtest::ProgramResult decoded =
        kvtest::RunProgram({"ffmpeg", "-v", "error", "-i", path, "-f", "null", "-"});
    EXPECT_EQ(decoded.exitCode, 0);
    EXPECT_EQ(decoded.output, "") << "every picture decodes";

}

TEST(StreamPlayer, AFullBufferAfterParsingDropsInputAndKeepsItOutOfTheRecord) {
    TempFolder folder;
    const Bytes stream = WithTail(ReadFile(ProgramStream(160, 120, 4)));
    StreamGuard guard(86);
    ASSERT_EQ(Spoolet_OpenStream(86), 0);
    auto play = std::async(std::launch::async, [] { return Spoolet_PlayStream(86, 0); });
    ASSERT_EQ(Push(86, stream, 11), 0);
    ASSERT_EQ(play.wait_for(kPlayDeadline), std::future_status::ready);
    ASSERT_EQ(play.get(), 0);
    // Paused, the decoder takes nothing: the queues fill, then the buffer.
    ASSERT_EQ(Spoolet_PausePlay(86, 1), 0);
    ASSERT_EQ(Spoolet_StartRecord(86, folder.File("r.ps").c_str()), 0);
    size_t accepted = 0;
    int result = 0;
    for (int round = 0; round < 40 && result == 0; ++round) {
        for (size_t at = 0; at < stream.size() && result == 0; at += 4096) {
            const int n = static_cast<int>(std::min<size_t>(4096, stream.size() - at));
            result = Spoolet_InputSteam(86, stream.data() + at, n, 0);
            if (result == 0) accepted += static_cast<size_t>(n);
        }
    }
    EXPECT_EQ(result, 102);
    ASSERT_EQ(Spoolet_StopRecord(86), 0);
    EXPECT_EQ(ReadFile(folder.File("r.ps")).size(), accepted);
    // Clearing on overflow takes the bytes.
    EXPECT_EQ(Spoolet_InputSteam(86, stream.data(), 4096, 1), 0);
}

TEST(StreamPlayer, AWindowThatCannotShowPicturesFailsTheVideoOutput) {
    const Bytes stream = WithTail(ReadFile(ProgramStream(160, 120, 4)));
    StreamGuard guard(87);
    ASSERT_EQ(Spoolet_OpenStream(87), 0);
    auto play = std::async(std::launch::async, [] { return Spoolet_PlayStream(87, 0x7FFFFFF0); });
    ASSERT_EQ(Push(87, stream, 13), 0);
    ASSERT_EQ(play.wait_for(kPlayDeadline), std::future_status::ready);
    ASSERT_EQ(play.get(), 0);
    // The rendering thread finds no such window and stops the player.
    EXPECT_TRUE(PollUntil([] { return Spoolet_InputSteam(87, "x", 1, 0) == -1306; }));
}

// Once a probe has read the stream without running out of it and found no picture, more of
// the stream changes nothing: the play start fails as a file's open does.
TEST(StreamPlayer, PlayFailsOnAStreamWithNoPicture) {
    const Bytes sound = WithTail(ReadFile(SoundOnlyProgramStream(30)));
    for (const bool pushedFirst : {true, false}) {
        SCOPED_TRACE(pushedFirst ? "pushed before the play" : "pushed while the play waits");
        StreamGuard guard(83);
        ASSERT_EQ(Spoolet_OpenStream(83), 0);
        if (pushedFirst) {
            ASSERT_EQ(Push(83, sound, 5), 0);
        }
        auto play = std::async(std::launch::async, [] { return Spoolet_PlayStream(83, 0); });
        if (!pushedFirst) Push(83, sound, 5, 4000);
        ASSERT_EQ(play.wait_for(kPlayDeadline), std::future_status::ready);
        EXPECT_EQ(play.get(), kSpooletErrFailed);
        EXPECT_EQ(Spoolet_CloseStream(83), 0);
    }
}

}  // namespace stream_player_test
