#pragma once
// The dhplay library's entry points, bound once per process, in the order they are resolved.
#include "Platform/VendorPlayers/dhplay/dhplay.h"
#include "Players/Vantor/PlayerEntries.h"

// clang-format off
#define KV_DHPLAY_ENTRIES(X) \
    X(PLAY_OpenFile)             \
    X(PLAY_CloseFile)            \
    X(PLAY_Play)                 \
    X(PLAY_Stop)                 \
    X(PLAY_Pause)                \
    X(PLAY_Fast)                 \
    X(PLAY_Slow)                 \
    X(PLAY_CatchPic)             \
    X(PLAY_SetFileEndMsg)        \
    X(PLAY_SetStreamOpenMode)    \
    X(PLAY_OpenStream)           \
    X(PLAY_SetDecCallBackEx)     \
    X(PLAY_CloseStream)          \
    X(PLAY_OneByOne)             \
    X(PLAY_OneByOneBack)         \
    X(PLAY_GetFileTime)          \
    X(PLAY_GetPlayedTime)        \
    X(PLAY_GetCurrentFrameRate)  \
    X(PLAY_SetPlayPos)           \
    X(PLAY_GetFileTotalFrames)   \
    X(PLAY_GetPlayPos)           \
    X(PLAY_GetSdkVersion)        \
    X(PLAY_GetLastError)         \
    X(PLAY_GetCaps)              \
    X(PLAY_InputData)            \
    X(PLAY_GetCurrentFrameNum)   \
    X(PLAY_GetPictureSize)       \
    X(PLAY_SetPicQuality)        \
    X(PLAY_GetPictureQuality)    \
    X(PLAY_SetColor)             \
    X(PLAY_GetColor)             \
    X(PLAY_SetDecCBStream)       \
    X(PLAY_RefreshPlay)          \
    X(PLAY_StopSound)            \
    X(PLAY_PlaySound)            \
    X(PLAY_PlaySoundShare)       \
    X(PLAY_StopSoundShare)       \
    X(PLAY_SetVolume)            \
    X(PLAY_GetVolume)            \
    X(PLAY_AdjustWaveAudio)      \
    X(PLAY_SetAudioCallBack)     \
    X(PLAY_SetOverlayMode)       \
    X(PLAY_GetOverlayMode)       \
    X(PLAY_GetColorKey)          \
    X(PLAY_RigisterDrawFun)      \
    X(PLAY_SetDisplayRegion)     \
    X(PLAY_StartDataRecord)      \
    X(PLAY_StopDataRecord)       \
    X(PLAY_SetFileEndCallBack)
// clang-format on

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace DAHUA {

struct DhplayApi {
    KV_DHPLAY_ENTRIES(KV_ENTRY_FIELD)
};

// The table; its pointers are set while the library is bound.
const DhplayApi& Dhplay();
// Loads "player/DH/dhplay.so" below the base folder; true when already bound.
bool BindDhplay();

}  // namespace DAHUA
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
