/*
 * Joins a pair of sound devices to a talkback channel. A start opens the speakers, then the
 * microphone, then asks the channel for a handle; a failure on the way goes through StopTalkBack,
 * which closes what was opened. Captured blocks are sent on once handle_ is 0 or more, while
 * received blocks go to the speakers whatever handle they carry. Both static callbacks find their
 * session through the user pointer.
 */
#include "Business/Talkback/TalkBackSession.h"

#include <algorithm>
#include <cstring>

#include "Platform/Win/DebugOutput.h"

TalkBackSession::TalkBackSession(ITalkBackChannel& channel,
                                 std::unique_ptr<kvaudio::PcmBackend> backend)
    : channel_(channel),
      backend_(backend ? std::move(backend) : kvaudio::CreateAlsaPcmBackend()),
      soundIn_(*backend_),
      waveSound_(*backend_) {}

// A talkback left running would keep the net interface handing the device's voice to this
// session after it has gone.
TalkBackSession::~TalkBackSession() { StopTalkBack(); }

long TalkBackSession::StartTalkBack(const char* deviceId) {
    long result = OpenWindowsAudioMedia(&TalkBackSession::AudioCaptureCallback, this);
    if (result == 0) {
        result = channel_.StartTalkBack(deviceId, &TalkBackSession::TalkbackDataCallback, this);
        // A refusal such as -20 lands here too; StopTalkBack below puts -1 back and, the value
        // being negative, sends the channel no stop.
        handle_ = result;
    }
    if (result < 0) {
        StopTalkBack();
        return result;
    }
    std::memset(deviceId_, 0, sizeof deviceId_);
    // At most 31 bytes are written over the zeroes, so the last byte stays NUL.
    if (deviceId != nullptr) std::strncpy(deviceId_, deviceId, sizeof deviceId_ - 1);
    started_ = true;
    return result;
}

long TalkBackSession::StopTalkBack() {
    CloseWindowsAudioMedia();
    // Taking the handle and clearing it in one step means a repeated stop finds -1 and does not
    // stop the channel twice.
    const long handle = handle_.exchange(-1);
    if (handle >= 0) channel_.StopTalkBack(handle);
    started_ = false;
    return 0;
}

bool TalkBackSession::IsStartTalkBack(char* buffer, int size) const {
    if (!started_) return false;
    if (buffer != nullptr && size > 0) {
        // For a 31-character id and size 8 this gives min(32, 8, 32) = 8: seven characters and the
        // NUL set below.
        const size_t length =
            std::min({std::strlen(deviceId_) + 1, static_cast<size_t>(size), sizeof deviceId_});
        std::memcpy(buffer, deviceId_, length);
        buffer[length - 1] = '\0';
    }
    return true;
}

long TalkBackSession::OpenWindowsAudioMedia(::AudioCaptureCallback callback, void* user) {
    if (!waveSound_.Open(talkback::VoiceFormat())) return kErrAudioDevice;
    waveSound_.Restart();
    // Must come before Open, which refuses to run without a callback.
    soundIn_.SetCaptureCallback(callback, user);
    if (!soundIn_.Open(talkback::VoiceFormat(), talkback::kBlockCount, talkback::kBlockBytes))
        return kErrAudioDevice;
    return 0;
}

long TalkBackSession::CloseWindowsAudioMedia() {
    waveSound_.Close();
    soundIn_.Close();
    return 0;
}

long TalkBackSession::PushDataToAudioMedia(const unsigned char* block, size_t length) {
    return waveSound_.Play(block, length) ? 0 : -1;
}

long TalkBackSession::SendTalkBackData(long handle, unsigned char* data, int length) {
    return channel_.SendTalkBackData(handle, data, length);
}

void TalkBackSession::AudioCaptureCallback(char* data, unsigned long length, void* user) {
    if (user == nullptr) return;
    OutputDebugStringA("\n ++++ 采集音频数据成功");
    static_cast<TalkBackSession*>(user)->ProcAudioCaptureData(data, length);
}

void TalkBackSession::ProcAudioCaptureData(char* data, unsigned long length) {
    // Blocks recorded before the net interface has given its handle have nowhere to go.
    const long handle = handle_;
    if (handle < 0) return;
    SendTalkBackData(handle, reinterpret_cast<unsigned char*>(data), static_cast<int>(length));
}

void TalkBackSession::TalkbackDataCallback(long handle, void* data, int length, void* user) {
    if (user == nullptr) return;
    static_cast<TalkBackSession*>(user)->ProcTalkbackData(handle, data, length);
}

void TalkBackSession::ProcTalkbackData(long, void* data, int length) {
    // A negative length would turn into a huge size_t in the cast below.
    if (length <= 0) return;
    waveSound_.Play(data, static_cast<size_t>(length));
}
