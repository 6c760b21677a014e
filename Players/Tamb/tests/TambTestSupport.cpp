/*
 * Shared tools for the codec tests. Two tables describe the encode and decode halves by their
 * exports, unit sizes and queue limits, so one test body can drive either. CodecRecorder copies
 * what the worker's callback delivers, under a lock, and lets the test thread wait for it, while
 * CodeWithSdk makes the reference output by calling the SDK directly.
 */
#include "Players/Tamb/tests/TambTestSupport.h"

#include <chrono>
#include <cstring>

#include "Platform/HCNetSDK/HCNetSDK.h"

namespace tambtest {

namespace {

constexpr std::chrono::seconds kDeadline(20);

}  // namespace

// The unit sizes are mirrored between the halves; the queue limits are 20 MiB for PCM and 2 MiB
// for coded frames.
const HalfOps kEncodeHalf{"Encode", true, AC_StartEncode, AC_PushPCMData, AC_StopEncode,
                          kG722PcmFrameBytes, kG722CodedFrameBytes, 0x1400000};
const HalfOps kDecodeHalf{"Decode", false, AC_StartDecode, AC_PushAudioFrame, AC_StopDecode,
                          kG722CodedFrameBytes, kG722PcmFrameBytes, 0x200000};

// One coder handles all units in turn, because G.722 adapts from frame to frame. A rest shorter
// than a unit is left out, as the codec does: 200 coded bytes give two units, with 40 ignored.
std::vector<unsigned char> CodeWithSdk(const HalfOps& half, const std::vector<unsigned char>& input) {
    const bool encode = half.encode;
    void* coder = encode ? NET_DVR_InitG722Encoder() : NET_DVR_InitG722Decoder(kG722DecoderBitRate);
    std::vector<unsigned char> output;
    std::vector<unsigned char> unit(half.unitOut);
    for (size_t at = 0; at + half.unitIn <= input.size(); at += half.unitIn) {
        const int coded = encode ? NET_DVR_EncodeG722Frame(coder, &input[at], unit.data())
                                 : NET_DVR_DecodeG722Frame(coder, &input[at], unit.data());
        if (coded == 0) return {};
        output.insert(output.end(), unit.begin(), unit.end());
    }
    if (encode) {
        NET_DVR_ReleaseG722Encoder(coder);
    } else {
        NET_DVR_ReleaseG722Decoder(coder);
    }
    return output;
}

void CodecRecorder::Callback(int handle, const void* data, int length, void* user) {
    auto* self = static_cast<CodecRecorder*>(user);
    const auto* bytes = static_cast<const unsigned char*>(data);
    {
        std::lock_guard<std::mutex> guard(self->lock_);
        self->units_.push_back({handle, std::vector<unsigned char>(bytes, bytes + length)});
    }
    self->changed_.notify_all();
}

bool CodecRecorder::WaitFor(size_t count) {
    std::unique_lock<std::mutex> guard(lock_);
    // At least `count`, since more units may arrive before this thread wakes up.
    return changed_.wait_for(guard, kDeadline, [&] { return units_.size() >= count; });
}

size_t CodecRecorder::Count() {
    std::lock_guard<std::mutex> guard(lock_);
    return units_.size();
}

std::vector<unsigned char> CodecRecorder::Bytes() {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<unsigned char> all;
    for (const Unit& unit : units_) all.insert(all.end(), unit.bytes.begin(), unit.bytes.end());
    return all;
}

// Also true when nothing was recorded, so the count has to be checked separately.
bool CodecRecorder::AllUnits(int length, int handle) {
    std::lock_guard<std::mutex> guard(lock_);
    for (const Unit& unit : units_) {
        if (unit.handle != handle || static_cast<int>(unit.bytes.size()) != length) return false;
    }
    return true;
}

std::vector<unsigned char> CountingBytes(size_t count) {
    std::vector<unsigned char> bytes(count);
    // Values wrap at 256, so byte 256 is 0 again.
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(i);
    return bytes;
}

std::vector<unsigned char> SampleBytes(const std::vector<int16_t>& samples) {
    std::vector<unsigned char> bytes(samples.size() * sizeof(int16_t));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

}  // namespace tambtest
