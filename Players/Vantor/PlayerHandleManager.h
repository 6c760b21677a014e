#pragma once
// The process's one holder of the player registry, with the lock that serialises making and
// removing players against look-ups. Made at the first call that needs it; its destruction at
// process exit lets every player still registered go.
#include <memory>
#include <shared_mutex>

#include "Players/Vantor/PlayerRegistry.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {

class PlayerHandleManager {
public:
    static PlayerHandleManager& Instance();

    PlayerHandleManager(const PlayerHandleManager&) = delete;
    PlayerHandleManager& operator=(const PlayerHandleManager&) = delete;

    // A new, empty registry in place of the old one; false when it cannot be made.
    bool RenewRegistry();
    bool HasRegistry() const;
    // False without a registry; else the player at the handle (null for an unknown one). The
    // lock is taken exclusively for the look-ups of stops and closes.
    bool Lookup(int handle, bool exclusive, std::shared_ptr<IBasePlayer>& player) const;
    // The new handle; -1 when the player cannot be made, -5 without a registry.
    int Create(int type);
    // -5 without a registry; -6 from a callback of the player itself, which goes on; else 0.
    int Destroy(int handle);

private:
    PlayerHandleManager() = default;

    mutable std::shared_mutex lock_;
    std::unique_ptr<PlayerRegistry> registry_;  // guarded by lock_; its own lock comes after
};

}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
