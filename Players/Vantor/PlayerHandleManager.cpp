#include "Players/Vantor/PlayerHandleManager.h"

#include <mutex>
#include <new>

namespace NOVU {
namespace TRIVO {
namespace PLAY {

PlayerHandleManager& PlayerHandleManager::Instance() {
    static PlayerHandleManager manager;
    return manager;
}

bool PlayerHandleManager::RenewRegistry() {
    std::unique_ptr<PlayerRegistry> fresh(new (std::nothrow) PlayerRegistry());
    if (!fresh) return false;
    {
        std::unique_lock<std::shared_mutex> guard(lock_);
        registry_.swap(fresh);
    }
    // The old registry's players go here, outside the lock.
    return true;
}

bool PlayerHandleManager::HasRegistry() const {
    std::shared_lock<std::shared_mutex> guard(lock_);
    return registry_ != nullptr;
}

bool PlayerHandleManager::Lookup(int handle, bool exclusive,
                                 std::shared_ptr<IBasePlayer>& player) const {
    if (exclusive) {
        std::unique_lock<std::shared_mutex> guard(lock_);
        if (!registry_) return false;
        player = registry_->Find(handle);
        return true;
    }
    std::shared_lock<std::shared_mutex> guard(lock_);
    if (!registry_) return false;
    player = registry_->Find(handle);
    return true;
}

int PlayerHandleManager::Create(int type) {
    std::unique_lock<std::shared_mutex> guard(lock_);
    if (!registry_) return kPlayerErrNoRegistry;
    const int handle = registry_->NewHandle();
    std::shared_ptr<IBasePlayer> player = PlayerRegistry::MakePlayer(type);
    // The drawn handle stays in use: it is given back only by destroying it.
    if (!player) return kPlayerErrCreate;
    registry_->Insert(handle, std::move(player));
    return handle;
}

int PlayerHandleManager::Destroy(int handle) {
    std::shared_ptr<IBasePlayer> removed;
    std::unique_lock<std::shared_mutex> guard(lock_);
    if (!registry_) return kPlayerErrNoRegistry;
    const std::shared_ptr<IBasePlayer> current = registry_->Find(handle);
    // Refused as the libraries refuse a stop from their own threads: the handle would go back
    // while its port still plays, and the next player given it could not open.
    if (current && current->InOwnCallback(handle)) return kPlayerErrFailed;
    removed = registry_->Remove(handle);
    guard.unlock();
    // The player goes without the lock held: its library may be waiting on a thread that is
    // calling the adaptor.
    removed.reset();
    return kPlayerOk;
}

}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
