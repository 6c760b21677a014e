#pragma once
// The download views the business layer's callbacks may reach. A view registers under an id,
// which travels as the callbacks' user value; a callback finds the view only while it is
// registered, and unregistering waits for the callbacks that are running with it.
#include <cstdint>
#include <map>
#include <shared_mutex>

class CDlgDownloadInfoView;

class DownloadViewRegistry {
public:
    static DownloadViewRegistry& Instance();

    intptr_t Add(CDlgDownloadInfoView* view);
    void Remove(intptr_t id);

    // Runs f with the view of the id, if registered; the view stays registered meanwhile.
    template <typename F>
    bool With(void* user, F&& f) {
        std::shared_lock<std::shared_mutex> guard(lock_);
        auto found = views_.find(reinterpret_cast<intptr_t>(user));
        if (found == views_.end()) return false;
        f(*found->second);
        return true;
    }

private:
    std::shared_mutex lock_;
    std::map<intptr_t, CDlgDownloadInfoView*> views_;  // guarded by lock_
    intptr_t last_ = 0;                                // guarded by lock_
};
