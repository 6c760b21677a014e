#pragma once
// PlaySound: a sound file (RIFF WAVE, 16-bit PCM) played once or looped on a player thread of
// its own, through the sound output (ALSA, or the null device without a sound card). One
// sound plays at a time: a new request replaces it, a request without a file stops it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Flags, with the values window code of this system passes.
constexpr unsigned SND_SYNC = 0x0000;
constexpr unsigned SND_ASYNC = 0x0001;
constexpr unsigned SND_NODEFAULT = 0x0002;
constexpr unsigned SND_LOOP = 0x0008;
constexpr unsigned SND_FILENAME = 0x00020000;

// The file name is a file-system path (UTF-8). Returns false when the file is missing or not
// a sound this player reads; nothing plays then (there is no default sound). A null file stops
// what plays and returns true. The module argument has no meaning here.
bool PlaySound(const char* fileName, void* module, unsigned flags);

namespace kvaudio {

class SoundOutput;

// The sound output a new sound opens; tests give one that records what it is given.
using SoundOutputFactory = std::function<std::unique_ptr<SoundOutput>()>;
void SetPlaySoundOutputFactory(SoundOutputFactory factory);

// Every request, as it is made (file empty for a stop), for tests.
using PlaySoundObserver = std::function<void(const std::string& file, unsigned flags)>;
void SetPlaySoundObserver(PlaySoundObserver observer);

// Stops the player thread (tests and the end of the program).
void StopPlaySound();

}  // namespace kvaudio
