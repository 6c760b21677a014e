/*
 * Builds resource records from a few short strings and lets a test meet the loader's own thread at
 * known points. A receiver notes what it was given through Recorder, which applies the change
 * under a lock and wakes the waiting test; Gate holds a receiver inside a call until the test
 * opens it. A test queues records or starts a load, waits with one of the bounded calls, and takes
 * the recorder's lock before it reads the receiver's fields. Waits end after kDeadline, so a call
 * that does not come shows as a false result.
 */
#pragma once
// What the loader tests share: records made from a few fields, a bounded wait on a condition
// and receivers that record every call.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Common/Domain/ResourceRecords.h"

namespace loadertest {

// Text is cut to one byte less than its array. The last byte is not written here and keeps what
// the record's own initialisation gave it.
inline KvDOMAIN::Department Department(const char* id, const char* parent, const char* name = "") {
    KvDOMAIN::Department d;
    std::strncpy(d.DeviceID, id, sizeof d.DeviceID - 1);
    std::strncpy(d.ParentID, parent, sizeof d.ParentID - 1);
    // An empty name falls back to the id: Department("a1", "z9") is named "a1".
    d.Name = *name ? name : id;
    return d;
}

inline KvDOMAIN::Camera Camera(const char* id, const char* department, int status = 1,
                               bool hideOffline = false, const char* name = "") {
    KvDOMAIN::Camera c;
    std::strncpy(c.DeviceID, id, sizeof c.DeviceID - 1);
    std::strncpy(c.ParentGroupID, department, sizeof c.ParentGroupID - 1);
    c.Status = status;
    c.BeofflineHide = hideOffline;
    c.Name = *name ? name : id;
    return c;
}

inline KvDOMAIN::CustomGroup Group(const char* id, const char* parent, const char* name = "") {
    KvDOMAIN::CustomGroup g;
    std::strncpy(g.GroupId, id, sizeof g.GroupId - 1);
    std::strncpy(g.ParentID, parent, sizeof g.ParentID - 1);
    std::strncpy(g.Name, *name ? name : id, sizeof g.Name - 1);
    return g;
}

inline KvDOMAIN::Group_Camera Member(const char* group, const char* camera) {
    KvDOMAIN::Group_Camera m;
    std::strncpy(m.ParentID, group, sizeof m.ParentID - 1);
    std::strncpy(m.CameraId, camera, sizeof m.CameraId - 1);
    std::strncpy(m.Name, "member record name", sizeof m.Name - 1);
    return m;
}

inline KvDOMAIN::Scene Scene(const char* id, const char* name) {
    KvDOMAIN::Scene s;
    std::strncpy(s.SceneId, id, sizeof s.SceneId - 1);
    std::strncpy(s.RemarkName, name, sizeof s.RemarkName - 1);
    return s;
}

inline KvDOMAIN::Scene_Camera SceneMember(const char* scene, const char* camera) {
    KvDOMAIN::Scene_Camera m;
    std::strncpy(m.SceneId, scene, sizeof m.SceneId - 1);
    std::strncpy(m.CameraId, camera, sizeof m.CameraId - 1);
    return m;
}

constexpr auto kDeadline = std::chrono::seconds(10);

// Calls from the loader thread are recorded under a lock; tests wait for what they expect.
class Recorder {
public:
    // The change runs with lock_ held, so it must not call Note, WaitFor or Lock() itself: the
    // mutex is not recursive.
    void Note(const std::function<void()>& change) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            change();
            ++calls_;
        }
        changed_.notify_all();
    }
    // The condition is checked with lock_ held and may read noted fields directly. The lock is
    // released on return, so later reads need Lock().
    bool WaitFor(const std::function<bool()>& done) {
        std::unique_lock<std::mutex> guard(lock_);
        return changed_.wait_for(guard, kDeadline, done);
    }
    // Counts from construction, not from the previous wait: a second wait for one more call asks
    // for 2.
    bool WaitCalls(int count) {
        return WaitFor([&] { return calls_ >= count; });
    }
    std::mutex& Lock() { return lock_; }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    int calls_ = 0;  // guarded by lock_
};

// A gate a receiver waits at until the test opens it (bounded, so a fault never hangs).
class Gate {
public:
    // The gate stays open, so a later Pass goes straight through.
    void Open() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            open_ = true;
        }
        changed_.notify_all();
    }
    // Arrival is announced before the wait, so WaitReached can return while the receiver is still
    // held. If Open came first, open_ is already true and the wait ends at once.
    void Pass() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            reached_ = true;
        }
        changed_.notify_all();
        std::unique_lock<std::mutex> guard(lock_);
        changed_.wait_for(guard, kDeadline, [this] { return open_; });
    }
    bool WaitReached() {
        std::unique_lock<std::mutex> guard(lock_);
        return changed_.wait_for(guard, kDeadline, [this] { return reached_; });
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool open_ = false;     // guarded by lock_
    bool reached_ = false;  // guarded by lock_
};

}  // namespace loadertest
