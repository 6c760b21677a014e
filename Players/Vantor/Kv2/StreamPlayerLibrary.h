#pragma once
// The StreamPlayerWrapper library's entry points, bound once per process, in the order they are
// resolved.
#include "Platform/VendorPlayers/StreamPlayerWrapper/StreamPlayerWrapper.h"
#include "Players/Vantor/PlayerEntries.h"

// clang-format off
#define KV_STREAMPLAYER_ENTRIES(X) \
    X(SP_CreatePlayer)              \
    X(SP_DestroyPlayer)             \
    X(SP_Init)                      \
    X(SP_Fini)                      \
    X(SP_SetSpeed)                  \
    X(SP_CaptureToFile)             \
    X(SP_SetMinBufferedFrameCount)  \
    X(SP_SetMaxBufferedFrameCount)  \
    X(SP_SetDisplayWindow)          \
    X(SP_ProcessVideoStreamData)    \
    X(SP_EnableVideo)               \
    X(SP_EnableVideoRender)
// clang-format on

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace Kv2 {

struct StreamPlayerApi {
    KV_STREAMPLAYER_ENTRIES(KV_ENTRY_FIELD)
};

// The table; its pointers are set while the library is bound.
const StreamPlayerApi& StreamPlayer();
// Loads "player/Kv2/StreamPlayerWrapper.so" below the base folder; true when already bound.
bool BindStreamPlayer();

}  // namespace Kv2
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
