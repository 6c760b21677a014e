// The adaptor's exports: each finds the player by handle and calls one of its operations with
// no adaptor lock held, then maps the answer to the adaptor's codes.
#include "Players/Vantor/Vantor.h"

#include <memory>

#include "Players/Vantor/DAHUA/DhplayLibrary.h"
#include "Players/Vantor/GENERAL/VidraLibrary.h"
#include "Players/Vantor/HIK/PlayCtrlLibrary.h"
#include "Players/Vantor/Kv2/StreamPlayerLibrary.h"
#include "Players/Vantor/Kv3/NetPlayLibrary.h"
#include "Players/Vantor/PlayerHandleManager.h"
#include "Players/Vantor/WS/HH5PlayerLibrary.h"

using NOVU::TRIVO::PLAY::IBasePlayer;
using NOVU::TRIVO::PLAY::PlayerHandleManager;
using NOVU::TRIVO::PLAY::PlayerState;

namespace {

// The choice affects the look-up only. An exclusive look-up waits for running look-ups, creations
// and removals, but the lock is free again before the player is called.
constexpr bool kExclusive = true;
constexpr bool kShared = false;

// The player at the handle, called by `call`; noRegistry and unknown answer without one.
template <typename Call>
int Forward(int handle, bool exclusive, int noRegistry, int unknown, Call call) {
    // This share keeps the player alive through the call even if another thread destroys the
    // handle meanwhile. As Lookup has dropped its lock by then, a slow library call does not hold
    // up other handles, and a callback may enter the adaptor again.
    std::shared_ptr<IBasePlayer> player;
    if (!PlayerHandleManager::Instance().Lookup(handle, exclusive, player)) return noRegistry;
    if (!player) return unknown;
    return call(*player);
}

// The common case: -5 without a registry or player, 0 when the slot answers non-zero.
template <typename Call>
int Simple(int handle, int failure, Call call) {
    // Any non-zero answer counts as success, negative ones too, so a player must report failure
    // here as exactly 0.
    return Forward(handle, kShared, kPlayerErrNoRegistry, kPlayerErrNoRegistry,
                   [&](IBasePlayer& p) { return call(p) != 0 ? kPlayerOk : failure; });
}

// A query slot answers 0 for success; null outputs are refused before the player sees them.
template <typename Out, typename Call>
int Query(int handle, Out* out, Call call) {
    return Forward(handle, kShared, kPlayerErrNoRegistry, kPlayerErrNoRegistry,
                   [&](IBasePlayer& p) {
                       // Checked after the look-up, so an unknown handle with a null output
                       // answers -5, while a known one answers -6.
                       if (out == nullptr) return kPlayerErrFailed;
                       return call(p) == 0 ? kPlayerOk : kPlayerErrFailed;
                   });
}

// A stream call that moves the player on to a new state when it succeeds.
template <typename Call>
int StateChange(int handle, bool exclusive, int failure, PlayerState next, Call call) {
    return Forward(handle, exclusive, kPlayerErrNoRegistry, kPlayerErrNoRegistry,
                   [&](IBasePlayer& p) {
                       // On failure the state stays what it was: a stop that fails does not shut
                       // out further input.
                       if (call(p) == 0) return failure;
                       p.SetState(next);
                       return kPlayerOk;
                   });
}

bool BindLibraries() {
    using namespace NOVU::TRIVO::PLAY;
    // The chain ends at the first library that does not bind, and the later ones are not tried.
    // All six must bind for Player_Init to succeed, even if the caller will use only one vendor's
    // streams.
    return HIK::BindPlayCtrl() && GENERAL::BindVidra() && Kv3::BindNetPlay() &&
           DAHUA::BindDhplay() && Kv2::BindStreamPlayer() && WS::BindHH5Player();
}

}  // namespace

// The order matters. The root is set first because binding builds its paths from it, and the
// registry is renewed last, so a failed call leaves the earlier players and handles in place. A
// repeated call that succeeds drops every earlier player and counts handles from 1 again, so
// handles kept from before must not be used.
int Player_Init(const char* root) {
    PlayerHandleManager& manager = PlayerHandleManager::Instance();
    // A root that is too long answers -1003, the same code as a library that fails to load. A new
    // root does not move a library that PlayerLibrary has already bound, since its Bind then
    // returns at once.
    if (!NOVU::TRIVO::PLAY::SetRootFolder(root)) return kPlayerErrLibrary;
    if (!BindLibraries()) return kPlayerErrLibrary;
    return manager.RenewRegistry() ? kPlayerOk : kPlayerErrNoRegistry;
}

int Player_Fini(void) {
    // Only the holder is fetched; no player is removed here. Handles are given back through
    // Player_DestoryPlayer or dropped by the next successful Player_Init.
    PlayerHandleManager::Instance();
    // Only the common player has anything to release; the vendor libraries stay as they are.
    return NOVU::TRIVO::PLAY::GENERAL::ReleaseVidra() ? kPlayerOk : kPlayerErrRelease;
}

// Handles count up from 1, so a negative answer is always an error code.
int Player_CreatePlayer(int type) { return PlayerHandleManager::Instance().Create(type); }

// An unknown handle also answers 0, as there is nothing to remove; only a missing registry or a
// call from the player's own callback is refused.
int Player_DestoryPlayer(int handle) { return PlayerHandleManager::Instance().Destroy(handle); }

// Unlike Player_OpenStream, the file calls set no state here, so opening a file does not lift the
// input refusal that a stop put in place.
int Player_OpenFile(int handle, const char* path) {
    return Simple(handle, kPlayerErrOpenFile,
                  [&](IBasePlayer& p) { return p.OpenFile(handle, path); });
}

int Player_PlayFile(int handle, HWND window) {
    return Simple(handle, kPlayerErrPlayFile,
                  [&](IBasePlayer& p) { return p.PlayFile(handle, window); });
}

int Player_CloseFile(int handle) {
    // Uses Forward rather than StateChange: closing leaves the state alone, so only a successful
    // stop makes Player_InputData refuse blocks by itself.
    return Forward(
        handle, kExclusive, kPlayerErrNoRegistry, kPlayerErrNoRegistry,
        [&](IBasePlayer& p) { return p.CloseFile(handle) != 0 ? kPlayerOk : kPlayerErrCloseFile; });
}

int Player_Stop(int handle) {
    // Once this succeeds, Player_InputData answers -5 until Player_OpenStream or Player_PlayStream
    // succeeds on the same handle.
    return StateChange(handle, kExclusive, kPlayerErrStop, PlayerState::Stopped,
                       [&](IBasePlayer& p) { return p.Stop(handle); });
}

int Player_Pause(int handle, int pause) {
    // The value goes to the player unchecked, and each player decides what values other than 0 and
    // 1 mean.
    return Simple(handle, kPlayerErrFailed, [&](IBasePlayer& p) { return p.Pause(handle, pause); });
}

int Player_Fast(int handle) {
    return Simple(handle, kPlayerErrFailed, [&](IBasePlayer& p) { return p.Fast(handle); });
}

int Player_Slow(int handle) {
    return Simple(handle, kPlayerErrFailed, [&](IBasePlayer& p) { return p.Slow(handle); });
}

int Player_CapPic(int handle, const char* path) {
    return Simple(handle, kPlayerErrFailed, [&](IBasePlayer& p) { return p.CapPic(handle, path); });
}

int Player_SetFileEndMsg(int handle, HWND window, unsigned int message) {
    return Simple(handle, kPlayerErrFailed,
                  [&](IBasePlayer& p) { return p.SetFileEndMsg(handle, window, message); });
}

int Player_GetFileTime(int handle, int* seconds) {
    return Forward(handle, kShared, kPlayerErrNoRegistry, kPlayerErrNoRegistry,
                   [&](IBasePlayer& p) {
                       // The player's answer is not judged: whatever it returns is stored and the
                       // call reports 0. The WS player, for one, answers 0, so the caller reads 0
                       // seconds with a success code. A null output is accepted here, unlike in
                       // the Query calls.
                       const int answer = p.GetFileTime(handle);
                       if (seconds != nullptr) *seconds = answer;
                       return kPlayerOk;
                   });
}

int Player_SetPlayPos(int handle, float position) {
    // The position is passed on as given, with no range check.
    return Simple(handle, kPlayerErrFailed,
                  [&](IBasePlayer& p) { return p.SetPlayPos(handle, position); });
}

int Player_OpenStream(int handle, const unsigned char* head, int headLength, int bufferSize) {
    // Success sets Opened, which also lets input through again after a stop.
    return StateChange(
        handle, kShared, kPlayerErrOpenStream, PlayerState::Opened,
        [&](IBasePlayer& p) { return p.OpenStream(handle, head, headLength, bufferSize); });
}

int Player_PlayStream(int handle, HWND window) {
    return StateChange(handle, kShared, kPlayerErrPlayStream, PlayerState::Playing,
                       [&](IBasePlayer& p) { return p.PlayStream(handle, window); });
}

int Player_CloseStream(int handle) {
    return Forward(handle, kExclusive, kPlayerErrNoRegistry, kPlayerErrNoRegistry,
                   [&](IBasePlayer& p) {
                       return p.CloseStream(handle) != 0 ? kPlayerOk : kPlayerErrCloseStream;
                   });
}

int Player_InputData(int handle, const unsigned char* data, int length, int live) {
    return Forward(handle, kShared, kPlayerErrNoRegistry, kPlayerErrNoRegistry,
                   [&](IBasePlayer& p) {
                       // A stopped player's input is dropped before it reaches the library. The
                       // code is the one for an unknown handle, so a feeding thread cannot tell
                       // the two apart by the answer.
                       if (p.State() == PlayerState::Stopped) return kPlayerErrNoRegistry;
                       // Passed through unmapped, unlike the other calls: 0 means taken, 102 asks
                       // for the same block again, and a player may return codes of its own, such
                       // as the WS player's -1.
                       return p.InputData(handle, data, length, live);
                   });
}

int Player_SetDecCallback(int handle, SpooletDecodeCB callback, void* user) {
    return Simple(handle, kPlayerErrFailed,
                  [&](IBasePlayer& p) { return p.SetDecCallback(handle, callback, user); });
}

int Player_SetAVFrameCallback(int handle, SpooletAVFrameCB callback, void* user) {
    return Simple(handle, kPlayerErrFailed,
                  [&](IBasePlayer& p) { return p.SetAVFrameCallback(handle, callback, user); });
}

int Player_SetFileEndCallback(int handle, SpooletFileEndCB callback, void* user) {
    return Simple(handle, kPlayerErrFailed,
                  [&](IBasePlayer& p) { return p.SetFileEndCallback(handle, callback, user); });
}

int Player_RegisterDrawFun(int handle, PlayerDrawCB callback, void* user) {
    return Simple(handle, kPlayerErrFailed,
                  [&](IBasePlayer& p) { return p.RegisterDrawFun(handle, callback, user); });
}

int Player_PlaySound(int handle) {
    return Simple(handle, kPlayerErrFailed, [&](IBasePlayer& p) { return p.PlaySound(handle); });
}

int Player_StopSound(int handle) {
    return Simple(handle, kPlayerErrFailed, [&](IBasePlayer& p) { return p.StopSound(handle); });
}

int Player_GetVolume(int handle) {
    // The player's volume is widened to int, and both special answers are positive, so testing for
    // a negative result does not detect an error here.
    return Forward(handle, kShared, kPlayerVolumeNoRegistry, kPlayerVolumeUnknownHandle,
                   [&](IBasePlayer& p) { return static_cast<int>(p.GetVolume(handle)); });
}

int Player_SetAudioType(int handle, int type) {
    return Simple(handle, kPlayerErrFailed,
                  [&](IBasePlayer& p) { return p.SetAudioType(handle, type); });
}

int Player_InputAudioData(int handle, const unsigned char* data, int length) {
    return Simple(handle, kPlayerErrFailed,
                  [&](IBasePlayer& p) { return p.InputAudioData(handle, data, length); });
}

int Player_StartRecord(int handle, const char* path) {
    // A missing registry and an unknown handle both answer -6 here, not -5, so they look the same
    // as a recording that failed to start.
    return Forward(handle, kShared, kPlayerErrFailed, kPlayerErrFailed, [&](IBasePlayer& p) {
        return p.StartRecord(handle, path) != 0 ? kPlayerOk : kPlayerErrFailed;
    });
}

void Player_StopRecord(int handle) {
    // The zeros only satisfy Forward, which needs an int. With no return value, an unknown handle
    // is silently ignored.
    Forward(handle, kShared, 0, 0, [&](IBasePlayer& p) {
        p.StopRecord(handle);
        return 0;
    });
}

int Player_GetResolution(int handle, int* size) {
    return Query(handle, size, [&](IBasePlayer& p) { return p.GetResolution(handle, size); });
}

int Player_GetPlayFPS(int handle, float* fps) {
    return Query(handle, fps, [&](IBasePlayer& p) { return p.GetPlayFPS(handle, fps); });
}

int Player_GetDecodeFPS(int handle, float* fps) {
    return Query(handle, fps, [&](IBasePlayer& p) { return p.GetDecodeFPS(handle, fps); });
}

int SetVideoRenderType(int type) {
    // Tested before the type: type 3 answers -5 before Player_Init and -1 after it, while type 2
    // answers 0 once a registry exists.
    if (!PlayerHandleManager::Instance().HasRegistry()) return kPlayerErrNoRegistry;
    return type >= 0 && type <= 2 ? kPlayerOk : kPlayerErrCreate;
}

void Player_DecoderCapacity(std::list<int>& types) {
    // Appends 36 + 2 + 6 = 44 values without clearing the list, so a second call on the same list
    // doubles them. The last range, 96 to 101, holds the vendor letters 'a', 'c', 'd' and 'e'; its
    // other two values, 96 and 98, make the general player.
    for (int type = 0; type <= 35; ++type) types.push_back(type);
    for (int type : {72, 77}) types.push_back(type);
    for (int type = 96; type <= 101; ++type) types.push_back(type);
}
