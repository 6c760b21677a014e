#pragma once
// Vidra, the common player: plays a local file, or a stream its caller pushes in piece by
// piece, into a window, with sound, decoded-picture callbacks, still pictures and raw stream
// recording. A player is addressed by a port that the caller chooses.
//
// Results: 0 success; -1 no player at the port (for the opens: the port is taken); -3 no
// memory for a player; -4 a play, stop or close asked from a callback of the port's own
// player, which cannot wait for itself (the player goes on); -5 no manager, no player for the
// sound, volume, resolution and rate functions, or bad stream input; -6 the player failed; -16
// binding FFmpeg failed; 102 stream input dropped because the buffer is full; -1306 the video
// output failed.
// Texts (paths) are GBK. Window handles are those of the window layer.
#include "Platform/Ui/WinDef.h"

struct AVFrame;

extern "C" {

// One picture in planar 4:2:0, rows packed: Y (height rows of width bytes), then U and V
// (height/2 rows of width/2 bytes each). The buffer is valid during the call only.
typedef void (*SpooletDecodeCB)(int port, unsigned char* data, int len, int width, int height,
                                void* user);
// The decoder's own picture (FFmpeg 5.1 layout), valid during the call only.
typedef void (*SpooletAVFrameCB)(int port, AVFrame* frame, int width, int height, void* user);
// Once, when a file player has read the end of its file.
typedef void (*SpooletFileEndCB)(int port, void* user);

constexpr int kSpooletOk = 0;
constexpr int kSpooletErrNoPlayer = -1;
constexpr int kSpooletErrNoMemory = -3;
constexpr int kSpooletErrOwnThread = -4;
constexpr int kSpooletErrNoManager = -5;
constexpr int kSpooletErrBadInput = -5;
constexpr int kSpooletErrFailed = -6;
constexpr int kSpooletErrBinding = -16;
constexpr int kSpooletBufferFull = 102;
constexpr int kSpooletErrVideoOutput = -1306;

int Spoolet_Init(void);
int Spoolet_Fini(void);

int Spoolet_OpenFile(int port, const char* path);
int Spoolet_PlayFile(int port, HWND window);
int Spoolet_CloseFile(int port);
int Spoolet_StopPlay(int port);
int Spoolet_GetFileTime(int port, int* seconds);
int Spoolet_SetPlayPos(int port, float position);
int Spoolet_SetFileEndCB(int port, SpooletFileEndCB fn, void* user);

int Spoolet_PausePlay(int port, int pause);
int Spoolet_FastPlay(int port);
int Spoolet_SlowPlay(int port);
int Spoolet_CapturePicture(int port, const char* path);

int Spoolet_OpenStream(int port);
int Spoolet_PlayStream(int port, HWND window);
int Spoolet_CloseStream(int port);
int Spoolet_InputSteam(int port, const void* data, int length, int clearOnOverflow);
int Spoolet_StartRecord(int port, const char* path);
int Spoolet_StopRecord(int port);

int Spoolet_PlayAudio(int port);
int Spoolet_StopAudio(int port);
int Spoolet_SetVolume(int port, int volume);
int Spoolet_GetVolume(int port);

int Spoolet_SetDecodeCB(int port, SpooletDecodeCB fn, void* user);
int Spoolet_SetAVFrameCB(int port, SpooletAVFrameCB fn, void* user);

int Spoolet_GetResolution(int port, int* size);
int Spoolet_GetPlayFPS(int port, float* fps);
int Spoolet_GetDecodeFPS(int port, float* fps);

// Not provided: -5, 0, 0 and 0 whatever the arguments.
int Spoolet_RegisterDrawFun(int port, void* drawFun, void* user);
int Spoolet_SetAudioType(int port, int type);
int Spoolet_InputAudioData(int port, const void* data, int length);
int Spoolet_GetLastError(void);

}  // extern "C"
