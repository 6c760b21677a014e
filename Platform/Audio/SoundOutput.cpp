/*
 * Chooses between the ALSA output and the null one. A trial open of the default playback device
 * decides, made afresh at each call, so nothing is remembered between calls.
 */
#include "Platform/Audio/SoundOutput.h"

#include <alsa/asoundlib.h>

#include <cstdlib>
#include <cstring>

#include "Platform/Audio/AlsaSoundOutput.h"
#include "Platform/Audio/NullSoundOutput.h"

namespace kvaudio {
namespace {

// True when ALSA's default playback device can be opened now.
bool HaveSoundCard() {
    const char* forced = std::getenv("KV_AUDIO");
    if (forced != nullptr && std::strcmp(forced, "null") == 0) return false;
    snd_pcm_t* pcm = nullptr;
    // Non-blocking, so a device held by another program fails at once instead of making the caller
    // wait.
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return false;
    snd_pcm_close(pcm);
    return true;
}

}  // namespace

std::unique_ptr<SoundOutput> CreateSoundOutput() {
    if (HaveSoundCard()) return std::make_unique<AlsaSoundOutput>();
    return CreateNullSoundOutput();
}

std::unique_ptr<SoundOutput> CreateNullSoundOutput(Clock clock) {
    return std::make_unique<NullSoundOutput>(std::move(clock));
}

}  // namespace kvaudio
