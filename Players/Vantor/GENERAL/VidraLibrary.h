#pragma once
// The common player's entry points, bound once per process, in the order they are resolved.
#include "Players/Vantor/PlayerEntries.h"
#include "Players/Vidra/Vidra.h"

// clang-format off
#define KV_VIDRA_ENTRIES(X) \
    X(Spoolet_Init)             \
    X(Spoolet_Fini)             \
    X(Spoolet_OpenFile)         \
    X(Spoolet_PlayFile)         \
    X(Spoolet_CloseFile)        \
    X(Spoolet_StopPlay)         \
    X(Spoolet_PausePlay)        \
    X(Spoolet_FastPlay)         \
    X(Spoolet_SlowPlay)         \
    X(Spoolet_CapturePicture)   \
    X(Spoolet_SetFileEndCB)     \
    X(Spoolet_GetFileTime)      \
    X(Spoolet_SetPlayPos)       \
    X(Spoolet_OpenStream)       \
    X(Spoolet_PlayStream)       \
    X(Spoolet_CloseStream)      \
    X(Spoolet_InputSteam)       \
    X(Spoolet_SetDecodeCB)      \
    X(Spoolet_SetAVFrameCB)     \
    X(Spoolet_PlayAudio)        \
    X(Spoolet_StopAudio)        \
    X(Spoolet_SetVolume)        \
    X(Spoolet_GetVolume)        \
    X(Spoolet_RegisterDrawFun)  \
    X(Spoolet_SetAudioType)     \
    X(Spoolet_InputAudioData)   \
    X(Spoolet_StartRecord)      \
    X(Spoolet_StopRecord)       \
    X(Spoolet_GetLastError)     \
    X(Spoolet_GetResolution)    \
    X(Spoolet_GetPlayFPS)       \
    X(Spoolet_GetDecodeFPS)
// clang-format on

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace GENERAL {

struct VidraApi {
    KV_VIDRA_ENTRIES(KV_ENTRY_FIELD)
};

const VidraApi& Vidra();
// Loads "player/Vidra/Vidra.so" below the base folder unless bound already, then runs
// Spoolet_Init, every time.
bool BindVidra();
// Spoolet_Fini once per process: it is forgotten after the call.
bool ReleaseVidra();

}  // namespace GENERAL
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
