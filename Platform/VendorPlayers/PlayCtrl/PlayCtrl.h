#pragma once
// PlayCtrl, the stand-in of the HIK player library (player/HIK/PlayCtrl.so): the functions the
// player adaptor binds, over the stand-ins' FFmpeg core. Ports 0 to 4095; BOOL answers are
// non-zero on success, and PlayM4_GetLastError tells why a call failed.
#include <cstdint>

#include "Platform/Ui/WinDef.h"
#include "Platform/VendorPlayers/StandInApi.h"

// Last errors.
constexpr uint32_t kPlayM4NoError = 0;
constexpr uint32_t kPlayM4ErrParameter = 1;
constexpr uint32_t kPlayM4ErrOrder = 2;  // the port has nothing open, or is not playing
constexpr uint32_t kPlayM4ErrOpen = 3;
constexpr uint32_t kPlayM4ErrVideoOutput = 9;  // the window of the port is gone
constexpr uint32_t kPlayM4ErrBufferFull = 11;
constexpr uint32_t kPlayM4ErrNotSupported = 12;
constexpr uint32_t kPlayM4ErrBufferSmall = 13;

// Frame types of the decoded-frame callback.
constexpr int kPlayM4FrameSound = 1;  // 16-bit interleaved samples
constexpr int kPlayM4FrameYv12 = 3;   // Y, then V, then U, rows packed

// What the decoded-frame callback learns of a frame. For sound, width is the channel count and
// height the sample rate.
struct KvPlayM4FrameInfo {
    int width;
    int height;
    int stamp;  // milliseconds since the first picture
    int type;
    int frameRate;
    uint32_t frameNumber;
};

extern "C" {

typedef void (*PlayM4DecodeCB)(int port, char* buffer, int size, KvPlayM4FrameInfo* info,
                               void* user, int reserved);
typedef void (*PlayM4FileEndCB)(int port, void* user);
// The video surface has no device context: dc is null, the call says a picture was shown.
typedef void (*PlayM4DrawCB)(int port, void* dc, void* user);
typedef void (*PlayM4AudioCB)(int port, const char* pcm, int size, int stamp, int type, void* user);

KV_STANDIN_API BOOL PlayM4_SetDecCallBackMend(int port, PlayM4DecodeCB callback, void* user);
KV_STANDIN_API BOOL PlayM4_OpenFile(int port, const char* path);
KV_STANDIN_API BOOL PlayM4_CloseFile(int port);
KV_STANDIN_API BOOL PlayM4_Play(int port, HWND window);
KV_STANDIN_API BOOL PlayM4_Stop(int port);
KV_STANDIN_API BOOL PlayM4_Pause(int port, DWORD pause);
KV_STANDIN_API BOOL PlayM4_Fast(int port);
KV_STANDIN_API BOOL PlayM4_Slow(int port);
KV_STANDIN_API BOOL PlayM4_OneByOne(int port);
KV_STANDIN_API BOOL PlayM4_OneByOneBack(int port);
KV_STANDIN_API BOOL PlayM4_SetPlayPos(int port, float position);
KV_STANDIN_API float PlayM4_GetPlayPos(int port);
KV_STANDIN_API BOOL PlayM4_GetPictureSize(int port, int* width, int* height);
KV_STANDIN_API BOOL PlayM4_GetBMP(int port, unsigned char* buffer, DWORD size, DWORD* written);
KV_STANDIN_API BOOL PlayM4_SetFileEndMsg(int port, HWND window, UINT message);
KV_STANDIN_API DWORD PlayM4_GetLastError(int port);
KV_STANDIN_API BOOL PlayM4_OpenStream(int port, const unsigned char* head, DWORD headLength,
                                      DWORD bufferSize);
KV_STANDIN_API BOOL PlayM4_InputData(int port, const unsigned char* data, DWORD length);
KV_STANDIN_API BOOL PlayM4_CloseStream(int port);
KV_STANDIN_API DWORD PlayM4_GetFileTime(int port);    // seconds
KV_STANDIN_API DWORD PlayM4_GetPlayedTime(int port);  // seconds
KV_STANDIN_API DWORD PlayM4_GetPlayedFrames(int port);
KV_STANDIN_API DWORD PlayM4_GetFileTotalFrames(int port);
KV_STANDIN_API DWORD PlayM4_GetCurrentFrameRate(int port);
KV_STANDIN_API DWORD PlayM4_GetCaps(void);
KV_STANDIN_API DWORD PlayM4_GetSdkVersion(void);
KV_STANDIN_API BOOL PlayM4_SetStreamOpenMode(int port, DWORD mode);
// 0xFFFFFFFF when the port has nothing open.
KV_STANDIN_API DWORD PlayM4_GetCurrentFrameNum(int port);
KV_STANDIN_API BOOL PlayM4_SetPicQuality(int port, BOOL high);
KV_STANDIN_API BOOL PlayM4_GetPictureQuality(int port, BOOL* high);
KV_STANDIN_API BOOL PlayM4_SetColor(int port, DWORD region, int brightness, int contrast,
                                    int saturation, int hue);
KV_STANDIN_API BOOL PlayM4_GetColor(int port, DWORD region, int* brightness, int* contrast,
                                    int* saturation, int* hue);
KV_STANDIN_API DWORD PlayM4_GetSpecialData(int port);
KV_STANDIN_API BOOL PlayM4_SetDecCBStream(int port, DWORD stream);
KV_STANDIN_API BOOL PlayM4_RefreshPlay(int port);
KV_STANDIN_API BOOL PlayM4_PlaySound(int port);
// Sound plays on one port at a time: this silences it, whichever port it is.
KV_STANDIN_API BOOL PlayM4_StopSound(void);
KV_STANDIN_API BOOL PlayM4_PlaySoundShare(int port);
KV_STANDIN_API BOOL PlayM4_StopSoundShare(int port);
KV_STANDIN_API WORD PlayM4_GetVolume(int port);  // 0 to 0xFFFF
KV_STANDIN_API BOOL PlayM4_SetVolume(int port, WORD volume);
KV_STANDIN_API BOOL PlayM4_AdjustWaveAudio(int port, long coefficient);
KV_STANDIN_API BOOL PlayM4_SetAudioCallBack(int port, PlayM4AudioCB callback, void* user);
KV_STANDIN_API BOOL PlayM4_SetOverlayMode(int port, BOOL overlay, COLORREF colorKey);
KV_STANDIN_API int PlayM4_GetOverlayMode(int port);
KV_STANDIN_API BOOL PlayM4_RegisterDrawFun(int port, PlayM4DrawCB callback, void* user);
KV_STANDIN_API BOOL PlayM4_SetDisplayRegion(int port, DWORD region, const RECT* source, HWND window,
                                            BOOL enable);
KV_STANDIN_API BOOL PlayM4_SetSycGroup(int port, DWORD group);
KV_STANDIN_API BOOL PlayM4_SetFileEndCallback(int port, PlayM4FileEndCB callback, void* user);
KV_STANDIN_API BOOL PlayM4_SetDeflash(int port, BOOL deflash);
KV_STANDIN_API COLORREF PlayM4_GetColorKey(int port);

}  // extern "C"
