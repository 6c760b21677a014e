/*
 * Passes player operations to the common player through the Vidra() table, with the handle as
 * port, and turns most of its codes into non-zero for success. Decoded data, frames and file ends
 * come back through OnDecoded, OnFrame and OnFileEnd, which look up the caller's function in a
 * process-wide table keyed by port, mark the thread with that port and then call it. The setters
 * for these register with the common player first and change the table only when it agrees.
 * BindVidra has to succeed before any operation is used.
 */
#include "Players/Vantor/GENERAL/CGeneralPlayer.h"

#include <map>
#include <mutex>

#include "Players/Vantor/GENERAL/VidraLibrary.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace GENERAL {
namespace {

// The common player answers 0 for success; a slot answers non-zero.
int Slot(int code) { return code == kSpooletOk ? 1 : 0; }

// The caller's callbacks by port. A port's entry stays for the process: the common player may
// still call in after its adaptor player has gone, and ports are the adaptor's small handles.
struct PortCallbacks {
    // Each function has a user value of its own, so registering one kind leaves the others alone.
    // A null function means that calls of that kind are dropped.
    SpooletDecodeCB decode = nullptr;
    void* decodeUser = nullptr;
    SpooletAVFrameCB frame = nullptr;
    void* frameUser = nullptr;
    SpooletFileEndCB fileEnd = nullptr;
    void* fileEndUser = nullptr;
};

// Held only for a lookup or a change of the table, not while a caller's function runs.
std::mutex g_callbacksLock;
std::map<int, PortCallbacks>& Callbacks() {  // guarded by g_callbacksLock
    // Never destroyed: a common player thread may call in during the process's exit.
    static auto* table = new std::map<int, PortCallbacks>();
    return *table;
}

// Gives a copy, so the lock is free again before the caller's function runs: that function may
// register a new callback, and ChangeCallbacks would then wait on a lock its own thread holds. An
// unknown port gives all nulls, and find, unlike the index operator, adds no entry for it.
PortCallbacks CallbacksOf(int port) {
    std::lock_guard<std::mutex> guard(g_callbacksLock);
    const auto it = Callbacks().find(port);
    return it != Callbacks().end() ? it->second : PortCallbacks();
}

// Runs the change under the lock, so a function and its user value are replaced together and no
// lookup sees half a pair. The port's entry is created on first use. The change must not call
// CallbacksOf or ChangeCallbacks itself, as the lock is not recursive.
template <class Change>
void ChangeCallbacks(int port, Change change) {
    std::lock_guard<std::mutex> guard(g_callbacksLock);
    change(Callbacks()[port]);
}

thread_local int t_callbackPort = 0;  // the port whose callback this thread is in, 0 for none

// Marks the thread while the object lives and then puts the earlier mark back. If port 5's
// callback runs inside port 3's on one thread, the mark goes 0, 3, 5, 3, 0.
class InsideCallback {
public:
    explicit InsideCallback(int port) : outer_(t_callbackPort) { t_callbackPort = port; }
    ~InsideCallback() { t_callbackPort = outer_; }
    InsideCallback(const InsideCallback&) = delete;
    InsideCallback& operator=(const InsideCallback&) = delete;

private:
    const int outer_;
};

// The user value sent by the common player is ignored: during a change of registration it may
// already be the new one while the table still holds the old function. The pair from the table
// belongs together.
void OnDecoded(int port, unsigned char* data, int length, int width, int height, void*) {
    const PortCallbacks c = CallbacksOf(port);
    if (c.decode == nullptr) return;
    InsideCallback inside(port);
    c.decode(port, data, length, width, height, c.decodeUser);
}

void OnFrame(int port, AVFrame* frame, int width, int height, void*) {
    const PortCallbacks c = CallbacksOf(port);
    if (c.frame == nullptr) return;
    InsideCallback inside(port);
    c.frame(port, frame, width, height, c.frameUser);
}

void OnFileEnd(int port, void*) {
    const PortCallbacks c = CallbacksOf(port);
    if (c.fileEnd == nullptr) return;
    InsideCallback inside(port);
    c.fileEnd(port, c.fileEndUser);
}

}  // namespace

int CGeneralPlayer::OpenFile(int handle, const char* path) {
    return Slot(Vidra().Spoolet_OpenFile(handle, path));
}
int CGeneralPlayer::PlayFile(int handle, HWND window) {
    return Slot(Vidra().Spoolet_PlayFile(handle, window));
}
int CGeneralPlayer::CloseFile(int handle) { return Slot(Vidra().Spoolet_CloseFile(handle)); }
int CGeneralPlayer::Stop(int handle) { return Slot(Vidra().Spoolet_StopPlay(handle)); }
int CGeneralPlayer::Pause(int handle, int pause) {
    return Slot(Vidra().Spoolet_PausePlay(handle, pause));
}
int CGeneralPlayer::Fast(int handle) { return Slot(Vidra().Spoolet_FastPlay(handle)); }
int CGeneralPlayer::Slow(int handle) { return Slot(Vidra().Spoolet_SlowPlay(handle)); }
int CGeneralPlayer::CapPic(int handle, const char* path) {
    return Slot(Vidra().Spoolet_CapturePicture(handle, path));
}
// Window messages are not offered here, hence 0; the end of a file is reported through
// SetFileEndCallback.
int CGeneralPlayer::SetFileEndMsg(int, HWND, unsigned int) { return 0; }

// A failed query also gives 0, the same as a length of zero seconds.
int CGeneralPlayer::GetFileTime(int handle) {
    int seconds = 0;
    return Vidra().Spoolet_GetFileTime(handle, &seconds) == kSpooletOk ? seconds : 0;
}

int CGeneralPlayer::SetPlayPos(int handle, float position) {
    return Slot(Vidra().Spoolet_SetPlayPos(handle, position));
}
// Head and buffer size are not passed on: the common player opens the stream from the port alone.
int CGeneralPlayer::OpenStream(int handle, const unsigned char*, int, int) {
    return Slot(Vidra().Spoolet_OpenStream(handle));
}
int CGeneralPlayer::PlayStream(int handle, HWND window) {
    return Slot(Vidra().Spoolet_PlayStream(handle, window));
}
int CGeneralPlayer::CloseStream(int handle) { return Slot(Vidra().Spoolet_CloseStream(handle)); }
// The code is returned untouched, with 0 for success, so it must not be read like the answers that
// went through Slot.
int CGeneralPlayer::InputData(int handle, const unsigned char* data, int length, int live) {
    return Vidra().Spoolet_InputSteam(handle, data, length, live);
}
// The common player is given this player's callback first: until the new pair is in place it
// reaches the caller's pair before, never a callback with another's user value.
int CGeneralPlayer::SetDecCallback(int handle, SpooletDecodeCB callback, void* user) {
    const int code =
        Vidra().Spoolet_SetDecodeCB(handle, callback != nullptr ? &OnDecoded : nullptr, user);
    if (code != kSpooletOk) return 0;
    // A refusal has returned above, leaving the earlier pair in the table. With a null callback
    // the stored function becomes null, and a late call into OnDecoded simply returns.
    ChangeCallbacks(handle, [&](PortCallbacks& c) {
        c.decode = callback;
        c.decodeUser = user;
    });
    return 1;
}
int CGeneralPlayer::SetAVFrameCallback(int handle, SpooletAVFrameCB callback, void* user) {
    const int code =
        Vidra().Spoolet_SetAVFrameCB(handle, callback != nullptr ? &OnFrame : nullptr, user);
    if (code != kSpooletOk) return 0;
    ChangeCallbacks(handle, [&](PortCallbacks& c) {
        c.frame = callback;
        c.frameUser = user;
    });
    return 1;
}
int CGeneralPlayer::SetFileEndCallback(int handle, SpooletFileEndCB callback, void* user) {
    const int code =
        Vidra().Spoolet_SetFileEndCB(handle, callback != nullptr ? &OnFileEnd : nullptr, user);
    if (code != kSpooletOk) return 0;
    ChangeCallbacks(handle, [&](PortCallbacks& c) {
        c.fileEnd = callback;
        c.fileEndUser = user;
    });
    return 1;
}
// The draw function goes straight to the common player with the caller's own user value; it passes
// through neither the table nor InsideCallback.
int CGeneralPlayer::RegisterDrawFun(int handle, PlayerDrawCB callback, void* user) {
    return Slot(Vidra().Spoolet_RegisterDrawFun(handle, reinterpret_cast<void*>(callback), user));
}
int CGeneralPlayer::PlaySound(int handle) { return Slot(Vidra().Spoolet_PlayAudio(handle)); }
int CGeneralPlayer::StopSound(int handle) { return Slot(Vidra().Spoolet_StopAudio(handle)); }
int CGeneralPlayer::SetVolume(int handle, uint16_t volume) {
    return Slot(Vidra().Spoolet_SetVolume(handle, volume));
}
uint16_t CGeneralPlayer::GetVolume(int handle) {
    return static_cast<uint16_t>(Vidra().Spoolet_GetVolume(handle));
}
int CGeneralPlayer::SetAudioType(int handle, int type) {
    return Slot(Vidra().Spoolet_SetAudioType(handle, type));
}
int CGeneralPlayer::InputAudioData(int handle, const unsigned char* data, int length) {
    return Slot(Vidra().Spoolet_InputAudioData(handle, data, length));
}
int CGeneralPlayer::StartRecord(int handle, const char* path) {
    return Slot(Vidra().Spoolet_StartRecord(handle, path));
}
void CGeneralPlayer::StopRecord(int handle) { Vidra().Spoolet_StopRecord(handle); }
// The common player's call takes no port, so the answer is not tied to the handle.
int CGeneralPlayer::GetLastError(int) { return Vidra().Spoolet_GetLastError(); }
// This and the two rate queries return the common player's code itself, where 0 is success.
int CGeneralPlayer::GetResolution(int handle, int* size) {
    return Vidra().Spoolet_GetResolution(handle, size);
}
int CGeneralPlayer::GetPlayFPS(int handle, float* fps) {
    return Vidra().Spoolet_GetPlayFPS(handle, fps);
}
int CGeneralPlayer::GetDecodeFPS(int handle, float* fps) {
    return Vidra().Spoolet_GetDecodeFPS(handle, fps);
}
// True only on the thread that is running the port's callback; another thread gets false even
// during that time. Port 0 would match a thread that is in no callback, so ports must not be 0.
bool CGeneralPlayer::InOwnCallback(int handle) const { return t_callbackPort == handle; }

}  // namespace GENERAL
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
