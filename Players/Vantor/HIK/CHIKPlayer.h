#pragma once
// The player over PlayCtrl. Besides forwarding it opens a stream on its first 40-byte "IMKH"
// head, keeps its own raw record of the fed stream, and takes still pictures as BMP files.
#include <atomic>
#include <cstdio>
#include <mutex>

#include "Players/Vantor/IBasePlayer.h"

struct KvPlayM4FrameInfo;

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace HIK {

class CHIKPlayer final : public IBasePlayer {
public:
    CHIKPlayer() = default;
    // Closes a record left open and takes back the callbacks the library holds.
    ~CHIKPlayer() override;
    CHIKPlayer(const CHIKPlayer&) = delete;
    CHIKPlayer& operator=(const CHIKPlayer&) = delete;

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
    int GetResolution(int handle, int* size) override;
    int GetPlayFPS(int handle, float* fps) override;

private:
    static void DecodeTrampoline(int port, char* buffer, int size, KvPlayM4FrameInfo* info,
                                 void* user, int reserved);
    static void FileEndTrampoline(int port, void* user);
    static void DrawTrampoline(int port, void* dc, void* user);
    void CloseRecord();

    std::atomic<int> streamOpened_{0};
    // The port whose library holds this player's callbacks; -1 none.
    std::atomic<int> callbackPort_{-1};

    // InputData appends on the feeding thread while the control calls open and close.
    std::mutex recordLock_;
    FILE* recordFile_ = nullptr;  // guarded by recordLock_
    bool recording_ = false;      // guarded by recordLock_
};

}  // namespace HIK
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
