/*
 * Checks the fake business object that other tests use in place of the real manager. A test
 * scripts results, by operation or by leading arguments, calls through IBusiness, and then reads
 * back the recorded calls with their arguments as values. Callbacks and listeners are triggered
 * either directly with the Fire functions or in order on the fake's own thread with the Post
 * functions. The tests also fix the defaults, such as 0 for unscripted operations and rising
 * handles for downloads and record searches.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <thread>

#include "Business/tests/support/FakeBusiness.h"
#include "Testing/Support/Polling.h"

namespace fake_business_test {

// Packs both values into one number, so a single comparison checks them: handle 3 with status 7
// gives 3007.
long OnStatus(long handle, int status, void* user) {
    *static_cast<long*>(user) = handle * 1000 + status;
    return 0;
}

// Counts the events it hears and returns a value the test picks. A result of 1 makes the fake drop
// the listener.
class Listener : public IDataUpdateListener {
public:
    long OnDataUpdate(UpdateDataType*) override { return ++heard, answer; }
    int heard = 0;
    long answer = 0;
};

TEST(FakeBusinessTest, RecordsCallsAndAnswersScriptedResults) {
    FakeBusiness fake;
    IBusiness& business = fake;
    fake.SetResult("StartRealPlay", 12);
    // The scripted 12 is returned as it is. StopRealPlay has no script and gives 0.
    EXPECT_EQ(12, business.StartRealPlay("cam", 1, nullptr, nullptr));
    EXPECT_EQ(0, business.StopRealPlay(12));
    EXPECT_EQ((std::vector<std::string>{"StartRealPlay", "StopRealPlay"}), fake.Calls());
    EXPECT_EQ(0, business.Login("h", 1, "alice", "pw"));
    std::string user, password;
    // The fake remembers the name from Login, so code that asks for the current user gets a
    // matching answer.
    business.GetMyUserName(user, password);
    EXPECT_EQ("alice", user);
}

TEST(FakeBusinessTest, FiresRegisteredCallbacksAndListenersOnDemand) {
    FakeBusiness fake;
    IBusiness& business = fake;
    long seen = 0;
    // Nothing is registered yet, so firing reports -1 and seen stays untouched.
    EXPECT_EQ(-1, fake.FireRealPlayStatus(3, 7));
    business.SetProcRealPlayStatusCallback(OnStatus, &seen);
    fake.FireRealPlayStatus(3, 7);
    EXPECT_EQ(3007, seen);

    Listener listener;
    listener.Key = 5;
    listener.AddUpdateType(10);
    ASSERT_EQ(0, business.AddDataUpdateListener(&listener));
    UpdateDataType event;
    // The listener asked for type 10, so an event of type 11 must pass it by.
    event.DataType = 11;
    fake.FireDataUpdate(event);
    EXPECT_EQ(0, listener.heard);
    event.DataType = 10;
    // An answer of 1 ends the registration: the event is still counted, but key 5 is gone
    // afterwards.
    listener.answer = 1;
    fake.FireDataUpdate(event);
    EXPECT_EQ(1, listener.heard);
    EXPECT_FALSE(fake.HasDataUpdateListener(5));
}

TEST(FakeBusinessTest, HoldsCachesAndSettingsATestFills) {
    FakeBusiness fake;
    IBusiness& business = fake;
    KvDOMAIN::Camera camera;
    std::strcpy(camera.DeviceID, "c1");
    fake.Cameras["c1"] = camera;
    KvDOMAIN::Camera found;
    EXPECT_TRUE(business.GetCamera("c1", found));
    EXPECT_FALSE(business.GetCamera("c2", found));
    KvDOMAIN::Cavel setting;
    // A setting that nobody stored gives -1. Once SetCavel has stored it, the same id is found.
    EXPECT_EQ(-1, business.GetCavel(4, setting));
    std::strcpy(setting.PrimaryValue, "1");
    business.SetCavel(4, setting);
    KvDOMAIN::Cavel back;
    EXPECT_EQ(0, business.GetCavel(4, back));
    EXPECT_STREQ("1", back.PrimaryValue);
    // New ids have 20 characters, so the buffer needs 21 bytes with the terminator.
    char id[21];
    EXPECT_EQ(0, business.GetSpaceNum(1, id, sizeof id));
    EXPECT_EQ(20u, std::strlen(id));
}

// The caller's records are changed after the call: the record holds them as they were.
TEST(FakeBusinessTest, KeepsTheArgumentsOfEachCallAsValues) {
    FakeBusiness fake;
    IBusiness& business = fake;
    HLV_DATA_TYPE::RECORD_INFO record;
    std::strcpy(record.DeviceID, "34020000001310000001");
    record.StartTime.year = 2026;
    record.EndTime.hour = 23;
    int user = 0;
    business.StartRecordDownload(&record, 90, nullptr, &user);
    HLV_DATA_TYPE::RECORD_FILECOND condition;
    std::strcpy(condition.DeviceID, "34020000001310000002");
    condition.RecordType = 4;
    condition.StartTime.day = 17;
    business.RecordFileQuery(3, &condition);
    char camera[] = "34020000001310000003";
    business.PTZControl(camera, 21, 5);
    KvDOMAIN::DecStrategy strategy;
    std::strcpy(strategy.Name, "大屏轮巡");
    strategy.MonitorWallID = "wall-1";
    strategy.DecOutStrategyList.resize(2);
    std::strcpy(strategy.DecOutStrategyList[1].DecOutChannID, "out-2");
    business.AddDecStrategy(strategy);
    // A null condition is accepted and still recorded as a call, which the second entry of CallsOf
    // shows below.
    business.RecordFileQuery(4, nullptr);

    // Every source is changed or emptied before the record is read. Had the fake kept pointers,
    // the checks below would see the new values.
    std::strcpy(record.DeviceID, "changed");
    condition.RecordType = 0;
    std::strcpy(camera, "changed");
    strategy.DecOutStrategyList.clear();

    const FakeCall download = fake.LastCall("StartRecordDownload");
    ASSERT_EQ(download.Operation, "StartRecordDownload");
    const auto& copied = download.Arg<HLV_DATA_TYPE::RECORD_INFO>(0);
    EXPECT_STREQ(copied.DeviceID, "34020000001310000001");
    EXPECT_EQ(copied.StartTime.year, 2026);
    EXPECT_EQ(copied.EndTime.hour, 23);
    // Arguments are read back with the type they were stored under. The literal 90 was passed as a
    // 64-bit number, so int64_t is needed here.
    EXPECT_EQ(download.Arg<int64_t>(1), 90);
    EXPECT_EQ(download.Arg<void*>(2), nullptr);
    // Functions and user pointers are kept as plain addresses, so the check is on identity and not
    // on content.
    EXPECT_EQ(download.Arg<void*>(3), &user);

    const std::vector<FakeCall> queries = fake.CallsOf("RecordFileQuery");
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries[0].Arg<int>(0), 3);
    EXPECT_STREQ(queries[0].Arg<HLV_DATA_TYPE::RECORD_FILECOND>(1).DeviceID,
                 "34020000001310000002");
    EXPECT_EQ(queries[0].Arg<HLV_DATA_TYPE::RECORD_FILECOND>(1).RecordType, 4);
    EXPECT_EQ(queries[0].Arg<HLV_DATA_TYPE::RECORD_FILECOND>(1).StartTime.day, 17);
    // A null record is an empty argument.
    EXPECT_FALSE(queries[1].Has(1));

    const FakeCall ptz = fake.LastCall("PTZControl");
    // Text passed as a char pointer is copied into a string, which is why the later change to
    // camera has no effect.
    EXPECT_EQ(ptz.Arg<std::string>(0), "34020000001310000003");
    EXPECT_EQ(ptz.Arg<int>(1), 21);
    EXPECT_EQ(ptz.Arg<int>(2), 5);

    // The call is kept by value: a reference into a temporary one would dangle.
    const FakeCall addition = fake.LastCall("AddDecStrategy");
    const auto& added = addition.Arg<KvDOMAIN::DecStrategy>(0);
    EXPECT_STREQ(added.Name, "大屏轮巡");
    EXPECT_EQ(added.MonitorWallID, "wall-1");
    ASSERT_EQ(added.DecOutStrategyList.size(), 2u);
    EXPECT_STREQ(added.DecOutStrategyList[1].DecOutChannID, "out-2");

    // The stored type must match exactly: the value is an int, and asking for long throws instead
    // of converting.
    EXPECT_THROW(ptz.Arg<long>(1), std::bad_any_cast);
    // An operation that was never called gives an empty record, so callers should check Operation
    // before they read arguments.
    EXPECT_TRUE(fake.LastCall("StopRecordDownload").Operation.empty());
}

// Collects what one download receives, so that two downloads can be told apart.
struct Received {
    long handle = 0;
    std::string bytes;
};

// Appends to the bytes already there, so several blocks for one handle would join up in the order
// they arrive.
void OnData(long handle, int, char, const char* data, int length, void* user) {
    auto* received = static_cast<Received*>(user);
    received->handle = handle;
    received->bytes.append(data, static_cast<size_t>(length));
}

// Downloads get a new handle each, and blocks reach the data function of their handle.
TEST(FakeBusinessTest, HandsOutDownloadHandlesAndFeedsTheirDataFunctions) {
    FakeBusiness fake;
    HLV_DATA_TYPE::RECORD_INFO record;
    Received first, second;
    // The data function travels as a void pointer, so it has to be cast and must have the exact
    // signature the fake calls.
    const long a = fake.StartRecordDownload(&record, 0, reinterpret_cast<void*>(&OnData), &first);
    // 1 shifted by 33 is 8589934592, too large for 32 bits, so a narrowed offset would not compare
    // equal below.
    const long b = fake.StartRecordDownload(&record, int64_t{1} << 33,
                                            reinterpret_cast<void*>(&OnData), &second);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(fake.LastCall("StartRecordDownload").Arg<int64_t>(1), int64_t{1} << 33);
    // The second download is fed first, which shows that blocks are matched by handle and not by
    // order of start.
    EXPECT_EQ(fake.FeedDownloadData(b, "abc", 3), 0);
    EXPECT_EQ(fake.FeedDownloadData(a, "xy", 2), 0);
    // No download has handle 9, so the block is refused with -1.
    EXPECT_EQ(fake.FeedDownloadData(9, "z", 1), -1);
    EXPECT_EQ(second.handle, 2);
    EXPECT_EQ(second.bytes, "abc");
    EXPECT_EQ(first.bytes, "xy");
    // A scripted result takes the place of a new handle, which lets a test play a refused
    // download.
    fake.SetResult("StartRecordDownload", -1309);
    EXPECT_EQ(fake.StartRecordDownload(&record, 0, reinterpret_cast<void*>(&OnData), &first),
              -1309);
}

TEST(FakeBusinessTest, AnswersPerIdWhereTheBusinessLibraryDoes) {
    FakeBusiness fake;
    IBusiness& business = fake;
    fake.SetResultFor("JudgePrivilege", {"cam-2"}, kPrivilegeDenied);
    fake.SetResultFor("JudegeClientPrivilege", {7}, kPrivilegeNoRecord);
    KvDOMAIN::Camera one, two;
    std::strcpy(one.DeviceID, "cam-1");
    std::strcpy(two.DeviceID, "cam-2");
    fake.Cameras = {{"cam-1", one}, {"cam-2", two}};
    // cam-2 is in the map, yet the rule for its id wins and the lookup fails. cam-3 below fails
    // simply because it is not in the map.
    fake.SetBoolResultFor("GetCamera", {"cam-2"}, false);
    struct Case {
        const char* camera;
        int privilege;
        long judged;
        bool found;
    };
    for (const Case& c :
         {Case{"cam-1", 3, kPrivilegeGranted, true}, Case{"cam-2", 3, kPrivilegeDenied, false},
          Case{"cam-3", 3, kPrivilegeGranted, false}}) {
        // cam-3 has no rule and is therefore granted: the fake allows whatever a test does not
        // deny.
        EXPECT_EQ(business.JudgePrivilege(c.camera, c.privilege), c.judged) << c.camera;
        KvDOMAIN::Camera camera;
        EXPECT_EQ(business.GetCamera(c.camera, camera), c.found) << c.camera;
    }
    EXPECT_EQ(business.JudegeClientPrivilege(7), kPrivilegeNoRecord);
    // The rule names privilege 7, so 8 falls back to the default.
    EXPECT_EQ(business.JudegeClientPrivilege(8), kPrivilegeGranted);
    // A rule for two leading arguments answers only for both.
    fake.SetResultFor("JudgePrivilege", {"cam-1", 9}, kPrivilegeNoRecord);
    EXPECT_EQ(business.JudgePrivilege("cam-1", 9), kPrivilegeNoRecord);
    // The first argument matches the rule but 3 is not 9, so the default answer holds.
    EXPECT_EQ(business.JudgePrivilege("cam-1", 3), kPrivilegeGranted);
}

TEST(FakeBusinessTest, FailsAnOperationForTheGivenArgumentsOnly) {
    FakeBusiness fake;
    IBusiness& business = fake;
    fake.SetResultFor("GetSpaceNum", {5}, -9);
    char id[40] = {};
    EXPECT_EQ(business.GetSpaceNum(5, id, sizeof id), -9);
    // A failed request must leave the id empty, so a caller that ignores the result has no usable
    // id.
    EXPECT_STREQ(id, "");
    EXPECT_EQ(business.GetSpaceNum(4, id, sizeof id), 0);
    // The id starts with the kind as four digits: kind 4 gives 0004.
    EXPECT_EQ(std::strncmp(id, "0004", 4), 0);
    // The latest rule wins; the operation's own result holds for other arguments.
    fake.SetResultFor("GetSpaceNum", {5}, 0);
    fake.SetResult("GetSpaceNum", -1);
    // The rule for 5 now says 0 and beats the general -1, which still applies to 4.
    EXPECT_EQ(business.GetSpaceNum(5, id, sizeof id), 0);
    EXPECT_EQ(business.GetSpaceNum(4, id, sizeof id), -1);
    // The output buffer is no argument to read back.
    EXPECT_FALSE(fake.LastCall("GetSpaceNum").Has(1));
    // The third argument is the buffer size, 40 here, and it is stored as an int.
    EXPECT_EQ(fake.LastCall("GetSpaceNum").Arg<int>(2), 40);
}

// The wall commands keep their requests: the replace's flag and old id, the moved output's
// rectangle; one kind of new id fails while the others are handed out.
TEST(FakeBusinessTest, KeepsTheWallRequestsAndFailsOneKindOfNewId) {
    FakeBusiness fake;
    IBusiness& business = fake;
    KvDOMAIN::SpecDecDisTourList list;
    std::strcpy(list.DecDisStrategyID, "win-1");
    list.DecDisTourList.resize(1);
    std::strcpy(list.DecDisTourList[0].CameraId, "cam-1");
    // The flag and the old id are passed along with the list, and all three must be readable from
    // the record afterwards.
    business.ReplaceDecDisTourList(list, false, "tour-old");
    HLV_DATA_TYPE::HLV_RECT rect;
    rect.Left = 10;
    rect.Top = 20;
    rect.Width = 960;
    rect.Height = 540;
    business.UpdateDecOutStrategyPos("day", "out-1", rect);
    const FakeCall replace = fake.LastCall("ReplaceDecDisTourList");
    EXPECT_STREQ(replace.Arg<KvDOMAIN::SpecDecDisTourList>(0).DecDisStrategyID, "win-1");
    EXPECT_STREQ(replace.Arg<KvDOMAIN::SpecDecDisTourList>(0).DecDisTourList[0].CameraId, "cam-1");
    EXPECT_EQ(replace.Arg<bool>(1), false);
    EXPECT_EQ(replace.Arg<std::string>(2), "tour-old");
    const FakeCall moved = fake.LastCall("UpdateDecOutStrategyPos");
    // Joining the two arguments checks both at once, including their order.
    EXPECT_EQ(moved.Arg<std::string>(0) + moved.Arg<std::string>(1), "dayout-1");
    const auto& sent = moved.Arg<HLV_DATA_TYPE::HLV_RECT>(2);
    // The four numbers are all different, so a mix-up of sides or sizes cannot go unnoticed.
    EXPECT_EQ(std::vector<int>({sent.Left, sent.Top, sent.Width, sent.Height}),
              std::vector<int>({10, 20, 960, 540}));
    // Goes through 25 combinations: in each pass one kind from 6 to 10 fails, while the other four
    // still give full ids of 20 characters.
    for (int failing = 6; failing <= 10; ++failing) {
        fake.SetResultFor("GetSpaceNum", {failing}, -1);
        for (int kind = 6; kind <= 10; ++kind) {
            char id[21] = {};
            const long result = business.GetSpaceNum(kind, id, sizeof id);
            EXPECT_EQ(result, kind == failing ? -1 : 0) << failing << " " << kind;
            EXPECT_EQ(std::strlen(id), kind == failing ? 0u : 20u) << kind;
        }
        // Sets the failing kind back to success. Without this the failures would pile up from pass
        // to pass and the expectations would no longer hold.
        fake.SetResultFor("GetSpaceNum", {failing}, 0);
    }
}

// Shared between the test and the thread that delivers the notices, so lock must be held while
// notices can still arrive.
struct Heard {
    std::mutex lock;
    std::vector<std::pair<long, int>> statuses;
    std::vector<int> pageRows;
    std::vector<std::thread::id> threads;
};

// Serves playback, download and talkback alike, so the order across all three ends up in one list.
long HeardStatus(long handle, int status, void* user) {
    auto* heard = static_cast<Heard*>(user);
    std::lock_guard<std::mutex> guard(heard->lock);
    heard->statuses.emplace_back(handle, status);
    heard->threads.push_back(std::this_thread::get_id());
    return 0;
}

// Keeps the number of rows in each page and the thread it came on, which is enough to check paging
// and order.
long HeardPage(const char*, int, int, int, std::vector<KvDOMAIN::RecordInfo>& rows, void* user) {
    auto* heard = static_cast<Heard*>(user);
    std::lock_guard<std::mutex> guard(heard->lock);
    heard->pageRows.push_back(static_cast<int>(rows.size()));
    heard->threads.push_back(std::this_thread::get_id());
    return 0;
}

TEST(FakeBusinessTest, PostedNoticesArriveInOrderFromItsOwnThread) {
    // Declared outside the inner block so that it outlives the fake, whose thread writes to it
    // through the user pointer.
    Heard heard;
    {
        FakeBusiness fake;
        IBusiness& business = fake;
        business.SetProcPlaybackStatusCallback(HeardStatus, &heard);
        business.SetProcDownloadStatusCallback(HeardStatus, &heard);
        business.SetProcRecordInfoCallback(2, HeardPage, &heard);
        ASSERT_TRUE(TalkbackStatusOf(&business)->SetTalkbackStatusCallback(HeardStatus, &heard));
        // Three rows in two pages: the first starts at 0 with two rows, the second at 2 with the
        // last one.
        fake.PostRecordInfo(2, "cam-1", 1, 0, 3, std::vector<KvDOMAIN::RecordInfo>(2));
        fake.PostRecordInfo(2, "cam-1", 1, 2, 3, std::vector<KvDOMAIN::RecordInfo>(1));
        fake.PostPlaybackStatus(7, 1);
        fake.PostDownloadStatus(8, 107);
        fake.PostTalkbackStatus(9, 2);
        // The Post functions do not wait for delivery, so the test polls before it looks at the
        // results.
        ASSERT_TRUE(kvtest::Eventually([&] { return fake.NoticesDelivered(); }));
        std::lock_guard<std::mutex> guard(heard.lock);
        EXPECT_EQ(heard.pageRows, (std::vector<int>{2, 1}));
        EXPECT_EQ(heard.statuses, (std::vector<std::pair<long, int>>{{7, 1}, {8, 107}, {9, 2}}));
        for (const std::thread::id& id : heard.threads) {
            // Every notice must come on the fake's own thread and not on the caller's, so code
            // under test meets real thread changes.
            EXPECT_EQ(id, fake.NoticeThreadId());
            EXPECT_NE(id, std::this_thread::get_id());
        }
    }
}

TEST(FakeBusinessTest, TakesTheTalkbackCallbackAsTheBusinessManagerDoes) {
    FakeBusiness fake;
    ITalkbackStatusSource* source = TalkbackStatusOf(&fake);
    ASSERT_NE(source, nullptr);
    Heard heard;
    // A registration needs both a function and a user pointer. Either one being null is refused.
    EXPECT_FALSE(source->SetTalkbackStatusCallback(nullptr, &heard));
    EXPECT_FALSE(source->SetTalkbackStatusCallback(HeardStatus, nullptr));
    // The result of -1 shows that the refused registrations left nothing behind to call.
    EXPECT_EQ(fake.FireTalkbackStatus(4, 1), -1);
    EXPECT_TRUE(source->SetTalkbackStatusCallback(HeardStatus, &heard));
    EXPECT_EQ(fake.FireTalkbackStatus(4, 1), 0);
    // The status is there as soon as FireTalkbackStatus returns, so unlike a posted notice it
    // needs no polling.
    EXPECT_EQ(heard.statuses, (std::vector<std::pair<long, int>>{{4, 1}}));
}

}  // namespace fake_business_test

namespace {

TEST(FakeBusinessRecordQueryTest, SearchesAnswerRisingHandlesUnlessScripted) {
    FakeBusiness fake;
    HLV_DATA_TYPE::RECORD_FILECOND condition;
    EXPECT_EQ(fake.RecordFileQuery(1, &condition), 1);
    EXPECT_EQ(fake.RecordFileQuery(1, &condition), 2);
    // The rule is given as a long while the call passes a plain 7, and it still has to match.
    fake.SetResultFor("RecordFileQuery", {7L}, -3);
    EXPECT_EQ(fake.RecordFileQuery(7, &condition), -3);
    // The scripted -3 used up no handle, so the next search gets 3 and not 4.
    EXPECT_EQ(fake.RecordFileQuery(1, &condition), 3);
}

}  // namespace
