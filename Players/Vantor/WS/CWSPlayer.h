/*
 * Carries file playback, stream playback, sound and recording as overrides of IBasePlayer, with an
 * int handle in each call to say which port is meant. Opening and playing a file are separate
 * steps that share state: the path taken at the open waits here until the play reads it, and the
 * close ends its use. One mutex guards that state, since the calls may come from different
 * threads.
 */
#pragma once
// The player over HH5PlayerSDK, whose ports are the low 16 bits of the handle.
#include <atomic>
#include <mutex>
#include <string>

#include "Players/Vantor/IBasePlayer.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace WS {

class CWSPlayer final : public IBasePlayer {
public:
    CWSPlayer() = default;
    CWSPlayer(const CWSPlayer&) = delete;
    CWSPlayer& operator=(const CWSPlayer&) = delete;

    int OpenFile(int handle, const char* path) override;
    int PlayFile(int handle, HWND window) override;
    int CloseFile(int handle) override;
    int Stop(int handle) override;
    int Pause(int handle, int pause) override;
    int Fast(int handle) override;
    int Slow(int handle) override;
    int CapPic(int handle, const char* path) override;
    int SetFileEndMsg(int handle, HWND window, unsigned int message) override;
    int GetFileTime(int handle) override;
    int SetPlayPos(int handle, float position) override;
    int OpenStream(int handle, const unsigned char* head, int headLength, int bufferSize) override;
    int PlayStream(int handle, HWND window) override;
    int CloseStream(int handle) override;
    int InputData(int handle, const unsigned char* data, int length, int live) override;
    int SetDecCallback(int handle, SpooletDecodeCB callback, void* user) override;
    int SetFileEndCallback(int handle, SpooletFileEndCB callback, void* user) override;
    int RegisterDrawFun(int handle, PlayerDrawCB callback, void* user) override;
    int PlaySound(int handle) override;
    int StopSound(int handle) override;
    // The volume is unsigned and 16 bits wide, so a caller's -1 arrives as 65535.
    int SetVolume(int handle, uint16_t volume) override;
    uint16_t GetVolume(int handle) override;
    int SetAudioType(int handle, int type) override;
    int InputAudioData(int handle, const unsigned char* data, int length) override;
    int StartRecord(int handle, const char* path) override;
    void StopRecord(int handle) override;
    int GetLastError(int handle) override;

private:
    // Covers the path and its flag together, so that a reader can't see a new path with an old
    // flag.
    std::mutex pathLock_;
    std::string path_;       // guarded by pathLock_; kept by OpenFile for PlayFile
    // Kept apart from path_, so that having a file doesn't depend on the path's text.
    bool haveFile_ = false;  // guarded by pathLock_; from OpenFile to CloseFile
};

}  // namespace WS
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
