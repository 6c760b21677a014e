#include "Players/Vantor/GENERAL/CGeneralPlayer.h"

#include "Players/Vantor/GENERAL/VidraLibrary.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace GENERAL {
namespace {

// The common player answers 0 for success; a slot answers non-zero.
int Slot(int code) { return code == kSpooletOk ? 1 : 0; }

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
int CGeneralPlayer::SetFileEndMsg(int, HWND, unsigned int) { return 0; }

int CGeneralPlayer::GetFileTime(int handle) {
    int seconds = 0;
    return Vidra().Spoolet_GetFileTime(handle, &seconds) == kSpooletOk ? seconds : 0;
}

int CGeneralPlayer::SetPlayPos(int handle, float position) {
    return Slot(Vidra().Spoolet_SetPlayPos(handle, position));
}
int CGeneralPlayer::OpenStream(int handle, const unsigned char*, int, int) {
    return Slot(Vidra().Spoolet_OpenStream(handle));
}
int CGeneralPlayer::PlayStream(int handle, HWND window) {
    return Slot(Vidra().Spoolet_PlayStream(handle, window));
}
int CGeneralPlayer::CloseStream(int handle) { return Slot(Vidra().Spoolet_CloseStream(handle)); }
int CGeneralPlayer::InputData(int handle, const unsigned char* data, int length, int live) {
    return Vidra().Spoolet_InputSteam(handle, data, length, live);
}
int CGeneralPlayer::SetDecCallback(int handle, SpooletDecodeCB callback, void* user) {
    return Slot(Vidra().Spoolet_SetDecodeCB(handle, callback, user));
}
int CGeneralPlayer::SetAVFrameCallback(int handle, SpooletAVFrameCB callback, void* user) {
    return Slot(Vidra().Spoolet_SetAVFrameCB(handle, callback, user));
}
int CGeneralPlayer::SetFileEndCallback(int handle, SpooletFileEndCB callback, void* user) {
    return Slot(Vidra().Spoolet_SetFileEndCB(handle, callback, user));
}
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
int CGeneralPlayer::GetLastError(int) { return Vidra().Spoolet_GetLastError(); }
int CGeneralPlayer::GetResolution(int handle, int* size) {
    return Vidra().Spoolet_GetResolution(handle, size);
}
int CGeneralPlayer::GetPlayFPS(int handle, float* fps) {
    return Vidra().Spoolet_GetPlayFPS(handle, fps);
}
int CGeneralPlayer::GetDecodeFPS(int handle, float* fps) {
    return Vidra().Spoolet_GetDecodeFPS(handle, fps);
}

}  // namespace GENERAL
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
