#pragma once
// The players by handle. Handles given back are handed out again, oldest first, before new
// ones are counted, so the port numbers the libraries see stay small.
#include <list>
#include <map>
#include <memory>
#include <shared_mutex>

#include "Players/Vantor/IBasePlayer.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {

class PlayerRegistry {
public:
    PlayerRegistry() = default;
    PlayerRegistry(const PlayerRegistry&) = delete;
    PlayerRegistry& operator=(const PlayerRegistry&) = delete;

    // The player of a type value: the vendor letters 'a', 'c', 'd', 'e' and 'f' make the vendor
    // players, any other value the general player. Null when it cannot be made.
    static std::shared_ptr<IBasePlayer> MakePlayer(int type);

    // The oldest handle given back, else the next one counted; it is in use from now on.
    int NewHandle();
    void Insert(int handle, std::shared_ptr<IBasePlayer> player);
    std::shared_ptr<IBasePlayer> Find(int handle) const;
    // Takes the player out (returned, so it goes outside every lock) and gives the handle back
    // when it was in use.
    std::shared_ptr<IBasePlayer> Remove(int handle);

private:
    mutable std::shared_mutex lock_;
    int counter_ = 0;                                      // guarded by lock_
    std::map<int, std::shared_ptr<IBasePlayer>> players_;  // guarded by lock_
    std::list<int> used_;                                  // guarded by lock_; as drawn
    std::list<int> free_;                                  // guarded by lock_; oldest first
};

}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
