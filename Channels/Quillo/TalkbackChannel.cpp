/*
 * Runs one talkback session. Start opens the stream and a worker that polls state; the stream's
 * status and close notices only set state and closeCode, and the worker acts on them, building the
 * codec once the stream is ready, or tearing down and posting the code on an error. Once it has
 * handled either, the worker ends. Audio then flows without it: SendData through the encoder and
 * EncodedRelay to the stream, OnStreamData through the decoder and DecodedRelay to the caller.
 */
#include "Channels/Quillo/TalkbackChannel.h"

#include <cstring>

#include "Channels/Quillo/ChannelWorker.h"
#include "Channels/Quillo/PlayStatusNotifyTask.h"
#include "Channels/Quillo/QuilloCodes.h"
#include "Channels/Tessel/Tessel.h"
#include "Platform/Win/DebugOutput.h"
#include "Players/Tamb/AudioCodecInterface.h"

namespace {
// One less than cameraId's 32 bytes, which leaves room for the terminator: 31 characters fit the
// strcpy in Start, 32 are refused.
constexpr size_t kTalkbackCameraIdMax = 31;
}

CTalkbackChannel::CTalkbackChannel(std::shared_ptr<CPlayStatusNotifyTask> task, CTessel* tessel)
    : layer(tessel), statusTask(std::move(task)) {}

// The worker and the codec's relays hold a raw this, so both must be gone before the members are.
CTalkbackChannel::~CTalkbackChannel() { Stop(); }

int CTalkbackChannel::GetVideoKBPS(float*) { return static_cast<int>(kQuilloErrNotServed); }

int CTalkbackChannel::Start(const char* id, TalkbackAudioCallback fn, void* user) {
    if (id == nullptr || std::strlen(id) > kTalkbackCameraIdMax) return -1;
    audioCallback = fn;
    audioUser = user;
    std::strcpy(cameraId, id);
    const long stream = layer->StartTalkBack(id, true);
    if (stream < 0) return static_cast<int>(stream);
    streamHandle.store(stream);
    state.store(kWaiting);
    if (threadRunning.load()) {
        ClaimStream(stream);
        return 0;
    }
    // Set before the worker starts, since Run loops on it and would leave at once on false.
    threadRunning.store(true);
    if (!StartChannelWorker(thread, "qu-talkback", [this] { Run(); })) {
        threadRunning.store(false);
        StopStream();
        return -1;
    }
    ClaimStream(stream);
    return 0;
}

long CTalkbackChannel::StopStream() {
    // The exchange gives the handle to one caller only, so the worker's error path and Stop cannot
    // both close the same stream. A repeated call finds -1 and answers 0.
    const long stream = streamHandle.exchange(-1);
    return stream != -1 ? layer->StopTalkBack(stream) : 0;
}

// The worker first, then the stream, then the codec, whose threads may still send on it.
int CTalkbackChannel::Stop() {
    threadRunning.store(false);
    JoinChannelWorker(thread);
    const int result = static_cast<int>(StopStream());
    DestroyCodec();
    return result;
}

void CTalkbackChannel::Shutdown() { Stop(); }

void CTalkbackChannel::DestroyCodec() {
    // Emptied first, so that SendData and OnStreamData find no codec during the teardown; a failed
    // destroy puts the handle back for a later call.
    const int current = codec.exchange(-1);
    if (current < 0) return;
    AC_StopEncode(current);
    AC_StopDecode(current);
    if (AC_DestoryCodec(current) < 0) codec.store(current);
}

void CTalkbackChannel::Run() {
    while (threadRunning.load()) {
        const int current = state.load();
        if (current == kReady) {
            const int created = AC_CreateCodec(kAcCodecType, kAcFormatG722);
            if (created > 0) codec.store(created);
            const bool ok = created > 0 && AC_StartEncode(created, &EncodedRelay, this) == 0 &&
                            AC_StartDecode(created, &DecodedRelay, this) == 0;
            if (!ok) DestroyCodec();
            int ready = kReady;
            state.compare_exchange_strong(ready, kCoding);
            // From here on the codec's own threads carry the audio.
            threadRunning.store(false);
            return;
        }
        if (current == kError) {
            StopStream();
            DestroyCodec();
            threadRunning.store(false);
            if (statusTask) statusTask->Post(closeCode.load(), handle.load(), kKind);
            return;
        }
        ChannelWorkerPause();
    }
}

void CTalkbackChannel::OnStreamStatus(int code, int) {
    if (code == 0) {
        // Only kWaiting moves on: a repeated code 0 in kCoding (4) leaves it at 4, and no second
        // codec is built.
        int waiting = kWaiting;
        state.compare_exchange_strong(waiting, kReady);
        return;
    }
    // Stored before state, because the worker reads closeCode as soon as it sees kError.
    closeCode.store(code);
    state.store(kError);
}

// Unlike in OnStreamStatus, code 0 ends the talkback here too.
void CTalkbackChannel::OnForceClose(int code) {
    closeCode.store(code);
    state.store(kError);
}

void CTalkbackChannel::OnStreamData(int, char, const char* data, int len) {
    OutputDebugStringA("\n ++++++ 接收到语音对讲数据");
    const int current = codec.load();
    if (current >= 0) AC_PushAudioFrame(current, data, len);
}

int CTalkbackChannel::SendData(unsigned char* pcm, int len) {
    OutputDebugStringA("\n ++++++ 原始的音频数据压入编解码器进行编码");
    const int current = codec.load();
    if (current < 0) return -1;
    return AC_PushPCMData(current, pcm, len);
}

void CTalkbackChannel::EncodedRelay(int, const void* data, int len, void* user) {
    auto* channel = static_cast<CTalkbackChannel*>(user);
    OutputDebugStringA("\n ++++++ 向服务发送编码语音");
    // Read once per frame: the encoder may still deliver after StopStream has put -1 here, and
    // such a frame is dropped.
    const long stream = channel->streamHandle.load();
    if (stream != -1)
        channel->layer->SendTalkBackData(stream, static_cast<char*>(const_cast<void*>(data)), len);
}

void CTalkbackChannel::DecodedRelay(int, const void* pcm, int len, void* user) {
    auto* channel = static_cast<CTalkbackChannel*>(user);
    if (channel->audioCallback == nullptr || channel->audioUser == nullptr) return;
    OutputDebugStringA("\n ++++++ 解码语音对讲数据播放");
    channel->audioCallback(channel->handle.load(), const_cast<void*>(pcm), len, channel->audioUser);
}
