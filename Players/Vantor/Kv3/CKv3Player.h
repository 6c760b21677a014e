#pragma once
// The player over NetPlaySDK: every stream opens with the same fixed head, data is dropped until
// the first play, and decoded pictures are packed into one buffer for the caller.
#include <atomic>
#include <cstddef>
#include <vector>

#include "Players/Vantor/IBasePlayer.h"

struct KvLcFrame;

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace Kv3 {

class CKv3Player final : public IBasePlayer {
public:
    CKv3Player();
    // Takes back the callback the library holds.
    ~CKv3Player() override;
    CKv3Player(const CKv3Player&) = delete;
    CKv3Player& operator=(const CKv3Player&) = delete;

    static constexpr int kStreamHeadSize = 60;
    static constexpr size_t kPackBufferSize = 960000;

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
    static int DecodeTrampoline(int port, int frameType, KvLcFrame* frame, void* user);
    int Play(int handle, HWND window);

    unsigned char streamHead_[kStreamHeadSize] = {};  // written by OpenStream
    std::atomic<bool> playing_{false};  // set by the first successful play, never cleared
    std::atomic<int> callbackPort_{-1};
    std::vector<unsigned char> packed_;  // the library's decoding thread's alone
};

}  // namespace Kv3
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
