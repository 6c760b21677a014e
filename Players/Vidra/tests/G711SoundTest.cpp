// G.711 sound in a program stream, as cameras send it: a file and a pushed stream play it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <future>

#include "Players/Vidra/CBaseRender.h"
#include "Players/Vidra/CFilePlayer.h"
#include "Players/Vidra/CStreamPlayer.h"
#include "Players/Vidra/G711Streams.h"
#include "Players/Vidra/tests/MediaFixture.h"
#include "Testing/Platform/PsMuxer.h"

using namespace vidratest;
using namespace std::chrono_literals;

namespace g711_sound_test {

// The tone as the output heard it: 8 kHz mono, near half of full scale, 1 kHz (eight samples
// a period, so the sign turns about twice in eight samples; noise would turn it every other
// sample, silence never). A live stream's start may hold a short gap.
void ExpectTheTone(const SoundRecorder::Heard& heard) {
    EXPECT_EQ(heard.channels, 1);
    // SoundRecorder keeps the rate only when Open is told 16 bits and stores 0 otherwise, so this
    // also checks the sample size.
    EXPECT_EQ(heard.rate, 8000);
    int peak = 0;
    size_t turns = 0;
    // Counts sign changes between neighbours. Two changes in eight samples give 0.25, so 8000
    // samples should hold about 2000.
    for (size_t i = 0; i < heard.samples.size(); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(heard.samples[i])));
        if (i > 0 && (heard.samples[i - 1] < 0) != (heard.samples[i] < 0)) ++turns;
    }
    // Half of the 16-bit full scale is about 16384, and the bounds leave room on both sides for
    // the loss in G.711 coding.
    EXPECT_GT(peak, 14000);
    EXPECT_LT(peak, 18000);
    EXPECT_NEAR(static_cast<double>(turns) / static_cast<double>(heard.samples.size()), 0.25, 0.05);
}

struct Kind {
    const char* name;
    uint8_t streamType;
};
const Kind kKinds[] = {{"A-law", kvtest::PsMuxer::kALawStreamType},
                       {"mu-law", kvtest::PsMuxer::kMuLawStreamType}};

TEST(G711Sound, AProgramStreamFilePlaysItsG711Sound) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // Declared before the player, so it is destroyed after it: the recorder holds a bare
        // pointer to this object. A new one for each kind keeps the samples of the two apart.
        SoundRecorder::Heard heard;
        CFilePlayer player;
        player.SetSoundFactory([&heard] { return std::make_unique<SoundRecorder>(&heard); });
        ASSERT_EQ(player.Open(91, G711ProgramStream(kind.streamType, 2).c_str()), 1);
        ASSERT_EQ(player.Play(0), 1);
        ASSERT_EQ(player.EnableAudio(true), 0);
        // 8000 samples are one second of the two in the file. The condition runs under the
        // signal's lock, the same one that Write appends under.
        ASSERT_TRUE(heard.signal.WaitFor([&] { return heard.samples.size() >= 8000; }));
        // ExpectTheTone reads the samples without the lock, so the player is stopped first.
        player.Stop();
        ExpectTheTone(heard);
    }
}

TEST(G711Sound, APushedProgramStreamPlaysItsG711Sound) {
    Bytes stream = ReadFile(G711ProgramStream(kvtest::PsMuxer::kALawStreamType, 2));
    stream.resize(stream.size() + 2 * VBufferT::kBlockSize, 0);  // lets the last block through
    SoundRecorder::Heard heard;
    CStreamPlayer player;
    player.SetSoundFactory([&heard] { return std::make_unique<SoundRecorder>(&heard); });
    // Success is 0 here, while CFilePlayer's Open and Play report it as 1.
    ASSERT_EQ(player.Open(92), 0);
    // Play is started before there is any data, so it gets a thread of its own while this one
    // pushes the stream.
    auto play = std::async(std::launch::async, [&] { return player.Play(0); });
    ASSERT_EQ(player.Input(stream.data(), static_cast<int>(stream.size()), 0), 0);
    ASSERT_EQ(play.wait_for(20s), std::future_status::ready);
    ASSERT_EQ(play.get(), 0);
    ASSERT_EQ(player.EnableAudio(true), 0);
    // Half a second of sound is enough here: about 1000 sign changes.
    ASSERT_TRUE(heard.signal.WaitFor([&] { return heard.samples.size() >= 4000; }));
    player.Stop();
    ExpectTheTone(heard);
}

TEST(G711Sound, TheStreamMapNamesTheG711Streams) {
    const Bytes none = {0, 0, 1,    0xBC, 0, 0x0E, 0xE0, 0xFF, 0, 0,
                        0, 4, 0x1B, 0xE0, 0, 0,    1,    2,    3, 4};
    const Bytes both = {0,    0, 1,    0xBC, 0,    0x1A, 0xE0, 0xFF, 0,    2,    0xAA,
                        0xBB, 0, 14,   0x1B, 0xE0, 0,    2,    0x0A, 0x04, 0x90, 0xC0,
                        0,    0, 0x91, 0xC1, 0,    0,    1,    2,    3,    4};
    // The first 20 of 32 bytes end just before the 0x90 entry, so neither sound stream may be
    // reported.
    const Bytes cut(both.begin(), both.begin() + 20);
    struct Case {
        const char* name;
        Bytes data;
        // Expected pairs of stream id and whether it is A-law, in the order of the map.
        std::vector<std::pair<int, bool>> found;
    } cases[] = {
        {"video alone", none, {}},
        {"A-law and mu-law after descriptors", both, {{0xC0, true}, {0xC1, false}}},
        {"a map cut short", cut, {}},
        {"no map", Bytes(64, 0), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int, bool>> found;
        // Copied into pairs so that the whole list, its order included, is compared at once.
        for (const auto& s : kvvidra::FindG711Streams(c.data.data(), c.data.size()))
            found.emplace_back(s.streamId, s.aLaw);
        EXPECT_EQ(found, c.found);
    }
}

}  // namespace g711_sound_test
