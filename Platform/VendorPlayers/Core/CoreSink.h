#pragma once
// What a stand-in hears from its player: on the player's own thread, with no lock of the core
// held, so a stand-in may call back into its caller from here.
#include <cstdint>

namespace vpcore {

// One decoded picture in planar 4:2:0 (Y, U, V), valid during the call only.
struct Picture {
    const uint8_t* plane[3] = {nullptr, nullptr, nullptr};
    int stride[3] = {0, 0, 0};
    int width = 0;
    int height = 0;
};

// Decoded sound, 16-bit interleaved samples, valid during the call only.
struct Sound {
    const uint8_t* pcm = nullptr;
    int bytes = 0;
    int channels = 0;
    int sampleRate = 0;
};

class CoreSink {
public:
    virtual void OnPicture(const Picture& picture) = 0;
    virtual void OnSound(const Sound& sound) = 0;
    // A picture reached the window.
    virtual void OnPresented() = 0;
    // A file player read the end of its file.
    virtual void OnFileEnd() = 0;

protected:
    ~CoreSink() = default;
};

}  // namespace vpcore
