#pragma once
// The HH5PlayerSDK library's entry points, bound once per process, in the order they are resolved.
#include "Platform/VendorPlayers/HH5PlayerSDK/HH5PlayerSDK.h"
#include "Players/Vantor/PlayerEntries.h"

// clang-format off
#define KV_HH5PLAYER_ENTRIES(X) \
    X(HH5PLAYER_InitSDK)             \
    X(HH5PLAYER_ReleaseSDK)          \
    X(HH5PLAYER_InitPlayer)          \
    X(HH5PLAYER_ReleasePlayer)       \
    X(HH5PLAYER_OpenStreamFileM)     \
    X(HH5PLAYER_GetStreamFileInfo)   \
    X(HH5PLAYER_Play)                \
    X(HH5PLAYER_FastPlay)            \
    X(HH5PLAYER_FastPlayBack)        \
    X(HH5PLAYER_FrameGO)             \
    X(HH5PLAYER_FrameBack)           \
    X(HH5PLAYER_Pause)               \
    X(HH5PLAYER_Resume)              \
    X(HH5PLAYER_Stop)                \
    X(HH5PLAYER_GetPlayPosition)     \
    X(HH5PLAYER_SetPlayPosition)     \
    X(HH5PLAYER_SeekToSecond)        \
    X(HH5PLAYER_SetPlayLoop)         \
    X(HH5PLAYER_RegPlayStatusMsg)    \
    X(HH5PLAYER_OpenStream)          \
    X(HH5PLAYER_PutDecStreamData)    \
    X(HH5PLAYER_PutDecStreamDataEx)  \
    X(HH5PLAYER_StopStream)          \
    X(HH5PLAYER_CloseStream)         \
    X(HH5PLAYER_GetStreamFrameSize)  \
    X(HH5PLAYER_GetAudioFrameSize)   \
    X(HH5PLAYER_SetStreamPlaySpeed)  \
    X(HH5PLAYER_GetStreamPlaySpeed)  \
    X(HH5PLAYER_CaptureOnePicture)   \
    X(HH5PLAYER_SetDecoderParam)     \
    X(HH5PLAYER_InitPlayer2)
// clang-format on

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace WS {

struct HH5PlayerApi {
    KV_HH5PLAYER_ENTRIES(KV_ENTRY_FIELD)
};

// The table; its pointers are set while the library is bound.
const HH5PlayerApi& HH5Player();
// Loads "player/NetView/HH5PlayerSDK.so" below the base folder; true when already bound.
bool BindHH5Player();

}  // namespace WS
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
