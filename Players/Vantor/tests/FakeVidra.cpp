// A common player that only records its calls, for the general player's forwarding. Every call
// answers 0 (with fixed values for the queries) unless a test forces another answer.
#include <optional>

#include "Platform/VendorPlayers/Core/CallLog.h"
#include "Players/Vidra/Vidra.h"

namespace {

// Records the call with its arguments in the shared log, then hands back the answer a test has
// forced for that name, or nullopt when the fake should go on to its own fixed answer.
template <typename... Args>
std::optional<int> Enter(const char* name, const Args&... args) {
    auto forced = vpcore::CallLog::Instance().Enter(name, args...);
    // An optional keeps "nothing forced" apart from a forced 0, which is an answer like any other.
    if (!forced) return std::nullopt;
    return static_cast<int>(forced->answer);
}

}  // namespace

// The return inside ends the function that uses the macro, so whatever follows it runs only when
// nothing is forced. #name becomes the logged name, which must match the one a test passes to
// Force. At least one argument is needed after the name: with none, Enter would be left with a
// trailing comma, which is why the calls without parameters spell the check out.
#define KV_FAKE_CALL(name, ...) \
    if (auto forced = Enter(#name, __VA_ARGS__)) return *forced

int Spoolet_Init(void) {
    if (auto forced = Enter("Spoolet_Init")) return *forced;
    return 0;
}
int Spoolet_Fini(void) {
    if (auto forced = Enter("Spoolet_Fini")) return *forced;
    return 0;
}
int Spoolet_OpenFile(int port, const char* path) {
    KV_FAKE_CALL(Spoolet_OpenFile, port, path);
    return 0;
}
int Spoolet_PlayFile(int port, HWND window) {
    KV_FAKE_CALL(Spoolet_PlayFile, port, window);
    return 0;
}
int Spoolet_CloseFile(int port) {
    KV_FAKE_CALL(Spoolet_CloseFile, port);
    return 0;
}
int Spoolet_StopPlay(int port) {
    KV_FAKE_CALL(Spoolet_StopPlay, port);
    return 0;
}
int Spoolet_GetFileTime(int port, int* seconds) {
    // A forced answer returns before the write below, so the caller's variable keeps its old
    // value, as it would after a failed query.
    KV_FAKE_CALL(Spoolet_GetFileTime, port, seconds);
    *seconds = 75;
    return 0;
}
int Spoolet_SetPlayPos(int port, float position) {
    KV_FAKE_CALL(Spoolet_SetPlayPos, port, position);
    return 0;
}
int Spoolet_SetFileEndCB(int port, SpooletFileEndCB fn, void* user) {
    KV_FAKE_CALL(Spoolet_SetFileEndCB, port, fn, user);
    return 0;
}
int Spoolet_PausePlay(int port, int pause) {
    KV_FAKE_CALL(Spoolet_PausePlay, port, pause);
    return 0;
}
int Spoolet_FastPlay(int port) {
    KV_FAKE_CALL(Spoolet_FastPlay, port);
    return 0;
}
int Spoolet_SlowPlay(int port) {
    KV_FAKE_CALL(Spoolet_SlowPlay, port);
    return 0;
}
int Spoolet_CapturePicture(int port, const char* path) {
    KV_FAKE_CALL(Spoolet_CapturePicture, port, path);
    return 0;
}
int Spoolet_OpenStream(int port) {
    KV_FAKE_CALL(Spoolet_OpenStream, port);
    return 0;
}
int Spoolet_PlayStream(int port, HWND window) {
    KV_FAKE_CALL(Spoolet_PlayStream, port, window);
    return 0;
}
int Spoolet_CloseStream(int port) {
    KV_FAKE_CALL(Spoolet_CloseStream, port);
    return 0;
}
int Spoolet_InputSteam(int port, const void* data, int length, int clearOnOverflow) {
    KV_FAKE_CALL(Spoolet_InputSteam, port, data, length, clearOnOverflow);
    return 0;
}
int Spoolet_StartRecord(int port, const char* path) {
    KV_FAKE_CALL(Spoolet_StartRecord, port, path);
    return 0;
}
int Spoolet_StopRecord(int port) {
    KV_FAKE_CALL(Spoolet_StopRecord, port);
    return 0;
}
int Spoolet_PlayAudio(int port) {
    KV_FAKE_CALL(Spoolet_PlayAudio, port);
    return 0;
}
int Spoolet_StopAudio(int port) {
    KV_FAKE_CALL(Spoolet_StopAudio, port);
    return 0;
}
int Spoolet_SetVolume(int port, int volume) {
    KV_FAKE_CALL(Spoolet_SetVolume, port, volume);
    return 0;
}
int Spoolet_GetVolume(int port) {
    KV_FAKE_CALL(Spoolet_GetVolume, port);
    // Not 0, so a volume that was really fetched can be told from a default.
    return 7000;
}
int Spoolet_SetDecodeCB(int port, SpooletDecodeCB fn, void* user) {
    // The function and its user pointer only go to the log; nothing here keeps them, so no picture
    // is ever delivered to them.
    KV_FAKE_CALL(Spoolet_SetDecodeCB, port, fn, user);
    return 0;
}
int Spoolet_SetAVFrameCB(int port, SpooletAVFrameCB fn, void* user) {
    KV_FAKE_CALL(Spoolet_SetAVFrameCB, port, fn, user);
    return 0;
}
int Spoolet_GetResolution(int port, int* size) {
    // The pointer isn't checked before the writes below: it must lead to room for two ints, and a
    // null has to be stopped by the caller.
    KV_FAKE_CALL(Spoolet_GetResolution, port, size);
    size[0] = 352;
    size[1] = 288;
    return 0;
}
int Spoolet_GetPlayFPS(int port, float* fps) {
    // Answers 25 where the decode rate below answers 24, so mixing up the two queries would show
    // in the value.
    KV_FAKE_CALL(Spoolet_GetPlayFPS, port, fps);
    *fps = 25.0f;
    return 0;
}
int Spoolet_GetDecodeFPS(int port, float* fps) {
    KV_FAKE_CALL(Spoolet_GetDecodeFPS, port, fps);
    *fps = 24.0f;
    return 0;
}
// As the common player: drawing callbacks are not provided.
int Spoolet_RegisterDrawFun(int port, void* drawFun, void* user) {
    // Recorded before it is refused, so a test can see that the registration was passed on even
    // though it failed.
    KV_FAKE_CALL(Spoolet_RegisterDrawFun, port, drawFun, user);
    return -5;
}
int Spoolet_SetAudioType(int port, int type) {
    KV_FAKE_CALL(Spoolet_SetAudioType, port, type);
    return 0;
}
int Spoolet_InputAudioData(int port, const void* data, int length) {
    KV_FAKE_CALL(Spoolet_InputAudioData, port, data, length);
    return 0;
}
int Spoolet_GetLastError(void) {
    if (auto forced = Enter("Spoolet_GetLastError")) return *forced;
    return 0;
}
