/*
 * Holds the one function table through which the common player is called: BindVidra fills it and
 * Vidra() gives it out.
 */
#include "Players/Vantor/GENERAL/VidraLibrary.h"

#include "Platform/Win/DebugOutput.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace GENERAL {
namespace {

VidraApi g_api;
PlayerLibrary g_library("player/Vidra/Vidra.so");

}  // namespace

const VidraApi& Vidra() { return g_api; }

bool BindVidra() {
    if (!g_library.Bind({KV_VIDRA_ENTRIES(KV_ENTRY_POINT)})) {
        OutputDebugStringA("LoadVidra failed");
        return false;
    }
    // Runs on each call that gets this far, so a failed start can be tried again through
    // BindVidra.
    if (g_api.Spoolet_Init() != kSpooletOk) {
        OutputDebugStringA("CP_Init failed");
        return false;
    }
    OutputDebugStringA("CP_Init success");
    return true;
}

bool ReleaseVidra() {
    // Null covers both never bound and already released; either way the answer is true.
    if (g_api.Spoolet_Fini != nullptr) {
        g_api.Spoolet_Fini();
        g_api.Spoolet_Fini = nullptr;
    }
    return true;
}

}  // namespace GENERAL
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
