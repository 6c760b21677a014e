// A talkback's audio path: a tone pushed in pieces of any size, encoded, pushed back in other
// pieces and decoded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Players/Tamb/AudioCodecInterface.h"
#include "Players/Tamb/tests/TambTestSupport.h"
#include "Testing/Support/AudioMetrics.h"

using tambtest::CodecRecorder;

namespace {

constexpr int kFrames = 50;  // two seconds

void PushInPieces(const tambtest::HalfOps& half, int handle, const std::vector<unsigned char>& data,
                  const std::vector<int>& sizes) {
    size_t at = 0;
    for (size_t i = 0; at < data.size(); ++i) {
        const int size = std::min<int>(sizes[i % sizes.size()], static_cast<int>(data.size() - at));
        ASSERT_EQ(half.push(handle, data.data() + at, size), kAcOk);
        at += size;
    }
}

}  // namespace

TEST(TalkbackTone, OneKilohertzToneSurvivesTheRoundTrip) {
    ASSERT_EQ(AC_Init(), kAcOk);
    const int handle = AC_CreateCodec(kAcCodecType, kAcFormatG722);
    ASSERT_GT(handle, 0);
    CodecRecorder encoded;
    CodecRecorder decoded;
    ASSERT_EQ(AC_StartEncode(handle, &CodecRecorder::Callback, &encoded), kAcOk);
    ASSERT_EQ(AC_StartDecode(handle, &CodecRecorder::Callback, &decoded), kAcOk);

    const std::vector<int16_t> tone = kvtest::SineWave(1000, 16000, 0.5, kFrames * 640);
    const std::vector<unsigned char> pcm = tambtest::SampleBytes(tone);
    PushInPieces(tambtest::kEncodeHalf, handle, pcm, {1000, 333, 1, 2560, 7, 1280});
    ASSERT_TRUE(encoded.WaitFor(kFrames));
    const std::vector<unsigned char> frames = encoded.Bytes();
    EXPECT_TRUE(encoded.AllUnits(80, handle));
    // Pieces change nothing: the frames are those of whole blocks handed to the SDK coder.
    EXPECT_EQ(frames, tambtest::CodeWithSdk(tambtest::kEncodeHalf, pcm));

    // A callback may not call into the library, so the frames go back from here.
    PushInPieces(tambtest::kDecodeHalf, handle, frames, {37, 80, 1, 200});
    ASSERT_TRUE(decoded.WaitFor(kFrames));
    EXPECT_EQ(AC_StopEncode(handle), kAcOk);
    EXPECT_EQ(AC_StopDecode(handle), kAcOk);
    EXPECT_EQ(AC_DestoryCodec(handle), kAcOk);
    EXPECT_TRUE(decoded.AllUnits(1280, handle));
    const std::vector<unsigned char> back = decoded.Bytes();
    EXPECT_EQ(back, tambtest::CodeWithSdk(tambtest::kDecodeHalf, frames));

    std::vector<int16_t> played(back.size() / 2);
    std::memcpy(played.data(), back.data(), played.size() * 2);
    int lag = -1;
    // Measured 23.3 dB (-6 dBFS tone, the first 0.2 s left out while the coder adapts).
    const double snr = kvtest::AlignedSnrDb(tone, played, 3200, 80, &lag);
    EXPECT_GE(snr, 20.0) << "at lag " << lag;
}
