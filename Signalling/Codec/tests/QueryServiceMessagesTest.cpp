// The data-update and catalogue queries, the service address answers, the stream lock, the
// password-change answer and the status answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Signalling/Codec/ChangePWResponseCmdXML.h"
#include "Signalling/Codec/CommonQueryCmdXML.h"
#include "Signalling/Codec/InfoQueryCmdXML.h"
#include "Signalling/Codec/LockStreamCmdXML.h"
#include "Signalling/Codec/ResponseStatusCmdXML.h"
#include "Signalling/Codec/ServiceImplAddrInfoResponseCmdXML.h"
#include "Signalling/Codec/WebServiceImplInfoResponseCmdXML.h"
#include "Signalling/Codec/tests/CodecTestSupport.h"

namespace {

// Builds pairs of written and expected text, one block for each kind of message. The comparison is
// exact, so it also fixes the order of the elements and which of the two declarations a message
// starts with.
std::vector<BodyCase> WrittenQueryServiceBodies() {
    std::vector<BodyCase> cases;
    {
        CommonQueryCmd cmd;
        cmd.CmdType = kCmdDataUpdateQuery;
        cmd.Type = 2;
        const std::string head = std::string(kShortDecl) +
                                 "<Query><CmdType>DataUpdateQuery</CmdType><SN>0</SN><Type>2"
                                 "</Type>";
        // The body is written here, before the record changes, so the same record can serve the
        // next case as well.
        cases.push_back(
            {"data-update query", WriteBody<CommonQueryCmdXML>(cmd), head + "</Query>"});
        // ID is an optional element: while it is empty the body has no ID at all, not an empty
        // one.
        cmd.ID = "x";
        cases.push_back({"data-update query with ID", WriteBody<CommonQueryCmdXML>(cmd),
                         head + "<ID>x</ID></Query>"});
    }
    {
        // SubType is left at its default and still written, as 0, between CmdType and SN.
        InfoQueryCmd cmd;
        cmd.CmdType = kCmdDeviceStatus;
        cmd.SN = 7;
        CopyText(cmd.DeviceID, "All");
        cases.push_back({"info query", WriteBody<InfoQueryCmdXML>(cmd),
                         std::string(kFullDecl) +
                             "<Query><CmdType>DeviceStatus</CmdType><SubType>0</SubType><SN>7"
                             "</SN><DeviceID>All</DeviceID></Query>"});
    }
    {
        WebServiceImplInfoResponseCmd cmd;
        // The DeviceID element takes the record's own identifier, which is empty here, so the one
        // inside Info must not appear. The fields of Info stand directly under Response, without
        // an Info element around them.
        CopyText(cmd.Info.DeviceID, "not sent");
        cmd.Info.IPAddress = "10.0.0.8";
        cmd.Info.Port = 80;
        cases.push_back({"web service", WriteBody<WebServiceImplInfoResponseCmdXML>(cmd),
                         std::string(kFullDecl) +
                             "<Response><CmdType>WebServiceInfoResponse</CmdType><SN>0</SN>"
                             "<DeviceID></DeviceID><ServiceName></ServiceName><IPAddress>"
                             "10.0.0.8</IPAddress><Port>80</Port><WebServiceRoot>"
                             "</WebServiceRoot><WebEleMapPath></WebEleMapPath></Response>"});
    }
    {
        // Unlike the web service answer, this one wraps its fields in an Info element. Empty texts
        // are written as empty elements.
        ServiceImplAddrInfoResponseCmd cmd;
        CopyText(cmd.Info.ServiceID, "S1");
        cmd.Info.Port = 5060;
        cases.push_back({"service address", WriteBody<ServiceImplAddrInfoResponseCmdXML>(cmd),
                         std::string(kFullDecl) +
                             "<Response><CmdType>ServiceImplAddrInfo</CmdType><SN>0</SN>"
                             "<DeviceID></DeviceID><Info><ServiceImplType>0</ServiceImplType>"
                             "<ServiceID>S1</ServiceID><ServiceName></ServiceName><IP></IP>"
                             "<Port>5060</Port><Status>0</Status></Info></Response>"});
    }
    {
        const std::string head =
            std::string(kFullDecl) + "<Query><CmdType>LockStream</CmdType><SN>0</SN>";
        // A default record has the handle -1, so it cannot be mistaken for a lock on stream 0.
        // Enable is written as the digit 0 or 1.
        cases.push_back({"lock default", WriteDefaultBody<LockStreamCmdXML>(),
                         head + "<Handle>-1</Handle><Enable>0</Enable></Query>"});
        LockStreamCmd cmd;
        cmd.Handle = 12;
        cmd.Enable = true;
        cases.push_back({"lock", WriteBody<LockStreamCmdXML>(cmd),
                         head + "<Handle>12</Handle><Enable>1</Enable></Query>"});
    }
    cases.push_back({"password answer", WriteDefaultBody<ChangePWResponseCmdXML>(),
                     std::string(kFullDecl) +
                         "<Response><CmdType>ChangePWResponse</CmdType><SN>0</SN><DeviceID>"
                         "</DeviceID><Enable>0</Enable></Response>"});
    {
        ResponseStatusCmd cmd;
        // Status is set because 0 is not its default; a read without the element gives -1.
        cmd.Status = 0;
        const std::string head = std::string(kShortDecl) +
                                 "<Response><CmdType>ResponseStatus</CmdType><SN>0</SN><Status>0"
                                 "</Status>";
        cases.push_back({"status", WriteBody<ResponseStatusCmdXML>(cmd), head + "</Response>"});
        // Info follows the rule of the query's ID: the element appears only when there is text.
        cmd.Info = "busy";
        cases.push_back({"status with info", WriteBody<ResponseStatusCmdXML>(cmd),
                         head + "<Info>busy</Info></Response>"});
    }
    return cases;
}

TEST(QueryServiceMessagesTest, WritesTheBodiesOfItsTables) {
    // EXPECT lets the loop go on after a mismatch, so one run reports every body that differs, by
    // its name.
    for (const BodyCase& c : WrittenQueryServiceBodies())
        EXPECT_EQ(c.written, c.expected) << c.name;
}

TEST(QueryServiceMessagesTest, InfoQueryNeedsItsFourElements) {
    struct Case {
        std::string body;
        bool accepted;
    };
    // SN is part of the frame, which is why the row without an SN is spelled out by hand.
    auto query = [](const std::string& cmdType, const std::string& subType, const std::string& id) {
        return "<Query>" + cmdType + subType + "<SN>7</SN>" + id + "</Query>";
    };
    const std::string type = "<CmdType>DeviceStatus</CmdType>";
    const std::string sub = "<SubType>0</SubType>";
    const std::string id = "<DeviceID>34020000001320000001</DeviceID>";
    // Presence alone is not enough here. An empty SubType is refused while "abc" is accepted, and
    // an identifier of 21 characters is refused, although the PTZ control message accepts the same
    // one.
    const std::vector<Case> cases = {
        {query(type, sub, id), true},
        {query(type, "", id), false},
        {query(type, "<SubType></SubType>", id), false},
        {query(type, "<SubType>abc</SubType>", id), true},
        {query("<CmdType>Nothing</CmdType>", sub, id), true},
        {query("", sub, id), false},
        {query(type, sub, "<DeviceID>340200000013200000012</DeviceID>"), false},
        {query(type, sub, ""), false},
        {"<Query>" + type + sub + id + "</Query>", false},
    };
    for (const Case& c : cases) {
        InfoQueryCmd cmd;
        ASSERT_EQ(ReadBody<InfoQueryCmdXML>(c.body, cmd), c.accepted) << c.body;
    }
    const InfoQueryCmd unknown = ReadOrFail<InfoQueryCmdXML>(
        query("<CmdType>Nothing</CmdType>", "<SubType>abc</SubType>", id));
    // An unknown command name reads as -1 and a SubType that is no number as 0; neither causes a
    // refusal, so a caller has to check CmdType itself.
    EXPECT_EQ(unknown.CmdType, -1);
    EXPECT_EQ(unknown.SubType, 0);
    EXPECT_EQ(unknown.SN, 7);
    InfoQueryCmd refused;
    EXPECT_FALSE(
        ReadBody<InfoQueryCmdXML>("<Response>" + type + sub + id + "</Response>", refused));
}

TEST(QueryServiceMessagesTest, AddressAnswersReadTheirFieldsWhereTheyStand) {
    // The writer puts these fields directly under Response, and the reader looks only there.
    // Wrapped in Info they are not found, yet the read succeeds with empty values.
    const WebServiceImplInfoResponseCmd wrapped = ReadOrFail<WebServiceImplInfoResponseCmdXML>(
        "<Response><Info><IPAddress>10.0.0.8</IPAddress><Port>80</Port></Info></Response>");
    EXPECT_EQ(wrapped.Info.IPAddress, "");
    EXPECT_EQ(wrapped.Info.Port, 0);
    // The platform names the service identifier "ServerID".
    const ServiceImplAddrInfoResponseCmd service = ReadOrFail<ServiceImplAddrInfoResponseCmdXML>(
        "<Response><Info><ServerID>S1</ServerID><IP>10.0.0.5</IP><Port>5060</Port><Status>1"
        "</Status></Info></Response>");
    // Writing uses the element name ServiceID, while reading must take ServerID into the same
    // field.
    EXPECT_STREQ(service.Info.ServiceID, "S1");
    EXPECT_EQ(service.Info.IP, "10.0.0.5");
    EXPECT_EQ(service.Info.Status, 1);
    // No element is required in this answer, so an empty Response is accepted and leaves the
    // defaults.
    EXPECT_EQ(ReadOrFail<ServiceImplAddrInfoResponseCmdXML>("<Response/>").Info.Port, 0);
}

TEST(QueryServiceMessagesTest, FlagsAndStatusReadByTheirRules) {
    // Any number other than 0 switches the flag on; text that is no number and a missing element
    // both leave it off.
    const std::vector<std::pair<std::string, bool>> enables = {{"<Enable>2</Enable>", true},
                                                               {"<Enable>0</Enable>", false},
                                                               {"<Enable>abc</Enable>", false},
                                                               {"", false}};
    for (const auto& [element, expected] : enables) {
        EXPECT_EQ(ReadOrFail<ChangePWResponseCmdXML>("<Response>" + element + "</Response>").Enable,
                  expected)
            << element;
    }
    // Without its element the status stays -1, which keeps "no status given" apart from an answer
    // with status 0.
    EXPECT_EQ(ReadOrFail<ResponseStatusCmdXML>("<Response><SN>4</SN></Response>").Status, -1);
    EXPECT_EQ(ReadOrFail<LockStreamCmdXML>("<Query><Enable>1</Enable></Query>").Handle, -1);
    ResponseStatusCmd status;
    // The root element has to match: a Status inside Query is not taken as an answer.
    EXPECT_FALSE(ReadBody<ResponseStatusCmdXML>("<Query><Status>0</Status></Query>", status));
}

}  // namespace
