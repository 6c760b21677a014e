#pragma once
// StreamPlayerWrapper, the stand-in of the Kv2 player library
// (player/Kv2/StreamPlayerWrapper.so): the functions the player adaptor binds, over the
// stand-ins' FFmpeg core. A player is an object numbered by SP_CreatePlayer; every answer is 0
// on success and -1 on failure, unless its line says otherwise.
#include "Platform/Ui/WinDef.h"
#include "Platform/VendorPlayers/StandInApi.h"

constexpr int kSpOk = 0;
constexpr int kSpFailed = -1;
constexpr int kSpBufferFull = -6;

extern "C" {

// The new object's number, 1 or more; 0 when none can be made.
KV_STANDIN_API int SP_CreatePlayer(void);
KV_STANDIN_API int SP_DestroyPlayer(int object);
// liveStream 1: the object plays the bytes SP_ProcessVideoStreamData hands it (the only kind
// here); withSound 0 or 1; decoderThreads 1 or more.
KV_STANDIN_API int SP_Init(int object, int liveStream, int withSound, int reserved,
                           int decoderThreads);
// Stops the object and lets its player go; the number stays valid until SP_DestroyPlayer.
KV_STANDIN_API int SP_Fini(int object);
KV_STANDIN_API int SP_SetSpeed(int object, float speed);
KV_STANDIN_API int SP_CaptureToFile(int object, const char* path);  // a BMP file
KV_STANDIN_API int SP_SetMinBufferedFrameCount(int object, int count);
KV_STANDIN_API int SP_SetMaxBufferedFrameCount(int object, int count);
KV_STANDIN_API int SP_SetDisplayWindow(int object, HWND window);
// kSpBufferFull when the bytes do not fit now.
KV_STANDIN_API int SP_ProcessVideoStreamData(int object, const unsigned char* data, int length);
// 1 plays into the display window, 0 stops.
KV_STANDIN_API int SP_EnableVideo(int object, int enable);
// 0 keeps decoding without drawing.
KV_STANDIN_API int SP_EnableVideoRender(int object, int enable);

}  // extern "C"
