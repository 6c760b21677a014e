/*
 * Runs the ALSA backend against ALSA's own null and file devices, so these tests need no sound
 * card, and checks interruption on the fake backend. CreateAlsaPcmBackend takes the playback
 * device first and the capture device second. A stream moves one block per Transfer, which returns
 * false once the stream is interrupted; a stream that cannot be opened is null, with the reason in
 * the error string.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "Platform/Audio/FakePcmBackend.h"
#include "Platform/Audio/PcmBackend.h"

using namespace kvaudio;

namespace {
// Mono at 16 kHz is 32000 bytes a second, so the 1280-byte blocks used below last 40 ms each.
constexpr PcmFormat kVoice{1, 16, 16000};
}

TEST(PcmBackend, NullDeviceCapturesSilenceAndTakesPlayback) {
    auto backend = CreateAlsaPcmBackend("null", "null");
    std::string error;
    auto capture = backend->OpenCapture(kVoice, error);
    auto playback = backend->OpenPlayback(kVoice, error);
    ASSERT_TRUE(capture && playback) << error;
    std::vector<char> block(1280, 'x');
    EXPECT_TRUE(capture->Transfer(block.data(), 1280));
    EXPECT_TRUE(playback->Transfer(block.data(), 1280));
    // The same transfer succeeded a line earlier, so the refusal after this comes from the
    // interrupt and not from the device.
    playback->Interrupt();
    EXPECT_FALSE(playback->Transfer(block.data(), 1280));
}

TEST(PcmBackend, FileDeviceKeepsWhatWasPlayed) {
    const auto path =
        std::filesystem::temp_directory_path() /
        ("kv-pcm-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".raw");
    {
        auto backend = CreateAlsaPcmBackend("file:'" + path.string() + "',raw", "null");
        std::string error;
        auto playback = backend->OpenPlayback(kVoice, error);
        ASSERT_TRUE(playback) << error;
        std::vector<char> block(1280, 'v');
        ASSERT_TRUE(playback->Transfer(block.data(), 1280));
        ASSERT_TRUE(playback->Transfer(block.data(), 1280));
    }
    // The scope above has destroyed the stream and then the backend, so the file is read only
    // after the device is done with it.
    std::ifstream in(path, std::ios::binary);
    const std::string played((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(path);
    EXPECT_EQ(played, std::string(2560, 'v'));
}

TEST(PcmBackend, FileDeviceDefinitionCapturesItsInputFile) {
    const auto path =
        std::filesystem::temp_directory_path() /
        ("kv-pcm-in-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".raw");
    std::string recorded;
    // 251 does not divide the block size: byte 1280 has the value 25, not 0, so a first block
    // delivered twice would not match the recording.
    for (int i = 0; i < 2560; ++i) recorded += static_cast<char>(i % 251);
    std::ofstream(path, std::ios::binary) << recorded;
    // A whole device definition in place of a name: the file plugin sits on the null device and
    // captures from infile.
    const std::string device = "{ type file slave.pcm { type null } file \"/dev/null\" infile \"" +
                               path.string() + "\" format raw }";
    auto backend = CreateAlsaPcmBackend("null", device);
    std::string error;
    auto capture = backend->OpenCapture(kVoice, error);
    ASSERT_TRUE(capture) << error;
    std::vector<char> block(1280);
    std::string captured;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(capture->Transfer(block.data(), 1280));
        captured.append(block.data(), block.size());
    }
    capture.reset();
    std::filesystem::remove(path);
    EXPECT_EQ(captured, recorded);
}

TEST(PcmBackend, MissingCardIsAClearError) {
    auto backend = CreateAlsaPcmBackend("hw:97", "hw:97");
    // Both directions must fail alike, with an error that names the device in quotes and says
    // which direction it was.
    for (bool capture : {true, false}) {
        std::string error;
        auto stream =
            capture ? backend->OpenCapture(kVoice, error) : backend->OpenPlayback(kVoice, error);
        EXPECT_EQ(stream, nullptr);
        EXPECT_NE(error.find("\"hw:97\""), std::string::npos) << error;
        EXPECT_NE(
            error.find(capture ? "(capture) cannot be opened" : "(playback) cannot be opened"),
            std::string::npos)
            << error;
    }
}

TEST(PcmBackend, OnlySixteenBitIsOpened) {
    std::string error;
    EXPECT_EQ(CreateAlsaPcmBackend("null", "null")->OpenCapture({1, 8, 16000}, error), nullptr);
    EXPECT_NE(error.find("16-bit"), std::string::npos);
}

TEST(FakePcmBackend, InterruptWakesATransferWaitingForTheDevice) {
    FakePcmBackend backend;
    std::string error;
    auto capture = backend.OpenCapture(kVoice, error);
    ASSERT_TRUE(capture);
    std::vector<char> block(1280);
    // The interrupt may come before the transfer starts or while it waits; both orders must end in
    // false. Were the wake-up lost, get() below would hang.
    auto waiting =
        std::async(std::launch::async, [&] { return capture->Transfer(block.data(), 1280); });
    capture->Interrupt();
    EXPECT_FALSE(waiting.get());
}
