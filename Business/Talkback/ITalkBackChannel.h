#pragma once
// The net interface's side of a talkback: it codes and sends the microphone's blocks and hands
// back the device's voice as PCM blocks.

// handle, PCM data, bytes, the user value given at the start.
using TalkbackDataCallback = void (*)(long handle, void* data, int length, void* user);

class ITalkBackChannel {
public:
    virtual ~ITalkBackChannel() = default;

    // The talkback handle (0 or more), else a negative code.
    virtual long StartTalkBack(const char* deviceId, TalkbackDataCallback callback, void* user) = 0;
    virtual long StopTalkBack(long handle) = 0;
    virtual long SendTalkBackData(long handle, unsigned char* data, int length) = 0;
};
