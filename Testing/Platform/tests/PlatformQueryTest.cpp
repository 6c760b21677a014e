/*
 * Checks how the platform answers the MANSCDP messages that a logged-in client sends. SendMessage
 * returns only the SIP answer; the content of a query comes back as separate requests to the
 * client. Tests therefore check the status, wait for the expected number of requests and then
 * parse the recorded bodies with the helpers below. Other tests look at the platform's own record
 * of a command, or switch its refusals and keepalive answers while it runs.
 */
#include <tinyxml.h>

#include "Platform/Win/CodePage.h"
#include "Testing/Platform/ManscdpText.h"
#include "Testing/Platform/tests/PlatformFixture.h"

using namespace kvtest;

namespace {

// A MANSCDP body as the client's codec writes it: GBK bytes on one line.
std::string Body(const std::string& utf8) {
    std::string gbk;
    EXPECT_TRUE(kvwin::Utf8ToAnsi(utf8, gbk));
    return gbk;
}

// Builds a query for one fixed DeviceID. `extra` goes in as raw XML after it, so it must be well
// formed. The platform repeats `sn` in its answers, which is how a test ties them to the query.
std::string QueryBody(const std::string& cmdType, int sn, const std::string& extra = "") {
    return Body("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?><Query><CmdType>" +
                cmdType + "</CmdType><SN>" + std::to_string(sn) +
                "</SN><DeviceID>34020000001310000001</DeviceID>" + extra + "</Query>");
}

// One part of a list answer: sumNum is the total over all parts, num the count this part claims.
// Five cameras in parts of two give sumNum 5 three times and num 2, 2 and 1. Entries of ids and
// names with the same index belong to the same Item.
struct ReceivedPart {
    ManscdpHeader header;
    int sumNum = -1;
    int num = -1;
    std::vector<std::string> ids;    // DeviceID of each Item
    std::vector<std::string> names;  // Name of each Item, as UTF-8
};

// Parses one part; `list` names the element directly below the root that holds the Items. The body
// must have a root element, and each Item a DeviceID and a Name with text.
ReceivedPart ReadPart(const std::string& body, const char* list) {
    ReceivedPart part;
    EXPECT_TRUE(ReadManscdpHeader(body, &part.header));
    // atoi gives 0 for text without a number, so the default of -1 does not outlive this line.
    part.sumNum = std::atoi(ManscdpChildText(body, "SumNum").c_str());
    TiXmlDocument document;
    // The legacy encoding makes TinyXML keep the bytes as they are, whatever the XML declaration
    // says. The names are GBK and are converted one by one below.
    document.Parse(body.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    const TiXmlElement* items = document.RootElement()->FirstChildElement(list);
    // Without the list, num stays -1 and ids stays empty, so a caller that compares num with the
    // number of ids sees a mismatch.
    if (items == nullptr) {
        return part;
    }
    items->QueryIntAttribute("Num", &part.num);
    for (const TiXmlElement* item = items->FirstChildElement("Item"); item != nullptr;
         item = item->NextSiblingElement("Item")) {
        part.ids.push_back(item->FirstChildElement("DeviceID")->GetText());
        std::string name;
        kvwin::AnsiToUtf8(item->FirstChildElement("Name")->GetText(), name);
        part.names.push_back(name);
    }
    return part;
}

}  // namespace

// The parameter is the transport passed to Client(), so the same catalogue test runs over UDP and
// over TCP.
class PlatformQuery : public PlatformFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(PlatformQuery, AnswersTheCameraCatalogueInPartsWithTheQuerySn) {
    PlatformOptions options = DefaultOptions();
    // The catalogue has five cameras, so parts of two make three answers, the last with one
    // camera.
    options.partSize = 2;
    StartPlatform(options);
    client_ = Client(GetParam());
    ASSERT_EQ(client_->SendMessage(QueryBody("CameraList", 17)).status, 200);
    ASSERT_TRUE(client_->WaitForIncoming(3, SofiaTestClient::kTimeout));

    std::vector<std::string> ids;
    std::vector<int> nums;
    for (const SofiaTestClient::Incoming& incoming : client_->IncomingRequests()) {
        const ReceivedPart part = ReadPart(incoming.body, "DeviceList");
        EXPECT_EQ(part.header.root, "Response");
        EXPECT_EQ(part.header.cmdType, "CameraList");
        EXPECT_EQ(part.header.sn, 17);
        EXPECT_EQ(part.sumNum, 5);
        EXPECT_EQ(part.num, static_cast<int>(part.ids.size()));
        nums.push_back(part.num);
        ids.insert(ids.end(), part.ids.begin(), part.ids.end());
        // Only the part that begins with the first camera has its name checked. ReadPart fills ids
        // and names in pairs, so a name also guarantees ids[0].
        if (!part.names.empty() && part.ids[0] == "34020000001310000001") {
            EXPECT_EQ(part.names[0], u8"东门入口");
        }
    }
    EXPECT_EQ(nums, (std::vector<int>{2, 2, 1}));
    EXPECT_EQ(ids, (std::vector<std::string>{"34020000001310000001", "34020000001310000002",
                                             "34020000001310000003", "34020000001310000004",
                                             "34020000001320000001"}));
    // Names travel as GBK: the two bytes of the first character of "东门入口".
    const std::string first = client_->IncomingRequests()[0].body;
    // This looks at the raw body, because ReadPart has already converted its names to UTF-8.
    EXPECT_NE(first.find("\xB6\xAB\xC3\xC5"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Transports, PlatformQuery, ::testing::Values("udp", "tcp"));

class PlatformMessages : public PlatformFixture {};

TEST_F(PlatformMessages, AnswersAGeneratedCatalogueInPartsOfAHundred) {
    PlatformOptions options = DefaultOptions();
    // partSize keeps its default here: 1000 cameras in ten requests make 100 a part. The total of
    // 1000 also shows that the five catalogue cameras are not added to the generated ones.
    options.generatedCameras = 1000;
    StartPlatform(options);
    client_ = Client("tcp");
    ASSERT_EQ(client_->SendMessage(QueryBody("CameraList", 3)).status, 200);
    ASSERT_TRUE(client_->WaitForIncoming(10, SofiaTestClient::kTimeout));
    std::size_t cameras = 0;
    for (const auto& incoming : client_->IncomingRequests()) {
        const ReceivedPart part = ReadPart(incoming.body, "DeviceList");
        EXPECT_EQ(part.sumNum, 1000);
        EXPECT_EQ(part.header.sn, 3);
        cameras += part.ids.size();
    }
    EXPECT_EQ(cameras, 1000u);
    // The wait above is met as soon as ten requests are in, so this line is what notices an extra
    // part that has arrived by now.
    EXPECT_EQ(client_->IncomingRequests().size(), 10u);
}

TEST_F(PlatformMessages, RecordsCommandsWithWhatTheyCarry) {
    StartPlatform();
    client_ = Client();
    const std::string ptz = Body(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?><Control>"
        "<CmdType>DeviceControl</CmdType><SN>9</SN><DeviceID>34020000001320000001</DeviceID>"
        "<PTZCmd>A50F4D1000001021</PTZCmd><Info><ControlPriority>1</ControlPriority></Info>"
        "</Control>");
    ASSERT_EQ(client_->SendMessage(ptz).status, 200);
    ReceivedRequest command;
    // The platform also records the REGISTER requests of the login, so the command is picked by
    // its CmdType and copied out for the checks.
    ASSERT_TRUE(platform_->WaitForRequest(
        [](const ReceivedRequest& r) { return r.cmdType == "DeviceControl"; },
        std::chrono::seconds(5), &command));
    EXPECT_EQ(command.root, "Control");
    EXPECT_EQ(command.sn, 9);
    EXPECT_EQ(command.deviceId, "34020000001320000001");
    EXPECT_EQ(command.status, 200);
    EXPECT_EQ(ManscdpChildText(command.body, "PTZCmd"), "A50F4D1000001021");
    EXPECT_EQ(ManscdpChildText(command.body, "Info/ControlPriority"), "1");
}

TEST_F(PlatformMessages, FollowsAStrategyEditWithItsResponseStatus) {
    StartPlatform();
    client_ = Client();
    // The 200 for the edit does not carry its result. That comes in a separate ResponseStatus with
    // the edit's SN, and its Status is the value set here.
    platform_->SetStrategyStatus(-5);
    const std::string edit = Body(
        "<?xml version=\"1.0\" ?><Query><CmdType>DelDecStrategy</CmdType>"
        "<SN>42</SN><DeviceID>34020000002200000001</DeviceID></Query>");
    ASSERT_EQ(client_->SendMessage(edit).status, 200);
    ASSERT_TRUE(client_->WaitForIncoming(1, SofiaTestClient::kTimeout));
    const std::string answer = client_->IncomingRequests()[0].body;
    ManscdpHeader header;
    ASSERT_TRUE(ReadManscdpHeader(answer, &header));
    EXPECT_EQ(header.root, "Response");
    EXPECT_EQ(header.cmdType, "ResponseStatus");
    EXPECT_EQ(header.sn, 42);
    EXPECT_EQ(ManscdpChildText(answer, "Status"), "-5");
}

TEST_F(PlatformMessages, AnswersOnDemandAndRefusesWhatIsNotXml) {
    StartPlatform();
    client_ = Client();
    // The refusal holds for one CmdType: 403 becomes the SIP status and -1301 the body of the
    // answer.
    platform_->RefuseMessages("DeviceControl", 403, "-1301");
    const SofiaTestClient::Answer refused = client_->SendMessage(Body(
        "<?xml version=\"1.0\" ?><Control><CmdType>DeviceControl</CmdType><SN>1</SN></Control>"));
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.body, "-1301");
    // This text has no CmdType the refusal could match; it gets 400 because it does not parse.
    EXPECT_EQ(client_->SendMessage("this is < not XML").status, 400);
}

TEST_F(PlatformMessages, LeavesKeepalivesUnansweredOnDemand) {
    StartPlatform();
    client_ = Client();
    const std::string keepalive = Body(
        "<?xml version=\"1.0\" ?><Notify><CmdType>Keepalive</CmdType><SN>5</SN>"
        "<DeviceID>34020000002220000001</DeviceID><Status>OK</Status></Notify>");
    platform_->AnswerKeepalives(false);
    // Sent asynchronously, because a blocking call would hold up the test while the platform stays
    // silent.
    std::future<SofiaTestClient::Answer> silent = client_->SendMessageAsync(keepalive);
    // The first keepalive must have reached the platform before answers are switched on again; if
    // it came later, it would be answered and the test would prove nothing.
    ASSERT_TRUE(
        platform_->WaitForRequest([](const ReceivedRequest& r) { return r.cmdType == "Keepalive"; },
                                  std::chrono::seconds(5)));
    platform_->AnswerKeepalives(true);
    // The later keepalive is answered while the silenced one still waits.
    EXPECT_EQ(client_->SendMessage(keepalive).status, 200);
    // A wait of zero only looks at the future: switching answers on must not answer the earlier
    // keepalive after the fact.
    EXPECT_NE(silent.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    // The platform drops the silenced request when it stops, so the client's stack need not
    // wait out its transaction.
    platform_.reset();
    // Ready means only that the call has ended; its status is not checked. TearDown resets
    // platform_ once more, which does nothing on an empty pointer.
    EXPECT_EQ(silent.wait_for(SofiaTestClient::kTimeout), std::future_status::ready);
}

// Mended: a status query (as a client sends after it logged in again) was answered with its 200
// alone, so the client's trees kept every camera off line.
TEST_F(PlatformFixture, AStatusQueryIsAnsweredWithEveryCamerasCurrentStatus) {
    StartPlatform();
    client_ = Client("udp");
    // These changes come before the query so that its answer has to show the current state and not
    // the catalogue's. Each one also sends the client a notice.
    ASSERT_EQ(platform_->SendDeviceOnOff("34020000001310000001", false), 200);
    ASSERT_EQ(platform_->SendDeviceOnOff("34020000001310000002", true), 200);
    // Both notices must be in before the query goes out, so that the answer is the third request,
    // at index 2.
    ASSERT_TRUE(client_->WaitForIncoming(2, SofiaTestClient::kTimeout));
    const std::string query = Body(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?><Query><CmdType>DeviceStatus"
        "</CmdType><SubType>0</SubType><SN>5</SN><DeviceID>All</DeviceID></Query>");
    ASSERT_EQ(client_->SendMessage(query).status, 200);
    ASSERT_TRUE(client_->WaitForIncoming(3, SofiaTestClient::kTimeout));
    const std::string body = client_->IncomingRequests()[2].body;
    ManscdpHeader header;
    ASSERT_TRUE(ReadManscdpHeader(body, &header));
    EXPECT_EQ(header.root, "Notify");
    EXPECT_EQ(header.cmdType, "DeviceOnOffStatusList");
    TiXmlDocument document;
    document.Parse(body.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    // Keyed by camera ID, so the order of the Items in the answer does not matter. If an ID came
    // twice, its last values would count.
    std::map<std::string, std::string> online;
    std::map<std::string, std::string> types;
    for (const TiXmlElement* item =
             document.RootElement()->FirstChildElement("DeviceList")->FirstChildElement("Item");
         item != nullptr; item = item->NextSiblingElement("Item")) {
        const std::string id = item->FirstChildElement("DeviceID")->GetText();
        online[id] = item->FirstChildElement("Online")->GetText();
        types[id] = item->FirstChildElement("Type")->GetText();
    }
    const std::map<std::string, std::string> expected = {
        {"34020000001310000001", "OFFLINE"},  // the platform's own change
        {"34020000001310000002", "ONLINE"},   // OFF in the catalogue, then on line
        {"34020000001310000003", "ONLINE"},
        {"34020000001310000004", "ONLINE"},
        {"34020000001320000001", "ONLINE"}};
    EXPECT_EQ(online, expected);
    // The type matches digits 11 to 13 of the ID, which are 132 here and 131 in the other four
    // cameras.
    EXPECT_EQ(types["34020000001320000001"], "132");
}
