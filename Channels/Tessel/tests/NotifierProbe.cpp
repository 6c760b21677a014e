/*
 * Records the calls the library makes on its notifier and lets a test thread wait for them. The
 * callbacks store what they get under one mutex, which the getters also take while they copy the
 * result out, so a test can read while media still arrive. Waiting comes in two forms: WaitLocked
 * runs its condition with the mutex held, for conditions on the members themselves, while WaitFor
 * runs it unlocked, for conditions that use the getters. Markers must be given before the data
 * they are to be found in, and late calls are counted only once Close was called.
 */
#include "Channels/Tessel/tests/NotifierProbe.h"

namespace kvtesseltest {

// Works on atomics alone, so the callbacks can call it before they take the lock. Calls before
// Close leave no trace here.
void NotifierProbe::Count() {
    if (closed_.load()) ++callsAfterClose_;
}

// Statuses are appended in order of arrival, so the first entry Statuses returns for a handle is
// the first one posted for it.
long NotifierProbe::OnVideoStatusNotify(long status, long streamHandle, int value) {
    Count();
    std::lock_guard<std::mutex> guard(lock_);
    statuses_.push_back({status, streamHandle, value});
    ++changes_;
    changed_.notify_all();
    return 0;
}

long NotifierProbe::OnReceiveVideoStreamData(long streamHandle, int, char payloadType,
                                             const char* data, int length) {
    Count();
    std::lock_guard<std::mutex> guard(lock_);
    ++frames_[streamHandle];
    payloadTypes_[streamHandle] = payloadType;
    const std::string payload(data, static_cast<size_t>(length));
    // Each payload is searched by itself, so a marker split over two payloads is not found.
    for (const auto& marker : markers_) {
        if (payload.find(marker) != std::string::npos) seenMarkers_.insert(marker);
    }
    ++changes_;
    changed_.notify_all();
    return 0;
}

long NotifierProbe::OnReceiveVoiceStreamData(long streamHandle, int, char payloadType,
                                             const char* data, int length) {
    Count();
    std::lock_guard<std::mutex> guard(lock_);
    ++voice_[streamHandle];
    std::vector<unsigned char>& kept = voiceData_[streamHandle];
    // A payload that would pass the limit is left out whole, never cut, but still counts as a
    // frame. With 1048500 bytes kept, one of 100 bytes is skipped, while a later one of 76 still
    // fits exactly.
    if (data != nullptr && length > 0 &&
        kept.size() + static_cast<size_t>(length) <= kMaxVoiceBytes)
        kept.insert(kept.end(), data, data + length);
    payloadTypes_[streamHandle] = payloadType;
    ++changes_;
    changed_.notify_all();
    return 0;
}

long NotifierProbe::OnQureyCameraR(long, int, int, std::vector<KvDOMAIN::Camera>& cameras) {
    Count();
    std::lock_guard<std::mutex> guard(lock_);
    // Adds up the entries really handed over, across all calls; the announced numbers are ignored.
    cameras_ += cameras.size();
    ++changes_;
    changed_.notify_all();
    return 0;
}

long NotifierProbe::onRecordPlaybackEnd(long, long requestHandle, int) {
    Count();
    std::lock_guard<std::mutex> guard(lock_);
    // Keeps the request handle, not the session id, so a test can compare it with the handle its
    // open call returned.
    playbackEnds_.push_back(requestHandle);
    ++changes_;
    changed_.notify_all();
    return 0;
}

long NotifierProbe::onRecordDownloadEnd(long, long requestHandle, int) {
    Count();
    std::lock_guard<std::mutex> guard(lock_);
    downloadEnds_.push_back(requestHandle);
    ++changes_;
    changed_.notify_all();
    return 0;
}

long NotifierProbe::onTesselException(long sid, long code) {
    Count();
    std::lock_guard<std::mutex> guard(lock_);
    exceptions_.push_back({sid, code});
    changed_.notify_all();
    return 0;
}

long NotifierProbe::onSendGPSInfo(std::string id, std::string info) {
    Count();
    std::lock_guard<std::mutex> guard(lock_);
    gps_.push_back(id + "|" + info);
    return 0;
}

std::vector<std::pair<long, long>> NotifierProbe::Exceptions() const {
    std::lock_guard<std::mutex> guard(lock_);
    return exceptions_;
}

std::vector<std::string> NotifierProbe::Gps() const {
    std::lock_guard<std::mutex> guard(lock_);
    return gps_;
}

std::vector<StatusRecord> NotifierProbe::Statuses(long handle) const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<StatusRecord> found;
    for (const auto& s : statuses_) {
        if (s.handle == handle) found.push_back(s);
    }
    return found;
}

// The condition runs with lock_ held, so it must read the members directly: a getter would lock
// the same non-recursive mutex again.
bool NotifierProbe::WaitLocked(const std::function<bool()>& done,
                               std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(lock_);
    return changed_.wait_for(lock, timeout, done);
}

// The test's own condition reads the probe through its locking getters, so it runs unlocked;
// each record the probe takes wakes the wait.
bool NotifierProbe::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    // Fixed once, so that records which wake the wait without meeting the condition do not extend
    // it.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
        // Read before the lock is released. A record that arrives while done() runs then makes
        // changes_ differ from seen, and the wait below returns at once instead of missing it.
        const size_t seen = changes_;
        lock.unlock();
        if (done()) return true;
        lock.lock();
        if (!changed_.wait_until(lock, deadline, [&] { return changes_ != seen; })) {
            lock.unlock();
            // One last look after the deadline, for a condition that became true without a new
            // record.
            return done();
        }
    }
}

// Looks through all statuses kept so far, so one posted before the call satisfies it at once, and
// a second wait for the same status does not prove a second post.
bool NotifierProbe::WaitForStatus(long handle, long status, std::chrono::milliseconds timeout) {
    return WaitLocked(
        [&] {
            for (const auto& s : statuses_) {
                if (s.handle == handle && s.status == status) return true;
            }
            return false;
        },
        timeout);
}

bool NotifierProbe::WaitForFrames(long handle, int count, std::chrono::milliseconds timeout) {
    // The two kinds are not added up: 3 video and 2 voice frames do not meet a count of 5.
    // Indexing creates a zero entry for an unknown handle, which is harmless under the lock held
    // here.
    return WaitLocked([&] { return frames_[handle] >= count || voice_[handle] >= count; }, timeout);
}

int NotifierProbe::Frames(long handle) const {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = frames_.find(handle);
    return it == frames_.end() ? 0 : it->second;
}

int NotifierProbe::VoiceFrames(long handle) const {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = voice_.find(handle);
    return it == voice_.end() ? 0 : it->second;
}

std::vector<unsigned char> NotifierProbe::VoiceData(long handle) const {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = voiceData_.find(handle);
    return it == voiceData_.end() ? std::vector<unsigned char>() : it->second;
}

char NotifierProbe::LastPayloadType(long handle) const {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = payloadTypes_.find(handle);
    // 0 stands for a handle without data, but is a valid RTP payload type as well; the frame
    // counts tell the two apart.
    return it == payloadTypes_.end() ? 0 : it->second;
}

void NotifierProbe::WatchFor(const std::string& marker) {
    std::lock_guard<std::mutex> guard(lock_);
    markers_.push_back(marker);
}

bool NotifierProbe::Saw(const std::string& marker) const {
    std::lock_guard<std::mutex> guard(lock_);
    return seenMarkers_.count(marker) != 0;
}

size_t NotifierProbe::Cameras() const {
    std::lock_guard<std::mutex> guard(lock_);
    return cameras_;
}

std::vector<long> NotifierProbe::DownloadEnds() const {
    std::lock_guard<std::mutex> guard(lock_);
    return downloadEnds_;
}

std::vector<long> NotifierProbe::PlaybackEnds() const {
    std::lock_guard<std::mutex> guard(lock_);
    return playbackEnds_;
}

}  // namespace kvtesseltest
