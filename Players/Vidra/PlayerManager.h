#pragma once
// The players by port. Lookups share the lock, changes hold it alone; it is never held while
// a player works, so a long call on one port blocks neither other ports nor a close.
#include <map>
#include <memory>
#include <shared_mutex>

class IBasePlayer;

class PlayerManager {
public:
    // Made on first use and never destroyed: players may run until the process ends.
    // Null when it cannot be made.
    static PlayerManager* Instance();

    PlayerManager() = default;
    PlayerManager(const PlayerManager&) = delete;
    PlayerManager& operator=(const PlayerManager&) = delete;

    std::shared_ptr<IBasePlayer> Find(int port, bool exclusive = false);
    // Null when the port is empty or holds a player of another kind.
    template <class Player>
    std::shared_ptr<Player> FindAs(int port, bool exclusive = false) {
        return std::dynamic_pointer_cast<Player>(Find(port, exclusive));
    }
    // An entry made meanwhile by another thread is kept.
    void Insert(int port, std::shared_ptr<IBasePlayer> player);
    // Only while the port still holds that player.
    void Remove(int port, const IBasePlayer* player);

private:
    std::shared_mutex lock_;
    std::map<int, std::shared_ptr<IBasePlayer>> players_;  // guarded by lock_
};
