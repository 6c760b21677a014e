/*
 * Checks the codes returned when asking for a client or camera privilege. Client answers come from
 * the first record of the latest list, while camera answers come from the type 5 record merged for
 * that camera id. The camera tests therefore wait for merges before asking, and the client tests
 * ask straight after the setter.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "Business/Data/RemoteDataManager.h"

namespace privilege_test {

// Granted is zero, so a result used as a truth value reads the wrong way round.
constexpr long kGranted = 0;
constexpr long kNoRecord = -1200;
constexpr long kDenied = -1201;

// Fills the leading flags in order; bytes must fit in Flags.
KvDOMAIN::Purview Purview(int type, const char* resource, std::initializer_list<int> bytes) {
    KvDOMAIN::Purview purview;
    purview.PurviewType = type;
    purview.RessourceID = resource;
    int i = 0;
    for (int byte : bytes) purview.PurviewCode.Flags[i++] = static_cast<unsigned char>(byte);
    return purview;
}

TEST(ClientPrivilege, ReadsItemsOneToSixFromTheFirstRecord) {
    RemoteDataManager remote;
    // Without any list the client lookup says denied; it has no separate code for a missing record
    // as the camera lookup does.
    for (int item = 0; item <= 7; ++item) EXPECT_EQ(remote.JudegeClientPrivilege(item), kDenied);

    remote.SetClientPrivilegeRsrc(
        {Purview(3, "", {1, 0, 1, 0, 0, 0}), Purview(3, "", {1, 1, 1, 1, 1, 1, 1, 1})});
    // Item n reads byte n - 1 of the first record, so 1,0,1 grants items 1 and 3. If the second
    // record counted, items 2, 4, 5 and 6 would be granted too. Items 0, 7 and 8 are out of range
    // and denied.
    const long expected[] = {kDenied, kGranted, kDenied, kGranted, kDenied,
                             kDenied, kDenied,  kDenied, kDenied};
    for (int item = 0; item <= 8; ++item)
        EXPECT_EQ(remote.JudegeClientPrivilege(item), expected[item]) << "item " << item;
}

TEST(ClientPrivilege, EachAnswerReplacesTheList) {
    RemoteDataManager remote;
    remote.SetClientPrivilegeRsrc({Purview(3, "", {1})});
    remote.SetClientPrivilegeRsrc({Purview(3, "", {0, 1})});
    EXPECT_EQ(remote.JudegeClientPrivilege(1), kDenied);
    EXPECT_EQ(remote.JudegeClientPrivilege(2), kGranted);
    remote.SetClientPrivilegeRsrc({});
    EXPECT_EQ(remote.JudegeClientPrivilege(2), kDenied);
}

// The byte is not always item - 1: items 4, 5 and 6 read bytes 5, 4 and 2.
struct CameraItem {
    int item;
    int byte;
};

TEST(CameraPrivilege, EachItemReadsItsOwnByte) {
    // live view, PTZ, record search, download, playback, talk
    const CameraItem items[] = {{1, 0}, {2, 1}, {3, 3}, {4, 5}, {5, 4}, {6, 2}};
    for (const CameraItem& granted : items) {
        RemoteDataManager remote;
        KvDOMAIN::Purview purview = Purview(5, "C1", {});
        purview.PurviewCode.Flags[granted.byte] = 1;
        remote.SetPrivilegeRsrc({purview});
        remote.WaitForMerges();
        // One byte is set per round and all six items are asked, so an item that reads a wrong
        // byte fails.
        for (const CameraItem& asked : items)
            EXPECT_EQ(remote.JudgePrivilege("C1", asked.item),
                      asked.item == granted.item ? kGranted : kDenied)
                << "byte " << granted.byte << " item " << asked.item;
        EXPECT_EQ(remote.JudgePrivilege("C1", 0), kDenied);
        EXPECT_EQ(remote.JudgePrivilege("C1", 7), kDenied);
    }
}

TEST(CameraPrivilege, WithoutARecordOfTypeFiveTheAnswerIsNoRecord) {
    RemoteDataManager remote;
    EXPECT_EQ(remote.JudgePrivilege("C1", 1), kNoRecord);
    EXPECT_EQ(remote.JudgePrivilege(nullptr, 1), kNoRecord);
    remote.SetPrivilegeRsrc({Purview(3, "C1", {1, 1, 1, 1, 1, 1})});
    remote.WaitForMerges();
    EXPECT_EQ(remote.JudgePrivilege("C1", 1), kNoRecord);
    // Item 9 gets the same code, so a missing record takes precedence over an invalid item.
    EXPECT_EQ(remote.JudgePrivilege("C1", 9), kNoRecord);
}

TEST(CameraPrivilege, ALaterAnswerOverwritesAndEarlierCamerasStay) {
    RemoteDataManager remote;
    remote.SetPrivilegeRsrc({Purview(5, "C1", {1}), Purview(5, "C2", {1})});
    // Replaces the flags of C1 as a whole, so item 1 is lost and item 2 gained. C2 is not in this
    // answer and keeps its record.
    remote.SetPrivilegeRsrc({Purview(5, "C1", {0, 1})});
    remote.WaitForMerges();
    EXPECT_EQ(remote.JudgePrivilege("C1", 1), kDenied);
    EXPECT_EQ(remote.JudgePrivilege("C1", 2), kGranted);
    EXPECT_EQ(remote.JudgePrivilege("C2", 1), kGranted);
}

}  // namespace privilege_test
