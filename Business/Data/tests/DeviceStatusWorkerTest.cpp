/*
 * Checks the worker that takes device online changes, writes them to the camera cache and then
 * tells the status listeners. Changes are queued by the caller and delivered on another thread, so
 * tests wait for delivery before they read what was seen. Listeners that look into the cache
 * during their notice show that it is updated first. Further tests cover dropping the queue,
 * several producers at once and destroying the worker while changes are queued.
 */
#include "Business/Data/DeviceStatusWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Business/Data/RemoteDataManager.h"
#include "Business/Data/tests/Records.h"

namespace device_status_worker_test {

using namespace records;

struct Seen {
    std::string id;
    int status;
    int cachedStatus;  // the camera cache's state while the listener was told
    bool operator==(const Seen& o) const {
        return id == o.id && status == o.status && cachedStatus == o.cachedStatus;
    }
};

class RecordingStatusListener : public IEncoderOnlineListener {
public:
    RecordingStatusListener(long key, IRemoteDataManager* cache = nullptr) : cache_(cache) {
        Key = key;
    }
    int OnEncoderOnline(const char* id, int status) override {
        KvDOMAIN::Camera camera;
        // A mark that differs from the states 0 and 1, so a notice recorded without a cache to ask
        // cannot pass for a real reading.
        camera.Status = -7;
        if (cache_ != nullptr) cache_->GetCamera(id, camera);
        // Taken only after the cache lookup, so this lock is not held during a call into the
        // cache. It guards seen_ between the delivering thread and the test's thread.
        std::lock_guard<std::mutex> guard(lock_);
        seen_.push_back({id, status, camera.Status});
        return 0;
    }
    std::vector<Seen> Seen_() {
        std::lock_guard<std::mutex> guard(lock_);
        return seen_;
    }

private:
    IRemoteDataManager* cache_;
    std::mutex lock_;
    std::vector<Seen> seen_;  // guarded by lock_
};

KvDOMAIN::DeviceOnOffStatus OnOff(const char* id, bool online) {
    KvDOMAIN::DeviceOnOffStatus device;
    CopyText(device.DeviceID, id);
    device.Online = online;
    return device;
}

class DeviceStatus : public testing::Test {
protected:
    void CacheCameras(std::vector<KvDOMAIN::Camera> cameras) {
        cache.SetCameraRsrc(cameras);
        cache.WaitForMerges();
    }

    // Must stay ahead of the worker: members are destroyed in reverse order, so the worker ends
    // while the cache it writes to still exists. Listeners are locals of the test body and go
    // before both, so no change may still be queued when a body ends.
    RemoteDataManager cache;
    DeviceStatusWorker worker{cache};
};

TEST_F(DeviceStatus, ANoticeReachesEveryListenerInListOrderAfterTheCache) {
    CacheCameras({Camera("C1"), Camera("C2")});
    RecordingStatusListener first(1, &cache);
    RecordingStatusListener second(2, &cache);
    worker.AddDeviceStatusListener(&second);
    worker.AddDeviceStatusListener(&first);

    // C2 changes twice in one notice and both changes must arrive, not just the last. The cached
    // state equals the told state each time, so a change is stored before its listeners hear of
    // it, and the next one is stored only after both have heard.
    EXPECT_EQ(worker.OnDeviceOnOffStatus({OnOff("C1", true), OnOff("C2", false),
                                          OnOff("C2", true)}),
              0);
    worker.WaitDelivered();

    const std::vector<Seen> expected = {{"C1", 1, 1}, {"C2", 0, 0}, {"C2", 1, 1}};
    EXPECT_EQ(first.Seen_(), expected);
    EXPECT_EQ(second.Seen_(), expected);
}

TEST_F(DeviceStatus, WithoutListenersTheCacheStillTakesTheState) {
    CacheCameras({Camera("C1")});
    worker.PushOnlineStatus("C1", 1);
    worker.WaitDelivered();
    KvDOMAIN::Camera camera;
    ASSERT_TRUE(cache.GetCamera("C1", camera));
    EXPECT_EQ(camera.Status, 1);
}

TEST_F(DeviceStatus, ASecondListenerUnderATakenKeyIsNeverTold) {
    RecordingStatusListener first(5);
    RecordingStatusListener second(5);
    EXPECT_EQ(worker.AddDeviceStatusListener(&first), 0);
    EXPECT_EQ(worker.AddDeviceStatusListener(&second), 0);
    EXPECT_EQ(worker.AddDeviceStatusListener(nullptr), -5);
    worker.PushOnlineStatus("C1", 1);
    worker.WaitDelivered();
    EXPECT_EQ(first.Seen_().size(), 1u);
    EXPECT_TRUE(second.Seen_().empty());
    EXPECT_EQ(worker.RemoveDeviceStatusListener(5), &first);
    EXPECT_EQ(worker.RemoveDeviceStatusListener(5), nullptr);
}

TEST_F(DeviceStatus, IdsOverTwentyCharactersAreRefused) {
    EXPECT_EQ(worker.PushOnlineStatus(nullptr, 1), -1);
    // The limit lies between 20 and 21 characters. Refused ids are not queued, so the listener
    // below sees one notice only, with its id uncut.
    EXPECT_EQ(worker.PushOnlineStatus(std::string(21, '1').c_str(), 1), -1);
    RecordingStatusListener listener(1);
    worker.AddDeviceStatusListener(&listener);
    EXPECT_EQ(worker.PushOnlineStatus(std::string(20, '1').c_str(), 1), 0);
    worker.WaitDelivered();
    ASSERT_EQ(listener.Seen_().size(), 1u);
    EXPECT_EQ(listener.Seen_()[0].id, std::string(20, '1'));
}

TEST_F(DeviceStatus, ResetQueuesEveryOnlineCameraAsOffline) {
    std::vector<KvDOMAIN::Camera> cameras;
    // The first 500 of 600 cameras are online. The reset must bring exactly 500 notices with state
    // 0, and none for the 100 that are offline already.
    for (int i = 0; i < 600; ++i) cameras.push_back(Camera(Id(i).c_str(), "", i < 500 ? 1 : 0));
    CacheCameras(cameras);
    RecordingStatusListener listener(1, &cache);
    worker.AddDeviceStatusListener(&listener);

    worker.ResetOnlineStatus();
    worker.WaitDelivered();

    const std::vector<Seen> seen = listener.Seen_();
    ASSERT_EQ(seen.size(), 500u);
    for (int i = 0; i < 500; ++i) EXPECT_EQ(seen[i], (Seen{Id(i), 0, 0}));
    std::vector<std::string> online;
    cache.GetOnlineCameraIds(online);
    EXPECT_TRUE(online.empty());
}

// Holds the worker inside its first notice until the test lets it go.
class BlockingListener : public IEncoderOnlineListener {
public:
    BlockingListener() { Key = 1; }
    int OnEncoderOnline(const char*, int) override {
        // Only the first notice blocks; later ones are just counted, as the promise can be set
        // only once.
        if (++calls == 1) {
            entered.set_value();
            release.get_future().wait();
        }
        return 0;
    }
    std::atomic<int> calls{0};
    std::promise<void> entered;
    std::promise<void> release;
};

TEST_F(DeviceStatus, StopProcOnlineStatusDropsWhatIsNotYetDelivered) {
    BlockingListener listener;
    worker.AddDeviceStatusListener(&listener);
    std::vector<KvDOMAIN::DeviceOnOffStatus> notice;
    for (int i = 0; i < 1000; ++i) notice.push_back(OnOff(Id(i).c_str(), true));
    worker.OnDeviceOnOffStatus(notice);
    // Once the first notice is entered, the other 999 changes are still undelivered when the stop
    // comes.
    listener.entered.get_future().wait();

    // Has to return while the notice is still held, because the release comes after it; a stop
    // that waited for the notice would hang here.
    worker.StopProcOnlineStatus();
    listener.release.set_value();
    worker.WaitDelivered();
    EXPECT_EQ(listener.calls.load(), 1);

    worker.PushOnlineStatus("C1", 0);  // the worker takes later changes
    worker.WaitDelivered();
    EXPECT_EQ(listener.calls.load(), 2);
}

TEST_F(DeviceStatus, FourProducersDeliverEveryRecordOnceAndInTheirOrder) {
    constexpr int kProducers = 4;
    constexpr int kPerProducer = 2500;
    RecordingStatusListener listener(1);
    worker.AddDeviceStatusListener(&listener);

    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([this, p] {
            for (int i = 0; i < kPerProducer; ++i) {
                const std::string id = std::to_string(p) + "-" + std::to_string(i);
                // Switches between the two ways in within one thread, so the order check also
                // shows that both feed one queue. For example, "2-17" has an odd index and goes in
                // as offline, state 0.
                if (i % 2 == 0)
                    worker.PushOnlineStatus(id.c_str(), 1);
                else
                    worker.OnDeviceOnOffStatus({OnOff(id.c_str(), false)});
            }
        });
    }
    for (std::thread& producer : producers) producer.join();
    worker.WaitDelivered();

    const std::vector<Seen> seen = listener.Seen_();
    ASSERT_EQ(seen.size(), static_cast<size_t>(kProducers * kPerProducer));
    // A missing producer starts at 0, so its first record must have index 0. Producers may
    // interleave freely, but a lost, repeated or swapped record breaks its own producer's count
    // and stops the test there.
    std::map<int, int> next;  // producer -> index it must deliver next
    for (const Seen& s : seen) {
        const int p = std::stoi(s.id.substr(0, s.id.find('-')));
        const int i = std::stoi(s.id.substr(s.id.find('-') + 1));
        ASSERT_EQ(i, next[p]) << s.id;
        EXPECT_EQ(s.status, i % 2 == 0 ? 1 : 0);
        ++next[p];
    }
}

// Counts notices that arrive once its owner says the producer is gone.
class LateListener : public IEncoderOnlineListener {
public:
    LateListener() { Key = 1; }
    int OnEncoderOnline(const char*, int) override {
        // Notices during the worker's lifetime, its destructor included, are allowed and not
        // counted.
        if (gone.load()) ++late;
        return 0;
    }
    std::atomic<bool> gone{false};
    std::atomic<int> late{0};
};

TEST(DeviceStatusLifetime, DestructionWithChangesQueuedTellsNobodyAfterwards) {
    // The cache and the listener are declared outside the inner block so that they outlive the
    // worker.
    RemoteDataManager cache;
    LateListener listener;
    {
        DeviceStatusWorker worker(cache);
        worker.AddDeviceStatusListener(&listener);
        std::vector<KvDOMAIN::DeviceOnOffStatus> notice;
        for (int i = 0; i < 20000; ++i) notice.push_back(OnOff(Id(i).c_str(), true));
        // The block ends right after queuing 20000 changes, so the destructor will normally find
        // many undelivered. It must end delivery before it returns, or a notice could arrive after
        // gone is set.
        worker.OnDeviceOnOffStatus(notice);
    }
    listener.gone = true;
    std::vector<std::string> online;
    cache.GetOnlineCameraIds(online);  // the cache is still whole
    EXPECT_EQ(listener.late.load(), 0);
}

}  // namespace device_status_worker_test
