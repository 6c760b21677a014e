#pragma once
// The base of every player the adaptor hands out: 32 operations in a fixed order. A player
// answers non-zero for success, except where a line says otherwise. The handle is the
// adaptor's; it is also the port number the player hands to its library.
#include <atomic>
#include <cstdint>

#include "Players/Vantor/Vantor.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {

// Written by the adaptor after a successful stream call; a new player holds none of them.
enum PlayerState { kNoState = -1, Opened = 0, Playing = 1, Stopped = 3 };

class IBasePlayer {
public:
    virtual ~IBasePlayer();

    virtual int OpenFile(int handle, const char* path) = 0;
    virtual int PlayFile(int handle, HWND window) = 0;
    virtual int CloseFile(int handle) = 0;
    virtual int Stop(int handle) = 0;
    virtual int Pause(int handle, int pause) = 0;
    virtual int Fast(int handle) = 0;
    virtual int Slow(int handle) = 0;
    virtual int CapPic(int handle, const char* path) = 0;
    virtual int SetFileEndMsg(int handle, HWND window, unsigned int message) = 0;
    // The file's length in seconds, 0 when unknown.
    virtual int GetFileTime(int handle) = 0;
    virtual int SetPlayPos(int handle, float position) = 0;
    virtual int OpenStream(int handle, const unsigned char* head, int headLength,
                           int bufferSize) = 0;
    virtual int PlayStream(int handle, HWND window) = 0;
    virtual int CloseStream(int handle) = 0;
    // 0 accepted, otherwise the player's code.
    virtual int InputData(int handle, const unsigned char* data, int length, int live) = 0;
    virtual int SetDecCallback(int handle, SpooletDecodeCB callback, void* user) = 0;
    virtual int SetAVFrameCallback(int handle, SpooletAVFrameCB callback, void* user);
    virtual int SetFileEndCallback(int handle, SpooletFileEndCB callback, void* user) = 0;
    virtual int RegisterDrawFun(int handle, PlayerDrawCB callback, void* user) = 0;
    virtual int PlaySound(int handle) = 0;
    virtual int StopSound(int handle) = 0;
    virtual int SetVolume(int handle, uint16_t volume) = 0;
    virtual uint16_t GetVolume(int handle) = 0;
    virtual int SetAudioType(int handle, int type) = 0;
    virtual int InputAudioData(int handle, const unsigned char* data, int length) = 0;
    virtual int StartRecord(int handle, const char* path) = 0;
    virtual void StopRecord(int handle) = 0;
    virtual int GetLastError(int handle) = 0;
    // These three answer 0 on success and a negative code on failure.
    virtual int GetResolution(int handle, int* size);
    virtual int GetPlayFPS(int handle, float* fps);
    virtual int GetDecodeFPS(int handle, float* fps);

    // True on a thread that is inside one of this player's callbacks for the handle: the
    // player cannot end from there, as it would have to wait for itself.
    virtual bool InOwnCallback(int handle) const;

    PlayerState State() const { return state_; }
    void SetState(PlayerState state) { state_ = state; }

protected:
    // The library's callbacks reach the caller's through these, from the library's threads.
    std::atomic<SpooletDecodeCB> decCallback_{nullptr};
    std::atomic<void*> user_{nullptr};  // one for the decoded-frame, file-end and draw callbacks
    std::atomic<PlayerDrawCB> drawCallback_{nullptr};
    std::atomic<SpooletFileEndCB> fileEndCallback_{nullptr};

private:
    std::atomic<PlayerState> state_{kNoState};
};

}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
