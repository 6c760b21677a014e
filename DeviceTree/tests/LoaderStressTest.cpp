// A producer queues records while the loader hands them over, with a receiver that refuses
// some and is slow: every record arrives, none twice where the queue merges, and both sides
// end within the deadline.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "Business/tests/support/FakeBusiness.h"
#include "DeviceTree/Loaders/CustomRsrcTreeGuarder.h"
#include "DeviceTree/Loaders/RsrcTreeGuarder.h"
#include "DeviceTree/tests/LoaderTestSupport.h"

namespace loader_stress_test {

using namespace loadertest;

constexpr int kRecords = 3000;

class CountingReceiver : public IDeviceGroup, public IDeviceCustomGroup {
public:
    bool OnDepartmentsAdded(DepartmentMap& departments) override {
        recorder.Note([&] {
            for (const auto& entry : departments) departmentIds.insert(entry.first);
        });
        return true;
    }
    bool OnCamerasChanged(std::vector<KvDOMAIN::Camera>& cameras) override {
        recorder.Note([&] { changedCount += static_cast<int>(cameras.size()); });
        return true;
    }
    // Every third group is refused at its first offer.
    bool OnCustomGroupChanged(KvDOMAIN::CustomGroup& group) override {
        bool accept = true;
        recorder.Note([&] {
            const std::string id = group.GroupId;
            offeredGroups.insert(id);
            if (std::stoi(id) % 3 == 0 && refusedOnce.insert(id).second) accept = false;
            if (accept) acceptedGroups.insert(id);
        });
        return accept;
    }
    bool OnTreeLoaded(KvObjectList&) override {
        recorder.Note([&] { ++loads; });
        return true;
    }

    Recorder recorder;
    std::set<std::string> departmentIds;
    int changedCount = 0;
    std::set<std::string> offeredGroups;
    std::set<std::string> refusedOnce;
    std::set<std::string> acceptedGroups;
    int loads = 0;
};

TEST(LoaderStress, ConcurrentProducersLoseNothing) {
    FakeBusiness business;
    CountingReceiver receiver;
    CRsrcTreeGuarder departments;
    departments.business = &business;
    departments.receiver = &receiver;
    CCustomRsrcTreeGuarder groups;
    groups.business = &business;
    groups.receiver = &receiver;
    departments.StartLoad();
    std::thread departmentProducer([&] {
        for (int i = 0; i < kRecords; ++i) {
            KvDOMAIN::Department d = Department(std::to_string(i).c_str(), "");
            departments.QueueDepartmentAdd(d);
            KvDOMAIN::Camera c = Camera(std::to_string(i).c_str(), "");
            departments.QueueCameraChange(c);
        }
    });
    std::thread groupProducer([&] {
        for (int i = 0; i < kRecords; ++i) {
            KvDOMAIN::CustomGroup g = Group(std::to_string(i).c_str(), "");
            groups.QueueCustomGroupChange(g);
        }
    });
    departmentProducer.join();
    groupProducer.join();
    // The refused groups wait for a later request; once every group has been offered, one
    // more request brings them in. (A group refused and then accepted is in both sets, so
    // their sizes do not tell that every group has been offered.)
    ASSERT_TRUE(receiver.recorder.WaitFor([&] {
        return receiver.departmentIds.size() == kRecords && receiver.changedCount == kRecords &&
               receiver.offeredGroups.size() == static_cast<size_t>(kRecords);
    }));
    KvDOMAIN::CustomGroup last = Group("1", "");
    groups.QueueCustomGroupChange(last);
    EXPECT_TRUE(receiver.recorder.WaitFor(
        [&] { return receiver.acceptedGroups.size() == static_cast<size_t>(kRecords); }));
    departments.Stop();
    groups.Stop();
    std::lock_guard<std::mutex> guard(receiver.recorder.Lock());
    EXPECT_EQ(receiver.loads, 1);
    EXPECT_EQ(receiver.departmentIds.size(), static_cast<size_t>(kRecords));
    EXPECT_EQ(receiver.changedCount, kRecords);
}

}  // namespace loader_stress_test
