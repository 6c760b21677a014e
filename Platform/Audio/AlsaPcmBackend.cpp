/*
 * Opens ALSA streams for recording and playing: the factory builds a backend that holds just two
 * device names, and each open call hands one of them to AlsaPcmStream::Open with the caller's
 * format and error string.
 */
#include "Platform/Audio/AlsaPcmBackend.h"

#include "Platform/Audio/AlsaPcmStream.h"

namespace kvaudio {

AlsaPcmBackend::AlsaPcmBackend(std::string playbackDevice, std::string captureDevice)
    : playbackDevice_(std::move(playbackDevice)), captureDevice_(std::move(captureDevice)) {}

std::unique_ptr<PcmStream> AlsaPcmBackend::OpenCapture(const PcmFormat& format,
                                                       std::string& error) {
    // The flag gives the direction: true for capture here, false in OpenPlayback.
    return AlsaPcmStream::Open(captureDevice_, true, format, error);
}

std::unique_ptr<PcmStream> AlsaPcmBackend::OpenPlayback(const PcmFormat& format,
                                                        std::string& error) {
    return AlsaPcmStream::Open(playbackDevice_, false, format, error);
}

std::unique_ptr<PcmBackend> CreateAlsaPcmBackend(std::string playbackDevice,
                                                 std::string captureDevice) {
    return std::make_unique<AlsaPcmBackend>(std::move(playbackDevice), std::move(captureDevice));
}

}  // namespace kvaudio
