#pragma once
// NetPlaySDK, the stand-in of the Kv3 player library (player/Kv3/NetPlaySDK.so): the functions
// the player adaptor binds, over the stand-ins' FFmpeg core. Ports 0 to 4095; every int answer
// is 0 on success and -1 on failure, unless its line says otherwise.
#include <cstdint>

#include "Platform/Ui/WinDef.h"
#include "Platform/VendorPlayers/StandInApi.h"

constexpr int kLcOk = 0;
constexpr int kLcFailed = -1;

// Frame types of the decoded-frame callback.
constexpr int kLcFramePicture = 1;
constexpr int kLcFrameSound = 2;  // plane[0] holds 16-bit interleaved samples, width bytes

// A decoded frame as the decoded-frame callback gets it: the three planes of a 4:2:0 picture
// with their row strides (the second and third share one).
struct KvLcFrame {
    int32_t stamp;  // milliseconds since the first picture
    const uint8_t* plane[3];
    int32_t lumaStride;
    int32_t chromaStride;
    int32_t width;
    int32_t height;
};

// What the stream head passed to LC_PLAYM4_OpenStream starts with.
constexpr const char kLcStreamMagic[] = "LAUNCHDIGITAL";

extern "C" {

typedef int (*LcDecodeCB)(int port, int frameType, KvLcFrame* frame, void* user);

KV_STANDIN_API int LC_PLAYM4_Initial(HWND window);
KV_STANDIN_API int LC_PLAYM4_Free(int port);
KV_STANDIN_API int LC_PLAYM4_OpenFile(int port, const char* path);
KV_STANDIN_API int LC_PLAYM4_CloseFile(int port);
KV_STANDIN_API int LC_PLAYM4_OpenStream(int port, const unsigned char* head, int headLength);
KV_STANDIN_API int LC_PLAYM4_CloseStream(int port);
KV_STANDIN_API int LC_PLAYM4_InputData(int port, const unsigned char* data, int length);
KV_STANDIN_API int LC_PLAYM4_PlaySound(int port);
KV_STANDIN_API int LC_PLAYM4_StopSound(int port);
KV_STANDIN_API int LC_PLAYM4_SetVolume(int port, WORD volume);  // 0 to 0xFFFF
KV_STANDIN_API int LC_PLAYM4_Play(int port, HWND window);
KV_STANDIN_API int LC_PLAYM4_Stop(int port);
KV_STANDIN_API int LC_PLAYM4_Pause(int port, int pause);
KV_STANDIN_API int LC_PLAYM4_RefreshSurface(int port);
KV_STANDIN_API int LC_PLAYM4_SetPlayPos(int port, int percent);
KV_STANDIN_API int LC_PLAYM4_Fast(int port);
KV_STANDIN_API int LC_PLAYM4_Slow(int port);
KV_STANDIN_API int LC_PLAYM4_CapPic(int port, const char* path);  // a BMP file
KV_STANDIN_API int LC_PLAYM4_GetPlayPos(int port);                // per cent, -1 on failure
KV_STANDIN_API int LC_PLAYM4_GetVersion(void);
// 0 when the library has the function.
KV_STANDIN_API int LC_PLAYM4_QueryFunction(const char* name);
KV_STANDIN_API int LC_PLAYM4_SetParameter(int port, int key, int value);
KV_STANDIN_API int LC_PLAYM4_GetParameter(int port, int key, int* value);
// Kinds other than the decoded frames of LC_PLAYM4_SetDecodeCallBack: none here.
KV_STANDIN_API int LC_PLAYM4_SetCallBack(int port, int kind, void* callback, void* user);
KV_STANDIN_API int LC_PLAYM4_SetFileEndMsgWnd(int port, HWND window, UINT message);
KV_STANDIN_API int LC_PLAYM4_StartASFFileCap(int port, const char* path);
KV_STANDIN_API int LC_PLAYM4_StopCapture(int port);
// Records the fed stream as it comes.
KV_STANDIN_API int LC_PLAYM4_StartMp4Capture(int port, const char* path);
KV_STANDIN_API int LC_PLAYM4_StopMp4Capture(int port);
KV_STANDIN_API int LC_PLAYM4_GetFileTime(int port);    // milliseconds, 0 when unknown
KV_STANDIN_API int LC_PLAYM4_GetPlayedTime(int port);  // milliseconds
KV_STANDIN_API int LC_PLAYM4_SetPlayedTime(int port, int milliseconds);
KV_STANDIN_API int LC_PLAYM4_SetDecodeCallBack(int port, LcDecodeCB callback, void* user);
KV_STANDIN_API int LC_PLAYM4_SetDisplayRect(int port, const RECT* rect);
KV_STANDIN_API int LC_PLAYM4_GetVideoSize(int port, int* width, int* height);
KV_STANDIN_API int LC_PLAYM4_OneByOne(int port);
KV_STANDIN_API int LC_PLAYM4_GetFrameRate(int port);  // pictures a second
KV_STANDIN_API int LC_PLAYM4_GetBitRate(int port);
KV_STANDIN_API int LC_PLAYM4_GetPlayedFrames(int port);
KV_STANDIN_API int LC_PLAYM4_SetDecCBStream(int port, int stream);
// Older forms of LC_PLAYM4_SetDecodeCallBack, the same here.
KV_STANDIN_API int LC_PLAYM4_SetDecCallBack(int port, LcDecodeCB callback, void* user);
KV_STANDIN_API int LC_PLAYM4_SetDecCallBack2(int port, LcDecodeCB callback, void* user);
KV_STANDIN_API int LC_PLAYM4_PreventImageSplit(int port, BOOL prevent);
KV_STANDIN_API int LC_PLAYM4_SharpeVideo(int port, int level);

}  // extern "C"
