#pragma once
// dhplay, the stand-in of the DAHUA player library (player/DH/dhplay.so): the functions the
// player adaptor binds, over the stand-ins' FFmpeg core. Ports 0 to 4095; BOOL answers are
// non-zero on success, and PLAY_GetLastError tells why a call failed.
#include <cstdint>

#include "Platform/Ui/WinDef.h"
#include "Platform/VendorPlayers/StandInApi.h"

// Last errors.
constexpr uint32_t kPlayNoError = 0;
constexpr uint32_t kPlayErrOrder = 2;  // the port has nothing open, or is not playing
constexpr uint32_t kPlayErrOpen = 3;
constexpr uint32_t kPlayErrParameter = 4;
constexpr uint32_t kPlayErrVideoOutput = 9;  // the window of the port is gone
constexpr uint32_t kPlayErrBufferFull = 11;
constexpr uint32_t kPlayErrNotSupported = 12;

// Frame types of the decoded-frame callback: below 10 pictures, from 10 up sound.
constexpr int kPlayFrameI420 = 3;    // Y, then U, then V, rows packed
constexpr int kPlayFrameSound = 20;  // 16-bit interleaved samples

// What the decoded-frame callback learns of a frame. For sound, width is the channel count and
// height the sample rate.
struct KvPlayFrameInfo {
    int width;
    int height;
    int stamp;  // milliseconds since the first picture
    int type;
    int frameRate;
    uint32_t frameNumber;
};

extern "C" {

typedef void (*PlayDecodeCB)(int port, char* buffer, int size, KvPlayFrameInfo* info, void* user,
                             int reserved);
typedef void (*PlayFileEndCB)(int port, void* user);
// The video surface has no device context: dc is null, the call says a picture was shown.
typedef void (*PlayDrawCB)(int port, void* dc, void* user);
typedef void (*PlayAudioCB)(int port, const char* pcm, int size, int stamp, int type, void* user);

KV_STANDIN_API BOOL PLAY_OpenFile(int port, const char* path);
KV_STANDIN_API BOOL PLAY_CloseFile(int port);
KV_STANDIN_API BOOL PLAY_Play(int port, HWND window);
KV_STANDIN_API BOOL PLAY_Stop(int port);
KV_STANDIN_API BOOL PLAY_Pause(int port, DWORD pause);
KV_STANDIN_API BOOL PLAY_Fast(int port);
KV_STANDIN_API BOOL PLAY_Slow(int port);
KV_STANDIN_API BOOL PLAY_CatchPic(int port, const char* path);  // a BMP file
KV_STANDIN_API BOOL PLAY_SetFileEndMsg(int port, HWND window, UINT message);
KV_STANDIN_API BOOL PLAY_SetStreamOpenMode(int port, DWORD mode);
KV_STANDIN_API BOOL PLAY_OpenStream(int port, const unsigned char* head, DWORD headLength,
                                    DWORD bufferSize);
KV_STANDIN_API BOOL PLAY_SetDecCallBackEx(int port, PlayDecodeCB callback, void* user);
KV_STANDIN_API BOOL PLAY_CloseStream(int port);
KV_STANDIN_API BOOL PLAY_OneByOne(int port);
KV_STANDIN_API BOOL PLAY_OneByOneBack(int port);
KV_STANDIN_API DWORD PLAY_GetFileTime(int port);    // seconds
KV_STANDIN_API DWORD PLAY_GetPlayedTime(int port);  // seconds
KV_STANDIN_API DWORD PLAY_GetCurrentFrameRate(int port);
KV_STANDIN_API BOOL PLAY_SetPlayPos(int port, float position);
KV_STANDIN_API DWORD PLAY_GetFileTotalFrames(int port);
KV_STANDIN_API float PLAY_GetPlayPos(int port);
KV_STANDIN_API DWORD PLAY_GetSdkVersion(void);
KV_STANDIN_API DWORD PLAY_GetLastError(int port);
KV_STANDIN_API DWORD PLAY_GetCaps(void);
KV_STANDIN_API BOOL PLAY_InputData(int port, const unsigned char* data, DWORD length);
// 0xFFFFFFFF when the port has nothing open.
KV_STANDIN_API DWORD PLAY_GetCurrentFrameNum(int port);
KV_STANDIN_API BOOL PLAY_GetPictureSize(int port, int* width, int* height);
KV_STANDIN_API BOOL PLAY_SetPicQuality(int port, BOOL high);
KV_STANDIN_API BOOL PLAY_GetPictureQuality(int port, BOOL* high);
KV_STANDIN_API BOOL PLAY_SetColor(int port, DWORD region, int brightness, int contrast,
                                  int saturation, int hue);
KV_STANDIN_API BOOL PLAY_GetColor(int port, DWORD region, int* brightness, int* contrast,
                                  int* saturation, int* hue);
KV_STANDIN_API BOOL PLAY_SetDecCBStream(int port, DWORD stream);
KV_STANDIN_API BOOL PLAY_RefreshPlay(int port);
// Sound plays on one port at a time: this silences it, whichever port it is.
KV_STANDIN_API BOOL PLAY_StopSound(void);
KV_STANDIN_API BOOL PLAY_PlaySound(int port);
KV_STANDIN_API BOOL PLAY_PlaySoundShare(int port);
KV_STANDIN_API BOOL PLAY_StopSoundShare(int port);
KV_STANDIN_API BOOL PLAY_SetVolume(int port, WORD volume);  // 0 to 0xFFFF
KV_STANDIN_API WORD PLAY_GetVolume(int port);
KV_STANDIN_API BOOL PLAY_AdjustWaveAudio(int port, long coefficient);
KV_STANDIN_API BOOL PLAY_SetAudioCallBack(int port, PlayAudioCB callback, void* user);
KV_STANDIN_API BOOL PLAY_SetOverlayMode(int port, BOOL overlay, COLORREF colorKey);
KV_STANDIN_API int PLAY_GetOverlayMode(int port);
KV_STANDIN_API COLORREF PLAY_GetColorKey(int port);
KV_STANDIN_API BOOL PLAY_RigisterDrawFun(int port, PlayDrawCB callback, void* user);
KV_STANDIN_API BOOL PLAY_SetDisplayRegion(int port, DWORD region, const RECT* source, HWND window,
                                          BOOL enable);
// Type 0: the fed stream, as it comes.
KV_STANDIN_API BOOL PLAY_StartDataRecord(int port, const char* path, int type);
KV_STANDIN_API BOOL PLAY_StopDataRecord(int port);
KV_STANDIN_API BOOL PLAY_SetFileEndCallBack(int port, PlayFileEndCB callback, void* user);

}  // extern "C"
