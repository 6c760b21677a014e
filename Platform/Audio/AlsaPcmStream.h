#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "Platform/Audio/PcmBackend.h"

struct _snd_pcm;

namespace kvaudio {

// One ALSA PCM, non-blocking underneath; an event descriptor beside the device's own lets
// Interrupt wake a transfer that waits for the device.
class AlsaPcmStream : public PcmStream {
public:
    ~AlsaPcmStream() override;
    AlsaPcmStream(const AlsaPcmStream&) = delete;
    AlsaPcmStream& operator=(const AlsaPcmStream&) = delete;

    // Null with the reason in error when the device does not open at this format.
    static std::unique_ptr<AlsaPcmStream> Open(const std::string& device, bool capture,
                                               const PcmFormat& format, std::string& error);

    bool Transfer(void* bytes, int length) override;
    void Interrupt() override;

private:
    AlsaPcmStream(_snd_pcm* pcm, int wakeFd, bool capture, int frameBytes);
    bool WaitForDevice();

    _snd_pcm* pcm_;  // used by the transferring thread only
    const int wakeFd_;
    const bool capture_;
    const int frameBytes_;
    std::atomic<bool> interrupted_{false};
};

}  // namespace kvaudio
