/*
 * Drives the HH5 library through its function table, using the handle as the library's port. For a
 * file, OpenFile only keeps the path, PlayFile creates the library's player and starts it, and
 * Stop releases that player. For a stream, PlayStream creates and opens, InputData feeds, and
 * CloseStream closes and releases. Most operations answer 1 for success and 0 for failure or for
 * something not offered here; InputData answers 0 or -1 instead.
 */
#include "Players/Vantor/WS/CWSPlayer.h"

#include "Platform/Win/Paths.h"
#include "Players/Vantor/FolderRule.h"
#include "Players/Vantor/WS/HH5PlayerLibrary.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace WS {
namespace {

constexpr int kOneFile = 1;
constexpr int kFastPercent = 200;

// The library's ports are 16-bit.
WORD Port(int handle) { return static_cast<WORD>(handle & 0xFFFF); }
// The adaptor reads any non-zero answer as success, so library codes must not be returned as they
// are.
int Slot(int answer) { return answer == kHh5Ok ? 1 : 0; }

}  // namespace

// Nothing is checked here: a missing file shows only when PlayFile opens it. A null path is kept
// as empty text and still counts as a file for CloseFile.
int CWSPlayer::OpenFile(int, const char* path) {
    std::lock_guard<std::mutex> guard(pathLock_);
    path_ = path != nullptr ? path : "";
    haveFile_ = true;
    return 1;
}

int CWSPlayer::PlayFile(int handle, HWND window) {
    const WORD port = Port(handle);
    if (HH5Player().HH5PLAYER_InitPlayer(port, window) != kHh5Ok) return 0;
    std::string path;
    {
        // The path is copied under the lock and the library is called without it, so a slow open
        // does not block OpenFile or CloseFile.
        std::lock_guard<std::mutex> guard(pathLock_);
        path = path_;
    }
    DWORD seconds = 0;
    // Play is tried only if the open succeeded. If either fails, the player made by InitPlayer
    // must be released, or it would stay behind on this port.
    if (HH5Player().HH5PLAYER_OpenStreamFileM(port, path.c_str(), kOneFile, &seconds) != kHh5Ok ||
        HH5Player().HH5PLAYER_Play(port) != kHh5Ok) {
        HH5Player().HH5PLAYER_ReleasePlayer(port);
        return 0;
    }
    return 1;
}

// The library has no file to close: Stop released its player. Closing forgets the file that
// OpenFile kept, and succeeds as that open did.
int CWSPlayer::CloseFile(int) {
    std::lock_guard<std::mutex> guard(pathLock_);
    // A second close without a new open answers 0, which the caller sees as -507.
    if (!haveFile_) return 0;
    haveFile_ = false;
    path_.clear();
    return 1;
}

int CWSPlayer::Stop(int handle) {
    const WORD port = Port(handle);
    // Both calls run before either answer is judged, so the library's player is released even when
    // the stop fails.
    const int stopped = HH5Player().HH5PLAYER_Stop(port);
    const int released = HH5Player().HH5PLAYER_ReleasePlayer(port);
    return stopped == kHh5Ok && released == kHh5Ok ? 1 : 0;
}

int CWSPlayer::Pause(int handle, int pause) {
    if (pause == 1) return Slot(HH5Player().HH5PLAYER_Pause(Port(handle)));
    if (pause == 0) return Slot(HH5Player().HH5PLAYER_Resume(Port(handle)));
    // Other values do nothing and still succeed.
    return 1;
}

int CWSPlayer::Fast(int handle) {
    return Slot(HH5Player().HH5PLAYER_FastPlay(Port(handle), kFastPercent));
}
int CWSPlayer::Slow(int) { return 0; }

int CWSPlayer::CapPic(int handle, const char* path) {
    if (path == nullptr || !kvwin::EnsureFolderOf(path)) return 0;
    void* picture = nullptr;
    int length = 0;
    // A negative length is refused before the cast to size_t, where -1 would become a huge count.
    // A length of 0 passes and leaves an empty file.
    if (HH5Player().HH5PLAYER_CaptureOnePicture(Port(handle), &picture, &length) != kHh5Ok ||
        picture == nullptr || length < 0)
        return 0;
    FILE* file = OpenGbkFile(path, "wb");
    if (file == nullptr) return 0;
    const bool written =
        std::fwrite(picture, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
    // fclose comes first in the test so that the file is closed even after a short write. Its
    // result counts too, because buffered data may fail to reach the disk only then.
    return std::fclose(file) == 0 && written ? 1 : 0;
}

int CWSPlayer::SetFileEndMsg(int, HWND, unsigned int) { return 0; }
int CWSPlayer::GetFileTime(int) { return 0; }
int CWSPlayer::SetPlayPos(int handle, float position) {
    return Slot(HH5Player().HH5PLAYER_SetPlayPosition(Port(handle), position));
}

int CWSPlayer::OpenStream(int, const unsigned char*, int, int) {
    // The port and stream head are not used, and the library's answer is ignored, so this always
    // succeeds. The stream itself is opened in PlayStream.
    HH5Player().HH5PLAYER_SetDecoderParam(0, 0, 0);
    return 1;
}

int CWSPlayer::PlayStream(int handle, HWND window) {
    const WORD port = Port(handle);
    if (HH5Player().HH5PLAYER_InitPlayer(port, window) != kHh5Ok) return 0;
    if (HH5Player().HH5PLAYER_OpenStream(port) == kHh5Ok) return 1;
    // Undoes InitPlayer, so a failed open leaves no library player behind on the port.
    HH5Player().HH5PLAYER_ReleasePlayer(port);
    return 0;
}

int CWSPlayer::CloseStream(int handle) {
    const WORD port = Port(handle);
    // As in Stop, the release runs whatever the close answered, and success needs both.
    const int closed = HH5Player().HH5PLAYER_CloseStream(port);
    const int released = HH5Player().HH5PLAYER_ReleasePlayer(port);
    return closed == kHh5Ok && released == kHh5Ok ? 1 : 0;
}

int CWSPlayer::InputData(int handle, const unsigned char* data, int length, int) {
    // The call requires this output, but its value is not used. Any failure becomes -1, which
    // Player_InputData hands to the caller unchanged.
    DWORD waiting = 0;
    return HH5Player().HH5PLAYER_PutDecStreamDataEx(Port(handle), data, length, kHh5StreamMixed,
                                                    &waiting) == kHh5Ok
               ? 0
               : -1;
}

// The 0 here reaches the caller as -6, so the callback is refused openly and will not be called.
int CWSPlayer::SetDecCallback(int, SpooletDecodeCB, void*) { return 0; }
int CWSPlayer::SetFileEndCallback(int, SpooletFileEndCB, void*) { return 0; }
int CWSPlayer::RegisterDrawFun(int, PlayerDrawCB, void*) { return 0; }
int CWSPlayer::PlaySound(int) { return 0; }
int CWSPlayer::StopSound(int) { return 0; }
int CWSPlayer::SetVolume(int, uint16_t) { return 0; }
// This 0 is read as a volume, not as a failure.
uint16_t CWSPlayer::GetVolume(int) { return 0; }
int CWSPlayer::SetAudioType(int, int) { return 0; }
int CWSPlayer::InputAudioData(int, const unsigned char*, int) { return 0; }
int CWSPlayer::StartRecord(int, const char*) { return 0; }
void CWSPlayer::StopRecord(int) {}
int CWSPlayer::GetLastError(int) { return 0; }

}  // namespace WS
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
