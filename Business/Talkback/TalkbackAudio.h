#pragma once
// What capture, playback and the talkback share: the voice format and its blocks.
#include "Platform/Audio/PcmBackend.h"

namespace talkback {

// PCM, mono, 16 000 samples per second, 16 bits: 32 000 bytes per second.
constexpr int kChannels = 1;
constexpr int kSampleRate = 16000;
constexpr int kBitsPerSample = 16;
// 640 samples, 40 ms.
constexpr int kBlockBytes = 1280;
constexpr int kBlockCount = 6;

inline kvaudio::PcmFormat VoiceFormat() { return {kChannels, kBitsPerSample, kSampleRate}; }

}  // namespace talkback
