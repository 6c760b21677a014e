#pragma once

#include <cstdint>

constexpr uint32_t MakeFourCc(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
           static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}

// What the multiplexer needs to know about one elementary stream.
struct EsFormat {
    static constexpr int kVideo = 1;
    static constexpr int kAudio = 2;

    int category = kVideo;
    uint32_t codec = MakeFourCc('h', '2', '6', '4');  // "mpgv" changes the PES timestamp rule
    int bitrate = 1500000;                            // bits per second
    int streamId = 0xE0;                              // 0xBDnn: private stream 1, sub-stream nn
    int streamType = 0x1B;                            // program stream map stream_type (H.264)
    int bufferSize = 32768;                           // P-STD buffer, bytes
    char language[3] = {'e', 'n', 'g'};               // language[0] == 0: none
};
