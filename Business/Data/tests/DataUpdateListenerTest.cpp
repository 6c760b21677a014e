#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "Business/Data/DataManager.h"
#include "Business/Data/DataManagerImpl.h"
#include "Business/Data/tests/RecordingListeners.h"

namespace {

char kDepartmentId[] = "00000000000000000001";

void RaiseDepartment(DataManagerImpl& producer, int type = UpdateData::kDepartments) {
    RaiseDataUpdate(&producer, type, UpdateData::kDepartmentAdded, {kDepartmentId}, nullptr);
}

// Runs an action of the test's choosing inside its notice.
class ActingListener : public IDataUpdateListener {
public:
    ActingListener(long key, std::function<void()> act) : act_(std::move(act)) {
        Key = key;
        AddUpdateType(UpdateData::kDepartments);
    }
    long OnDataUpdate(UpdateDataType*) override {
        ++calls;
        if (act_) act_();
        return 0;
    }
    int calls = 0;

private:
    std::function<void()> act_;
};

TEST(DataUpdateListener, ASecondListenerUnderATakenKeyIsNotFiled) {
    DataManager manager;
    RecordingDataListener first(7, {UpdateData::kDepartments});
    RecordingDataListener second(7, {UpdateData::kDepartments});
    EXPECT_EQ(manager.AddDataUpdateListener(&first), 0);
    EXPECT_EQ(manager.AddDataUpdateListener(&second), 0);
    EXPECT_EQ(manager.RemoveListener(7), &first);
    EXPECT_EQ(manager.RemoveListener(7), nullptr);
}

TEST(DataUpdateListener, NullListenerIsRefused) {
    DataManager manager;
    EXPECT_EQ(manager.AddDataUpdateListener(nullptr), -5);
}

TEST(DataUpdateListener, OnlyWantedTypesAreDeliveredInKeyOrder) {
    DataManagerImpl producer;
    RecordingDataListener wantsBoth(20, {UpdateData::kDepartments, UpdateData::kScenes});
    RecordingDataListener wantsNothing(10, {});
    RecordingDataListener twice(5, {UpdateData::kDepartments, UpdateData::kDepartments});
    producer.AddDataUpdateListener(&wantsBoth);
    producer.AddDataUpdateListener(&wantsNothing);
    producer.AddDataUpdateListener(&twice);

    RaiseDepartment(producer);
    RaiseDepartment(producer, UpdateData::kScenes);
    RaiseDepartment(producer, UpdateData::kMonitorWalls);  // nobody wants it

    ASSERT_EQ(wantsBoth.Events().size(), 2u);
    EXPECT_EQ(wantsBoth.Events()[0].type, UpdateData::kDepartments);
    EXPECT_EQ(wantsBoth.Events()[1].type, UpdateData::kScenes);
    EXPECT_TRUE(wantsNothing.Events().empty());
    EXPECT_EQ(twice.Events().size(), 1u);
}

TEST(DataUpdateListener, ListenersAreToldInAscendingKeyOrder) {
    DataManagerImpl producer;
    std::vector<long> order;
    ActingListener high(30, [&] { order.push_back(30); });
    ActingListener low(-4, [&] { order.push_back(-4); });
    ActingListener middle(12, [&] { order.push_back(12); });
    for (auto* l : {&high, &low, &middle}) producer.AddDataUpdateListener(l);
    RaiseDepartment(producer);
    EXPECT_EQ(order, (std::vector<long>{-4, 12, 30}));
}

TEST(DataUpdateListener, ANonzeroAnswerDropsTheListenerAfterOneNotice) {
    DataManagerImpl producer;
    RecordingDataListener once(3, {UpdateData::kDepartments}, 1);
    producer.AddDataUpdateListener(&once);
    RaiseDepartment(producer);
    RaiseDepartment(producer);
    EXPECT_EQ(once.Events().size(), 1u);
    EXPECT_EQ(producer.RemoveListener(3), nullptr);
}

TEST(DataUpdateListener, ANoticeMayRemoveItselfAndAddAnother) {
    DataManagerImpl producer;
    RecordingDataListener late(50, {UpdateData::kDepartments});
    ActingListener self(1, [&] {
        producer.RemoveListener(1);
        producer.AddDataUpdateListener(&late);
    });
    producer.AddDataUpdateListener(&self);

    RaiseDepartment(producer);
    EXPECT_EQ(self.calls, 1);
    EXPECT_TRUE(late.Events().empty());  // filed after the event began

    RaiseDepartment(producer);
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(late.Events().size(), 1u);
}

TEST(DataUpdateListener, AListenerRemovedByAnEarlierNoticeIsNotTold) {
    DataManagerImpl producer;
    RecordingDataListener victim(9, {UpdateData::kDepartments});
    ActingListener remover(2, [&] { producer.RemoveListener(9); });
    producer.AddDataUpdateListener(&remover);
    producer.AddDataUpdateListener(&victim);
    RaiseDepartment(producer);
    EXPECT_TRUE(victim.Events().empty());
}

}  // namespace
