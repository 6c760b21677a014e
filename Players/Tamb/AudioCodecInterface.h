#pragma once
// Tamb: talkback audio coding. PCM (16-bit mono, 16 kHz) pushed in pieces of any size comes
// back as one 80-byte G.722 frame per 1280 bytes; G.722 data comes back as 1280 bytes of PCM
// per 80 bytes. Each codec has an encode half and a decode half, each with its own queue,
// worker thread and callback.

// Called on the half's worker thread; data is valid during the call only. A callback must not
// call back into this interface: a destruction waits for the worker while holding the lock
// that such a call would need.
typedef void (*AC_DataCallback)(int handle, const void* data, int length, void* user);

extern "C" {

int AC_Init();
int AC_UnInit();
// type 99 is the one served; format 2 (G.722) is the one whose halves code.
int AC_CreateCodec(int type, int format);
int AC_DestoryCodec(int handle);
int AC_StartEncode(int handle, AC_DataCallback callback, void* user);
int AC_PushPCMData(int handle, const void* data, int length);
int AC_StopEncode(int handle);
int AC_StartDecode(int handle, AC_DataCallback callback, void* user);
int AC_PushAudioFrame(int handle, const void* data, int length);
int AC_StopDecode(int handle);

}  // extern "C"

// Results; AC_CreateCodec gives a handle above 0 on success.
constexpr int kAcOk = 0;
constexpr int kAcErrUnknownHandle = -1;  // also: stop or push of a half that is not started
constexpr int kAcErrNoMemory = -3;
constexpr int kAcErrNoManager = -5;
constexpr int kAcErrSdk = -6;
constexpr int kAcErrBadArgument = -7;  // also: a push of null data
constexpr int kAcErrStarted = -11;
constexpr int kAcErrPushRefused = -17;

constexpr int kAcCodecType = 99;
constexpr int kAcFormatG722 = 2;
