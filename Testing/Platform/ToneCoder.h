#pragma once
// The voice the platform talks back with: a 1 kHz tone at half of full scale, 16 kHz mono PCM
// coded block by block with the client's talkback coder (1280 bytes of PCM, 40 ms, to one
// 80-byte frame). The coder is the library beside the platform's, loaded when first needed,
// so that the platform does not link the client's code.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvtest {

class ToneCoder {
public:
    static constexpr double kToneHz = 1000.0;
    static constexpr double kAmplitude = 0.5;
    static constexpr int kPcmRate = 16000;
    static constexpr int kSamplesPerFrame = 640;
    static constexpr int kFrameMs = 1000 * kSamplesPerFrame / kPcmRate;
    static constexpr int kCodedFrameBytes = 80;

    // Null (with the reason) when the coder library or its coder cannot be had.
    static std::unique_ptr<ToneCoder> Create(std::string* error);
    ~ToneCoder();
    ToneCoder(const ToneCoder&) = delete;
    ToneCoder& operator=(const ToneCoder&) = delete;

    // The next 40 ms of the tone, coded; empty when the coder fails.
    std::vector<uint8_t> NextFrame();

private:
    struct Library;
    ToneCoder(const Library& library, void* encoder) : library_(library), encoder_(encoder) {}

    const Library& library_;
    void* const encoder_;
    uint64_t nextSample_ = 0;
};

}  // namespace kvtest
