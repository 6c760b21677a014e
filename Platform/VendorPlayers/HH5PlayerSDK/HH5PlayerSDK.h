#pragma once
// HH5PlayerSDK, the stand-in of the NetView player library (player/NetView/HH5PlayerSDK.so):
// the functions the player adaptor binds, over the stand-ins' FFmpeg core. A port (0 to 4095)
// exists from HH5PLAYER_InitPlayer, which names its window, to HH5PLAYER_ReleasePlayer. Every
// answer is 0 on success and -1 on failure.
#include <cstdint>

#include "Platform/Ui/WinDef.h"
#include "Platform/VendorPlayers/StandInApi.h"

constexpr int kHh5Ok = 0;
constexpr int kHh5Failed = -1;

// Stream data types of HH5PLAYER_PutDecStreamData.
constexpr int kHh5StreamMixed = 0;

extern "C" {

KV_STANDIN_API int HH5PLAYER_InitSDK(int maxPorts);
KV_STANDIN_API int HH5PLAYER_ReleaseSDK(void);
KV_STANDIN_API int HH5PLAYER_InitPlayer(WORD port, HWND window);
KV_STANDIN_API int HH5PLAYER_ReleasePlayer(WORD port);
// One file (count 1) of the path; seconds receives its length.
KV_STANDIN_API int HH5PLAYER_OpenStreamFileM(WORD port, const char* path, int count,
                                             DWORD* seconds);
KV_STANDIN_API int HH5PLAYER_GetStreamFileInfo(WORD port, DWORD* milliseconds, int* width,
                                               int* height);
KV_STANDIN_API int HH5PLAYER_Play(WORD port);
KV_STANDIN_API int HH5PLAYER_FastPlay(WORD port, int percent);  // 200: twice as fast
KV_STANDIN_API int HH5PLAYER_FastPlayBack(WORD port, int percent);
KV_STANDIN_API int HH5PLAYER_FrameGO(WORD port);
KV_STANDIN_API int HH5PLAYER_FrameBack(WORD port);
KV_STANDIN_API int HH5PLAYER_Pause(WORD port);
KV_STANDIN_API int HH5PLAYER_Resume(WORD port);
KV_STANDIN_API int HH5PLAYER_Stop(WORD port);
KV_STANDIN_API int HH5PLAYER_GetPlayPosition(WORD port, float* position);
KV_STANDIN_API int HH5PLAYER_SetPlayPosition(WORD port, float position);
KV_STANDIN_API int HH5PLAYER_SeekToSecond(WORD port, int second);
KV_STANDIN_API int HH5PLAYER_SetPlayLoop(WORD port, BOOL loop);
// The message (wParam the port) is posted when a file ends.
KV_STANDIN_API int HH5PLAYER_RegPlayStatusMsg(WORD port, HWND window, UINT message);
// Opens the port's stream and plays it into the port's window.
KV_STANDIN_API int HH5PLAYER_OpenStream(WORD port);
KV_STANDIN_API int HH5PLAYER_PutDecStreamData(WORD port, const unsigned char* data, int length,
                                              int type);
// waiting receives the bytes not yet played.
KV_STANDIN_API int HH5PLAYER_PutDecStreamDataEx(WORD port, const unsigned char* data, int length,
                                                int type, DWORD* waiting);
KV_STANDIN_API int HH5PLAYER_StopStream(WORD port);
KV_STANDIN_API int HH5PLAYER_CloseStream(WORD port);
KV_STANDIN_API int HH5PLAYER_GetStreamFrameSize(WORD port, int* width, int* height);
KV_STANDIN_API int HH5PLAYER_GetAudioFrameSize(WORD port, int* bytes);
KV_STANDIN_API int HH5PLAYER_SetStreamPlaySpeed(WORD port, float speed);
KV_STANDIN_API int HH5PLAYER_GetStreamPlaySpeed(WORD port, float* speed);
// A BMP of the newest picture, in memory of the port's until its next capture or release.
KV_STANDIN_API int HH5PLAYER_CaptureOnePicture(WORD port, void** picture, int* length);
KV_STANDIN_API int HH5PLAYER_SetDecoderParam(int hardware, int deinterlace, int reserved);
KV_STANDIN_API int HH5PLAYER_InitPlayer2(WORD port, HWND window, int flags);

}  // extern "C"
