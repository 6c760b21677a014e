/*
 * Turns player operations into dhplay calls made through the Dhplay() table, with the handle
 * serving as the library's port. Data goes in by path through OpenFile and PlayFile, or block by
 * block through OpenStream, PlayStream and InputData. Decoded pictures, file ends and draw calls
 * come back through static trampolines registered with this object as user value, where they find
 * the caller's function and user_. One user_ serves all three kinds, so the latest registration
 * sets it for the others too. BindDhplay has to succeed before any library call is made here.
 */
#include "Players/Vantor/DAHUA/CDAHUAPlayer.h"

#include <cstring>

#include "Players/Vantor/DAHUA/DhplayLibrary.h"
#include "Platform/Win/Paths.h"
#include "Players/Vantor/FolderRule.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace DAHUA {
namespace {

// Used for each stream opened here; the buffer size passed to OpenStream is ignored.
constexpr DWORD kStreamBufferSize = 1280000;
constexpr DWORD kStreamOpenMode = 0;
constexpr int kRawRecord = 0;
// Longest path in bytes without its terminator: 259 fits a 260-byte array together with the zero,
// 260 is refused.
constexpr size_t kMaxRecordPath = 259;
// Frame types below this are pictures the caller takes as they are.
constexpr int kFirstOtherFrame = 10;

// A full buffer keeps a code of its own, so a caller can tell it from a real failure. Errors other
// than the two tested here become kPlayerErrInput.
int InputCode(DWORD error) {
    if (error == kPlayErrVideoOutput) return kPlayerErrVideoOutput;
    if (error == kPlayErrBufferFull) return kPlayerInputFull;
    return kPlayerErrInput;
}

}  // namespace

// A port below 0 means that no registration succeeded, so there is nothing to take back. Otherwise
// the kinds still set are cleared on the port that last accepted one.
CDAHUAPlayer::~CDAHUAPlayer() {
    const int port = callbackPort_;
    if (port < 0) return;
    // A later player on the same port must not reach this one through the library.
    if (decCallback_) Dhplay().PLAY_SetDecCallBackEx(port, nullptr, nullptr);
    if (fileEndCallback_) Dhplay().PLAY_SetFileEndCallBack(port, nullptr, nullptr);
    if (drawCallback_) Dhplay().PLAY_RigisterDrawFun(port, nullptr, nullptr);
}

int CDAHUAPlayer::OpenFile(int handle, const char* path) {
    return Dhplay().PLAY_OpenFile(handle, path);
}
int CDAHUAPlayer::PlayFile(int handle, HWND window) { return Dhplay().PLAY_Play(handle, window); }
int CDAHUAPlayer::CloseFile(int handle) { return Dhplay().PLAY_CloseFile(handle); }
int CDAHUAPlayer::Stop(int handle) { return Dhplay().PLAY_Stop(handle); }
int CDAHUAPlayer::Pause(int handle, int pause) {
    return Dhplay().PLAY_Pause(handle, static_cast<DWORD>(pause));
}
int CDAHUAPlayer::Fast(int handle) { return Dhplay().PLAY_Fast(handle); }
int CDAHUAPlayer::Slow(int handle) { return Dhplay().PLAY_Slow(handle); }

int CDAHUAPlayer::CapPic(int handle, const char* path) {
    if (!kvwin::EnsureFolderOf(path)) return 0;
    return Dhplay().PLAY_CatchPic(handle, path);
}

int CDAHUAPlayer::SetFileEndMsg(int handle, HWND window, unsigned int message) {
    return Dhplay().PLAY_SetFileEndMsg(handle, window, message);
}
int CDAHUAPlayer::GetFileTime(int handle) {
    return static_cast<int>(Dhplay().PLAY_GetFileTime(handle));
}
int CDAHUAPlayer::SetPlayPos(int handle, float position) {
    return Dhplay().PLAY_SetPlayPos(handle, position);
}

// The mode is set on the port before the stream opens, and the opening alone decides the answer. A
// negative head length is refused because the cast to DWORD would turn -1 into 4294967295.
int CDAHUAPlayer::OpenStream(int handle, const unsigned char* head, int headLength, int) {
    if (headLength < 0) return 0;
    Dhplay().PLAY_SetStreamOpenMode(handle, kStreamOpenMode);
    return Dhplay().PLAY_OpenStream(handle, head, static_cast<DWORD>(headLength),
                                    kStreamBufferSize);
}

// A failed play also closes the stream, so the caller has to go through OpenStream again before
// another try.
int CDAHUAPlayer::PlayStream(int handle, HWND window) {
    if (Dhplay().PLAY_Play(handle, window)) return 1;
    Dhplay().PLAY_CloseStream(handle);
    return 0;
}

int CDAHUAPlayer::CloseStream(int handle) { return Dhplay().PLAY_CloseStream(handle) ? 1 : 0; }

// Here 0 is success, the reverse of OpenStream and PlayStream. The error is read straight after
// the failed call, for the same port.
int CDAHUAPlayer::InputData(int handle, const unsigned char* data, int length, int) {
    // A negative length would reach the library as a huge one.
    if (length < 0) return kPlayerErrInput;
    if (Dhplay().PLAY_InputData(handle, data, static_cast<DWORD>(length))) return 0;
    return InputCode(Dhplay().PLAY_GetLastError(handle));
}

// Callback and user value are stored before the library is told, because it may call the
// trampoline as soon as it has it. A refusal clears both again.
int CDAHUAPlayer::SetDecCallback(int handle, SpooletDecodeCB callback, void* user) {
    decCallback_ = callback;
    user_ = user;
    if (Dhplay().PLAY_SetDecCallBackEx(handle, &DecodeTrampoline, this)) {
        callbackPort_ = handle;
        return 1;
    }
    decCallback_ = nullptr;
    user_ = nullptr;
    return 0;
}

int CDAHUAPlayer::SetFileEndCallback(int handle, SpooletFileEndCB callback, void* user) {
    fileEndCallback_ = callback;
    user_ = user;
    if (Dhplay().PLAY_SetFileEndCallBack(handle, &FileEndTrampoline, this)) {
        callbackPort_ = handle;
        return 1;
    }
    fileEndCallback_ = nullptr;
    return 0;
}

int CDAHUAPlayer::RegisterDrawFun(int handle, PlayerDrawCB callback, void* user) {
    drawCallback_ = callback;
    user_ = user;
    if (Dhplay().PLAY_RigisterDrawFun(handle, &DrawTrampoline, this)) {
        callbackPort_ = handle;
        return 1;
    }
    drawCallback_ = nullptr;
    return 0;
}

int CDAHUAPlayer::PlaySound(int handle) { return Dhplay().PLAY_PlaySoundShare(handle) ? 1 : 0; }
int CDAHUAPlayer::StopSound(int handle) { return Dhplay().PLAY_StopSoundShare(handle); }
int CDAHUAPlayer::SetVolume(int handle, uint16_t volume) {
    return Dhplay().PLAY_SetVolume(handle, volume);
}
uint16_t CDAHUAPlayer::GetVolume(int handle) { return Dhplay().PLAY_GetVolume(handle); }
// Audio type and audio input are not offered by this player: the answer is 0 and nothing reaches
// the library.
int CDAHUAPlayer::SetAudioType(int, int) { return 0; }
int CDAHUAPlayer::InputAudioData(int, const unsigned char*, int) { return 0; }

int CDAHUAPlayer::StartRecord(int handle, const char* path) {
    if (!kvwin::EnsureFolderOf(path)) return 0;
    // A longer path would not fit the record path: refused rather than cut.
    char recordPath[kMaxRecordPath + 1];
    const size_t length = std::strlen(path);
    if (length > kMaxRecordPath) return 0;
    // The extra byte carries the terminating zero over; the longest copy, 259 + 1, fills the array
    // exactly.
    std::memcpy(recordPath, path, length + 1);
    return Dhplay().PLAY_StartDataRecord(handle, recordPath, kRawRecord);
}

void CDAHUAPlayer::StopRecord(int handle) { Dhplay().PLAY_StopDataRecord(handle); }
int CDAHUAPlayer::GetLastError(int handle) {
    return static_cast<int>(Dhplay().PLAY_GetLastError(handle));
}

// Frame types up to 9 go on with buffer, size and dimensions unchanged; type 10 and above are
// dropped.
void CDAHUAPlayer::DecodeTrampoline(int port, char* buffer, int size, KvPlayFrameInfo* info,
                                    void* user, int) {
    auto* self = static_cast<CDAHUAPlayer*>(user);
    if (self == nullptr || info == nullptr) return;
    // Read once, so that the null test and the call use the same function.
    const SpooletDecodeCB callback = self->decCallback_;
    if (callback == nullptr || info->type >= kFirstOtherFrame) return;
    callback(port, reinterpret_cast<unsigned char*>(buffer), size, info->width, info->height,
             self->user_);
}

void CDAHUAPlayer::FileEndTrampoline(int port, void* user) {
    auto* self = static_cast<CDAHUAPlayer*>(user);
    if (self == nullptr) return;
    if (const SpooletFileEndCB callback = self->fileEndCallback_) callback(port, self->user_);
}

void CDAHUAPlayer::DrawTrampoline(int port, void* dc, void* user) {
    auto* self = static_cast<CDAHUAPlayer*>(user);
    if (self == nullptr) return;
    if (const PlayerDrawCB callback = self->drawCallback_) callback(port, dc, self->user_);
}

}  // namespace DAHUA
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
