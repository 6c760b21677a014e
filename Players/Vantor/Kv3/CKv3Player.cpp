/*
 * Forwards file and stream operations to the library, using the adaptor's handle as the port, and
 * turns its answers into 1 or 0. A stream is opened with a head built here, started through Play,
 * and then fed by InputData, which passes data on only once playing_ is set. Decoded pictures come
 * back on the library's thread through DecodeTrampoline, which packs the three planes into packed_
 * and hands them to the callback stored by SetDecCallback. Operations without a library call
 * answer a constant 0.
 */
#include "Players/Vantor/Kv3/CKv3Player.h"

#include <cstring>

#include "Platform/Win/DebugOutput.h"
#include "Platform/Win/Paths.h"
#include "Players/Vantor/FolderRule.h"
#include "Players/Vantor/Kv3/NetPlayLibrary.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace Kv3 {
namespace {

int Slot(int answer) { return answer == kLcOk ? 1 : 0; }

// Writes the low byte first whatever the machine's byte order: 352 is 0x0160 and becomes 60 01.
void PutLe16(unsigned char* at, uint16_t value) {
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}
// The low half goes first, so 0x58564944 is stored as 44 49 56 58, which reads as the text "DIVX".
void PutLe32(unsigned char* at, uint32_t value) {
    PutLe16(at, static_cast<uint16_t>(value));
    PutLe16(at + 2, static_cast<uint16_t>(value >> 16));
}

// The head the library expects in front of every stream, whatever head the caller has.
void WriteStreamHead(unsigned char* head) {
    // Clearing first leaves zeros in the bytes no field covers: 13 to 15 after the name, and 44 to
    // 59 at the end.
    std::memset(head, 0, CKv3Player::kStreamHeadSize);
    std::memcpy(head, "LAUNCHDIGITAL", 13);
    PutLe32(head + 16, 1);
    PutLe32(head + 20, 0x58564944);  // "DIVX"
    PutLe32(head + 24, 0);
    PutLe16(head + 28, 352);
    PutLe16(head + 30, 288);
    PutLe16(head + 32, 85);
    PutLe16(head + 34, 1);
    PutLe16(head + 36, 1);
    PutLe16(head + 38, 24);
    PutLe32(head + 40, 16000);
}

// Drops the padding between rows. With width 352 and stride 384, rows are read at 0, 384, 768 and
// written at 0, 352, 704. The answer is the position after the last row, where the next plane
// starts.
unsigned char* CopyRows(unsigned char* to, const uint8_t* from, int stride, int width, int rows) {
    for (int r = 0; r < rows; ++r) {
        std::memcpy(to, from + static_cast<size_t>(r) * stride, static_cast<size_t>(width));
        to += width;
    }
    return to;
}

}  // namespace

// The packing buffer gets its full size once, so no picture makes it grow.
CKv3Player::CKv3Player() : packed_(kPackBufferSize) {}

CKv3Player::~CKv3Player() {
    const int port = callbackPort_;
    // A later player on the same port must not reach this one through the library.
    if (port >= 0 && decCallback_) NetPlay().LC_PLAYM4_SetDecodeCallBack(port, nullptr, nullptr);
}

int CKv3Player::OpenFile(int handle, const char* path) {
    return Slot(NetPlay().LC_PLAYM4_OpenFile(handle, path));
}

// Shared by file and stream playing. The library is initialised with the window before each play,
// and a failure there means play is not tried.
int CKv3Player::Play(int handle, HWND window) {
    if (NetPlay().LC_PLAYM4_Initial(window) != kLcOk) return 0;
    return Slot(NetPlay().LC_PLAYM4_Play(handle, window));
}

int CKv3Player::PlayFile(int handle, HWND window) { return Play(handle, window); }
int CKv3Player::CloseFile(int handle) { return Slot(NetPlay().LC_PLAYM4_CloseFile(handle)); }
int CKv3Player::Stop(int handle) { return Slot(NetPlay().LC_PLAYM4_Stop(handle)); }
int CKv3Player::Pause(int handle, int pause) {
    return Slot(NetPlay().LC_PLAYM4_Pause(handle, pause));
}
int CKv3Player::Fast(int handle) { return Slot(NetPlay().LC_PLAYM4_Fast(handle)); }
int CKv3Player::Slow(int handle) { return Slot(NetPlay().LC_PLAYM4_Slow(handle)); }

int CKv3Player::CapPic(int handle, const char* path) {
    if (!kvwin::EnsureFolderOf(path)) return 0;
    return Slot(NetPlay().LC_PLAYM4_CapPic(handle, path));
}

int CKv3Player::SetFileEndMsg(int handle, HWND window, unsigned int message) {
    return Slot(NetPlay().LC_PLAYM4_SetFileEndMsgWnd(handle, window, message));
}

// Divides down to whole seconds, dropping the rest: 59999 gives 59. A small negative answer such
// as -1 also becomes 0, the value for an unknown length.
int CKv3Player::GetFileTime(int handle) { return NetPlay().LC_PLAYM4_GetFileTime(handle) / 1000; }

int CKv3Player::SetPlayPos(int handle, float position) {
    // The position is scaled by 100 and cut to a whole number, so 0.5 is sent as 50 and 0.999 as
    // 99.
    return Slot(NetPlay().LC_PLAYM4_SetPlayPos(handle, static_cast<int>(position * 100)));
}

// The caller's head and buffer size are ignored. The head is built in a member, so its memory
// lasts as long as the player.
int CKv3Player::OpenStream(int handle, const unsigned char*, int, int) {
    try {
        WriteStreamHead(streamHead_);
        return Slot(NetPlay().LC_PLAYM4_OpenStream(handle, streamHead_, kStreamHeadSize));
    } catch (...) {
        return 0;
    }
}

int CKv3Player::PlayStream(int handle, HWND window) {
    if (!Play(handle, window)) return 0;
    playing_ = true;
    return 1;
}

int CKv3Player::CloseStream(int handle) { return Slot(NetPlay().LC_PLAYM4_CloseStream(handle)); }

// Data dropped before the first play is answered with 0, so the caller sees it as accepted.
int CKv3Player::InputData(int handle, const unsigned char* data, int length, int) {
    // The library takes no data before it plays.
    if (!playing_) return 0;
    return NetPlay().LC_PLAYM4_InputData(handle, data, length) == kLcOk ? 0 : kPlayerErrInput;
}

int CKv3Player::SetDecCallback(int handle, SpooletDecodeCB callback, void* user) {
    // Both values are stored before registering, because the library's thread may call the
    // trampoline at once. If the library refuses, they are cleared again.
    decCallback_ = callback;
    user_ = user;
    if (NetPlay().LC_PLAYM4_SetDecodeCallBack(handle, &DecodeTrampoline, this) == kLcOk) {
        callbackPort_ = handle;
        return 1;
    }
    decCallback_ = nullptr;
    user_ = nullptr;
    return 0;
}

int CKv3Player::SetFileEndCallback(int, SpooletFileEndCB, void*) { return 0; }
int CKv3Player::RegisterDrawFun(int, PlayerDrawCB, void*) { return 0; }
int CKv3Player::PlaySound(int handle) { return Slot(NetPlay().LC_PLAYM4_PlaySound(handle)); }
int CKv3Player::StopSound(int handle) { return Slot(NetPlay().LC_PLAYM4_StopSound(handle)); }
int CKv3Player::SetVolume(int handle, uint16_t volume) {
    return Slot(NetPlay().LC_PLAYM4_SetVolume(handle, volume));
}
uint16_t CKv3Player::GetVolume(int) { return 0; }
int CKv3Player::SetAudioType(int, int) { return 0; }
int CKv3Player::InputAudioData(int, const unsigned char*, int) { return 0; }

int CKv3Player::StartRecord(int handle, const char* path) {
    if (!kvwin::EnsureFolderOf(path)) return 0;
    return Slot(NetPlay().LC_PLAYM4_StartMp4Capture(handle, path));
}

void CKv3Player::StopRecord(int handle) { NetPlay().LC_PLAYM4_StopMp4Capture(handle); }
int CKv3Player::GetLastError(int) { return 0; }

// The library gets a plain function, so the player travels as the user pointer. Sound frames and
// empty arguments are passed over, and exceptions are caught here so none unwinds into the
// library.
int CKv3Player::DecodeTrampoline(int port, int frameType, KvLcFrame* frame, void* user) {
    try {
        auto* self = static_cast<CKv3Player*>(user);
        if (self == nullptr || frame == nullptr || frameType == kLcFrameSound) return 0;
        // Read once into a local, so a change by another thread can't turn it null between the
        // check and the call.
        const SpooletDecodeCB callback = self->decCallback_;
        if (callback == nullptr) return 0;
        const int w = frame->width;
        const int h = frame->height;
        // A stride shorter than its row would make CopyRows read into the following row or past
        // the plane.
        if (w <= 0 || h <= 0 || frame->lumaStride < w || frame->chromaStride < w / 2) return 0;
        // One full plane plus two quarter planes: 352 by 288 needs 152064 bytes, while 1280 by 720
        // needs 1382400, more than the 960000 available.
        const size_t total = static_cast<size_t>(w) * h * 3 / 2;
        // A picture too large for the packing buffer is skipped, never packed past its end.
        if (total > kPackBufferSize) return 0;
        for (const uint8_t* plane : frame->plane) {
            if (plane == nullptr) return 0;
        }
        std::vector<unsigned char>& packed = self->packed_;
        // Odd sizes leave a gap at the end: 3 by 3 counts 13 bytes but copies 9, 1 and 1, so the
        // last two must not show an older picture.
        std::memset(packed.data(), 0, packed.size());
        unsigned char* p = CopyRows(packed.data(), frame->plane[0], frame->lumaStride, w, h);
        p = CopyRows(p, frame->plane[1], frame->chromaStride, w / 2, h / 2);
        CopyRows(p, frame->plane[2], frame->chromaStride, w / 2, h / 2);
        // The next picture overwrites this buffer, so the receiver has to copy whatever it wants
        // to keep before returning.
        callback(port, packed.data(), static_cast<int>(total), w, h, self->user_);
    } catch (...) {
        OutputDebugStringA("Kv3的视频解码回调异常\n");
    }
    return 0;
}

}  // namespace Kv3
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
