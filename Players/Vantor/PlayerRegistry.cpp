/*
 * Keeps the players in a map by handle and recycles the numbers. A handle is drawn first, the
 * player is inserted under it afterwards, and removal takes both back. A drawn number sits in
 * used_ until Remove moves it to the end of free_, and the next draw takes the front of free_. The
 * factory touches no member and needs no lock; the other methods take lock_ themselves, so none
 * may call another while holding it.
 */
#include "Players/Vantor/PlayerRegistry.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "Players/Vantor/DAHUA/CDAHUAPlayer.h"
#include "Players/Vantor/GENERAL/CGeneralPlayer.h"
#include "Players/Vantor/HIK/CHIKPlayer.h"
#include "Players/Vantor/Kv2/CKv2Player.h"
#include "Players/Vantor/Kv3/CKv3Player.h"
#include "Players/Vantor/WS/CWSPlayer.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {

std::shared_ptr<IBasePlayer> PlayerRegistry::MakePlayer(int type) {
    try {
        switch (type) {
            case 'a':
                return std::make_shared<Kv2::CKv2Player>();
            case 'c':
                return std::make_shared<HIK::CHIKPlayer>();
            case 'd':
                return std::make_shared<DAHUA::CDAHUAPlayer>();
            case 'e':
                return std::make_shared<Kv3::CKv3Player>();
            case 'f':
                return std::make_shared<WS::CWSPlayer>();
            default:
                return std::make_shared<GENERAL::CGeneralPlayer>();
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory becomes null, which Create answers with -1; other exceptions pass
        // through to the caller.
        return nullptr;
    }
}

int PlayerRegistry::NewHandle() {
    std::unique_lock<std::shared_mutex> guard(lock_);
    int handle;
    if (!free_.empty()) {
        // With 1, 2 and 3 drawn and 2, then 1 given back, the next draws are 2, 1 and then 4.
        handle = free_.front();
        free_.pop_front();
    } else {
        handle = ++counter_;
    }
    used_.push_back(handle);
    return handle;
}

void PlayerRegistry::Insert(int handle, std::shared_ptr<IBasePlayer> player) {
    std::unique_lock<std::shared_mutex> guard(lock_);
    players_[handle] = std::move(player);
}

std::shared_ptr<IBasePlayer> PlayerRegistry::Find(int handle) const {
    std::shared_lock<std::shared_mutex> guard(lock_);
    auto it = players_.find(handle);
    // The caller gets its own share, so the player outlives a Remove on another thread until that
    // share is dropped.
    return it == players_.end() ? nullptr : it->second;
}

std::shared_ptr<IBasePlayer> PlayerRegistry::Remove(int handle) {
    std::unique_lock<std::shared_mutex> guard(lock_);
    std::shared_ptr<IBasePlayer> removed;
    auto it = players_.find(handle);
    if (it != players_.end()) {
        // Moved out before the erase, so the player's destructor does not run under lock_.
        removed = std::move(it->second);
        players_.erase(it);
    }
    // Looked up apart from the map, because a handle whose player could not be made has no map
    // entry yet is still in use. A second removal finds nothing here, so a number cannot enter
    // free_ twice.
    auto used = std::find(used_.begin(), used_.end(), handle);
    if (used != used_.end()) {
        used_.erase(used);
        free_.push_back(handle);
    }
    return removed;
}

}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
