#pragma once
// The binding of the common player library: loaded at run time from "player/Vidra/Vidra.so"
// below the program folder, twenty names looked up in their order, all or nothing. The player
// never links the library. GUI thread only.
#include "Players/Vidra/Vidra.h"

// clang-format off
#define SPOOLET_PLAYER_ENTRIES(X) \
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
    X(Spoolet_PlayAudio)        \
    X(Spoolet_StopAudio)        \
    X(Spoolet_SetVolume)        \
    X(Spoolet_GetVolume)        \
    X(Spoolet_SetAudioType)     \
    X(Spoolet_InputAudioData)   \
    X(Spoolet_GetLastError)
// clang-format on

#define SPOOLET_ENTRY_FIELD(name) decltype(&::name) name = nullptr;

struct PlayerLibraryBinding {
    void* handle = nullptr;
    bool complete = false;
    SPOOLET_PLAYER_ENTRIES(SPOOLET_ENTRY_FIELD)
};

// The process-wide binding record; its functions are null until the binding is complete.
const PlayerLibraryBinding& PlayerLibrary();
// True when all twenty functions are bound; tries again on every call until then.
bool BindPlayerLibrary();
// dlopen of the library below the program folder; null when it does not load.
void* LoadPlayerLibrary();
// Spoolet_Fini once for the whole program: true when it was bound and has now been called.
bool FinishPlayerLibrary();

namespace spoolet {
// How many times the library was loaded (tests: the binding tries again, or not).
int PlayerLibraryLoadCount();
// The binding record itself, so that a test can put a recording function before one entry.
PlayerLibraryBinding& PlayerLibraryForTests();
}  // namespace spoolet
