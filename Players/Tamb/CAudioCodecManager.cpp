/*
 * Holds the table of codecs by handle and builds the single manager on demand. Creation and
 * destruction take the table lock exclusively, so they wait for operations that WithCodec runs
 * under its shared hold.
 */
#include "Players/Tamb/CAudioCodecManager.h"

#include <atomic>
#include <new>

#include "Players/Tamb/CHikAudioCodec.h"

CAudioCodecManager* CAudioCodecManager::Instance() {
    static std::atomic<CAudioCodecManager*> instance{nullptr};
    CAudioCodecManager* manager = instance.load();
    if (manager != nullptr) return manager;
    // A failed allocation leaves none, and the next call tries again.
    manager = new (std::nothrow) CAudioCodecManager;
    if (manager == nullptr) return nullptr;
    CAudioCodecManager* expected = nullptr;
    // Two threads may each build a manager. The exchange lets one win; the loser deletes its own
    // and returns the winner's, which the failed exchange has put in expected.
    if (!instance.compare_exchange_strong(expected, manager)) {
        delete manager;
        return expected;
    }
    return manager;
}

int CAudioCodecManager::CreateCodec(int format) {
    try {
        std::shared_ptr<CAudioCodecBase> codec = std::make_shared<CHikAudioCodec>(format);
        std::unique_lock<std::shared_mutex> guard(lock_);
        // Incremented under the lock, so two creations cannot get the same number.
        const int handle = ++lastHandle_;
        codec->SetHandle(handle);
        codecs_.emplace(handle, std::move(codec));
        return handle;
    } catch (const std::bad_alloc&) {
        return kAcErrNoMemory;
    }
}

int CAudioCodecManager::DestroyCodec(int handle) {
    std::shared_ptr<CAudioCodecBase> codec;
    {
        std::unique_lock<std::shared_mutex> guard(lock_);
        auto it = codecs_.find(handle);
        if (it == codecs_.end()) return kAcErrUnknownHandle;
        // Taking over the table's pointer keeps the codec alive past the erase, until the lock is
        // released.
        codec = std::move(it->second);
        codec->StopDecode();
        codec->StopEncode();
        codecs_.erase(it);
    }
    // The codec goes here, with the table free again.
    return kAcOk;
}
