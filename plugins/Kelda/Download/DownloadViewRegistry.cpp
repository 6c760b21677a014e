/*
 * Keeps the map from ids to views, counting ids up from 1 so that a late callback with a removed
 * id cannot reach a newer view.
 */
#include "plugins/Kelda/Download/DownloadViewRegistry.h"

#include <mutex>

DownloadViewRegistry& DownloadViewRegistry::Instance() {
    static DownloadViewRegistry registry;
    return registry;
}

intptr_t DownloadViewRegistry::Add(CDlgDownloadInfoView* view) {
    std::unique_lock<std::shared_mutex> guard(lock_);
    views_[++last_] = view;
    return last_;
}

void DownloadViewRegistry::Remove(intptr_t id) {
    // Called from inside With, this would wait for the shared lock its own thread holds.
    std::unique_lock<std::shared_mutex> guard(lock_);
    views_.erase(id);
}
