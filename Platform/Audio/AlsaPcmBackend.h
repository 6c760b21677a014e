/*
 * Keeps one ALSA device name per direction, so that capture and playback can use different
 * devices.
 */
#pragma once
#include <string>

#include "Platform/Audio/PcmBackend.h"

namespace kvaudio {

class AlsaPcmBackend : public PcmBackend {
public:
    // Both arguments are strings, playback first, so the compiler accepts them swapped.
    AlsaPcmBackend(std::string playbackDevice, std::string captureDevice);

    std::unique_ptr<PcmStream> OpenCapture(const PcmFormat& format, std::string& error) override;
    std::unique_ptr<PcmStream> OpenPlayback(const PcmFormat& format, std::string& error) override;

private:
    std::string playbackDevice_;
    std::string captureDevice_;
};

}  // namespace kvaudio
