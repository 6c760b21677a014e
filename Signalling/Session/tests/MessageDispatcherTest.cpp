// The routing tables of incoming MESSAGE bodies, checked row by row against the table the
// platform's protocol gives, and the text rules of root and CmdType.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Signalling/Session/MessageDispatcher.h"

namespace kvsokeltest {
namespace message_dispatcher_test {

using SOKEL_LIB::MessageDispatcher;
using SOKEL_LIB::MessageRoute;

// One expected route. The handler text is compared with MessageRoute::handlerName, so renaming a
// handler in the library means changing its row here as well.
struct Row {
    const char* root;
    const char* cmdType;
    const char* handler;
};

// Written from the protocol's tables, independently of the library's.
const Row kRows[] = {
    {"Query", "CameraList", "OnQueryCameraList"},
    {"Query", "PrivilegeCatalog", "OnQueryPrivilegeCatalog"},
    {"Query", "CustomGroupCatalog", "OnQueryCustomGroupCatalog"},
    {"Query", "CustomGroupTempCatalog", "OnQueryCustomGroupTempCatalog"},
    {"Query", "CustomGroupTemp", "OnQueryCustomGroupTemp"},
    {"Query", "SceneCatalog", "OnQuerySceneCatalog"},
    {"Query", "AssetCatalog", "OnQueryAssetCatalog"},
    {"Query", "MonitorWallList", "OnQueryMonitorWallList"},
    {"Query", "DeviceStatus", "OnQueryDeviceStatus"},
    {"Query", "RecordInfo", "OnQueryRecordInfo"},
    {"Query", "DepartmentList", "OnQueryDepartmentList"},
    {"Query", "UserIDInfo", "OnQueryUserIDInfo"},
    {"Query", "DecOutChannCatalog", "OnQueryDecOutChannCatalog"},
    {"Query", "DecStrategyCatalog", "OnQueryDecStrategyCatalog"},
    {"Query", "RecordMark", "OnQueryRecordMark"},
    {"Query", "ServiceImplAddrInfo", "OnQueryServiceImplAddrInfo"},
    {"Query", "EmergencyRequest", "OnQueryEmergencyRequest"},
    {"Query", "ChangePWRequest", "OnQueryChangePWRequest"},
    {"Query", "AddDecStrategy", "OnQueryAddDecStrategy"},
    {"Query", "AddSpecDecOutTour", "OnQueryAddSpecDecOutTour"},
    {"Query", "AddSpecDecDisTourList", "OnQueryAddSpecDecDisTourList"},
    {"Query", "ReplaceSpecDecDisTourList", "OnQueryReplaceSpecDecDisTourList"},
    {"Query", "DelDecStrategy", "OnQueryDelDecStrategy"},
    {"Query", "DelSpecDecOutTour", "OnQueryDelSpecDecOutTour"},
    {"Query", "DelSpecDecDisTourList", "OnQueryDelSpecDecDisTourList"},
    {"Query", "AddDecStrategyByID", "OnQueryAddDecStrategyByID"},
    {"Query", "AddSpecDecOutTourByID", "OnQueryAddSpecDecOutTourByID"},
    {"Query", "AddSpecDecDisTourListByID", "OnQueryAddSpecDecDisTourListByID"},
    {"Query", "ReplaceSpecDecDisTourListByID", "OnQueryReplaceSpecDecDisTourListByID"},
    {"Query", "SetSpecDecDisStrategyAutoDec", "OnQuerySetSpecDecDisStrategyAutoDec"},
    {"Query", "DataUpdateQuery", "OnQueryDataUpdateQuery"},
    {"Query", "DeviceInfoSyncQuery", "OnQueryDeviceInfoSyncQuery"},
    {"Response", "CameraList", "OnResponseCameraList"},
    {"Response", "PrivilegeCatalog", "OnResponsePrivilegeCatalog"},
    {"Response", "CustomGroupTempCatalog", "OnResponseCustomGroupTempCatalog"},
    {"Response", "CustomGroupTemp", "OnResponseCustomGroupTemp"},
    {"Response", "SceneCatalog", "OnResponseSceneCatalog"},
    {"Response", "AssetCatalog", "OnResponseAssetCatalog"},
    {"Response", "MonitorWallList", "OnResponseMonitorWallList"},
    {"Response", "RecordInfo", "OnResponseRecordInfo"},
    {"Response", "DepartmentList", "OnResponseDepartmentList"},
    {"Response", "UserIDInfo", "OnResponseUserIDInfo"},
    {"Response", "DecOutChannCatalog", "OnResponseDecOutChannCatalog"},
    {"Response", "DecStrategyCatalog", "OnResponseDecStrategyCatalog"},
    {"Response", "CustomGroupCatalog", "OnResponseCustomGroupCatalog"},
    {"Response", "RecordMark", "OnResponseRecordMark"},
    {"Response", "EmergencyResponse", "OnResponseEmergencyResponse"},
    {"Response", "ChangePWResponse", "OnResponseChangePWResponse"},
    {"Response", "ResponseStatus", "OnResponseResponseStatus"},
    {"Response", "ServiceImplAddrInfo", "OnResponseServiceImplAddrInfo"},
    {"Response", "WebServiceInfoResponse", "OnResponseWebServiceInfoResponse"},
    {"Response", "DataUpdateResponse", "OnResponseDataUpdateResponse"},
    {"Response", "DeviceInfoSyncResponseEx", "OnResponseDeviceInfoSyncResponseEx"},
    {"Notify", "Keepalive", "OnNotifyKeepalive"},
    {"Notify", "DecStrategy", "OnNotifyDecStrategy"},
    {"Notify", "DecStrategySync", "OnNotifyDecStrategySync"},
    {"Notify", "SynRunningDecStrategy", "OnNotifySynRunningDecStrategy"},
    {"Notify", "DeviceOnOffStatusList", "OnNotifyDeviceOnOffStatusList"},
    {"Notify", "ServiceImplStatus", "OnNotifyServiceImplStatus"},
    {"Notify", "ServerTiming", "OnNotifyServerTiming"},
    {"Notify", "DeviceTiming", "OnNotifyDeviceTiming"},
    {"Notify", "VodAlarmInfo", "OnNotifyVodAlarmInfo"},
    {"Notify", "GrabDevice", "OnNotifyGrabDevice"},
    {"Notify", "ClientTriggerInfo", "OnNotifyClientTriggerInfo"},
    {"Notify", "RecordTriggerInfo", "OnNotifyRecordTriggerInfo"},
    {"Notify", "ClientUserReLogin", "OnNotifyClientUserReLogin"},
    {"Notify", "UpdateDecOutStrategyPos", "OnNotifyUpdateDecOutStrategyPos"},
    {"Notify", "CommonMsgNotify", "OnNotifyCommonMsgNotify"},
    {"Notify", "UpdateRTStreamLevelNotify", "OnNotifyUpdateRTStreamLevelNotify"},
    {"Notify", "ForceUserOffline", "OnNotifyForceUserOffline"},
    {"Notify", "RestartEncoder", "OnNotifyRestartEncoder"},
    {"Notify", "RestartDecoder", "OnNotifyRestartDecoder"},
    {"Notify", "GatewayIDNotify", "OnNotifyGatewayIDNotify"},
    {"Notify", "DataUpdateNotify", "OnNotifyDataUpdateNotify"},
    {"Notify", "SubscribeGPSInfo", "OnNotifySubscribeGPSInfo"},
    {"Notify", "NotifyGPSInfo", "OnNotifyNotifyGPSInfo"},
    {"Upload", "Scene", "OnUploadScene"},
    {"Upload", "SceneCamera", "OnUploadSceneCamera"},
    {"Upload", "CustomGroup", "OnUploadCustomGroup"},
    {"Upload", "CustomGroupCamera", "OnUploadCustomGroupCamera"},
    {"Upload", "RecordMark", "OnUploadRecordMark"},
};

// Builds a body in the exact form the routes expect: a declaration, a root without attributes, and
// CmdType as its first element. The rest goes in after SN and just before the closing root tag,
// which is where tests put PTZCmd or OperateType.
std::string Body(const std::string& root, const std::string& cmdType,
                 const std::string& rest = "") {
    return "<?xml version=\"1.0\"?><" + root + "><CmdType>" + cmdType + "</CmdType><SN>7</SN>" +
           rest + "</" + root + ">";
}

// Reduces the selected routes to their handler names, in the order Select gives them, so comparing
// the result checks the order as well as the set. The null argument says that the caller doesn't
// want to know whether a root was found.
std::vector<std::string> Names(const std::string& body) {
    std::vector<std::string> names;
    for (const MessageRoute* r : MessageDispatcher::Select(body.c_str(), nullptr)) {
        names.push_back(r->handlerName);
    }
    return names;
}

// Comparing with a list of one name makes a missing, a wrong and an additional handler all fail.
// Root and CmdType count together: CameraList goes to OnQueryCameraList under Query but to
// OnResponseCameraList under Response.
TEST(MessageDispatcherTest, EveryRowRoutesItsRootAndCmdTypeToItsHandlerOnly) {
    for (const Row& row : kRows) {
        // Names the row in each failure message. As the check is an EXPECT, the remaining rows are
        // still tested after one fails.
        SCOPED_TRACE(std::string(row.root) + "/" + row.cmdType);
        EXPECT_EQ(Names(Body(row.root, row.cmdType)), std::vector<std::string>{row.handler});
    }
}

// For Control the two routes are independent matches on the body's text, so a single body can
// select none, one or both of them.
TEST(MessageDispatcherTest, ControlBodiesGoByTheTextTheyHoldPtzFirst) {
    // DeviceControl has no route of its own; the PTZCmd element alone selects the handler, as the
    // last check of this test confirms by leaving it out.
    EXPECT_EQ(Names(Body("Control", "DeviceControl", "<PTZCmd>A50F01</PTZCmd>")),
              std::vector<std::string>{"OnControlPTZCmd"});
    EXPECT_EQ(Names(Body("Control", "DecStrategy")),
              std::vector<std::string>{"OnControlDecStrategy"});
    // Both texts are present, so both handlers are selected, and OnControlPTZCmd has to come
    // first. The outer parentheses keep the macro from splitting its arguments at the comma inside
    // the braces.
    EXPECT_EQ(Names(Body("Control", "DecStrategy", "<PTZCmd>A50F01</PTZCmd>")),
              (std::vector<std::string>{"OnControlPTZCmd", "OnControlDecStrategy"}));
    EXPECT_TRUE(Names(Body("Control", "DeviceControl")).empty());
}

// Two unrelated CmdTypes lead to the same handler, so under this root the CmdType doesn't take
// part in the choice.
TEST(MessageDispatcherTest, SubscribeBodiesGoToTheSubscribeHandlerWhateverTheirCmdType) {
    EXPECT_EQ(Names(Body("Subscribe", "SubscribeDecWall")),
              std::vector<std::string>{"OnSubscribe"});
    EXPECT_EQ(Names(Body("Subscribe", "StatusSubscribe")), std::vector<std::string>{"OnSubscribe"});
}

// Here root and CmdType are the same for two handlers, and only the OperateType in the body
// decides: 3 goes to the delete handler, while 0, 1 and 2 go to the catalog handler.
TEST(MessageDispatcherTest, StrategyUploadsGoByTheirOperateType) {
    // Common tail of the uploads below, so that these bodies differ in nothing but their
    // OperateType.
    std::string list = "<SumNum>0</SumNum><DeviceID>12345678901234567890</DeviceID>";
    EXPECT_EQ(Names(Body("Upload", "DecStrategyCatalog", "<OperateType>3</OperateType>" + list)),
              std::vector<std::string>{"OnUploadDeleteDecStrategy"});
    for (const char* type : {"0", "1", "2"}) {
        EXPECT_EQ(Names(Body("Upload", "DecStrategyCatalog",
                             std::string("<OperateType>") + type + "</OperateType>" + list)),
                  std::vector<std::string>{"OnUploadDecStrategyCatalog"});
    }
    // The body breaks off before any OperateType, so neither handler may be chosen. Falling back
    // to one of them would treat a damaged message as a real upload or deletion.
    EXPECT_TRUE(
        Names("<?xml version=\"1.0\"?><Upload><CmdType>DecStrategyCatalog</CmdType><").empty());
}

// Matching is on exact text, with no trimming, case folding or partial match. The CmdType Catalog,
// for example, is the tail of SceneCatalog and other Response rows and must still select nothing.
TEST(MessageDispatcherTest, TextsThatAreNotExactlyARowRouteNowhere) {
    // The expected flag separates two kinds of failure: a body that has a root but no fitting
    // route, and a body in which no root can be found. Select returns an empty list for both, so
    // only the flag tells them apart. A root counts as found even when it is unknown or the
    // declaration is missing.
    struct Case {
        const char* name;
        std::string body;
        bool rootFound;
    } cases[] = {
        {"no declaration", "<Query><CmdType>CameraList</CmdType></Query>", true},
        {"root with attributes",
         "<?xml version=\"1.0\"?><Query xmlns=\"x\"><CmdType>CameraList</CmdType></Query>", true},
        {"blank around CmdType", Body("Query", " CameraList"), true},
        {"CmdType of another root", Body("Response", "Catalog"), true},
        {"unknown root", Body("Answer", "CameraList"), true},
        {"lower-case root", Body("query", "CameraList"), true},
        {"no root at all", "CameraList", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of the expected value, so the check below also fails if Select
        // leaves the flag untouched.
        bool rootFound = !c.rootFound;
        EXPECT_TRUE(MessageDispatcher::Select(c.body.c_str(), &rootFound).empty());
        EXPECT_EQ(rootFound, c.rootFound);
    }
}

// Complements the row by row test, which can't notice a route that exists only in the library. A
// route added there without a row here makes the totals differ, and so does one entered twice.
TEST(MessageDispatcherTest, TheTablesHoldEveryRowOnceAndNothingElse) {
    // The rows above, the two Control rows, the two strategy upload rows and Subscribe.
    EXPECT_EQ(MessageDispatcher::Routes().size(), std::size(kRows) + 5);
}

}  // namespace message_dispatcher_test
}  // namespace kvsokeltest
