/*
 * Passes query starts and results from whoever announces them to the registered listeners,
 * synchronously and on the announcing thread. One mutex guards both the list and the calls, so
 * RemoveListener waits for a running broadcast, and once it returns the listener is called no
 * more.
 */
#include "plugins/Rewa/Hub/RecordInfoHub.h"

#include <algorithm>

RecordInfoHub* RecordInfoHub::GetInstance() {
    static RecordInfoHub hub;
    return &hub;
}

void RecordInfoHub::AddListener(IRecordInfoProc* listener) {
    if (listener == nullptr) return;
    std::lock_guard<std::mutex> guard(lock_);
    listeners_.push_back(listener);
}

void RecordInfoHub::RemoveListener(IRecordInfoProc* listener) {
    std::lock_guard<std::mutex> guard(lock_);
    // Drops each entry of this listener, since AddListener does not filter duplicates; an unknown
    // pointer changes nothing.
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener),
                     listeners_.end());
}

void RecordInfoHub::ClearRecordInfo() {
    std::lock_guard<std::mutex> guard(lock_);
    for (IRecordInfoProc* listener : listeners_) listener->OnRecordInfoClear();
}

void RecordInfoHub::SetRecordInfo(int window, std::vector<KvDOMAIN::RecordInfo>& records) {
    std::lock_guard<std::mutex> guard(lock_);
    // The listeners get the same vector by non-const reference, so a change made by one is seen by
    // the next.
    for (IRecordInfoProc* listener : listeners_) listener->OnRecordInfo(window, records);
}

void RecordInfoHub::ClearRecordMark() {
    std::lock_guard<std::mutex> guard(lock_);
    for (IRecordInfoProc* listener : listeners_) listener->OnRecordMarkClear();
}

void RecordInfoHub::SetRecordMark(int window, std::vector<KvDOMAIN::RecordMark>& marks) {
    std::lock_guard<std::mutex> guard(lock_);
    for (IRecordInfoProc* listener : listeners_) listener->OnRecordMark(window, marks);
}
