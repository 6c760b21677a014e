// The exported functions: each finds its port's player and calls it with no table lock held.
#include "Players/Vidra/Vidra.h"

#include <new>

#include "Players/Vidra/CFilePlayer.h"
#include "Players/Vidra/CStreamPlayer.h"
#include "Players/Vidra/DebugOut.h"
#include "Players/Vidra/FfmpegBinding.h"
#include "Players/Vidra/PlayerManager.h"

namespace {

// Calls fn with the port's player of that kind; `missing` when there is none.
template <class Player = IBasePlayer, class Fn>
int WithPlayer(int port, int missing, Fn fn, bool exclusive = false) {
    PlayerManager* manager = PlayerManager::Instance();
    if (manager == nullptr) return kSpooletErrNoManager;
    // The shared pointer keeps the player alive through fn, even if another thread removes it from
    // the port meanwhile.
    std::shared_ptr<Player> player = manager->FindAs<Player>(port, exclusive);
    if (!player) return missing;
    return fn(*player, *manager);
}

// Opens the player fully before it enters the table, so no other call finds one whose open failed;
// such a player goes with the local pointer.
template <class Player, class Opener>
int OpenPort(int port, Opener open) {
    PlayerManager* manager = PlayerManager::Instance();
    if (manager == nullptr) return kSpooletErrNoManager;
    // A player of either kind makes the port taken, so a stream cannot be opened over a file.
    if (manager->Find(port)) return kSpooletErrNoPlayer;
    std::shared_ptr<Player> player(new (std::nothrow) Player);
    if (!player) return kSpooletErrNoMemory;
    if (!open(*player)) return kSpooletErrFailed;
    manager->Insert(port, player);
    return kSpooletOk;
}

// Stops the port's player of that kind, if any, and removes it.
template <class Player = IBasePlayer>
int ClosePort(int port) {
    // An empty port, or one with a player of another kind, gives success, so a second close also
    // returns 0.
    return WithPlayer<Player>(port, kSpooletOk, [port](Player& player, PlayerManager& manager) {
        // Checked before Stop and Remove, so a refused close leaves the player and its table entry
        // as they were.
        if (player.OnOwnThread()) return kSpooletErrOwnThread;
        player.Stop();
        // WithPlayer still holds the player, so the reference stays valid after the entry is gone.
        manager.Remove(port, &player);
        return kSpooletOk;
    });
}

}  // namespace

extern "C" {

int Spoolet_Init(void) {
    if (!FfmpegBinding::Instance().BindAll()) return kSpooletErrBinding;
    // The 5.1 libraries register their formats themselves.
    return PlayerManager::Instance() != nullptr ? kSpooletOk : kSpooletErrNoManager;
}

// Closes no player and unbinds nothing: it reports whether the manager exists, and makes it if no
// call did before.
int Spoolet_Fini(void) {
    return PlayerManager::Instance() != nullptr ? kSpooletOk : kSpooletErrNoManager;
}

int Spoolet_OpenFile(int port, const char* path) {
    // The file player's Open reports success as 1 and the stream player's as 0; the lambdas turn
    // both into the bool that OpenPort expects.
    return OpenPort<CFilePlayer>(port, [&](CFilePlayer& p) { return p.Open(port, path) == 1; });
}

int Spoolet_PlayFile(int port, HWND window) {
    // The true at the end takes the table lock exclusively, but for the lookup only; it is
    // released before Play runs.
    return WithPlayer<CFilePlayer>(
        port, kSpooletErrNoPlayer,
        [port, window](CFilePlayer& player, PlayerManager& manager) {
            if (player.OnOwnThread()) return kSpooletErrOwnThread;
            if (player.Play(window) == 1) return kSpooletOk;
            // A failed start takes the player off its port, so the file has to be opened again
            // before another play. The stream function keeps its player instead.
            player.Stop();
            manager.Remove(port, &player);
            return kSpooletErrFailed;
        },
        true);
}

// With no kind given, ClosePort takes whichever player holds the port, so this closes a stream
// too, while Spoolet_CloseStream touches stream players only.
int Spoolet_CloseFile(int port) { return ClosePort(port); }

int Spoolet_StopPlay(int port) {
    const int result = ClosePort(port);
    // Printed for a port that was already empty as well, since ClosePort returns 0 there.
    if (result == kSpooletOk) DebugOut("\n 端口:%d RemovePlayer*****", port);
    return result;
}

int Spoolet_GetFileTime(int port, int* seconds) {
    return WithPlayer<CFilePlayer>(port, kSpooletErrNoPlayer,
                                   [seconds](CFilePlayer& p, PlayerManager&) {
                                       // A null pointer gives the same -1 as an empty port.
                                       if (seconds == nullptr) return kSpooletErrNoPlayer;
                                       *seconds = p.GetFileTime();
                                       return kSpooletOk;
                                   });
}

int Spoolet_SetPlayPos(int port, float position) {
    return WithPlayer<CFilePlayer>(
        port, kSpooletErrNoPlayer,
        [position](CFilePlayer& p, PlayerManager&) {
            return p.SetPlayPos(position) == 0 ? kSpooletOk : kSpooletErrFailed;
        },
        true);
}

int Spoolet_SetFileEndCB(int port, SpooletFileEndCB fn, void* user) {
    return WithPlayer<CFilePlayer>(port, kSpooletErrNoPlayer,
                                   [fn, user](CFilePlayer& p, PlayerManager&) {
                                       p.SetFileEndCallback(fn, user);
                                       return kSpooletOk;
                                   });
}

int Spoolet_PausePlay(int port, int pause) {
    return WithPlayer(port, kSpooletErrNoPlayer, [pause](IBasePlayer& p, PlayerManager&) {
        // Any nonzero value pauses. Whether the state really changed, which Pause returns, is not
        // passed on.
        p.Pause(pause != 0);
        return kSpooletOk;
    });
}

int Spoolet_FastPlay(int port) {
    // Gives 0 whenever a player is there, even if it ignored the request, as a file player does
    // before its start or while paused.
    return WithPlayer(port, kSpooletErrNoPlayer, [](IBasePlayer& p, PlayerManager&) {
        p.FastPlay();
        return kSpooletOk;
    });
}

int Spoolet_SlowPlay(int port) {
    return WithPlayer(port, kSpooletErrNoPlayer, [](IBasePlayer& p, PlayerManager&) {
        p.SlowPlay();
        return kSpooletOk;
    });
}

int Spoolet_CapturePicture(int port, const char* path) {
    return WithPlayer(port, kSpooletErrNoPlayer, [path](IBasePlayer& p, PlayerManager&) {
        // A failed capture gives the same -1 as an empty port.
        return p.CapturePicture(path) ? kSpooletOk : kSpooletErrNoPlayer;
    });
}

int Spoolet_OpenStream(int port) {
    return OpenPort<CStreamPlayer>(port, [port](CStreamPlayer& p) { return p.Open(port) == 0; });
}

int Spoolet_PlayStream(int port, HWND window) {
    // The player stays in the table after a failure; closing the stream removes it.
    return WithPlayer<CStreamPlayer>(port, kSpooletErrNoPlayer,
                                     [window](CStreamPlayer& p, PlayerManager&) {
                                         if (p.OnOwnThread()) return kSpooletErrOwnThread;
                                         if (p.Play(window) == 0) return kSpooletOk;
                                         p.Stop();
                                         return kSpooletErrFailed;
                                     });
}

int Spoolet_CloseStream(int port) { return ClosePort<CStreamPlayer>(port); }

int Spoolet_InputSteam(int port, const void* data, int length, int clearOnOverflow) {
    // Input chooses the result itself, so codes such as 102 for a full buffer reach the caller
    // unchanged.
    return WithPlayer<CStreamPlayer>(
        port, kSpooletErrNoPlayer,
        [=](CStreamPlayer& p, PlayerManager&) { return p.Input(data, length, clearOnOverflow); });
}

int Spoolet_StartRecord(int port, const char* path) {
    return WithPlayer<CStreamPlayer>(
        port, kSpooletErrNoPlayer,
        [path](CStreamPlayer& p, PlayerManager&) { return p.StartRecord(path); });
}

int Spoolet_StopRecord(int port) {
    // With no stream player at the port there is nothing to stop, which counts as success.
    return WithPlayer<CStreamPlayer>(
        port, kSpooletOk, [](CStreamPlayer& p, PlayerManager&) { return p.StopRecord(); });
}

int Spoolet_PlayAudio(int port) {
    return WithPlayer(port, kSpooletErrNoManager, [](IBasePlayer& p, PlayerManager&) {
        // -5 means no player and -1 a player that could not switch its sound on, so a caller can
        // tell the two apart.
        return p.EnableAudio(true) == 0 ? kSpooletOk : kSpooletErrNoPlayer;
    });
}

int Spoolet_StopAudio(int port) {
    return WithPlayer(port, kSpooletErrNoManager, [](IBasePlayer& p, PlayerManager&) {
        p.EnableAudio(false);
        return kSpooletOk;
    });
}

int Spoolet_SetVolume(int port, int volume) {
    return WithPlayer(port, kSpooletErrNoManager, [volume](IBasePlayer& p, PlayerManager&) {
        // A value the player refuses still gives 0; the caller can find out by reading the volume
        // back.
        p.SetVolume(volume);
        return kSpooletOk;
    });
}

// The volume and the errors share the return value: -5 for no player, -1 for no sound, otherwise
// the volume.
int Spoolet_GetVolume(int port) {
    return WithPlayer(port, kSpooletErrNoManager, [](IBasePlayer& p, PlayerManager&) {
        int volume = -1;  // stays when the player has no sound
        p.GetVolume(&volume);
        return volume;
    });
}

int Spoolet_SetDecodeCB(int port, SpooletDecodeCB fn, void* user) {
    return WithPlayer(port, kSpooletErrNoPlayer, [fn, user](IBasePlayer& p, PlayerManager&) {
        return p.SetDecodeCallback(fn, user);
    });
}

int Spoolet_SetAVFrameCB(int port, SpooletAVFrameCB fn, void* user) {
    return WithPlayer(port, kSpooletErrNoPlayer, [fn, user](IBasePlayer& p, PlayerManager&) {
        return p.SetAVFrameCallback(fn, user);
    });
}

// A null size gives the same -5 as an empty port. Otherwise it receives width and height, so it
// needs room for two ints.
int Spoolet_GetResolution(int port, int* size) {
    return WithPlayer(port, kSpooletErrNoManager, [size](IBasePlayer& p, PlayerManager&) {
        return size != nullptr ? p.GetResolution(size) : kSpooletErrNoManager;
    });
}

int Spoolet_GetPlayFPS(int port, float* fps) {
    return WithPlayer(port, kSpooletErrNoManager, [fps](IBasePlayer& p, PlayerManager&) {
        return fps != nullptr ? p.GetPlayFPS(fps) : kSpooletErrNoManager;
    });
}

int Spoolet_GetDecodeFPS(int port, float* fps) {
    return WithPlayer(port, kSpooletErrNoManager, [fps](IBasePlayer& p, PlayerManager&) {
        return fps != nullptr ? p.GetDecodeFPS(fps) : kSpooletErrNoManager;
    });
}

int Spoolet_RegisterDrawFun(int, void*, void*) { return kSpooletErrNoManager; }

int Spoolet_SetAudioType(int, int) { return kSpooletOk; }

int Spoolet_InputAudioData(int, const void*, int) { return kSpooletOk; }

int Spoolet_GetLastError(void) { return kSpooletOk; }

}  // extern "C"
