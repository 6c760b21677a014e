#pragma once
// The PlayCtrl library's entry points, bound once per process, in the order they are resolved.
#include "Platform/VendorPlayers/PlayCtrl/PlayCtrl.h"
#include "Players/Vantor/PlayerEntries.h"

// clang-format off
#define KV_PLAYCTRL_ENTRIES(X) \
    X(PlayM4_SetDecCallBackMend)   \
    X(PlayM4_OpenFile)             \
    X(PlayM4_CloseFile)            \
    X(PlayM4_Play)                 \
    X(PlayM4_Stop)                 \
    X(PlayM4_Pause)                \
    X(PlayM4_Fast)                 \
    X(PlayM4_Slow)                 \
    X(PlayM4_OneByOne)             \
    X(PlayM4_OneByOneBack)         \
    X(PlayM4_SetPlayPos)           \
    X(PlayM4_GetPlayPos)           \
    X(PlayM4_GetPictureSize)       \
    X(PlayM4_GetBMP)               \
    X(PlayM4_SetFileEndMsg)        \
    X(PlayM4_GetLastError)         \
    X(PlayM4_OpenStream)           \
    X(PlayM4_InputData)            \
    X(PlayM4_CloseStream)          \
    X(PlayM4_GetFileTime)          \
    X(PlayM4_GetPlayedTime)        \
    X(PlayM4_GetPlayedFrames)      \
    X(PlayM4_GetFileTotalFrames)   \
    X(PlayM4_GetCurrentFrameRate)  \
    X(PlayM4_GetCaps)              \
    X(PlayM4_GetSdkVersion)        \
    X(PlayM4_SetStreamOpenMode)    \
    X(PlayM4_GetCurrentFrameNum)   \
    X(PlayM4_SetPicQuality)        \
    X(PlayM4_GetPictureQuality)    \
    X(PlayM4_SetColor)             \
    X(PlayM4_GetColor)             \
    X(PlayM4_GetSpecialData)       \
    X(PlayM4_SetDecCBStream)       \
    X(PlayM4_RefreshPlay)          \
    X(PlayM4_PlaySound)            \
    X(PlayM4_StopSound)            \
    X(PlayM4_PlaySoundShare)       \
    X(PlayM4_StopSoundShare)       \
    X(PlayM4_GetVolume)            \
    X(PlayM4_SetVolume)            \
    X(PlayM4_AdjustWaveAudio)      \
    X(PlayM4_SetAudioCallBack)     \
    X(PlayM4_SetOverlayMode)       \
    X(PlayM4_GetOverlayMode)       \
    X(PlayM4_RegisterDrawFun)      \
    X(PlayM4_SetDisplayRegion)     \
    X(PlayM4_SetSycGroup)          \
    X(PlayM4_SetFileEndCallback)   \
    X(PlayM4_SetDeflash)           \
    X(PlayM4_GetColorKey)
// clang-format on

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace HIK {

struct PlayCtrlApi {
    KV_PLAYCTRL_ENTRIES(KV_ENTRY_FIELD)
};

// The table; its pointers are set while the library is bound.
const PlayCtrlApi& PlayCtrl();
// Loads "player/HIK/PlayCtrl.so" below the base folder; true when already bound.
bool BindPlayCtrl();

}  // namespace HIK
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
