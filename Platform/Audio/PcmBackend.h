#pragma once
// Block-wise PCM streams for the talkback: a capture and a playback device opened by name, each
// moving one whole block per call on the caller's thread.
#include <memory>
#include <string>

namespace kvaudio {

struct PcmFormat {
    int channels = 1;
    int bitsPerSample = 16;
    int sampleRate = 16000;
};

class PcmStream {
public:
    virtual ~PcmStream() = default;

    // Reads (capture) or writes (playback) exactly length bytes, blocking at the device's pace.
    // False once interrupted or when the device fails.
    virtual bool Transfer(void* bytes, int length) = 0;
    // Wakes a transfer in progress and fails every later one; any thread.
    virtual void Interrupt() = 0;
};

class PcmBackend {
public:
    virtual ~PcmBackend() = default;

    // Null with the reason in error when the device cannot be opened.
    virtual std::unique_ptr<PcmStream> OpenCapture(const PcmFormat& format, std::string& error) = 0;
    virtual std::unique_ptr<PcmStream> OpenPlayback(const PcmFormat& format,
                                                    std::string& error) = 0;
};

// ALSA devices by name: "default", "null", "file:'/path',raw", "hw:0" ...; or a definition in
// braces: "{ type file slave.pcm { type null } file \"/dev/null\" infile \"/path\" format raw }".
std::unique_ptr<PcmBackend> CreateAlsaPcmBackend(std::string playbackDevice = "default",
                                                 std::string captureDevice = "default");

}  // namespace kvaudio
