/*
 * Holds the state shared by the video channels and gives every operation a default. Queries answer
 * kQuilloErrNotServed without touching their out parameter, actions answer -1, and the stream
 * events do nothing, so a derived channel overrides just what it supports. PostStatus and
 * CallDataCallback are its ways out to the caller, and both add the current handle.
 */
#include "Channels/Quillo/VideoChannel.h"

#include <utility>

#include "Channels/Quillo/PlayStatusNotifyTask.h"
#include "Channels/Quillo/QuilloCodes.h"

CVideoChannel::CVideoChannel(std::shared_ptr<CPlayStatusNotifyTask> task, CTessel* tessel)
    : layer(tessel), statusTask(std::move(task)) {}

// Closes no stream: whoever sets streamHandle must also close it before the channel goes.
CVideoChannel::~CVideoChannel() = default;

int CVideoChannel::GetVideoKBPS(float*) { return static_cast<int>(kQuilloErrNotServed); }
void CVideoChannel::OnStreamStatus(int, int) {}
void CVideoChannel::OnStreamData(int, char, const char*, int) {}
void CVideoChannel::OnForceClose(int) {}

void CVideoChannel::SetReconnectInfo(bool enabled, unsigned interval) {
    reconnectEnabled.store(enabled);
    reconnectInterval.store(interval);
}

long CVideoChannel::GetStreamHandle() { return streamHandle.load(); }
void CVideoChannel::SetHandle(long h) { handle.store(h); }
long CVideoChannel::GetHandle() { return handle.load(); }
int CVideoChannel::CapturePic(const char*) { return -1; }
int CVideoChannel::StartRecord(const char*) { return -1; }
void CVideoChannel::StopRecord() {}
int CVideoChannel::AudioOpen() { return -1; }
int CVideoChannel::AudioClose() { return -1; }

// Two plain writes without a lock, so a receive thread already running could see the new function
// with the old user.
void CVideoChannel::SetDataCallback(RawDataCallback fn, void* user) {
    dataCallback = fn;
    dataUser = user;
}

int CVideoChannel::GetVideoResolution(Kv_VIDEO_RESOLUSTION*) {
    return static_cast<int>(kQuilloErrNotServed);
}
int CVideoChannel::GetPlayFPS(float*) { return static_cast<int>(kQuilloErrNotServed); }
int CVideoChannel::GetDecodeFPS(float*) { return static_cast<int>(kQuilloErrNotServed); }

// The handle is read at the time of the post, so SetHandle must come first or the status carries
// -1.
void CVideoChannel::PostStatus(long status, int kind) {
    if (statusTask) statusTask->Post(status, handle.load(), kind);
}

void CVideoChannel::CallDataCallback(int extValue, char payloadType, const char* data, int len) {
    if (dataCallback != nullptr && dataUser != nullptr)
        dataCallback(handle.load(), extValue, payloadType, data, len, dataUser);
}
