#pragma once
// An INetMediaNotifier that records what the library hands up and lets a test wait for it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Channels/Tessel/INetMediaNotifier.h"

namespace kvtesseltest {

struct StatusRecord {
    long status;
    long handle;
    int value;
};

class NotifierProbe : public INetMediaNotifier {
public:
    long OnVideoStatusNotify(long status, long streamHandle, int value) override;
    long OnReceiveVideoStreamData(long streamHandle, int value, char payloadType, const char* data,
                                  int length) override;
    long OnReceiveVoiceStreamData(long streamHandle, int value, char payloadType, const char* data,
                                  int length) override;
    long OnQureyCameraR(long sid, int, int, std::vector<KvDOMAIN::Camera>& cameras) override;
    long onRecordPlaybackEnd(long sid, long requestHandle, int) override;
    long onRecordDownloadEnd(long sid, long requestHandle, int) override;
    long onTesselException(long sid, long code) override;
    long onSendGPSInfo(std::string id, std::string info) override;
    std::vector<std::pair<long, long>> Exceptions() const;
    std::vector<std::string> Gps() const;

    std::vector<StatusRecord> Statuses(long handle) const;
    // Waits until a status of the handle meets the match.
    bool WaitForStatus(long handle, long status, std::chrono::milliseconds timeout);
    bool WaitForFrames(long handle, int count, std::chrono::milliseconds timeout);
    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    int Frames(long handle) const;
    int VoiceFrames(long handle) const;
    // The voice payloads of the handle in order of arrival (the first kMaxVoiceBytes).
    std::vector<unsigned char> VoiceData(long handle) const;
    static constexpr size_t kMaxVoiceBytes = 1 << 20;
    char LastPayloadType(long handle) const;
    size_t Cameras() const;
    // Video data that contain a marker given before they arrive.
    void WatchFor(const std::string& marker);
    bool Saw(const std::string& marker) const;
    std::vector<long> DownloadEnds() const;
    std::vector<long> PlaybackEnds() const;
    // Any call counted after the object is declared closed is a fault.
    void Close() { closed_.store(true); }
    int CallsAfterClose() const { return callsAfterClose_.load(); }

private:
    void Count();
    bool WaitLocked(const std::function<bool()>& done, std::chrono::milliseconds timeout);

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<StatusRecord> statuses_;                    // guarded by lock_
    std::map<long, int> frames_;                            // guarded by lock_
    std::map<long, int> voice_;                             // guarded by lock_
    std::map<long, std::vector<unsigned char>> voiceData_;  // guarded by lock_
    std::map<long, char> payloadTypes_;                     // guarded by lock_
    size_t cameras_ = 0;                                    // guarded by lock_
    std::vector<long> downloadEnds_;                        // guarded by lock_
    std::vector<long> playbackEnds_;                        // guarded by lock_
    size_t changes_ = 0;                                    // guarded by lock_
    std::vector<std::pair<long, long>> exceptions_;         // guarded by lock_
    std::vector<std::string> gps_;                          // guarded by lock_
    std::vector<std::string> markers_;                      // guarded by lock_
    std::set<std::string> seenMarkers_;                     // guarded by lock_
    std::atomic<bool> closed_{false};
    std::atomic<int> callsAfterClose_{0};
};

}  // namespace kvtesseltest
