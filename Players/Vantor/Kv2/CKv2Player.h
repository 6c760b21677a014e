#pragma once
// The player over StreamPlayerWrapper: a library object per player, made with the player;
// streams only.
#include <atomic>

#include "Players/Vantor/IBasePlayer.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace Kv2 {

class CKv2Player final : public IBasePlayer {
public:
    // Makes and sets up the library's object.
    CKv2Player();
    // Ends the library's object.
    ~CKv2Player() override;
    CKv2Player(const CKv2Player&) = delete;
    CKv2Player& operator=(const CKv2Player&) = delete;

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
    int SetVolume(int handle, uint16_t volume) override;
    uint16_t GetVolume(int handle) override;
    int SetAudioType(int handle, int type) override;
    int InputAudioData(int handle, const unsigned char* data, int length) override;
    int StartRecord(int handle, const char* path) override;
    void StopRecord(int handle) override;
    int GetLastError(int handle) override;

private:
    const int object_;  // the library's number for it
};

}  // namespace Kv2
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
