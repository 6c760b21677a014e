// The facade: every entry pair through one table, the copies in and out, the text it hands
// back, and calls from many threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Codec/tests/RecordFields.h"
#include "Signalling/Codec/tests/SampleRecords.h"

namespace {

using fields::Fields;

// Tells at compile time whether a record has a CmdType member. The fallback says no; the
// specialisation below is chosen when Record::CmdType is a valid expression.
template <typename Record, typename = void>
struct HasCmdType : std::false_type {};
template <typename Record>
struct HasCmdType<Record, std::void_t<decltype(Record::CmdType)>> : std::true_type {};

// The root element's name: what follows the first "<" after the declaration.
std::string RootOf(const std::string& body) {
    // The search starts at the end of the declaration so that its own "<" is skipped, which means
    // the body must have a declaration. For <?xml version="1.0" ?><Notify> the start is the N of
    // Notify.
    const size_t start = body.find('<', body.find("?>")) + 1;
    // The name ends at a blank, a ">" or a "/", so roots with attributes and self-closed roots
    // work as well.
    return body.substr(start, body.find_first_of(" >/", start) - start);
}

// One Get and Parse pair of the facade, the same checks for every pair.
class FacadePair {
public:
    // The pairs are destroyed through unique_ptr<FacadePair>, which needs a virtual destructor to
    // reach the members of PairOf.
    virtual ~FacadePair() = default;
    virtual const std::string& Name() const = 0;
    // The sample written, and read back; empty when both match what is expected.
    virtual std::string RoundTripDifference() const = 0;
    // A refused body leaves a filled record exactly as it was, lists included.
    virtual bool RefusalKeepsRecord(const std::string& body) const = 0;
    // A bare root gives the record's defaults, or is refused where names are required.
    virtual bool BareRootGivesDefaults() const = 0;
    // A CmdType outside the table is read as -1 (true where the record has none).
    virtual bool UnknownCmdTypeReadsAsMinusOne() const = 0;
    // Builds a new text on each call from the unchanged sample, so repeated calls must give equal
    // bodies.
    virtual std::string Written() const = 0;
};

// Binds one record type to its two facade functions behind the common interface, so that pairs of
// different records fit in one vector. It keeps the filled sample and a second copy showing what
// should come back. After construction neither is changed, which lets several threads use one
// pair.
template <typename Record, typename Parse>
class PairOf : public FacadePair {
public:
    using Get = bool (*)(const Record&, std::string&);

    PairOf(std::string name, Get get, Parse parse, std::function<void(Record&)> lossy,
           bool required)
        : name_(std::move(name)), get_(get), parse_(parse), required_(required) {
        sample_ = samples::Filled<Record>();
        // The copy is taken before the lossy change is applied, so the sample that gets written
        // stays complete.
        expected_ = sample_;
        // An empty function means nothing is lost and the sample itself is expected.
        if (lossy) lossy(expected_);
    }

    const std::string& Name() const override { return name_; }

    std::string Written() const override {
        std::string xml;
        EXPECT_TRUE(get_(sample_, xml)) << name_;
        return xml;
    }

    std::string RoundTripDifference() const override {
        const std::string xml = Written();
        // Both records start with their defaults, so an element that was not read shows up as a
        // difference from the filled sample. The second reading of the same text shows whether the
        // first one left anything behind.
        Record first;
        Record second;
        if (!parse_(first, xml) || !parse_(second, xml)) return "refused its own body " + xml;
        if (Fields(first) != Fields(second)) return "two readings differ";
        if (Fields(first) == Fields(expected_)) return std::string();
        return "read " + ::testing::PrintToString(Fields(first)) + "\nwanted " +
               ::testing::PrintToString(Fields(expected_));
    }

    bool RefusalKeepsRecord(const std::string& body) const override {
        // Starts from the filled sample: with an empty record, a parser that cleared the fields
        // before refusing would go unnoticed.
        Record record = sample_;
        return !parse_(record, body) && Fields(record) == Fields(sample_);
    }

    bool BareRootGivesDefaults() const override {
        // The record is filled beforehand, so values or list entries left over from before the
        // call are caught as well.
        Record record = sample_;
        const std::string root = RootOf(Written());
        const bool read = parse_(record, "<" + root + "></" + root + ">");
        // Where names are required the bare root must be refused, and the record must then still
        // equal the sample.
        if (required_) return !read && Fields(record) == Fields(sample_);
        return read && Fields(record) == Fields(Record());
    }

    bool UnknownCmdTypeReadsAsMinusOne() const override {
        // The branch has to be dropped at compile time, because record.CmdType would not compile
        // for a record without that member.
        if constexpr (HasCmdType<Record>::value) {
            std::string xml = Written();
            // Nine is the length of "<CmdType>", so start is the first character of the text and
            // the replacement leaves both tags in place.
            const size_t start = xml.find("<CmdType>") + 9;
            xml.replace(start, xml.find("</CmdType>") - start, "NoSuchType");
            Record record = sample_;
            return parse_(record, xml) && record.CmdType == -1;
        }
        return true;
    }

private:
    std::string name_;
    Get get_;
    Parse parse_;
    bool required_;
    Record sample_;
    Record expected_;
};

// Keeps the lossy changes out of the deduction of Record.
template <typename T>
struct Same {
    using Type = T;
};

// Record is deduced from the Get function alone. A lambda is not a std::function, so deduction
// through the lossy parameter would fail; Same hides the type there, and the lambda is converted
// once Record is known.
template <typename Record, typename Parse>
std::unique_ptr<FacadePair> Pair(const char* name, bool (*get)(const Record&, std::string&),
                                 Parse parse,
                                 std::function<void(typename Same<Record>::Type&)> lossy = nullptr,
                                 bool required = false) {
    return std::make_unique<PairOf<Record, Parse>>(name, get, parse, std::move(lossy), required);
}

// Builds both function names from the message class, so KV_PAIR(LockStreamCmdXML) uses
// GetLockStreamCmdXML and ParseLockStreamCmdXML. The ## before __VA_ARGS__ removes the comma when
// no further arguments are given.
#define KV_PAIR(Class, ...) Pair(#Class, Get##Class, Parse##Class, ##__VA_ARGS__)

// Every pair. The lossy fields of each are named where its body form drops or recounts them.
std::vector<std::unique_ptr<FacadePair>> AllPairs() {
    constexpr bool kRequired = true;
    std::vector<std::unique_ptr<FacadePair>> pairs;
    // The nullptr stands for "nothing lost" and is needed to reach the last argument. A required
    // pair must refuse a bare root instead of giving defaults.
    pairs.push_back(KV_PAIR(KeepAliveNotifyCmdXML, nullptr, kRequired));
    pairs.push_back(KV_PAIR(UserIDInfoQueryCmdXML));
    pairs.push_back(KV_PAIR(ClientUserReLoginNotifyCmdXML));
    pairs.push_back(KV_PAIR(ServiceImplAddrInfoQuestCmdXML));
    pairs.push_back(KV_PAIR(EmergencyRequestCmdXML));
    pairs.push_back(KV_PAIR(CommonResponseCmdXML));
    pairs.push_back(KV_PAIR(LockStreamNotifyCmdXML));
    pairs.push_back(KV_PAIR(MessageSubscribeCmdXML));
    pairs.push_back(KV_PAIR(RecordTriggerInfoNotifyCmdXML));
    // The condition flags are the writer's; a query read has them all false.
    pairs.push_back(KV_PAIR(RecordInfoQueryCmdXML, [](RecordInfoQueryCmd& c) {
        c.HasStartTime = c.HasEndTime = c.HasFilePath = c.HasAddress = false;
        c.HasSecrecy = c.HasType = c.HasRecorderID = false;
    }));
    // Num: the entries read.
    pairs.push_back(
        KV_PAIR(RecordMarkOperationCmdXML, [](RecordMarkOperationCmd& c) { c.Num = 2; }));
    pairs.push_back(KV_PAIR(SceneCameraOperateCmdXML, [](SceneCameraOperateCmd& c) { c.Num = 2; }));
    pairs.push_back(
        KV_PAIR(CustomGroupCameraOperateCmdXML, [](CustomGroupCameraOperateCmd& c) { c.Num = 2; }));
    pairs.push_back(KV_PAIR(DeviceDirInfoQueryCmdXML));
    pairs.push_back(KV_PAIR(DeviceInfoSyncQueryCmdXML));
    pairs.push_back(KV_PAIR(DeviceInfoSyncResponseCmdXML));
    pairs.push_back(
        KV_PAIR(MonitorWallResponseCmdXML, [](MonitorWallResponseCmd& c) { c.Num = 2; }));
    // Num: groups plus cameras.
    pairs.push_back(
        KV_PAIR(CustomGroupResponseCmdXML, [](CustomGroupResponseCmd& c) { c.Num = 4; }));
    pairs.push_back(KV_PAIR(AssetResponseCmdXML, [](AssetResponseCmd& c) { c.Num = 2; }));
    // ResourceType is written, never read.
    pairs.push_back(KV_PAIR(PrivilegeResponseCmdXML, [](PrivilegeResponseCmd& c) {
        c.Num = 2;
        // Zero is what a fresh record must hold here, since the reader leaves the field untouched.
        c.ResourceType = 0;
    }));
    pairs.push_back(KV_PAIR(DecStrategyOperationCmdXML));
    pairs.push_back(KV_PAIR(AddSpecDecOutTourCmdXML));
    // The entry's camera flag is the sender's; the fields no element carries, EndTime and
    // Secrecy (written, not read) come back at their defaults.
    pairs.push_back(KV_PAIR(DeviceDirInfoResponseCmdXML, [](DeviceDirInfoResponseCmd& c) {
        // The sample list has one entry, so adjusting the first one covers the whole list.
        c.Num = 1;
        CatalogItem& item = c.DeviceList[0];
        // Taking the values from a fresh item keeps the expectation right if the defaults of
        // CatalogItem change.
        const CatalogItem defaults;
        item.IsCamera = defaults.IsCamera;
        item.Extra1 = defaults.Extra1;
        item.Extra2 = defaults.Extra2;
        item.CameraSerialNumber = defaults.CameraSerialNumber;
        item.Extra3 = defaults.Extra3;
        item.EndTime = defaults.EndTime;
        item.Secrecy = defaults.Secrecy;
        CopyText(item.ParentGroupID, defaults.ParentGroupID);
        CopyText(item.ExtraID, defaults.ExtraID);
    }));
    pairs.push_back(KV_PAIR(UserIDInfoResponseCmdXML));
    pairs.push_back(
        KV_PAIR(CustomGroupTempResponseCmdXML, [](CustomGroupTempResponseCmd& c) { c.Num = 2; }));
    pairs.push_back(
        KV_PAIR(DecoderOutChannResponseCmdXML, [](DecoderOutChannResponseCmd& c) { c.Num = 1; }));
    pairs.push_back(KV_PAIR(RecordMarkResponseCmdXML, [](RecordMarkResponseCmd& c) { c.Num = 2; }));
    pairs.push_back(KV_PAIR(SceneOperateCmdXML, [](SceneOperateCmd& c) { c.Num = 2; }));
    pairs.push_back(KV_PAIR(EmergencyResponseCmdXML));
    pairs.push_back(KV_PAIR(ChangePWRequestCmdXML));
    pairs.push_back(KV_PAIR(DeviceOnOffStatusNotifyCmdXML));
    pairs.push_back(KV_PAIR(ClientTriggerInfoNotifyCmdXML));
    // The alarm's extra text does not travel.
    pairs.push_back(KV_PAIR(VodAlarmInfoNotifyCmdXML,
                            [](VodAlarmInfoNotifyCmd& c) { c.Info.ExtraText.clear(); }));
    pairs.push_back(KV_PAIR(MediaStatusNotifyCmdXML, nullptr, kRequired));
    pairs.push_back(KV_PAIR(ForceUserOfflineNotifyCmdXML));
    pairs.push_back(KV_PAIR(CommonNotifyCmdXML));
    // The ending "Xml" differs from the other entries and must stay so, because the macro forms
    // the facade's function names from this spelling.
    pairs.push_back(KV_PAIR(CommonSubscribeCmdXml));
    pairs.push_back(KV_PAIR(SpecDecDisTourListOperationCmdXML));
    pairs.push_back(KV_PAIR(DecoderStrategyControlCmdXML));
    pairs.push_back(KV_PAIR(AddSpecDecDisTourListCmdXML));
    pairs.push_back(KV_PAIR(DecoderStrategyIsRunningNotifyCmdXML));
    pairs.push_back(KV_PAIR(ReplaceSpecDecDisTourListCmdXML));
    pairs.push_back(
        KV_PAIR(DecoderStrategyResponseCmdXML, [](DecoderStrategyResponseCmd& c) { c.Num = 2; }));
    pairs.push_back(
        KV_PAIR(DecoderStrategyOperationCmdXML, [](DecoderStrategyOperationCmd& c) { c.Num = 2; }));
    pairs.push_back(KV_PAIR(AddDecStrategyCmdXML));
    pairs.push_back(KV_PAIR(DecoderStrategyNotifyCmdXML));
    pairs.push_back(KV_PAIR(SpecDecOutTourOperationCmdXML));
    pairs.push_back(KV_PAIR(ReplaceSpecDecDisTourListByIDCmdXML));
    pairs.push_back(KV_PAIR(SpecDecDisStrategyAutoDecCmdXML));
    pairs.push_back(KV_PAIR(UpdateDecOutStrategyPosCmdXML));
    pairs.push_back(KV_PAIR(DecoderStrategyRunSynNotifyCmdXML,
                            [](DecoderStrategyRunSynNotifyCmd& c) { c.Num = 2; }));
    pairs.push_back(KV_PAIR(RecordInfoResponseCmdXML));
    pairs.push_back(KV_PAIR(RecordMarkQueryCmdXML));
    pairs.push_back(KV_PAIR(CustomGroupOperateCmdXML, [](CustomGroupOperateCmd& c) { c.Num = 2; }));
    // Num: scenes plus scene cameras.
    pairs.push_back(KV_PAIR(SceneResponseCmdXML, [](SceneResponseCmd& c) { c.Num = 5; }));
    pairs.push_back(KV_PAIR(CustomGroupTempCatalogResponseCmdXML,
                            [](CustomGroupTempCatalogResponseCmd& c) { c.Num = 2; }));
    pairs.push_back(KV_PAIR(PTZControlCmdXML, nullptr, kRequired));
    pairs.push_back(KV_PAIR(DataUpdateNotifyCmdXML));
    pairs.push_back(KV_PAIR(ServiceImplStatusNotifyCmdXML));
    pairs.push_back(KV_PAIR(GrabDeviceNotifyCmdXML));
    pairs.push_back(KV_PAIR(UpdateRTStreamLevelNotifyCmdXML));
    pairs.push_back(KV_PAIR(CommonMsgNotifyCmdXML));
    pairs.push_back(KV_PAIR(NotifyGPSInfoCmdXML));
    pairs.push_back(KV_PAIR(CommonQueryCmdXML));
    pairs.push_back(KV_PAIR(InfoQueryCmdXML, nullptr, kRequired));
    // The identifier inside the web service's record does not travel.
    pairs.push_back(KV_PAIR(WebServiceImplInfoResponseCmdXML,
                            [](WebServiceImplInfoResponseCmd& c) { c.Info.DeviceID[0] = '\0'; }));
    pairs.push_back(KV_PAIR(ServiceImplAddrInfoResponseCmdXML));
    pairs.push_back(KV_PAIR(LockStreamCmdXML));
    pairs.push_back(KV_PAIR(ChangePWResponseCmdXML));
    pairs.push_back(KV_PAIR(ResponseStatusCmdXML));
    return pairs;
}

#undef KV_PAIR

TEST(CodecFacadeTest, EveryPairGivesTheRecordBack) {
    const auto pairs = AllPairs();
    // A pair that falls out of the table would otherwise go untested without notice; adding one
    // means raising this number.
    ASSERT_EQ(pairs.size(), 70u);
    for (const auto& pair : pairs) EXPECT_EQ(pair->RoundTripDifference(), "") << pair->Name();
}

TEST(CodecFacadeTest, ARefusedBodyLeavesTheRecordAsItWas) {
    const auto pairs = AllPairs();
    for (const auto& pair : pairs) {
        const std::string written = pair->Written();
        const std::string root = RootOf(written);
        // Picks a root that is sure to differ from the pair's own: a Response body is renamed to
        // Query, and anything else to Response.
        const std::string other = root == "Response" ? "Query" : "Response";
        // Three kinds of refusal: no text at all, a body cut short and a wrong root. The cut
        // removes the closing tag, which is the root's name plus three characters, 11 for
        // "</Response>". The last body keeps everything between the root tags and changes just the
        // name; its arithmetic assumes a root without attributes, whose name does not appear in
        // the declaration.
        const std::vector<std::string> refused = {
            "",
            written.substr(0, written.size() - root.size() - 3),  // the root left unclosed
            "<" + other + ">" +
                written.substr(written.find(root) + root.size() + 1,
                               written.size() - written.find(root) - 2 * root.size() - 4) +
                "</" + other + ">",
        };
        for (const std::string& body : refused) {
            EXPECT_TRUE(pair->RefusalKeepsRecord(body)) << pair->Name() << ": " << body;
        }
    }
}

TEST(CodecFacadeTest, MissingElementsGiveTheConstructorDefaults) {
    for (const auto& pair : AllPairs()) EXPECT_TRUE(pair->BareRootGivesDefaults()) << pair->Name();
}

TEST(CodecFacadeTest, ACmdTypeOutsideTheTableIsKeptAsMinusOne) {
    for (const auto& pair : AllPairs()) {
        EXPECT_TRUE(pair->UnknownCmdTypeReadsAsMinusOne()) << pair->Name();
    }
}

TEST(CodecFacadeTest, GetReplacesTheTextAndTheTimingNoticeIsWritten) {
    const ResponseStatusCmd status = samples::Filled<ResponseStatusCmd>();
    std::string fresh;
    ASSERT_TRUE(GetResponseStatusCmdXML(status, fresh));
    // Starts with text in it, so a writer that appended to its argument would give a result
    // different from the fresh one.
    std::string used = "<Old>text</Old>";
    ASSERT_TRUE(GetResponseStatusCmdXML(status, used));
    EXPECT_EQ(used, fresh);

    // This notice is not in the table of pairs, so its body is compared directly. With default
    // values the Time element is left out altogether, not written empty.
    TimingNotifyCmd timing;
    std::string xml = "x";
    ASSERT_TRUE(GetTimingNotifyCmdXML(timing, xml));
    EXPECT_EQ(xml,
              "<?xml version=\"1.0\" ?><Notify><CmdType>DeviceTiming</CmdType><SN>0</SN>"
              "</Notify>");
    // Reuses the text of the previous call, which must be replaced completely.
    ASSERT_TRUE(GetTimingNotifyCmdXML(samples::Filled<TimingNotifyCmd>(), xml));
    EXPECT_EQ(xml,
              "<?xml version=\"1.0\" ?><Notify><CmdType>ServerTiming</CmdType><SN>70</SN>"
              "<Time>2015-01-01T00:00:00</Time></Notify>");
}

TEST(CodecFacadeTest, ACallerTextIsNeverChanged) {
    const std::string body = "<Response><CmdType>ResponseStatus</CmdType><SN>3</SN></Response>";
    // A separate string to compare with, as a parser working in place on the caller's characters
    // would alter body itself.
    const std::string copy = body;
    ResponseStatusCmd status;
    ASSERT_TRUE(ParseResponseStatusCmdXML(status, body));
    EXPECT_EQ(body, copy);
    EXPECT_EQ(status.SN, 3);
    // The body has no Status element, so the constructor's -1 remains.
    EXPECT_EQ(status.Status, -1);
}

TEST(CodecFacadeTest, ManyThreadsAtOnceGetWhatOneThreadGets) {
    const auto pairs = AllPairs();
    std::vector<std::string> expected;
    // These bodies are written before any thread starts and serve as the reference for what one
    // thread gets.
    for (const auto& pair : pairs) expected.push_back(pair->Written());

    constexpr int kThreads = 8;
    constexpr int kRounds = 20;
    // Shared by all threads, so it has to be atomic; the result is checked once, after they have
    // finished.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The loop variable t is captured by value because it changes while the threads run. The
        // rest is captured by reference and outlives them thanks to the joins below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                for (size_t i = 0; i < pairs.size(); ++i) {
                    // Each thread walks the table from its own place.
                    const size_t at = (i + static_cast<size_t>(t) * 9) % pairs.size();
                    if (pairs[at]->Written() != expected[at] ||
                        !pairs[at]->RoundTripDifference().empty()) {
                        ++wrong;
                    }
                }
            }
        });
    }
    // All threads must be joined before the counter is read, and before the vector is destroyed,
    // since destroying a joinable std::thread ends the program.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
