/*
 * Declares a player that drives dhplay ports by handle and hands the library's callbacks on to the
 * caller. The caller registers through three public setters, while the library holds the private
 * static trampolines with this object's address as user value. That address has to stay valid as
 * long as a registration stands, so the destructor clears the callbacks on the port that
 * callbackPort_ remembered.
 */
#pragma once
// The player over dhplay: forwarding, with its callbacks passed through unchanged.
#include <atomic>

#include "Players/Vantor/IBasePlayer.h"

// Only a pointer is needed here, so the vendor header stays out. The declaration has to stand
// outside the namespaces, or it would name a different type from the library's.
struct KvPlayFrameInfo;

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace DAHUA {

class CDAHUAPlayer final : public IBasePlayer {
public:
    CDAHUAPlayer() = default;
    // Takes back the callbacks the library holds.
    ~CDAHUAPlayer() override;
    // A copy would carry the same port and, when destroyed, take away callbacks that belong to the
    // original.
    CDAHUAPlayer(const CDAHUAPlayer&) = delete;
    CDAHUAPlayer& operator=(const CDAHUAPlayer&) = delete;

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
    // Static, because the library takes plain functions; the user argument brings the object back.
    static void DecodeTrampoline(int port, char* buffer, int size, KvPlayFrameInfo* info,
                                 void* user, int reserved);
    static void FileEndTrampoline(int port, void* user);
    static void DrawTrampoline(int port, void* dc, void* user);

    // The port whose library holds this player's callbacks; -1 none.
    std::atomic<int> callbackPort_{-1};
};

}  // namespace DAHUA
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
