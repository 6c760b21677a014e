/*
 * Opens an ALSA PCM at a 16-bit format and moves whole blocks through it. Open sets up the device
 * handle and an eventfd and hands both to a stream, whose destructor closes them. Transfer loops
 * over non-blocking reads or writes and calls WaitForDevice when the device has no data or no
 * room. Interrupt sets a flag and signals the eventfd; neither is reset, so an interrupted stream
 * stays finished.
 */
#include "Platform/Audio/AlsaPcmStream.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <vector>

namespace kvaudio {
namespace {

// Two talkback blocks of 40 ms in the device: enough to ride out scheduling, little delay.
constexpr unsigned kStreamLatencyUs = 80000;

// Said beside a failure on a machine without any sound card, the usual cause.
std::string NoCardHint() {
    // Starting from -1 asks for the first card, and ALSA leaves -1 in place when there is none.
    int card = -1;
    return snd_card_next(&card) == 0 && card < 0 ? " (this machine has no sound card)" : "";
}

std::string DeviceError(const std::string& device, bool capture, const char* step, int code) {
    std::string text = "sound device \"" + device + "\" (" + (capture ? "capture" : "playback") +
                       ") " + step + ": " + snd_strerror(code);
    return text + NoCardHint();
}

// A name in braces is the device's own ALSA definition, e.g. a file plugin with an "infile"
// that a capture reads, which ALSA's short names cannot say.
int OpenPcm(snd_pcm_t** pcm, const std::string& device, snd_pcm_stream_t stream) {
    if (device.empty() || device.front() != '{')
        return snd_pcm_open(pcm, device.c_str(), stream, SND_PCM_NONBLOCK);
    // The device "{ type null }" becomes "pcm.kvdevice { type null }", which the open below finds
    // under the name kvdevice.
    const std::string text = "pcm.kvdevice " + device;
    snd_config_t* config = nullptr;
    snd_input_t* input = nullptr;
    int rc = snd_config_top(&config);
    if (rc < 0) return rc;
    rc = snd_input_buffer_open(&input, text.data(), static_cast<ssize_t>(text.size()));
    if (rc >= 0) {
        rc = snd_config_load(config, input);
        snd_input_close(input);
    }
    if (rc >= 0) rc = snd_pcm_open_lconf(pcm, "kvdevice", stream, SND_PCM_NONBLOCK, config);
    // Reached after a failed load or open too, so the config tree is freed either way and rc still
    // holds the error.
    snd_config_delete(config);
    return rc;
}

}  // namespace

AlsaPcmStream::AlsaPcmStream(snd_pcm_t* pcm, int wakeFd, bool capture, int frameBytes)
    : pcm_(pcm), wakeFd_(wakeFd), capture_(capture), frameBytes_(frameBytes) {}

// No transfer may still be running here: it would go on using the closed handle and descriptor.
AlsaPcmStream::~AlsaPcmStream() {
    snd_pcm_close(pcm_);
    close(wakeFd_);
}

std::unique_ptr<AlsaPcmStream> AlsaPcmStream::Open(const std::string& device, bool capture,
                                                   const PcmFormat& format, std::string& error) {
    if (format.bitsPerSample != 16 || format.channels <= 0 || format.sampleRate <= 0) {
        error = "sound device \"" + device + "\": only 16-bit PCM is supported";
        return nullptr;
    }
    snd_pcm_t* pcm = nullptr;
    int rc = OpenPcm(&pcm, device, capture ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK);
    if (rc < 0) {
        error = DeviceError(device, capture, "cannot be opened", rc);
        return nullptr;
    }
    // The 1 allows software resampling, so a device without the requested rate can still be
    // accepted.
    rc = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                            static_cast<unsigned>(format.channels),
                            static_cast<unsigned>(format.sampleRate), 1, kStreamLatencyUs);
    if (rc < 0) {
        snd_pcm_close(pcm);
        error = DeviceError(device, capture, "refuses the format", rc);
        return nullptr;
    }
    const int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd < 0) {
        snd_pcm_close(pcm);
        error = "sound device \"" + device + "\": no event descriptor";
        return nullptr;
    }
    // Capture is started by hand so that poll has data to wait for; playback starts itself once
    // enough has been written.
    if (capture) snd_pcm_start(pcm);
    return std::unique_ptr<AlsaPcmStream>(
        new AlsaPcmStream(pcm, wakeFd, capture, format.channels * 2));
}

// True means the transfer is worth trying again, which includes a device in an error state; false
// means interrupted or unable to poll.
bool AlsaPcmStream::WaitForDevice() {
    const int count = snd_pcm_poll_descriptors_count(pcm_);
    if (count <= 0) return false;
    // One slot more than ALSA asks for: the last holds wakeFd_, so the ALSA calls are given count
    // and not the vector's size.
    std::vector<pollfd> fds(static_cast<size_t>(count) + 1);
    snd_pcm_poll_descriptors(pcm_, fds.data(), static_cast<unsigned>(count));
    fds[static_cast<size_t>(count)] = {wakeFd_, POLLIN, 0};
    for (;;) {
        if (interrupted_) return false;
        const int ready = poll(fds.data(), fds.size(), -1);
        if (ready < 0 && errno == EINTR) continue;
        // wakeFd_ is never read, so once signalled it stays readable, and an Interrupt that falls
        // between the flag check and poll is not lost.
        if (ready < 0 || fds.back().revents != 0) return false;
        // Raw events on a plugin's descriptors need not match the stream's direction, so ALSA
        // translates them. If none of the events below results, the loop polls again.
        unsigned short revents = 0;
        snd_pcm_poll_descriptors_revents(pcm_, fds.data(), static_cast<unsigned>(count), &revents);
        if (revents & (POLLERR | POLLHUP | POLLNVAL)) return true;  // the transfer recovers
        if (revents & (POLLIN | POLLOUT)) return true;
    }
}

bool AlsaPcmStream::Transfer(void* bytes, int length) {
    auto* cursor = static_cast<char*>(bytes);
    // ALSA counts frames, not bytes: 1280 bytes with 2-byte frames are 640 frames. A block should
    // hold whole frames.
    snd_pcm_uframes_t left = static_cast<snd_pcm_uframes_t>(length / frameBytes_);
    while (left > 0) {
        if (interrupted_) return false;
        const snd_pcm_sframes_t moved =
            capture_ ? snd_pcm_readi(pcm_, cursor, left) : snd_pcm_writei(pcm_, cursor, left);
        if (moved == -EAGAIN || moved == 0) {
            if (!WaitForDevice()) return false;
            continue;
        }
        if (moved < 0) {
            // An overrun or underrun: start again and go on with the same block.
            if (snd_pcm_recover(pcm_, static_cast<int>(moved), 1) < 0) return false;
            // Recovery leaves the device prepared but not running, and a capture would then wait
            // for data that never comes.
            if (capture_) snd_pcm_start(pcm_);
            continue;
        }
        // A partial transfer is normal: 200 of 640 two-byte frames move the cursor 400 bytes and
        // leave 440 frames for the next round.
        cursor += moved * frameBytes_;
        left -= static_cast<snd_pcm_uframes_t>(moved);
    }
    return !interrupted_;
}

void AlsaPcmStream::Interrupt() {
    interrupted_ = true;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(wakeFd_, &one, sizeof one);
}

}  // namespace kvaudio
