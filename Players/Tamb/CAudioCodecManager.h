#pragma once
// The process's codecs by handle. Handles run 1, 2, 3 ... and are not reused.
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>

#include "Players/Tamb/AudioCodecInterface.h"

class CAudioCodecBase;

class CAudioCodecManager {
public:
    // The one manager, made on first use; null when it cannot be made. Never destroyed, so a
    // codec left running at exit keeps what its worker uses.
    static CAudioCodecManager* Instance();

    CAudioCodecManager() = default;
    CAudioCodecManager(const CAudioCodecManager&) = delete;
    CAudioCodecManager& operator=(const CAudioCodecManager&) = delete;

    // A new handle, or kAcErrNoMemory.
    int CreateCodec(int format);
    // Stops both halves (joining their workers) and forgets the handle; kAcErrUnknownHandle.
    int DestroyCodec(int handle);

    // Runs op on the codec with the table held shared, so a destruction waits for it;
    // kAcErrUnknownHandle when there is none.
    template <typename Op>
    int WithCodec(int handle, Op op) {
        std::shared_lock<std::shared_mutex> guard(lock_);
        auto it = codecs_.find(handle);
        if (it == codecs_.end()) return kAcErrUnknownHandle;
        return op(*it->second);
    }

private:
    std::shared_mutex lock_;
    int lastHandle_ = 0;                                          // guarded by lock_
    std::map<int, std::shared_ptr<CAudioCodecBase>> codecs_;      // guarded by lock_
};
