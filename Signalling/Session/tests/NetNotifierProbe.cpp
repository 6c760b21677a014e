/*
 * Turns library callbacks into events appended to one list under a mutex and wakes waiting tests.
 * Readers copy that list or count names in it under the same mutex, so a test may look while
 * library threads still call in. Session pointers are stored but not dereferenced here, so an
 * event may outlive its session.
 */
#include "Signalling/Session/tests/NetNotifierProbe.h"

namespace kvsokeltest {

void NetNotifierProbe::Record(NotifierEvent event) {
    {
        // The guard ends before notify_all, so a woken waiter need not block on a mutex still held
        // here.
        std::lock_guard<std::mutex> guard(lock_);
        events_.push_back(std::move(event));
    }
    changed_.notify_all();
}

NetNotifierProbe::Events NetNotifierProbe::All() const {
    std::lock_guard<std::mutex> guard(lock_);
    return events_;
}

NetNotifierProbe::Events NetNotifierProbe::Of(const std::string& name) const {
    Events found;
    // All() locks and returns a copy, so the loop runs unlocked. Holding lock_ here as well would
    // deadlock, since std::mutex is not recursive.
    for (const NotifierEvent& e : All()) {
        if (e.name == name) found.push_back(e);
    }
    return found;
}

bool NetNotifierProbe::WaitFor(const std::string& name, std::size_t count,
                               std::chrono::milliseconds deadline) const {
    std::unique_lock<std::mutex> lock(lock_);
    // The predicate runs before the first sleep, so events recorded earlier count too. It asks for
    // at least count: three events satisfy a count of 2. At the deadline its last value is
    // returned.
    return changed_.wait_for(lock, deadline, [&] {
        std::size_t seen = 0;
        for (const NotifierEvent& e : events_) seen += e.name == name;
        return seen >= count;
    });
}

void NetNotifierProbe::OnException(std::function<void(SOKEL_LIB::NetSession*, int)> hook) {
    std::lock_guard<std::mutex> guard(lock_);
    hook_ = std::move(hook);
}

long NetNotifierProbe::onException(SOKEL_LIB::NetSession* session, int code) {
    std::function<void(SOKEL_LIB::NetSession*, int)> hook;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Copied out so that the hook runs without lock_; a hook that reads the probe would
        // otherwise deadlock.
        hook = hook_;
    }
    if (hook) hook(session, code);
    // Recorded after the hook returns, so a test woken by this event knows that the hook has
    // finished.
    Record({"onException", session, code, 0, "", "", 0});
    return 0;
}

long NetNotifierProbe::onLogin(SOKEL_LIB::NetSession* session, long id, int kind,
                               const char* peerId, const char* response) {
    // A null text is stored as empty, because building a std::string from null is undefined.
    Record({"onLogin", session, id, kind, peerId != nullptr ? peerId : "",
            response != nullptr ? response : "", 0});
    return 0;
}

long NetNotifierProbe::onLogout(SOKEL_LIB::NetSession* session, long id) {
    Record({"onLogout", session, id, 0, "", "", 0});
    return logoutResult_.load();
}

long NetNotifierProbe::onQueryCameraR(SOKEL_LIB::NetSession* session, int sn, int result,
                                      std::vector<KvDOMAIN::Camera>& cameras) {
    Record({"onQueryCameraR", session, sn, result, "", "", cameras.size()});
    return 0;
}

long NetNotifierProbe::onSearchRecordFileByTimeR(SOKEL_LIB::NetSession* session,
                                                 const char* deviceId, int sn, int result, int,
                                                 std::vector<KvDOMAIN::RecordInfo>& records) {
    Record({"onSearchRecordFileByTimeR", session, sn, result, deviceId != nullptr ? deviceId : "",
            "", records.size()});
    return 0;
}

}  // namespace kvsokeltest
