/*
 * Pins down how data update events reach listeners: filed by key, told in ascending key order,
 * only of the types they asked for and one notice at a time. Events are raised straight on a
 * producer, with no cache or database involved. Notices run inside the raising call, so the tests
 * with a single thread check their results right after it without waiting. The last two tests use
 * threads to check that notices do not overlap and that removal waits for a notice under way.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "Business/Data/DataManager.h"
#include "Business/Data/DataManagerImpl.h"
#include "Business/Data/tests/RecordingListeners.h"

namespace data_update_listener_test {

// Has static storage, so the pointer passed with an event stays valid on whichever thread raises
// it.
char kDepartmentId[] = "00000000000000000001";

// The operation and the id stay the same even for other types, since the tests here tell events
// apart by type alone.
void RaiseDepartment(DataManagerImpl& producer, int type = UpdateData::kDepartments) {
    RaiseDataUpdate(&producer, type, UpdateData::kDepartmentAdded, {kDepartmentId}, nullptr);
}

// Runs an action of the test's choosing inside its notice.
class ActingListener : public IDataUpdateListener {
public:
    // An empty action is allowed; the notice is then only counted.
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
    // A taken key also answers 0, so the refusal shows only in the removals: the first gives back
    // the listener filed first, the second finds nothing.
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
    // Asking for the same type twice must still bring one notice per event.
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
    // Filed as 30, -4, 12, so neither filing order nor an unsigned comparison of keys, which would
    // put -4 last, could give the expected order.
    for (auto* l : {&high, &low, &middle}) producer.AddDataUpdateListener(l);
    RaiseDepartment(producer);
    EXPECT_EQ(order, (std::vector<long>{-4, 12, 30}));
}

TEST(DataUpdateListener, ANonzeroAnswerDropsTheListenerAfterOneNotice) {
    DataManagerImpl producer;
    // The last argument is the nonzero answer this listener gives. The second event must find it
    // gone, and so must the removal by key.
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
    // Both calls run while the producer is still telling its listeners, so they must neither
    // deadlock nor upset that pass. Key 50 comes after key 1, so a pass that picked up new
    // listeners would reach it during the first event.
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
    // Key 2 is told before key 9, so the removal falls between the two notices of one event and
    // must count at once, although both were filed when the event began.
    ActingListener remover(2, [&] { producer.RemoveListener(9); });
    producer.AddDataUpdateListener(&remover);
    producer.AddDataUpdateListener(&victim);
    RaiseDepartment(producer);
    EXPECT_TRUE(victim.Events().empty());
}

// Notes when two notices overlap, and can hold its notice open.
class OverlapListener : public IDataUpdateListener {
public:
    OverlapListener() {
        Key = 1;
        AddUpdateType(UpdateData::kDepartments);
    }
    long OnDataUpdate(UpdateDataType*) override {
        // The count before the addition is nonzero only if another thread is still inside a
        // notice.
        if (inside.fetch_add(1) != 0) ++overlaps;
        // Only the first notice is held, since setting the promise a second time would throw. With
        // holdFirst unset, calls is not touched and stays 0.
        if (holdFirst && calls.fetch_add(1) == 0) {
            entered.set_value();
            release.get_future().wait();
        }
        inside.fetch_sub(1);
        return 0;
    }
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> calls{0};
    // A plain bool, so it must be set before any other thread raises an event.
    bool holdFirst = false;
    std::promise<void> entered;
    std::promise<void> release;
};

TEST(DataUpdateListener, AListenerHearsOneNoticeAtATime) {
    DataManagerImpl producer;
    OverlapListener listener;
    producer.AddDataUpdateListener(&listener);
    std::vector<std::thread> raisers;
    // Four threads with 2000 events each aim 8000 notices at one listener, giving overlaps plenty
    // of chances to show.
    for (int t = 0; t < 4; ++t)
        raisers.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) RaiseDepartment(producer);
        });
    for (std::thread& raiser : raisers) raiser.join();
    EXPECT_EQ(listener.overlaps.load(), 0);
}

TEST(DataUpdateListener, RemoveFromAnotherThreadReturnsOnlyAfterTheNoticeUnderWay) {
    DataManagerImpl producer;
    OverlapListener listener;
    listener.holdFirst = true;
    producer.AddDataUpdateListener(&listener);
    std::thread raiser([&] { RaiseDepartment(producer); });
    // From here on the raiser is surely inside its notice, so the removal below meets one that is
    // still open.
    listener.entered.get_future().wait();

    std::atomic<bool> removing{false};
    // Starts as true, so the test also fails if the remover never gets as far as storing its
    // reading.
    std::atomic<bool> noticeOpenAfterRemove{true};
    std::thread remover([&] {
        removing = true;
        EXPECT_EQ(producer.RemoveListener(1), &listener);
        noticeOpenAfterRemove = listener.inside.load() != 0;
    });
    while (!removing.load()) std::this_thread::yield();
    // The flag is set just before the removal call, so it does not prove that the call has begun;
    // the yields give it time to. If it begins late, the test checks less but does not fail
    // wrongly.
    for (int i = 0; i < 100; ++i) std::this_thread::yield();
    // Must come before the joins: the raiser waits for this release and the remover waits for the
    // raiser's notice, so joining first would hang.
    listener.release.set_value();
    remover.join();
    raiser.join();
    EXPECT_FALSE(noticeOpenAfterRemove.load());
}

}  // namespace data_update_listener_test
