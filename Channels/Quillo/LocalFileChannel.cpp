/*
 * Finds a player type that can both open and play a local file, keeps that player, and destroys it
 * on stop.
 */
#include "Channels/Quillo/LocalFileChannel.h"

#include "Players/Vantor/Vantor.h"

CLocalFileChannel::~CLocalFileChannel() { Stop(); }

int CLocalFileChannel::Open(const char* path, long hwnd) {
    int result = -1;
    for (int type : kPlayerTypes) {
        const int created = Player_CreatePlayer(type);
        if (created < 0) {
            result = created;
            continue;
        }
        result = Player_OpenFile(created, path);
        if (result >= 0) result = Player_PlayFile(created, hwnd);
        if (result >= 0) {
            player.store(created);
            return 0;
        }
        Player_CloseFile(created);
        Player_DestoryPlayer(created);
    }
    return result;
}

// The exchange hands the player to one caller only, so a Stop followed by the destructor destroys
// it once.
void CLocalFileChannel::Stop() {
    const int current = player.exchange(0);
    if (current == 0) return;
    Player_Stop(current);
    Player_CloseFile(current);
    Player_DestoryPlayer(current);
}
