#pragma once
// A sound-device backend for tests and benchmarks: capture hands out what the test pushed,
// playback keeps what it was given and can be stalled; paced, both run at the sample rate.
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Audio/PcmBackend.h"

namespace kvaudio {

class FakePcmBackend : public PcmBackend {
public:
    FakePcmBackend();
    ~FakePcmBackend() override;

    std::unique_ptr<PcmStream> OpenCapture(const PcmFormat& format, std::string& error) override;
    std::unique_ptr<PcmStream> OpenPlayback(const PcmFormat& format, std::string& error) override;

    // A missing device: its open fails.
    void SetCaptureMissing(bool missing);
    void SetPlaybackMissing(bool missing);
    // Devices that take the sample rate's time per block, scale times faster than real time;
    // a paced capture with nothing pushed records silence. 0 (the default) is unpaced.
    void SetPace(double scale);

    void PushCapture(const void* bytes, size_t length);
    // True once every pushed byte was read and a capture transfer waits for more (so whoever
    // took the last block is done with it); false after the wait limit.
    bool WaitCaptureDrained();
    // While stalled, a playback transfer waits (as a device that plays nothing).
    void StallPlayback(bool stalled);
    // True once a playback transfer waits on the stall; false after the wait limit.
    bool WaitPlaybackStalled();
    // True once at least that many bytes were played; false after the wait limit.
    bool WaitPlayed(size_t bytes);
    std::string Played() const;

    std::optional<PcmFormat> CaptureFormat() const;
    std::optional<PcmFormat> PlaybackFormat() const;
    int OpenStreams() const;

    struct State;

private:
    std::unique_ptr<PcmStream> Open(bool capture, const PcmFormat& format, std::string& error);

    std::shared_ptr<State> state_;
};

}  // namespace kvaudio
