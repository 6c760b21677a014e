#pragma once
// An IKvNetIFNotifier that records what the net interface tells the business layer and lets a
// test wait for it.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Channels/Quillo/IKvNetIFNotifier.h"

namespace quillotest {

struct Status {
    long status;
    long channel;
    int kind;
    std::thread::id thread;
};

class StatusProbe : public IKvNetIFNotifier {
public:
    long onVideoStatusNotify(long status, long channel, int kind) override;
    long onCommonMsgNotify(long sid, int type, std::string text) override;
    long onRecordDownloadEnd(long first, long channel, int reason) override;
    long onRecordRecordMark(long, const char*, int, int, int,
                            std::vector<KvDOMAIN::RecordMark>&) override;

    std::vector<long> StatusesOf(long channel) const;
    std::vector<Status> All() const;
    std::vector<std::string> CommonMessages() const;
    std::vector<long> DownloadEnds() const;
    // Waits until the channel has posted `status`.
    bool WaitForStatus(long channel, long status,
                       std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    // Waits until the channel's statuses, in order, begin with `expected`.
    bool WaitForStatuses(long channel, const std::vector<long>& expected,
                         std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    bool WaitFor(const std::function<bool()>& done,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

    // While set, every status call waits until it is cleared (a slow business layer).
    void Hold(bool hold);
    long markAnswer = 7;

private:
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    std::vector<Status> statuses_;
    std::vector<std::string> messages_;
    std::vector<long> downloadEnds_;
    bool hold_ = false;
};

}  // namespace quillotest
