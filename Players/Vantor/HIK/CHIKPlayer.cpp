/*
 * Plays files and fed streams through the PlayCtrl() table, with the handle as port, and writes
 * captured pictures and recordings itself. Blocks enter through InputData, which can open the
 * stream on a head block, feeds the library and then appends to the record file under recordLock_.
 * Decoded pictures come back through DecodeTrampoline, which reorders the colour planes for the
 * caller; file ends and draw calls pass straight on. The trampolines get this object as user
 * value, so the destructor clears them on callbackPort_.
 */
#include "Players/Vantor/HIK/CHIKPlayer.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Platform/Win/DebugOutput.h"
#include "Platform/Win/Paths.h"
#include "Players/Vantor/FolderRule.h"
#include "Players/Vantor/HIK/PlayCtrlLibrary.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace HIK {
namespace {

constexpr int kHeadSize = 40;
constexpr DWORD kStreamBufferSize = 1280000;
constexpr DWORD kStreamOpenMode = 1;
constexpr WORD kFullVolume = 65535;
constexpr long kWaveCoefficient = 100;
constexpr DWORD kNoFrameNumber = 0xFFFFFFFF;
// The 14-byte file header plus the 40-byte info header of a bitmap.
constexpr int kBmpHeadSize = 54;
// Pictures larger than this on a side are not taken from the library.
constexpr int kMaxSide = 16384;

void Debug(const std::string& text) { OutputDebugStringA(("\n" + text).c_str()); }

// The library's last error as the adaptor's stream input code.
int InputCode(DWORD error) {
    if (error == kPlayM4ErrVideoOutput) return kPlayerErrVideoOutput;
    if (error == kPlayM4ErrBufferFull) return kPlayerInputFull;
    return kPlayerErrInput;
}

}  // namespace

CHIKPlayer::~CHIKPlayer() {
    CloseRecord();
    streamOpened_ = 0;
    const int port = callbackPort_;
    if (port < 0) return;
    // A later player on the same port must not reach this one through the library.
    if (decCallback_) PlayCtrl().PlayM4_SetDecCallBackMend(port, nullptr, nullptr);
    if (fileEndCallback_) PlayCtrl().PlayM4_SetFileEndCallback(port, nullptr, nullptr);
    if (drawCallback_) PlayCtrl().PlayM4_RegisterDrawFun(port, nullptr, nullptr);
}

// Taking the lock makes this wait for a block that InputData is writing, so the file is not closed
// under it. Without an open file it only clears the flag.
void CHIKPlayer::CloseRecord() {
    std::lock_guard<std::mutex> guard(recordLock_);
    recording_ = false;
    if (recordFile_ != nullptr) std::fclose(recordFile_);
    recordFile_ = nullptr;
}

int CHIKPlayer::OpenFile(int handle, const char* path) {
    return PlayCtrl().PlayM4_OpenFile(handle, path);
}

// Deflash is set on the port before play starts, and its result is not checked. PlayStream does
// not set it.
int CHIKPlayer::PlayFile(int handle, HWND window) {
    PlayCtrl().PlayM4_SetDeflash(handle, TRUE);
    return PlayCtrl().PlayM4_Play(handle, window);
}

int CHIKPlayer::CloseFile(int handle) { return PlayCtrl().PlayM4_CloseFile(handle); }
int CHIKPlayer::Stop(int handle) { return PlayCtrl().PlayM4_Stop(handle); }
int CHIKPlayer::Pause(int handle, int pause) {
    return PlayCtrl().PlayM4_Pause(handle, static_cast<DWORD>(pause));
}
int CHIKPlayer::Fast(int handle) { return PlayCtrl().PlayM4_Fast(handle); }
int CHIKPlayer::Slow(int handle) { return PlayCtrl().PlayM4_Slow(handle); }

// Fetches the picture as a bitmap in memory and writes it through OpenGbkFile. A failure at any
// step, from the folder to the closing of the file, gives 0.
int CHIKPlayer::CapPic(int handle, const char* path) {
    if (path == nullptr || !kvwin::EnsureFolderOf(path)) {
        Debug(" ===Capture CreateDir failed====");
        return 0;
    }
    int width = 0;
    int height = 0;
    if (!PlayCtrl().PlayM4_GetPictureSize(handle, &width, &height) || width <= 0 || height <= 0 ||
        width > kMaxSide || height > kMaxSide) {
        Debug(" ===Capture HIK_GetPictureSize failed====");
        return 0;
    }
    Debug(" ===Capture Size " + std::to_string(width) + "，" + std::to_string(height) + "====");
    // A 1920 x 1080 picture gets 1920 * 1080 * 4 + 54 = 8294454 bytes, a 704 x 288 one 704 * 288 *
    // 9 + 54 = 1824822. The side limit keeps the largest size, 16384 * 16384 * 4 + 54 =
    // 1073741878, within a DWORD.
    const size_t bytesPerPixel = width == 704 && (height == 240 || height == 288) ? 9 : 4;
    const size_t size = static_cast<size_t>(width) * height * bytesPerPixel + kBmpHeadSize;
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[size]);
    if (!buffer) {
        Debug(" ===Capture BitmapBuf failed====");
        return 0;
    }
    DWORD length = 0;
    // The returned length is checked against the buffer because the write below reads that many
    // bytes from it.
    if (!PlayCtrl().PlayM4_GetBMP(handle, buffer.get(), static_cast<DWORD>(size), &length) ||
        length > size) {
        Debug(" ===Capture failed:Error " + std::to_string(PlayCtrl().PlayM4_GetLastError(handle)) +
              "====");
        return 0;
    }
    FILE* file = OpenGbkFile(path, "wb");
    if (file == nullptr) {
        Debug(" ===Capture fopen failed====");
        return 0;
    }
    // fclose comes first in the test, so the file is closed even after a short write. Its result
    // counts too, since buffered bytes may reach the disk only then.
    const bool written = std::fwrite(buffer.get(), 1, length, file) == length;
    return std::fclose(file) == 0 && written ? 1 : 0;
}

int CHIKPlayer::SetFileEndMsg(int handle, HWND window, unsigned int message) {
    return PlayCtrl().PlayM4_SetFileEndMsg(handle, window, message) ? 1 : 0;
}

int CHIKPlayer::GetFileTime(int handle) {
    return static_cast<int>(PlayCtrl().PlayM4_GetFileTime(handle));
}

int CHIKPlayer::SetPlayPos(int handle, float position) {
    return PlayCtrl().PlayM4_SetPlayPos(handle, position);
}

// An open stream gives 1 at once without touching the library, so a call after InputData has
// opened the stream itself does no second opening. The flag is set only after both library calls
// succeeded.
int CHIKPlayer::OpenStream(int handle, const unsigned char* head, int headLength, int) {
    if (streamOpened_) return 1;
    if (headLength < 0) return 0;
    if (!PlayCtrl().PlayM4_SetStreamOpenMode(handle, kStreamOpenMode)) return 0;
    // The library's own buffer size serves every stream.
    if (!PlayCtrl().PlayM4_OpenStream(handle, head, static_cast<DWORD>(headLength),
                                      kStreamBufferSize))
        return 0;
    streamOpened_ = 1;
    return 1;
}

int CHIKPlayer::PlayStream(int handle, HWND window) {
    return PlayCtrl().PlayM4_Play(handle, window);
}

// The flag falls whatever the library answers, so a later head block can open the stream again.
int CHIKPlayer::CloseStream(int handle) {
    streamOpened_ = 0;
    return PlayCtrl().PlayM4_CloseStream(handle);
}

// Until the stream is open, the answer is 0 even though the block is dropped; only 40 bytes
// starting with IMKH are used, as the head. Once it is open, 0 means the library took the block
// and other values come from InputCode.
int CHIKPlayer::InputData(int handle, const unsigned char* data, int length, int live) {
    if (!streamOpened_) {
        // A stream that starts with its head opens on it; nothing else is fed before.
        if (data != nullptr && length == kHeadSize && std::memcmp(data, "IMKH", 4) == 0)
            streamOpened_ = OpenStream(handle, data, kHeadSize, 0);
        return 0;
    }
    // A negative length would reach the library as a huge one.
    if (length < 0) return kPlayerErrInput;
    const int code = PlayCtrl().PlayM4_InputData(handle, data, static_cast<DWORD>(length))
                         ? 0
                         : InputCode(PlayCtrl().PlayM4_GetLastError(handle));
    // The caller offers the same block again.
    if (live == 0 && code == kPlayerInputFull) return code;
    // With live at 0, a full buffer has returned above, so a block offered twice is recorded once.
    // With live set, the block is recorded even when the library refused it, as it is not expected
    // again.
    std::lock_guard<std::mutex> guard(recordLock_);
    if (recording_ && recordFile_ != nullptr && data != nullptr && length > 0)
        std::fwrite(data, 1, static_cast<size_t>(length), recordFile_);
    return code;
}

// callbackPort_ changes only on success, so after a refusal the destructor still knows the port of
// an earlier registration.
int CHIKPlayer::SetDecCallback(int handle, SpooletDecodeCB callback, void* user) {
    decCallback_ = callback;
    user_ = user;
    if (PlayCtrl().PlayM4_SetDecCallBackMend(handle, &DecodeTrampoline, this) == 1) {
        callbackPort_ = handle;
        return 1;
    }
    decCallback_ = nullptr;
    user_ = nullptr;
    return 0;
}

int CHIKPlayer::SetFileEndCallback(int handle, SpooletFileEndCB callback, void* user) {
    fileEndCallback_ = callback;
    user_ = user;
    if (PlayCtrl().PlayM4_SetFileEndCallback(handle, &FileEndTrampoline, this)) {
        callbackPort_ = handle;
        return 1;
    }
    fileEndCallback_ = nullptr;
    return 0;
}

int CHIKPlayer::RegisterDrawFun(int handle, PlayerDrawCB callback, void* user) {
    drawCallback_ = callback;
    user_ = user;
    if (PlayCtrl().PlayM4_RegisterDrawFun(handle, &DrawTrampoline, this)) {
        callbackPort_ = handle;
        return 1;
    }
    drawCallback_ = nullptr;
    return 0;
}

// Each start of sound sets full volume, so a level chosen earlier through SetVolume has to be set
// again afterwards. The results of the two settings are not checked.
int CHIKPlayer::PlaySound(int handle) {
    if (!PlayCtrl().PlayM4_PlaySound(handle)) return 0;
    PlayCtrl().PlayM4_SetVolume(handle, kFullVolume);
    PlayCtrl().PlayM4_AdjustWaveAudio(handle, kWaveCoefficient);
    return 1;
}

// The library's call names no port, so the handle plays no part.
int CHIKPlayer::StopSound(int) { return PlayCtrl().PlayM4_StopSound(); }
int CHIKPlayer::SetVolume(int handle, uint16_t volume) {
    return PlayCtrl().PlayM4_SetVolume(handle, volume);
}
uint16_t CHIKPlayer::GetVolume(int handle) { return PlayCtrl().PlayM4_GetVolume(handle); }
int CHIKPlayer::SetAudioType(int, int) { return 0; }
int CHIKPlayer::InputAudioData(int, const unsigned char*, int) { return 0; }

// A start during a recording gives 0 and leaves the running file alone. The first lock has to end
// before CloseRecord, which takes the same non-recursive lock. Folder and file are made without
// it, so InputData is not held up meanwhile. An existing file at the path is emptied by the open
// mode.
int CHIKPlayer::StartRecord(int, const char* path) {
    {
        std::lock_guard<std::mutex> guard(recordLock_);
        if (recording_) return 0;
    }
    CloseRecord();
    if (!kvwin::EnsureFolderOf(path)) return 0;
    FILE* file = OpenGbkFile(path, "w+b");
    if (file == nullptr) return 0;
    std::lock_guard<std::mutex> guard(recordLock_);
    recordFile_ = file;
    recording_ = true;
    return 1;
}

void CHIKPlayer::StopRecord(int) { CloseRecord(); }

int CHIKPlayer::GetLastError(int handle) {
    return static_cast<int>(PlayCtrl().PlayM4_GetLastError(handle));
}

// The size argument has to point to two ints, width then height, written only on success. Here 0
// is success and -1 failure.
int CHIKPlayer::GetResolution(int handle, int* size) {
    int width = 0;
    int height = 0;
    if (!PlayCtrl().PlayM4_GetPictureSize(handle, &width, &height)) return -1;
    size[0] = width;
    size[1] = height;
    return 0;
}

int CHIKPlayer::GetPlayFPS(int handle, float* fps) {
    // A frame number of all ones is taken as no answer: the result is -1 and fps stays untouched.
    if (PlayCtrl().PlayM4_GetCurrentFrameNum(handle) == kNoFrameNumber) return -1;
    *fps = static_cast<float>(PlayCtrl().PlayM4_GetCurrentFrameRate(handle));
    return 0;
}

// Frames other than YV12 are dropped, because the copying relies on that layout: one full luma
// plane, then two chroma planes with halved sides.
void CHIKPlayer::DecodeTrampoline(int port, char* buffer, int size, KvPlayM4FrameInfo* info,
                                  void* user, int) {
    auto* self = static_cast<CHIKPlayer*>(user);
    if (self == nullptr || info == nullptr || buffer == nullptr) return;
    const SpooletDecodeCB callback = self->decCallback_;
    if (callback == nullptr || info->type != kPlayM4FrameYv12) return;
    const int w = info->width;
    const int h = info->height;
    // With sides up to 16384 the total below is at most 402653184, which fits the int given to the
    // callback.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return;
    const size_t luma = static_cast<size_t>(w) * h;
    // Halves round down. For 1920 x 1080 luma is 2073600 and chroma 960 * 540 = 518400, so luma
    // and both chroma planes make exactly the total of 3110400.
    const size_t chroma = static_cast<size_t>(w / 2) * (h / 2);
    // Never read past what the library handed over.
    if (size < 0 || static_cast<size_t>(size) < luma + 2 * chroma) return;
    // The library gives Y, V, U; callers take Y, U, V.
    const size_t total = luma * 3 / 2;
    // Starts zero-filled, which matters for odd sides: 5 x 4 gives luma 20, chroma 4 and total 30,
    // so the last 2 bytes stay 0. The picture lives only until the callback returns; a caller that
    // needs it longer has to copy it.
    std::vector<unsigned char> picture(total);
    const auto* source = reinterpret_cast<const unsigned char*>(buffer);
    std::memcpy(picture.data(), source, luma);
    std::memcpy(picture.data() + luma, source + luma + chroma, chroma);
    std::memcpy(picture.data() + luma + chroma, source + luma, chroma);
    callback(port, picture.data(), static_cast<int>(total), w, h, self->user_);
}

void CHIKPlayer::FileEndTrampoline(int port, void* user) {
    auto* self = static_cast<CHIKPlayer*>(user);
    if (self == nullptr) return;
    if (const SpooletFileEndCB callback = self->fileEndCallback_) callback(port, self->user_);
}

void CHIKPlayer::DrawTrampoline(int port, void* dc, void* user) {
    auto* self = static_cast<CHIKPlayer*>(user);
    if (self == nullptr) return;
    if (const PlayerDrawCB callback = self->drawCallback_) callback(port, dc, self->user_);
}

}  // namespace HIK
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
