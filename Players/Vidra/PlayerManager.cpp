/*
 * Keeps the port table under a reader-writer lock and hands out shared pointers, so a player found
 * here lives on after its removal until the caller lets go.
 */
#include "Players/Vidra/PlayerManager.h"

#include <mutex>
#include <new>

PlayerManager* PlayerManager::Instance() {
    static PlayerManager* const manager = new (std::nothrow) PlayerManager;
    return manager;
}

std::shared_ptr<IBasePlayer> PlayerManager::Find(int port, bool exclusive) {
    if (exclusive) {
        std::unique_lock<std::shared_mutex> guard(lock_);
        auto it = players_.find(port);
        return it == players_.end() ? nullptr : it->second;
    }
    std::shared_lock<std::shared_mutex> guard(lock_);
    auto it = players_.find(port);
    return it == players_.end() ? nullptr : it->second;
}

void PlayerManager::Insert(int port, std::shared_ptr<IBasePlayer> player) {
    std::unique_lock<std::shared_mutex> guard(lock_);
    players_.emplace(port, std::move(player));
}

void PlayerManager::Remove(int port, const IBasePlayer* player) {
    std::shared_ptr<IBasePlayer> leaving;
    {
        std::unique_lock<std::shared_mutex> guard(lock_);
        auto it = players_.find(port);
        // The pointer comparison keeps a late close from removing a newer player opened at the
        // same port.
        if (it == players_.end() || it->second.get() != player) return;
        // Moved out before the erase, so that erasing the entry cannot run the player's destructor
        // under the lock.
        leaving = std::move(it->second);
        players_.erase(it);
    }
    // The player goes, if this was its last holder, outside the lock.
}
