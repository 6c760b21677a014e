#pragma once
// Talkback voice as a device hears it: 80-byte coded frames decoded into 1280-byte PCM blocks
// by the client's talkback coder. Header only: whoever includes it links HCNetSDK.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Platform/HCNetSDK/HCNetSDK.h"

namespace kvtest {

// The samples of the whole frames, up to the first that does not decode; none without a coder.
inline std::vector<int16_t> DecodeTalkbackFrames(const std::vector<uint8_t>& frames) {
    void* decoder = NET_DVR_InitG722Decoder(kG722DecoderBitRate);
    std::vector<int16_t> pcm;
    if (decoder == G722InvalidHandle()) return pcm;
    std::vector<unsigned char> block(kG722PcmFrameBytes);
    for (size_t at = 0; at + kG722CodedFrameBytes <= frames.size(); at += kG722CodedFrameBytes) {
        if (NET_DVR_DecodeG722Frame(decoder, frames.data() + at, block.data()) == 0) break;
        const size_t old = pcm.size();
        pcm.resize(old + block.size() / 2);
        std::memcpy(pcm.data() + old, block.data(), block.size());
    }
    NET_DVR_ReleaseG722Decoder(decoder);
    return pcm;
}

}  // namespace kvtest
