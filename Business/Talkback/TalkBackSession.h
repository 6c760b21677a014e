#pragma once
// Two-way voice with one device: the microphone's blocks go to the net interface with the
// current talkback handle, the device's blocks play on the speakers. The business facade's
// talkback operations forward here.
#include <atomic>
#include <cstddef>
#include <memory>

#include "Business/Talkback/CSoundIn.h"
#include "Business/Talkback/CWaveSound.h"
#include "Business/Talkback/ITalkBackChannel.h"

class TalkBackSession {
public:
    // A sound device could not be opened; both are closed again.
    static constexpr long kErrAudioDevice = -1353;
    static constexpr size_t kDeviceIdBytes = 32;

    // Without a backend, ALSA's default devices.
    explicit TalkBackSession(ITalkBackChannel& channel,
                             std::unique_ptr<kvaudio::PcmBackend> backend = nullptr);
    // Ends a running talkback as StopTalkBack does: the channel must outlive the session.
    ~TalkBackSession();
    TalkBackSession(const TalkBackSession&) = delete;
    TalkBackSession& operator=(const TalkBackSession&) = delete;

    // The talkback handle (0 or more), kErrAudioDevice or the net interface's code. A talkback
    // that runs is ended and the start fails.
    long StartTalkBack(const char* deviceId);
    // Always 0; tells the net interface only when a talkback handle is held.
    long StopTalkBack();
    // True while a talkback runs, with its device id copied into buffer (at most size bytes,
    // NUL included); false leaves the buffer untouched.
    bool IsStartTalkBack(char* buffer, int size) const;

    long OpenWindowsAudioMedia(::AudioCaptureCallback callback, void* user);
    long CloseWindowsAudioMedia();
    // 0 when the block was queued, -1 when not (closed, or the device is six blocks behind).
    long PushDataToAudioMedia(const unsigned char* block, size_t length);
    long SendTalkBackData(long handle, unsigned char* data, int length);

    // The capture callback; user is the session.
    static void AudioCaptureCallback(char* data, unsigned long length, void* user);
    void ProcAudioCaptureData(char* data, unsigned long length);
    // The play callback given to the net interface; user is the session.
    static void TalkbackDataCallback(long handle, void* data, int length, void* user);
    void ProcTalkbackData(long handle, void* data, int length);

    long TalkBackHandle() const { return handle_; }

private:
    ITalkBackChannel& channel_;
    std::unique_ptr<kvaudio::PcmBackend> backend_;
    CSoundIn soundIn_;
    CWaveSound waveSound_;
    // Written by the window code's thread; the handle is read by the capture thread.
    std::atomic<bool> started_{false};
    std::atomic<long> handle_{-1};
    char deviceId_[kDeviceIdBytes] = {};  // window code's thread only
};
