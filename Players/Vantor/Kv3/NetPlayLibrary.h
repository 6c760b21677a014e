#pragma once
// The NetPlaySDK library's entry points, bound once per process, in the order they are resolved.
#include "Platform/VendorPlayers/NetPlaySDK/NetPlaySDK.h"
#include "Players/Vantor/PlayerEntries.h"

// clang-format off
#define KV_NETPLAY_ENTRIES(X) \
    X(LC_PLAYM4_Initial)            \
    X(LC_PLAYM4_Free)               \
    X(LC_PLAYM4_OpenFile)           \
    X(LC_PLAYM4_CloseFile)          \
    X(LC_PLAYM4_OpenStream)         \
    X(LC_PLAYM4_CloseStream)        \
    X(LC_PLAYM4_InputData)          \
    X(LC_PLAYM4_PlaySound)          \
    X(LC_PLAYM4_StopSound)          \
    X(LC_PLAYM4_SetVolume)          \
    X(LC_PLAYM4_Play)               \
    X(LC_PLAYM4_Stop)               \
    X(LC_PLAYM4_Pause)              \
    X(LC_PLAYM4_RefreshSurface)     \
    X(LC_PLAYM4_SetPlayPos)         \
    X(LC_PLAYM4_Fast)               \
    X(LC_PLAYM4_Slow)               \
    X(LC_PLAYM4_CapPic)             \
    X(LC_PLAYM4_GetPlayPos)         \
    X(LC_PLAYM4_GetVersion)         \
    X(LC_PLAYM4_QueryFunction)      \
    X(LC_PLAYM4_SetParameter)       \
    X(LC_PLAYM4_GetParameter)       \
    X(LC_PLAYM4_SetCallBack)        \
    X(LC_PLAYM4_SetFileEndMsgWnd)   \
    X(LC_PLAYM4_StartASFFileCap)    \
    X(LC_PLAYM4_StopCapture)        \
    X(LC_PLAYM4_StartMp4Capture)    \
    X(LC_PLAYM4_StopMp4Capture)     \
    X(LC_PLAYM4_GetFileTime)        \
    X(LC_PLAYM4_GetPlayedTime)      \
    X(LC_PLAYM4_SetPlayedTime)      \
    X(LC_PLAYM4_SetDecodeCallBack)  \
    X(LC_PLAYM4_SetDisplayRect)     \
    X(LC_PLAYM4_GetVideoSize)       \
    X(LC_PLAYM4_OneByOne)           \
    X(LC_PLAYM4_GetFrameRate)       \
    X(LC_PLAYM4_GetBitRate)         \
    X(LC_PLAYM4_GetPlayedFrames)    \
    X(LC_PLAYM4_SetDecCBStream)     \
    X(LC_PLAYM4_SetDecCallBack)     \
    X(LC_PLAYM4_SetDecCallBack2)    \
    X(LC_PLAYM4_PreventImageSplit)  \
    X(LC_PLAYM4_SharpeVideo)
// clang-format on

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace Kv3 {

struct NetPlayApi {
    KV_NETPLAY_ENTRIES(KV_ENTRY_FIELD)
};

// The table; its pointers are set while the library is bound.
const NetPlayApi& NetPlay();
// Loads "player/Kv3/NetPlaySDK.so" below the base folder; true when already bound.
bool BindNetPlay();

}  // namespace Kv3
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
