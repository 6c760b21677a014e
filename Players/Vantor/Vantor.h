#pragma once
// Vantor, the player adaptor: one flat interface over the common player (Vidra) and the five
// vendor player libraries, which it loads at run time below "player/". A caller makes a player
// by the stream's type, gets a handle (1 or more) and drives everything else with it.
//
// Texts (paths, the root folder) are GBK. Window handles are those of the window layer.
#include <list>

#include "Platform/Ui/WinDef.h"
#include "Players/Vidra/Vidra.h"

constexpr int kPlayerOk = 0;
constexpr int kPlayerErrCreate = -1;      // also: render type not accepted
constexpr int kPlayerErrNoRegistry = -5;  // also: unknown handle; a stopped player's input
constexpr int kPlayerErrFailed = -6;
constexpr int kPlayerErrOpenStream = -501;
constexpr int kPlayerErrPlayStream = -502;
constexpr int kPlayerErrCloseStream = -504;
constexpr int kPlayerErrOpenFile = -505;
constexpr int kPlayerErrPlayFile = -506;
constexpr int kPlayerErrCloseFile = -507;
constexpr int kPlayerErrStop = -508;
constexpr int kPlayerErrLibrary = -1003;
constexpr int kPlayerErrRelease = -1004;
// Player_GetVolume's answers for an unknown handle and before Player_Init.
constexpr int kPlayerVolumeUnknownHandle = 65530;
constexpr int kPlayerVolumeNoRegistry = 65531;

// Stream input answers that pass through from the players.
constexpr int kPlayerInputFull = 102;  // offer the same block again later
constexpr int kPlayerErrInput = -1305;
constexpr int kPlayerErrVideoOutput = -1306;

// Called when a picture was drawn; the window layer's surface has no device context.
typedef void (*PlayerDrawCB)(int port, void* dc, void* user);

extern "C" {

// root: the folder below which "player/" lies, ending with "/" (null keeps the one before;
// empty: the folder of this library).
int Player_Init(const char* root);
int Player_Fini(void);

// The stream's type: 'a', 'c', 'd', 'e' and 'f' make vendor players, anything else the common
// player.
int Player_CreatePlayer(int type);
// -6 from one of the player's own callbacks: the player goes on; stop, close and destroy it
// from another thread.
int Player_DestoryPlayer(int handle);

int Player_OpenFile(int handle, const char* path);
int Player_PlayFile(int handle, HWND window);
int Player_CloseFile(int handle);
int Player_Stop(int handle);
int Player_Pause(int handle, int pause);
int Player_Fast(int handle);
int Player_Slow(int handle);
int Player_CapPic(int handle, const char* path);
int Player_SetFileEndMsg(int handle, HWND window, unsigned int message);
int Player_GetFileTime(int handle, int* seconds);
int Player_SetPlayPos(int handle, float position);

int Player_OpenStream(int handle, const unsigned char* head, int headLength, int bufferSize);
int Player_PlayStream(int handle, HWND window);
int Player_CloseStream(int handle);
// live: non-zero when the caller will not offer the same data again.
int Player_InputData(int handle, const unsigned char* data, int length, int live);

int Player_SetDecCallback(int handle, SpooletDecodeCB callback, void* user);
int Player_SetAVFrameCallback(int handle, SpooletAVFrameCB callback, void* user);
int Player_SetFileEndCallback(int handle, SpooletFileEndCB callback, void* user);
int Player_RegisterDrawFun(int handle, PlayerDrawCB callback, void* user);

int Player_PlaySound(int handle);
int Player_StopSound(int handle);
// The volume, 0 to 65535.
int Player_GetVolume(int handle);
int Player_SetAudioType(int handle, int type);
int Player_InputAudioData(int handle, const unsigned char* data, int length);

int Player_StartRecord(int handle, const char* path);
void Player_StopRecord(int handle);

int Player_GetResolution(int handle, int* size);
int Player_GetPlayFPS(int handle, float* fps);
int Player_GetDecodeFPS(int handle, float* fps);

// The common player's render types 0, 1 and 2.
int SetVideoRenderType(int type);

}  // extern "C"

// Appends the type values the system may hand to Player_CreatePlayer.
void Player_DecoderCapacity(std::list<int>& types);
