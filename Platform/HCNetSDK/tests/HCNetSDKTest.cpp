/*
 * Drives the C talkback calls end to end with real FFmpeg coders. Tones and silence pass frame by
 * frame through an encoder and a decoder, and the output is judged by signal-to-noise ratio or
 * peak, since the coding is lossy. Other tests compare coded bytes between encoders, check the
 * init count and the refusal of bad handles and null buffers, and bind the FFmpeg libraries by
 * file name.
 */
#include "Platform/HCNetSDK/HCNetSDK.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "Platform/HCNetSDK/FfmpegCalls.h"
#include "Testing/Support/AudioMetrics.h"

namespace {

// 1280 / 2 = 640 samples, or 40 ms at 16 kHz. The inputs below are whole multiples of it, so no
// tail is dropped.
constexpr int kSamplesPerFrame = kG722PcmFrameBytes / 2;

// Whole frames of samples through one encoder and one decoder, as a talkback would.
std::vector<int16_t> RoundTrip(const std::vector<int16_t>& input) {
    void* encoder = NET_DVR_InitG722Encoder();
    void* decoder = NET_DVR_InitG722Decoder(kG722DecoderBitRate);
    EXPECT_NE(encoder, G722InvalidHandle());
    EXPECT_NE(decoder, G722InvalidHandle());
    std::vector<int16_t> output(input.size());
    // Samples after the last whole frame would not be coded and would stay 0 in the output.
    for (size_t at = 0; at + kSamplesPerFrame <= input.size(); at += kSamplesPerFrame) {
        unsigned char frame[kG722CodedFrameBytes];
        EXPECT_NE(NET_DVR_EncodeG722Frame(encoder, reinterpret_cast<const unsigned char*>(&input[at]), frame), 0);
        EXPECT_NE(NET_DVR_DecodeG722Frame(decoder, frame, reinterpret_cast<unsigned char*>(&output[at])), 0);
    }
    EXPECT_NE(NET_DVR_ReleaseG722Encoder(encoder), 0);
    EXPECT_NE(NET_DVR_ReleaseG722Decoder(decoder), 0);
    return output;
}

// Appends 80 bytes per 640 samples, so two runs can be compared byte for byte. The encoder stays
// the caller's to release and keeps its state afterwards.
std::vector<unsigned char> EncodeAll(void* encoder, const std::vector<int16_t>& input) {
    std::vector<unsigned char> coded;
    for (size_t at = 0; at + kSamplesPerFrame <= input.size(); at += kSamplesPerFrame) {
        unsigned char frame[kG722CodedFrameBytes];
        EXPECT_NE(NET_DVR_EncodeG722Frame(encoder, reinterpret_cast<const unsigned char*>(&input[at]), frame), 0);
        coded.insert(coded.end(), frame, frame + sizeof frame);
    }
    return coded;
}

}  // namespace

// The count is shared by the whole process, so the last Cleanup fails as expected only if nothing
// else has left an Init open.
TEST(HCNetSDK, InitAndCleanupAreCounted) {
    EXPECT_EQ(NET_DVR_Init(), 1);
    EXPECT_EQ(NET_DVR_Init(), 1);
    EXPECT_EQ(NET_DVR_Cleanup(), 1);
    EXPECT_EQ(NET_DVR_Cleanup(), 1);
    EXPECT_EQ(NET_DVR_Cleanup(), 0);
}

// Amplitude is a fraction of full scale: 0.5 is about -6 dBFS and 0.1 is -20 dBFS.
struct ToneCase {
    double frequency;
    double amplitude;
    double minSnrDb;  // measured value less a margin
};

// GoogleTest finds this by argument type and prints "300 Hz at 0.5" instead of the raw bytes of
// the struct.
void PrintTo(const ToneCase& tone, std::ostream* out) { *out << tone.frequency << " Hz at " << tone.amplitude; }

class G722RoundTrip : public testing::TestWithParam<ToneCase> {};

// Two seconds of tone; the first 0.2 s, while the ADPCM adapts, do not count.
TEST_P(G722RoundTrip, ToneSurvivesWithStatedSnr) {
    const ToneCase tone = GetParam();
    const std::vector<int16_t> input = kvtest::SineWave(tone.frequency, 16000, tone.amplitude, 50 * kSamplesPerFrame);
    const std::vector<int16_t> output = RoundTrip(input);
    int lag = -1;
    // The output trails the input, so equal indexes cannot be compared directly. Each 47-tap
    // filter delays by 23 samples, and keeping the odd sample of each pair when decimating takes
    // one back: 23 + 23 - 1 = 45. The 3200 samples left out are 0.2 s at 16 kHz.
    const double snr = kvtest::AlignedSnrDb(input, output, 3200, 80, &lag);
    EXPECT_GE(snr, tone.minSnrDb) << tone.frequency << " Hz at lag " << lag;
}

// Measured: 300 Hz at -6 dBFS 29.7 dB, 1 kHz at -6 dBFS 23.3 dB, 1 kHz at -20 dBFS 21.6 dB,
// 3 kHz at -6 dBFS 23.6 dB.
INSTANTIATE_TEST_SUITE_P(Tones, G722RoundTrip,
                         testing::Values(ToneCase{300, 0.5, 26}, ToneCase{1000, 0.5, 20}, ToneCase{1000, 0.1, 18},
                                         ToneCase{3000, 0.5, 20}),
                         [](const testing::TestParamInfo<ToneCase>& info) {
                             // GoogleTest wants unique names of letters, digits and underscores.
                             // The amplitude tells the two 1 kHz cases apart: 1000Hz_50Percent and
                             // 1000Hz_10Percent.
                             return std::to_string(static_cast<int>(info.param.frequency)) + "Hz_" +
                                    std::to_string(static_cast<int>(info.param.amplitude * 100)) + "Percent";
                         });

// Measured peak: 23 of 32767.
TEST(HCNetSDK, SilenceStaysQuiet) {
    const std::vector<int16_t> output = RoundTrip(std::vector<int16_t>(20 * kSamplesPerFrame, 0));
    int peak = 0;
    for (int16_t s : output) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // ADPCM need not decode silence to exact zeros, so a small residue is allowed.
    EXPECT_LE(peak, 64);
}

// Coding state belongs to its coder: interleaving two streams changes neither.
TEST(HCNetSDK, CodersKeepTheirOwnState) {
    const std::vector<int16_t> a = kvtest::SineWave(440, 16000, 0.4, 10 * kSamplesPerFrame);
    const std::vector<int16_t> b = kvtest::SineWave(1700, 16000, 0.2, 10 * kSamplesPerFrame);
    // The reference: stream a through an encoder that sees nothing else.
    void* alone = NET_DVR_InitG722Encoder();
    const std::vector<unsigned char> aAlone = EncodeAll(alone, a);
    NET_DVR_ReleaseG722Encoder(alone);

    void* first = NET_DVR_InitG722Encoder();
    void* second = NET_DVR_InitG722Encoder();
    ASSERT_NE(first, second);
    std::vector<unsigned char> aMixed;
    for (size_t at = 0; at < a.size(); at += kSamplesPerFrame) {
        unsigned char frame[kG722CodedFrameBytes];
        // Stream b is coded just before each frame of a, so state leaking between the encoders
        // would show in a's bytes. The buffer is then overwritten, and a's frame is the one kept.
        ASSERT_NE(NET_DVR_EncodeG722Frame(second, reinterpret_cast<const unsigned char*>(&b[at]), frame), 0);
        ASSERT_NE(NET_DVR_EncodeG722Frame(first, reinterpret_cast<const unsigned char*>(&a[at]), frame), 0);
        aMixed.insert(aMixed.end(), frame, frame + sizeof frame);
    }
    EXPECT_EQ(aMixed, aAlone);
    NET_DVR_ReleaseG722Encoder(first);
    NET_DVR_ReleaseG722Encoder(second);
}

TEST(HCNetSDK, RefusesWhatNamesNoLiveCoder) {
    // Refused on the rate alone, before a coder is made.
    EXPECT_EQ(NET_DVR_InitG722Decoder(8000), G722InvalidHandle());
    void* encoder = NET_DVR_InitG722Encoder();
    void* decoder = NET_DVR_InitG722Decoder(kG722DecoderBitRate);
    ASSERT_NE(encoder, G722InvalidHandle());
    ASSERT_NE(decoder, G722InvalidHandle());
    unsigned char pcm[kG722PcmFrameBytes] = {};
    unsigned char frame[kG722CodedFrameBytes] = {};

    EXPECT_EQ(NET_DVR_EncodeG722Frame(encoder, nullptr, frame), 0);
    EXPECT_EQ(NET_DVR_EncodeG722Frame(encoder, pcm, nullptr), 0);
    EXPECT_EQ(NET_DVR_DecodeG722Frame(decoder, nullptr, pcm), 0);
    EXPECT_EQ(NET_DVR_DecodeG722Frame(decoder, frame, nullptr), 0);
    // Both handles are live but of the wrong kind. Encoders and decoders have separate tables and
    // draw on one id sequence, so neither id is found in the other table.
    EXPECT_EQ(NET_DVR_EncodeG722Frame(decoder, pcm, frame), 0);
    EXPECT_EQ(NET_DVR_DecodeG722Frame(encoder, frame, pcm), 0);
    EXPECT_EQ(NET_DVR_EncodeG722Frame(G722InvalidHandle(), pcm, frame), 0);
    // Ids start at 1, so a null handle, which reads as 0, matches no entry.
    EXPECT_EQ(NET_DVR_DecodeG722Frame(nullptr, frame, pcm), 0);
    EXPECT_EQ(NET_DVR_ReleaseG722Encoder(decoder), 0);
    EXPECT_EQ(NET_DVR_ReleaseG722Decoder(encoder), 0);

    // The refused calls, the releases through the wrong function among them, must have left both
    // coders usable.
    EXPECT_NE(NET_DVR_EncodeG722Frame(encoder, pcm, frame), 0);
    EXPECT_NE(NET_DVR_DecodeG722Frame(decoder, frame, pcm), 0);
    EXPECT_NE(NET_DVR_ReleaseG722Encoder(encoder), 0);
    EXPECT_NE(NET_DVR_ReleaseG722Decoder(decoder), 0);
    // Release took the ids out of their tables and later coders get higher ones, so old handles
    // find nothing and a second release fails.
    EXPECT_EQ(NET_DVR_EncodeG722Frame(encoder, pcm, frame), 0);
    EXPECT_EQ(NET_DVR_DecodeG722Frame(decoder, frame, pcm), 0);
    EXPECT_EQ(NET_DVR_ReleaseG722Encoder(encoder), 0);
    EXPECT_EQ(NET_DVR_ReleaseG722Decoder(decoder), 0);
}

struct MissingFfmpegCase {
    const char* avcodec;
    const char* avutil;
    const char* error;  // the start of the error
};

void PrintTo(const MissingFfmpegCase& missing, std::ostream* out) { *out << missing.avcodec << " and " << missing.avutil; }

class FfmpegMissing : public testing::TestWithParam<MissingFfmpegCase> {};

// The coders' functions are bound when the first coder is made; what is missing is named.
TEST_P(FfmpegMissing, BindingFailsNamingWhatIsMissing) {
    const MissingFfmpegCase missing = GetParam();
    std::string error;
    EXPECT_EQ(FfmpegCalls::Bind(missing.avcodec, missing.avutil, &error), nullptr);
    // rfind with position 0 can match only at the start, which makes this a prefix test; the text
    // after the expected part may vary.
    EXPECT_EQ(error.rfind(missing.error, 0), 0u) << error;
}

// The third case names libavutil twice: the file loads but has no coder functions, so binding
// fails at the function lookup instead of at loading.
INSTANTIATE_TEST_SUITE_P(
    Libraries, FfmpegMissing,
    testing::Values(MissingFfmpegCase{"libkv-no-such-avcodec.so", "libavutil.so.57", "cannot load libkv-no-such-avcodec.so: "},
                    MissingFfmpegCase{"libavcodec.so.59", "libkv-no-such-avutil.so", "cannot load libkv-no-such-avutil.so: "},
                    MissingFfmpegCase{"libavutil.so.57", "libavutil.so.57", "libavutil.so.57 lacks avcodec_find_encoder"}),
    [](const testing::TestParamInfo<MissingFfmpegCase>& info) {
        // Names go by position, so a fourth case would also be called "Function" and clash with
        // the third.
        return std::string(info.index == 0 ? "Avcodec" : info.index == 1 ? "Avutil" : "Function");
    });

// Needs both library files where the loader can find them. Get is checked as well because the
// coders take their calls from it.
TEST(HCNetSDK, BindsTheLibrariesItWasBuiltWith) {
    std::string error;
    EXPECT_NE(FfmpegCalls::Bind("libavcodec.so.59", "libavutil.so.57", &error), nullptr) << error;
    EXPECT_NE(FfmpegCalls::Get(), nullptr);
}
