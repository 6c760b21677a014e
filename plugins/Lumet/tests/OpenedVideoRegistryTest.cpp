// The registry of opened cameras: one record per camera, the first kept, shares that outlive
// their entry, item lists changed from several threads.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "plugins/Lumet/Grid/OpenedVideoRegistry.h"

namespace opened_video_registry_test {

// The two ids differ in their last digit alone, so a lookup that compared less than the whole id
// would take one camera for the other.
const char* const kCamA = "34020000001310000001";
const char* const kCamB = "34020000001310000002";

// Builds a record through the constructor that takes an item list. The alarm test calls the other
// constructor, which has no list and leaves the items pending.
OpenedVideoPtr FromPanel(const char* id, long handle, std::vector<int> items) {
    return std::make_shared<COpenedVideoInfo>(items, id, handle, nullptr);
}

TEST(OpenedVideoRegistryTest, TheFirstRecordOfACameraWins) {
    OpenedVideoRegistry registry;
    registry.AddOpenedVideo(kCamA, FromPanel(kCamA, 7, {1}));
    // Both the handle and the item differ from the first record, so a replacement or a merge of
    // the two would show in one of the checks below.
    registry.AddOpenedVideo(kCamA, FromPanel(kCamA, 8, {2}));
    OpenedVideoPtr found;
    ASSERT_TRUE(registry.FindOpenedVideo(kCamA, found));
    EXPECT_EQ(found->m_lPlayHandle, 7);
    EXPECT_EQ(found->Wnds(), std::vector<int>{1});
    // The share from the hit above is passed in again on purpose: a miss that reset its out
    // parameter would lose handle 7.
    EXPECT_FALSE(registry.FindOpenedVideo(kCamB, found));
    EXPECT_EQ(found->m_lPlayHandle, 7) << "a miss leaves out alone";
}

TEST(OpenedVideoRegistryTest, AClosedCameraCanBeRegisteredAgain) {
    OpenedVideoRegistry registry;
    registry.AddOpenedVideo(kCamA, FromPanel(kCamA, 7, {}));
    OpenedVideoPtr held;
    // This makes the test a second owner of the record, so the removal below drops the registry's
    // share and not the object itself.
    ASSERT_TRUE(registry.FindOpenedVideo(kCamA, held));
    registry.RemoveOpenedVideo(kCamA);
    OpenedVideoPtr found;
    EXPECT_FALSE(registry.FindOpenedVideo(kCamA, found));
    EXPECT_EQ(held->m_strCameraId, kCamA) << "a share outlives its entry";
    // The rule that the first record wins lasts only as long as the entry. Handle 9 shows that the
    // new record is stored although the old one, with handle 7, is still alive in held.
    registry.AddOpenedVideo(kCamA, FromPanel(kCamA, 9, {}));
    ASSERT_TRUE(registry.FindOpenedVideo(kCamA, found));
    EXPECT_EQ(found->m_lPlayHandle, 9);
}

TEST(OpenedVideoRegistryTest, ATakenRecordLeavesTheRegistry) {
    OpenedVideoRegistry registry;
    registry.AddOpenedVideo(kCamA, FromPanel(kCamA, 7, {}));
    OpenedVideoPtr taken;
    // Taking a camera that has no entry leaves the empty pointer empty and does not disturb the
    // record of the other camera.
    registry.TakeOpenedVideo(kCamB, taken);
    EXPECT_EQ(taken, nullptr);
    registry.TakeOpenedVideo(kCamA, taken);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->m_lPlayHandle, 7);
    OpenedVideoPtr found;
    EXPECT_FALSE(registry.FindOpenedVideo(kCamA, found));
}

TEST(OpenedVideoRegistryTest, ItemChangesReachOnlyRegisteredCameras) {
    OpenedVideoRegistry registry;
    registry.AddOpenedVideo(kCamA, FromPanel(kCamA, 7, {4}));
    // The list runs {4}, {4, 5}, {4, 5, 5} and back to {4, 5}: adding keeps duplicates, and
    // removing takes one copy.
    registry.AddOpenedVideoWnd(kCamA, 5);
    registry.AddOpenedVideoWnd(kCamA, 5);
    registry.RemoveOpenedVideoWnd(kCamA, 5);
    // A change for a camera without a record is dropped and creates no entry, as the last lookup
    // confirms. Item 99, which is not in the list, is ignored likewise.
    registry.AddOpenedVideoWnd(kCamB, 6);
    registry.RemoveOpenedVideoWnd(kCamA, 99);
    OpenedVideoPtr found;
    ASSERT_TRUE(registry.FindOpenedVideo(kCamA, found));
    EXPECT_EQ(found->Wnds(), (std::vector<int>{4, 5})) << "one copy of an item goes";
    EXPECT_FALSE(registry.FindOpenedVideo(kCamB, found));
}

TEST(OpenedVideoRegistryTest, AnAlarmRecordWaitsForItsItems) {
    OpenedVideoRegistry registry;
    registry.AddOpenedVideo(kCamA, std::make_shared<COpenedVideoInfo>(kCamA, 3, nullptr));
    OpenedVideoPtr found;
    ASSERT_TRUE(registry.FindOpenedVideo(kCamA, found));
    EXPECT_TRUE(found->m_bItemsPending);
    EXPECT_TRUE(found->Wnds().empty());
    // The record was looked up before this call, so the checks through found prove that the list
    // is filled in place and the record is not exchanged for another.
    registry.SetOpenedVideoWnds(kCamA, {11, 12});
    EXPECT_FALSE(found->m_bItemsPending);
    EXPECT_EQ(found->Wnds(), (std::vector<int>{11, 12}));
}

TEST(OpenedVideoRegistryTest, NullIdentifiersFindNothingAndChangeNothing) {
    OpenedVideoRegistry registry;
    // First a null id with a good record, then a good id with a null record. Neither may leave an
    // entry, or the lookup of the camera below would succeed.
    registry.AddOpenedVideo(nullptr, FromPanel(kCamA, 7, {}));
    registry.AddOpenedVideo(kCamA, nullptr);
    OpenedVideoPtr found;
    EXPECT_FALSE(registry.FindOpenedVideo(nullptr, found));
    EXPECT_FALSE(registry.FindOpenedVideo(kCamA, found));
    registry.RemoveOpenedVideo(nullptr);
    registry.TakeOpenedVideo(nullptr, found);
    registry.SetOpenedVideoWnds(nullptr, {1});
    EXPECT_EQ(found, nullptr);
}

// The status task and the business threads look records up while the GUI thread changes
// them; the item list stays whole.
TEST(OpenedVideoRegistryTest, ThreadsShareTheRegistryAndAnItemList) {
    OpenedVideoRegistry registry;
    registry.AddOpenedVideo(kCamA, FromPanel(kCamA, 7, {}));
    constexpr int kPerThread = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&registry, t] {
            // Adding and removing the second camera keeps the set of entries changing while the
            // other threads reach for the first camera's list. Duplicates are kept, so the
            // additions can be counted: 3 threads times 2000 make 6000 items, and a lost update
            // would leave fewer.
            for (int i = 0; i < kPerThread; ++i) {
                registry.AddOpenedVideoWnd(kCamA, t);
                registry.AddOpenedVideo(kCamB, FromPanel(kCamB, i, {}));
                registry.RemoveOpenedVideo(kCamB);
            }
        });
    // With the threads joined, the lookup and the count below run without a writer beside them.
    for (std::thread& thread : threads) thread.join();
    OpenedVideoPtr found;
    ASSERT_TRUE(registry.FindOpenedVideo(kCamA, found));
    EXPECT_EQ(found->Wnds().size(), 3u * kPerThread);
}

}  // namespace opened_video_registry_test
