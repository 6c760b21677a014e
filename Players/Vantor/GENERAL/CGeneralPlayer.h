#pragma once
// The player of every type without a vendor letter: each operation is one call of the common
// player with the handle as its port. The common player keeps all state per port, so this
// player has none, and destroying it leaves the port as it is: callers stop and close first.
// The caller's callbacks reach it through this player's own, which mark the thread as inside
// the port's callback, so that a destroy from there is refused.
#include "Players/Vantor/IBasePlayer.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace GENERAL {

class CGeneralPlayer final : public IBasePlayer {
public:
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
    int SetAVFrameCallback(int handle, SpooletAVFrameCB callback, void* user) override;
    int SetFileEndCallback(int handle, SpooletFileEndCB callback, void* user) override;
    int RegisterDrawFun(int handle, PlayerDrawCB callback, void* user) override;
    int PlaySound(int handle) override;
    int StopSound(int handle) override;
    int SetVolume(int handle, uint16_t volume) override;
    uint16_t GetVolume(int handle) override;
    int SetAudioType(int handle, int type) override;
    int InputAudioData(int handle, const unsigned char* data, int length) override;
    int StartRecord(int handle, const char* path) override;
    void StopRecord(int handle) override;
    int GetLastError(int handle) override;
    int GetResolution(int handle, int* size) override;
    int GetPlayFPS(int handle, float* fps) override;
    int GetDecodeFPS(int handle, float* fps) override;
    bool InOwnCallback(int handle) const override;
};

}  // namespace GENERAL
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
