// Every row of the routing tables, driven through the fake SIP layer in both modes: a peer's
// request (the SIP answer, with and without a notifier, and the callback with its arguments)
// and the answer to a MESSAGE of ours carrying the same body (which answer slot woke).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/MessageDispatcher.h"
#include "Signalling/Session/tests/CallbackRecorder.h"
#include "Signalling/Session/tests/FakeSignalling.h"
#include "Signalling/Session/tests/HandlerTestAccess.h"
#include "Signalling/Session/tests/SipAnswer.h"

namespace kvsokeltest {
namespace handler_table_test {

using SOKEL_LIB::HandlerTestAccess;
using SOKEL_LIB::NetSessionImpl;

// Bounds the polling in CollectorsIdle, so a collector that never ends fails its test instead of
// hanging the run.
constexpr auto kDeadline = std::chrono::seconds(10);
// Twenty digits, of which the eleventh to thirteenth are the type code: 3402000000, 131, 0000001.
// The device sync row sends the same 131 as its DeviceType.
constexpr const char* kCamera = "34020000001310000001";  // type code 131
constexpr const char* kStrategy = "41010000002400000001";
constexpr const char* kOther = "41010000002400000002";
// The callback of a row whose handler another area owns: not looked at here.
const std::string kUnchecked = "*";

// One message body with all that is expected of it. It is an aggregate that A, B and the
// subscription row fill by position, so a new field belongs at the end with a default, or those
// initialisers shift. The body is used three times by the test: as an answer, then as a request
// without and with a notifier.
struct Row {
    std::string handler;
    std::string body;
    SipAnswer withNotifier = SipAnswer::k200;
    SipAnswer withoutNotifier = SipAnswer::k200;
    // Compared as a whole, arguments included. The value kUnchecked switches the callback checks
    // off, while an empty text demands that no callback comes.
    std::string callback;  // the recorded text; empty: none
    std::string slot;      // the slot of answer mode; empty: none
    // When set, the test waits for the callback and for the collector to end, because draining the
    // fake SIP layer does not cover work done on a collector.
    bool later = false;    // the callback comes from a strategy collector
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so a
// failure shows the handler name and not the whole XML body.
void PrintTo(const Row& row, std::ostream* out) { *out << row.handler; }

// Variant A answers first; variant B only with a notifier.
Row A(std::string handler, std::string body, std::string callback, std::string slot) {
    // The trailing field later is left at false; the rows that need it set it on the returned
    // value.
    return Row{std::move(handler), std::move(body),     SipAnswer::k200,
               SipAnswer::k200,    std::move(callback), std::move(slot)};
}
// The empty slot is part of the variant: the same body delivered as an answer must wake nothing.
// The missing notifier must leave the request without a SIP answer.
Row B(std::string handler, std::string body, std::string callback) {
    return Row{std::move(handler), std::move(body),     SipAnswer::k200,
               SipAnswer::kNone,   std::move(callback), ""};
}

// Both parameters mention Record, so a record paired with the getter of another type does not
// compile. A getter that reports failure records a non-fatal test failure, and the row is still
// built with whatever text the getter left.
template <typename Record>
std::string Xml(const Record& record, bool (*get)(const Record&, std::string&)) {
    std::string xml;
    if (!get(record, xml)) ADD_FAILURE() << "a body of the table does not build";
    return xml;
}

// Directory queries hold the id as a split DeviceCode rather than as text, so the constant has to
// pass through SplitDeviceCode before it can be stored.
DeviceCode CodeOf(const char* id) {
    DeviceCode code;
    SplitDeviceCode(id, code);
    return code;
}

// The camera, department, decoder output and strategy catalogue queries share this record. They
// differ in CmdType and SN alone, so the rows also show that routing tells them apart by the
// command type.
std::string DirQuery(int cmdType, int sn) {
    DeviceDirInfoQueryCmd r;
    r.CmdType = cmdType;
    r.SN = sn;
    r.DeviceID = CodeOf(kCamera);
    return Xml(r, GetDeviceDirInfoQueryCmdXML);
}

// The default subType of 0 serves the rows whose callback shows no sub type. The privilege row
// passes 3 and expects it back as the first argument.
std::string InfoQuery(int cmdType, int sn, int subType = 0) {
    InfoQueryCmd r;
    r.CmdType = cmdType;
    r.SN = sn;
    r.SubType = subType;
    CopyText(r.DeviceID, kCamera);
    return Xml(r, GetInfoQueryCmdXML);
}

// Used both for a strategy sent alone and for one inside a list. The expected texts show its id or
// the list size, so the name is there to fill the record and is not checked.
KvDOMAIN::DecStrategy Strategy(const char* id) {
    KvDOMAIN::DecStrategy s;
    CopyText(s.DecStrategyID, id);
    CopyText(s.Name, "wall");
    return s;
}

// The expected texts of the two rows built from this show T1 alone; the strategy and output ids
// are sent but not compared.
KvDOMAIN::SpecDecOutTourID OutTourId() {
    KvDOMAIN::SpecDecOutTourID id;
    id.DecStrategyID = kStrategy;
    id.DecOutStrategyID = "O1";
    id.DecOutTourId = "T1";
    return id;
}

// The by-id form of a tour list: plain ids instead of tour records. The recorder shows it as
// W1/[D1 D2], so both the ids and their order are checked.
KvDOMAIN::SpecDecDisTourIDList DisTourIds() {
    KvDOMAIN::SpecDecDisTourIDList ids;
    ids.DecStrategyID = kStrategy;
    ids.DecOutStrategyID = "O1";
    ids.DecOutTourId = "T1";
    ids.DecDisStrategyID = "W1";
    ids.DecDisTourIDs = {"D1", "D2"};
    return ids;
}

// The full form of a tour list, shown by the recorder as W1/n=2. A wrong count is caught here, a
// wrong tour id is not.
KvDOMAIN::SpecDecDisTourList DisTours() {
    KvDOMAIN::SpecDecDisTourList list;
    CopyText(list.DecStrategyID, kStrategy);
    CopyText(list.DecDisStrategyID, "W1");
    list.DecDisTourList.resize(2);
    CopyText(list.DecDisTourList[0].DecDisTourID, "D1");
    CopyText(list.DecDisTourList[1].DecDisTourID, "D2");
    return list;
}

// SN runs from 11 to 42 with a value of its own for each row, so an expected text cannot match by
// a number left over from another row. Rows up to 28 are of variant A, those from 29 on of variant
// B.
std::vector<Row> QueryRows() {
    std::vector<Row> rows;
    rows.push_back(
        A("OnQueryCameraList", DirQuery(kCmdCameraList, 11), "onQueryCamera(11)", "camera"));
    // The callback takes the sub type before SN: 3, then 12. The differing values make swapped
    // arguments visible.
    rows.push_back(A("OnQueryPrivilegeCatalog", InfoQuery(kCmdPrivilegeCatalog, 12, 3),
                     "onQueryPurview(3,12)", "privilege"));
    rows.push_back(A("OnQueryCustomGroupCatalog", InfoQuery(kCmdCustomGroupCatalog, 13),
                     "onQueryCustomGroupDir(13)", "customGroup"));
    rows.push_back(A("OnQueryCustomGroupTempCatalog", InfoQuery(kCmdCustomGroupTempCatalog, 14),
                     "onQueryCustomGroupTemplateDir(14)", "templateCatalog"));
    // This query is about one template, so the callback also receives the DeviceID of the body,
    // ahead of SN. The catalogue query above expects SN alone.
    rows.push_back(A("OnQueryCustomGroupTemp", InfoQuery(kCmdCustomGroupTemp, 15),
                     std::string("onQueryCustomGroupTemp(") + kCamera + ",15)", "templateContent"));
    rows.push_back(
        A("OnQuerySceneCatalog", InfoQuery(kCmdSceneCatalog, 16), "onQuerySceneDir(16)", "scene"));
    rows.push_back(
        A("OnQueryAssetCatalog", InfoQuery(kCmdAssetCatalog, 17), "onQueryAssetDir(17)", "asset"));
    rows.push_back(A("OnQueryMonitorWallList", InfoQuery(kCmdMonitorWallList, 18),
                     "onQueryMonitorWall(18)", "monitorWall"));
    rows.push_back(A("OnQueryDeviceStatus", InfoQuery(kCmdDeviceStatus, 19),
                     std::string("onQueryDeviceStatus(") + kCamera + ",19)", "deviceStatusQuery"));
    {
        // The row with the most conversions. The end time is sent with a T between date and time
        // and expected with a space, like the start time: 2024-01-02T04:05:06 becomes 2024-01-02
        // 04:05:06. The types 1 and 4 arrive as the single number 5. The search target 2 comes
        // before SN 20 in the callback.
        RecordInfoQueryCmd r;
        r.SN = 20;
        CopyText(r.DeviceID, kCamera);
        // The two times and the type list each have a Has flag beside the value, and all three are
        // set here because the expected text contains all three.
        r.HasStartTime = true;
        r.StartTime = "2024-01-02 03:04:05";
        r.HasEndTime = true;
        r.EndTime = "2024-01-02T04:05:06";
        r.SearchTarget = 2;
        r.HasType = true;
        r.Type = {1, 4};
        rows.push_back(A("OnQueryRecordInfo", Xml(r, GetRecordInfoQueryCmdXML),
                         std::string("onSearchRecordFileByTime(") + kCamera +
                             ",2,20,2024-01-02 03:04:05,2024-01-02 04:05:06,5)",
                         "recordSearch"));
    }
    rows.push_back(A("OnQueryDepartmentList", DirQuery(kCmdDepartmentList, 21),
                     "onQueryDepartment(21)", "department"));
    {
        UserIDInfoQueryCmd r;
        r.SN = 22;
        rows.push_back(A("OnQueryUserIDInfo", Xml(r, GetUserIDInfoQueryCmdXML),
                         "onQueryUserIDInfo(22)", "userInfo"));
    }
    rows.push_back(A("OnQueryDecOutChannCatalog", DirQuery(kCmdDecOutChannCatalog, 23),
                     "onQueryDecOutChann(23)", "decOutChann"));
    rows.push_back(A("OnQueryDecStrategyCatalog", DirQuery(kCmdDecStrategyCatalog, 24),
                     "onQueryDecStrategy(24)", "strategyCatalog"));
    {
        // Only the end time is given. The start time left unset must reach the callback as null,
        // in its own place before the end time, and not shift the arguments.
        RecordMarkQueryCmd r;
        r.SN = 25;
        CopyText(r.DeviceID, kCamera);
        r.EndTime = "2024-05-06 07:08:09";
        rows.push_back(
            A("OnQueryRecordMark", Xml(r, GetRecordMarkQueryCmdXML),
              std::string("onQueryRecordMark(25,") + kCamera + ",null,2024-05-06 07:08:09)",
              "recordMark"));
    }
    {
        ServiceImplAddrInfoQuestCmd r;
        r.SN = 26;
        r.ServiceImplType = 11;
        rows.push_back(A("OnQueryServiceImplAddrInfo", Xml(r, GetServiceImplAddrInfoQuestCmdXML),
                         "onQuerySvrAddrInfo(26,11)", "serviceAddr"));
    }
    {
        // The Boolean Enable is expected as 1, after the 30 seconds.
        EmergencyRequestCmd r;
        r.SN = 27;
        CopyText(r.DeviceID, kCamera);
        r.Seconds = 30;
        r.Enable = true;
        rows.push_back(A("OnQueryEmergencyRequest", Xml(r, GetEmergencyRequestCmdXML),
                         std::string("onEmergencyRequest(27,") + kCamera + ",30,1)",
                         "emergencyRequest"));
    }
    {
        ChangePWRequestCmd r;
        r.SN = 28;
        r.Password = "n3w";
        rows.push_back(A("OnQueryChangePWRequest", Xml(r, GetChangePWRequestCmdXML),
                         "onChangePWRequest(28,n3w)", "password"));
    }
    {
        // From here to the end of the function the rows are of variant B: without a notifier the
        // request gets no SIP answer, and the body delivered as an answer wakes no slot.
        AddDecStrategyCmd r;
        r.SN = 29;
        r.DecStrategy = Strategy(kStrategy);
        rows.push_back(B("OnQueryAddDecStrategy", Xml(r, GetAddDecStrategyCmdXML),
                         std::string("onAddDecStrategy(29,") + kStrategy + ")"));
    }
    {
        // The ids sit on two levels: the output strategy in the outer record, the tour in the
        // nested one. The text O1/T1 proves that both levels survive the trip through XML.
        AddSpecDecOutTourCmd r;
        r.SN = 30;
        CopyText(r.SpecDecOutTour.DecStrategyID, kStrategy);
        CopyText(r.SpecDecOutTour.DecOutStrategyID, "O1");
        CopyText(r.SpecDecOutTour.DecOutTour.DecOutTourId, "T1");
        rows.push_back(B("OnQueryAddSpecDecOutTour", Xml(r, GetAddSpecDecOutTourCmdXML),
                         "onAddSpecDecOutTour(30,O1/T1)"));
    }
    {
        AddSpecDecDisTourListCmd r;
        r.SN = 31;
        r.SpecDecDisTourList = DisTours();
        rows.push_back(B("OnQueryAddSpecDecDisTourList", Xml(r, GetAddSpecDecDisTourListCmdXML),
                         "onAddSpecDecDisTour(31,W1/n=2)"));
    }
    {
        // The flag is false here and true in the by-id row further down, with a different current
        // tour as well, so the two replace rows together cover both values: 0,D2 and 1,D1.
        ReplaceSpecDecDisTourListCmd r;
        r.SN = 32;
        r.SpecDecDisTourList = DisTours();
        r.ReplaceAllDecDisTour = false;
        r.CurDecDisTourID = "D2";
        rows.push_back(B("OnQueryReplaceSpecDecDisTourList",
                         Xml(r, GetReplaceSpecDecDisTourListCmdXML),
                         "onReplaceSpecDecDisTour(32,W1/n=2,0,D2)"));
    }
    // Deleting a strategy and adding one by id use the same record with the same content. CmdType
    // is what sends them to different handlers, so it is a parameter here.
    auto byId = [](int cmdType, int sn) {
        DecStrategyOperationCmd r;
        r.CmdType = cmdType;
        r.SN = sn;
        r.DecStrategyID = kStrategy;
        return Xml(r, GetDecStrategyOperationCmdXML);
    };
    // Shared by the delete and add-by-id rows of an output tour, which again differ in CmdType and
    // SN.
    auto outTour = [](int cmdType, int sn) {
        SpecDecOutTourOperationCmd r;
        r.CmdType = cmdType;
        r.SN = sn;
        r.OutTour = OutTourId();
        return Xml(r, GetSpecDecOutTourOperationCmdXML);
    };
    // The same pairing for lists of display tours; both rows expect the whole id list back.
    auto disTours = [](int cmdType, int sn) {
        SpecDecDisTourListOperationCmd r;
        r.CmdType = cmdType;
        r.SN = sn;
        r.SpecDecDisTourIDList = DisTourIds();
        return Xml(r, GetSpecDecDisTourListOperationCmdXML);
    };
    rows.push_back(B("OnQueryDelDecStrategy", byId(kCmdDelDecStrategy, 33),
                     std::string("onDelDecStrategy(33,") + kStrategy + ")"));
    rows.push_back(B("OnQueryDelSpecDecOutTour", outTour(kCmdDelSpecDecOutTour, 34),
                     "onDelSpecDecOutTour(34,T1)"));
    rows.push_back(B("OnQueryDelSpecDecDisTourList", disTours(kCmdDelSpecDecDisTourList, 35),
                     "onDelSpecDecDisTourList(35,W1/[D1 D2])"));
    rows.push_back(B("OnQueryAddDecStrategyByID", byId(kCmdAddDecStrategyByID, 36),
                     std::string("onAddDecStrategyByID(36,") + kStrategy + ")"));
    rows.push_back(B("OnQueryAddSpecDecOutTourByID", outTour(kCmdAddSpecDecOutTourByID, 37),
                     "onAddSpecDecOutTourByID(37,T1)"));
    rows.push_back(B("OnQueryAddSpecDecDisTourListByID",
                     disTours(kCmdAddSpecDecDisTourListByID, 38),
                     "onAddSpecDecDisTourListByID(38,W1/[D1 D2])"));
    {
        // CmdType is set by hand, unlike in the replace row that carries full tours, where the
        // record is used as it is constructed.
        ReplaceSpecDecDisTourListByIDCmd r;
        r.CmdType = kCmdReplaceSpecDecDisTourListByID;
        r.SN = 39;
        r.DisTourList = DisTourIds();
        r.ReplaceAllDecDisTour = true;
        r.CurDecDisTourID = "D1";
        rows.push_back(B("OnQueryReplaceSpecDecDisTourListByID",
                         Xml(r, GetReplaceSpecDecDisTourListByIDCmdXML),
                         "onReplaceSpecDecDisTourByID(39,W1/[D1 D2],1,D1)"));
    }
    {
        SpecDecDisStrategyAutoDecCmd r;
        r.SN = 40;
        r.AutoDecEnable = true;
        r.DisStrategy.DecStrategyID = kStrategy;
        r.DisStrategy.DecDisStrategyID = "W1";
        rows.push_back(B("OnQuerySetSpecDecDisStrategyAutoDec",
                         Xml(r, GetSpecDecDisStrategyAutoDecCmdXML),
                         "onSetSpecDecDisStrategyAutoDec(40,W1,1)"));
    }
    {
        // The common query carries nothing but its CmdType and SN, so the command type must be set
        // or the body would not say which query it is.
        CommonQueryCmd r;
        r.CmdType = kCmdDataUpdateQuery;
        r.SN = 41;
        rows.push_back(
            B("OnQueryDataUpdateQuery", Xml(r, GetCommonQueryCmdXML), "onDataUpdateQuery(41)"));
    }
    {
        // The list is shown by its ids in brackets, not by a count, so the camera id itself is
        // checked after the direction 1 and the type 131.
        DeviceInfoSyncQueryCmd r;
        r.SN = 42;
        r.SyncDirection = 1;
        r.DeviceType = 131;
        r.DeviceList = {kCamera};
        rows.push_back(B("OnQueryDeviceInfoSyncQuery", Xml(r, GetDeviceInfoSyncQueryCmdXML),
                         std::string("onDeviceInfoSyncQuery(42,1,131,[") + kCamera + "])"));
    }
    return rows;
}

// The answers that feed the catalogue collectors of another area: answered 200 whatever
// the notifier; their collectors are tested with them.
std::vector<Row> CollectedAnswerRows() {
    std::vector<Row> rows;
    // Puts kUnchecked in the callback field, which makes the test stop after the SIP answers. The
    // woken slot is still checked for each of these rows.
    auto collected = [&](const char* handler, std::string body, const char* slot) {
        rows.push_back(A(handler, std::move(body), kUnchecked, slot));
    };
    {
        DeviceDirInfoResponseCmd r;
        r.CmdType = kCmdCameraList;
        r.SN = 101;
        collected("OnResponseCameraList", Xml(r, GetDeviceDirInfoResponseCmdXML), "camera");
        // The record is reused with its SN of 101; changing CmdType alone must lead to another
        // handler and another slot. Sharing the SN does no harm, as each row runs in a test with
        // its own fixture.
        r.CmdType = kCmdDepartmentList;
        collected("OnResponseDepartmentList", Xml(r, GetDeviceDirInfoResponseCmdXML), "department");
    }
    {
        PrivilegeResponseCmd r;
        r.SN = 102;
        collected("OnResponsePrivilegeCatalog", Xml(r, GetPrivilegeResponseCmdXML), "privilege");
    }
    {
        CustomGroupTempCatalogResponseCmd r;
        r.SN = 103;
        collected("OnResponseCustomGroupTempCatalog",
                  Xml(r, GetCustomGroupTempCatalogResponseCmdXML), "templateCatalog");
    }
    {
        CustomGroupTempResponseCmd r;
        r.SN = 104;
        collected("OnResponseCustomGroupTemp", Xml(r, GetCustomGroupTempResponseCmdXML),
                  "templateContent");
    }
    {
        SceneResponseCmd r;
        r.SN = 105;
        collected("OnResponseSceneCatalog", Xml(r, GetSceneResponseCmdXML), "scene");
    }
    {
        AssetResponseCmd r;
        r.SN = 106;
        collected("OnResponseAssetCatalog", Xml(r, GetAssetResponseCmdXML), "asset");
    }
    {
        MonitorWallResponseCmd r;
        r.SN = 107;
        collected("OnResponseMonitorWallList", Xml(r, GetMonitorWallResponseCmdXML), "monitorWall");
    }
    {
        // The slot differs from that of the matching query row, which is recordSearch. Most other
        // pairs here share one name, so the two must not be merged by analogy.
        RecordInfoResponseCmd r;
        r.SN = 108;
        CopyText(r.DeviceID, kCamera);
        collected("OnResponseRecordInfo", Xml(r, GetRecordInfoResponseCmdXML), "recordAnswer");
    }
    {
        UserIDInfoResponseCmd r;
        r.SN = 109;
        collected("OnResponseUserIDInfo", Xml(r, GetUserIDInfoResponseCmdXML), "userInfo");
    }
    {
        CustomGroupResponseCmd r;
        r.SN = 110;
        collected("OnResponseCustomGroupCatalog", Xml(r, GetCustomGroupResponseCmdXML),
                  "customGroup");
    }
    return rows;
}

// SN continues from 43 to 52. The rows mix three outcomes: a callback and a slot, a slot with no
// callback, and, for the last two, a callback with no slot.
std::vector<Row> ResponseRows() {
    std::vector<Row> rows;
    {
        // The error code 3 and the text busy are set to non-default values so that the callback's
        // last two arguments are really tested and not just equal to their defaults.
        DecoderOutChannResponseCmd r;
        r.SN = 43;
        r.SumNum = 2;
        r.DeviceList.resize(2);
        CopyText(r.DeviceList[0].DecOutChannID, "C1");
        CopyText(r.DeviceList[1].DecOutChannID, "C2");
        r.ErrorCode = 3;
        r.ErrorInfo = "busy";
        rows.push_back(A("OnResponseDecOutChannCatalog", Xml(r, GetDecoderOutChannResponseCmdXML),
                         "onRecvDecOutChann(43,n=2,3,busy)", "decOutChann"));
    }
    {
        // The strategies are nested one level deeper than in other answers: the list holds
        // entries, and each entry holds strategies. One entry with one strategy matches the SumNum
        // of 1. The expected text ends in 0 and an empty argument because the body sets nothing
        // for them.
        DecoderStrategyResponseCmd r;
        r.SN = 44;
        r.SumNum = 1;
        DecStrategyLists entry;
        entry.Strategies.push_back(Strategy(kStrategy));
        r.DecStrategyList.push_back(entry);
        Row row = A("OnResponseDecStrategyCatalog", Xml(r, GetDecoderStrategyResponseCmdXML),
                    "onRecvDecStrategy(44,n=1,0,)", "strategyCatalog");
        // The callback comes from the query collector after the request has been answered, so the
        // test has to wait for it.
        row.later = true;
        rows.push_back(row);
    }
    {
        // SumNum is 4 while the list holds one mark. The differing numbers prove that the callback
        // gets the announced total and the received list separately: 4 and n=1.
        RecordMarkResponseCmd r;
        r.SN = 45;
        r.SumNum = 4;
        r.RecordMarkList.resize(1);
        CopyText(r.RecordMarkList[0].MarkID, "M1");
        CopyText(r.RecordMarkList[0].CameraId, kCamera);
        rows.push_back(A("OnResponseRecordMark", Xml(r, GetRecordMarkResponseCmdXML),
                         std::string("onRecordRecordMark(") + kCamera + ",45,0,4,n=1)",
                         "recordMark"));
    }
    {
        EmergencyResponseCmd r;
        r.SN = 46;
        CopyText(r.DeviceID, kCamera);
        r.Status = 2;
        rows.push_back(A("OnResponseEmergencyResponse", Xml(r, GetEmergencyResponseCmdXML),
                         std::string("onEmergencyResponse(46,") + kCamera + ",2)",
                         "emergencyAnswer"));
    }
    {
        // The empty callback is a real expectation: even with a notifier set, the request is
        // answered 200 and nothing is called. The effect of this body shows in the slot, which it
        // shares with the password request row.
        ChangePWResponseCmd r;
        r.SN = 47;
        r.Enable = true;
        rows.push_back(
            A("OnResponseChangePWResponse", Xml(r, GetChangePWResponseCmdXML), "", "password"));
    }
    {
        ResponseStatusCmd r;
        r.SN = 48;
        r.Status = 0;
        rows.push_back(
            A("OnResponseResponseStatus", Xml(r, GetResponseStatusCmdXML), "", "responseStatus"));
    }
    {
        // This answer and the web service one below wake the same slot, serviceAddr, and neither
        // calls the notifier.
        ServiceImplAddrInfoResponseCmd r;
        r.SN = 49;
        r.Info.ServiceImplType = 11;
        r.Info.IP = "127.0.0.1";
        rows.push_back(A("OnResponseServiceImplAddrInfo",
                         Xml(r, GetServiceImplAddrInfoResponseCmdXML), "", "serviceAddr"));
    }
    {
        WebServiceImplInfoResponseCmd r;
        r.SN = 50;
        r.Info.IPAddress = "127.0.0.1";
        rows.push_back(A("OnResponseWebServiceInfoResponse",
                         Xml(r, GetWebServiceImplInfoResponseCmdXML), "", "serviceAddr"));
    }
    {
        CommonResponseCmd r;
        r.CmdType = kCmdDataUpdateResponse;
        r.SN = 51;
        rows.push_back(B("OnResponseDataUpdateResponse", Xml(r, GetCommonResponseCmdXML),
                         "onDataUpdateResponse(51)"));
    }
    {
        // Three default entries are enough, since the recorder shows the list by its size.
        DeviceInfoSyncResponseCmd r;
        r.SN = 52;
        r.Status = 1;
        r.DeviceList.resize(3);
        rows.push_back(B("OnResponseDeviceInfoSyncResponseEx",
                         Xml(r, GetDeviceInfoSyncResponseCmdXML),
                         "onDeviceInfoSyncResponse(52,1,n=3)"));
    }
    return rows;
}

std::vector<Row> ControlAndSubscribeRows() {
    std::vector<Row> rows;
    {
        // The address 77 and the priority 1 are sent but do not appear in the expected text; the
        // command 3 and the speed 5 do, in that order.
        PTZControlCmd r;
        r.SN = 53;
        CopyText(r.DeviceID, kCamera);
        r.PTZAddress = 77;
        r.Command = 3;
        r.Speed = 5;
        r.ControlPriority = 1;
        rows.push_back(A("OnControlPTZCmd", Xml(r, GetPTZControlCmdXML),
                         std::string("onPTZControl(") + kCamera + ",53,3,5)", "ptz"));
    }
    {
        DecoderStrategyControlCmd r;
        r.SN = 54;
        CopyText(r.DeviceID, kStrategy);
        r.IsEnable = 1;
        rows.push_back(A("OnControlDecStrategy", Xml(r, GetDecoderStrategyControlCmdXML),
                         std::string("onDecStrategyControl(54,") + kStrategy + ",1)",
                         "strategyControl"));
    }
    {
        // Fits neither variant: without a notifier there is no SIP answer, as in B, yet the body
        // wakes a slot when it comes as an answer, as in A. The row is therefore written out in
        // full.
        MessageSubscribeCmd r;
        r.CmdType = kCmdSubscribeDecWall;
        r.SN = 55;
        r.Enable = 1;
        Row row{"OnSubscribe",      Xml(r, GetMessageSubscribeCmdXML),
                SipAnswer::k200,    SipAnswer::kNone,
                "onSubscribe(1,1)", "subscription"};
        rows.push_back(row);
    }
    return rows;
}

// SN runs from 56 to 75; the timing and GPS position notices set none. Several rows have an empty
// slot, which means that the body delivered as an answer must wake nobody.
std::vector<Row> NotifyRows() {
    std::vector<Row> rows;
    {
        KeepAliveNotifyCmd r;
        r.SN = 56;
        CopyText(r.DeviceID, kCamera);
        r.Status = 0;
        rows.push_back(A("OnNotifyKeepalive", Xml(r, GetKeepAliveNotifyCmdXML),
                         std::string("onNotifyDeviceStatus(") + kCamera + ",0)",
                         "deviceStatusNotice"));
    }
    {
        // The body names a single strategy in DeviceID, and the callback is expected to receive it
        // as a list with one element, hence the brackets.
        DecoderStrategyNotifyCmd r;
        r.SN = 57;
        r.OperateType = 2;
        CopyText(r.DeviceID, kStrategy);
        rows.push_back(A("OnNotifyDecStrategy", Xml(r, GetDecoderStrategyNotifyCmdXML),
                         std::string("onNotifyDecStrategyChange(57,2,[") + kStrategy + "])",
                         "strategyChange"));
    }
    {
        DecoderStrategyRunSynNotifyCmd r;
        r.SN = 58;
        r.DecStrategyList.resize(2);
        rows.push_back(A("OnNotifyDecStrategySync", Xml(r, GetDecoderStrategyRunSynNotifyCmdXML),
                         "onNotifyDecStrategySync(58,0,n=2)", "strategySync"));
    }
    {
        DecoderStrategyIsRunningNotifyCmd r;
        r.SN = 59;
        r.OperateType = 7;
        rows.push_back(A("OnNotifySynRunningDecStrategy",
                         Xml(r, GetDecoderStrategyIsRunningNotifyCmdXML),
                         "onSynRuningQueryDec(59,7)", "runningStrategy"));
    }
    {
        DeviceOnOffStatusNotifyCmd r;
        r.SN = 60;
        r.DeviceList.resize(2);
        CopyText(r.DeviceList[0].DeviceID, kCamera);
        CopyText(r.DeviceList[1].DeviceID, kOther);
        rows.push_back(A("OnNotifyDeviceOnOffStatusList", Xml(r, GetDeviceOnOffStatusNotifyCmdXML),
                         "onDeviceOnOffStatusNotify(60,n=2)", "deviceOnOff"));
    }
    {
        // Three services go in and one callback naming SV1 is expected. The test compares the full
        // list of callbacks, so one call per service would fail. The slot is deviceOnOff, the same
        // as for the device status list above.
        ServiceImplStatusNotifyCmd r;
        r.SN = 61;
        r.ServiceStatusList.resize(3);
        CopyText(r.ServiceStatusList[0].ServiceID, "SV1");
        CopyText(r.ServiceStatusList[1].ServiceID, "SV2");
        CopyText(r.ServiceStatusList[2].ServiceID, "SV3");
        rows.push_back(A("OnNotifyServiceImplStatus", Xml(r, GetServiceImplStatusNotifyCmdXML),
                         "onServiceImplStatusNotify(61,SV1)", "deviceOnOff"));
    }
    {
        // One record serves both timing rows. The callback tells them apart by a number: 2 for the
        // server command, 1 for the device command.
        TimingNotifyCmd r;
        r.CmdType = kCmdServerTiming;
        rows.push_back(
            A("OnNotifyServerTiming", Xml(r, GetTimingNotifyCmdXML), "onTimingNotify(2)", ""));
        r.CmdType = kCmdDeviceTiming;
        rows.push_back(
            A("OnNotifyDeviceTiming", Xml(r, GetTimingNotifyCmdXML), "onTimingNotify(1)", ""));
    }
    {
        VodAlarmInfoNotifyCmd r;
        r.SN = 62;
        CopyText(r.Info.DeviceID, kCamera);
        rows.push_back(A("OnNotifyVodAlarmInfo", Xml(r, GetVodAlarmInfoNotifyCmdXML),
                         std::string("onVodAlarmInfoNotify(62,") + kCamera + ")", "alarmNotice"));
    }
    {
        GrabDeviceNotifyCmd r;
        r.SN = 63;
        r.Info.BeGrabDeviceID = kCamera;
        rows.push_back(A("OnNotifyGrabDevice", Xml(r, GetGrabDeviceNotifyCmdXML),
                         std::string("onDeviceGrabNotify(63,") + kCamera + ")", "grabNotice"));
    }
    {
        ClientTriggerInfoNotifyCmd r;
        r.SN = 64;
        CopyText(r.Info.DeviceID, kCamera);
        rows.push_back(A("OnNotifyClientTriggerInfo", Xml(r, GetClientTriggerInfoNotifyCmdXML),
                         std::string("onNotifyClientTrigger(64,") + kCamera + ")",
                         "clientTrigger"));
    }
    {
        RecordTriggerInfoNotifyCmd r;
        r.SN = 65;
        CopyText(r.Info.DeviceID, kCamera);
        rows.push_back(A("OnNotifyRecordTriggerInfo", Xml(r, GetRecordTriggerInfoNotifyCmdXML),
                         std::string("onNotifyRecordTrigger(65,") + kCamera + ")",
                         "recordTrigger"));
    }
    {
        ClientUserReLoginNotifyCmd r;
        r.SN = 66;
        r.ReLoginInfo.IP = "127.0.0.9";
        r.ReLoginInfo.Port = 5070;
        rows.push_back(A("OnNotifyClientUserReLogin", Xml(r, GetClientUserReLoginNotifyCmdXML),
                         "onClientUserReLoginNotify(66,127.0.0.9:5070)", "reloginNotice"));
    }
    {
        // Four different numbers are used so that exchanged fields of the rectangle would change
        // the text.
        UpdateDecOutStrategyPosCmd r;
        r.SN = 67;
        r.DecStrategyID = kStrategy;
        r.DecOutStrategyID = "O1";
        r.Rect = HLV_DATA_TYPE::HLV_RECT{1, 2, 3, 4};
        rows.push_back(A("OnNotifyUpdateDecOutStrategyPos",
                         Xml(r, GetUpdateDecOutStrategyPosCmdXML),
                         std::string("onUpdateDecOutStrategyPos(67,") + kStrategy + ",O1,1 2 3 4)",
                         "strategyPosition"));
    }
    {
        CommonMsgNotifyCmd r;
        r.SN = 68;
        r.Message = "hello";
        rows.push_back(A("OnNotifyCommonMsgNotify", Xml(r, GetCommonMsgNotifyCmdXML),
                         "onCommonMsgNotify(68,hello)", "commonMsg"));
    }
    {
        // SN 69 is not passed on: the callback shows the handle 12 and the level 3.
        UpdateRTStreamLevelNotifyCmd r;
        r.SN = 69;
        r.Handle = 12;
        r.Level = 3;
        rows.push_back(A("OnNotifyUpdateRTStreamLevelNotify",
                         Xml(r, GetUpdateRTStreamLevelNotifyCmdXML),
                         "onUpdateRTStreamLevelNotify(12,3)", "streamLevel"));
    }
    {
        ForceUserOfflineNotifyCmd r;
        r.SN = 70;
        r.PersistTime = 600;
        r.RespCode = 9;
        rows.push_back(A("OnNotifyForceUserOffline", Xml(r, GetForceUserOfflineNotifyCmdXML),
                         "onForceUserOfflineNotify(600,9)", ""));
    }
    // The two restart notices and the gateway notice share this record; the handler is chosen by
    // CmdType, and each callback gets SN and the id.
    auto common = [](int cmdType, int sn, const char* id) {
        CommonNotifyCmd r;
        r.CmdType = cmdType;
        r.SN = sn;
        r.ID = id;
        return Xml(r, GetCommonNotifyCmdXML);
    };
    rows.push_back(A("OnNotifyRestartEncoder", common(kCmdRestartEncoder, 71, "E1"),
                     "onEncoderRestartNotify(71,E1)", ""));
    rows.push_back(A("OnNotifyRestartDecoder", common(kCmdRestartDecoder, 72, "D1"),
                     "onDecoderRestartNotify(72,D1)", ""));
    rows.push_back(A("OnNotifyGatewayIDNotify", common(kCmdGatewayIDNotify, 73, "G1"),
                     "onGatewayIDNotify(73,G1)", ""));
    {
        // The values 1, 2 and 3 are distinct to fix the order of module, operation and data type.
        // SN 74 does not appear in the callback.
        DataUpdateNotifyCmd r;
        r.SN = 74;
        r.DataModuleType = 1;
        r.DataOperateType = 2;
        r.DataType = 3;
        rows.push_back(A("OnNotifyDataUpdateNotify", Xml(r, GetDataUpdateNotifyCmdXML),
                         "onDataUpdateNotify(1,2,3)", ""));
    }
    {
        CommonSubscribeCmd r;
        r.CmdType = kCmdSubscribeGPSInfo;
        r.SubType = 2;
        r.SN = 75;
        r.ID = "GPS1";
        rows.push_back(A("OnNotifySubscribeGPSInfo", Xml(r, GetCommonSubscribeCmdXml),
                         "onSubscribeGPSInfo(GPS1,2)", ""));
    }
    {
        // The comma inside Info belongs to the value. The text looks like three arguments, but it
        // is the id and one position string.
        NotifyGPSInfoCmd r;
        r.ID = "GPS1";
        r.Info = "113.2,23.1";
        rows.push_back(A("OnNotifyNotifyGPSInfo", Xml(r, GetNotifyGPSInfoCmdXML),
                         "onSendGPSInfo(GPS1,113.2,23.1)", ""));
    }
    return rows;
}

// SN runs from 76 to 82. The operation type is not in the same place in each text: scene uploads
// show it right after SN, the strategy upload shows it last.
std::vector<Row> UploadRows() {
    std::vector<Row> rows;
    {
        // The total 5 is larger than the two scenes sent, so the text 5,n=2 shows that the total
        // is not derived from the list.
        SceneOperateCmd r;
        r.SN = 76;
        r.OperateType = 1;
        r.SumNum = 5;
        r.SceneList.resize(2);
        rows.push_back(A("OnUploadScene", Xml(r, GetSceneOperateCmdXML),
                         "onUploadScene(76,1,5,n=2)", "sceneUpload"));
    }
    {
        SceneCameraOperateCmd r;
        r.SN = 77;
        r.OperateType = 2;
        r.SumNum = 1;
        r.SceneCameraList.resize(1);
        rows.push_back(A("OnUploadSceneCamera", Xml(r, GetSceneCameraOperateCmdXML),
                         "onUploadSceneCamera(77,2,1,n=1)", "sceneCameraUpload"));
    }
    {
        CustomGroupOperateCmd r;
        r.SN = 78;
        r.OperateType = 3;
        r.SumNum = 3;
        r.CustomGroupList.resize(3);
        rows.push_back(A("OnUploadCustomGroup", Xml(r, GetCustomGroupOperateCmdXML),
                         "onUploadCustomGroup(78,3,3,n=3)", "customGroupUpload"));
    }
    {
        CustomGroupCameraOperateCmd r;
        r.SN = 79;
        r.OperateType = 1;
        r.SumNum = 2;
        r.GroupCameraList.resize(2);
        rows.push_back(A("OnUploadCustomGroupCamera", Xml(r, GetCustomGroupCameraOperateCmdXML),
                         "onUploadCustomGroupCamera(79,1,2,n=2)", "customGroupCameraUpload"));
    }
    {
        // Like the strategy catalogue answer, this one nests strategies in an entry and is
        // reported by a collector, here the upload one.
        DecoderStrategyOperationCmd r;
        r.OperateType = 0;
        r.SN = 80;
        r.SumNum = 1;
        DecStrategyLists entry;
        entry.Strategies.push_back(Strategy(kStrategy));
        r.DecStrategyList.push_back(entry);
        Row row = A("OnUploadDecStrategyCatalog", Xml(r, GetDecoderStrategyOperationCmdXML),
                    "onUploadDecStrategy(80,n=1,0)", "strategyUpload");
        row.later = true;
        rows.push_back(row);
    }
    {
        // The same record type as the upload above, but with OperateType 3 it must reach the
        // delete handler. That one reports without a collector, takes the id from DeviceID as a
        // list of one, and has the slot strategyControl instead of strategyUpload.
        DecoderStrategyOperationCmd r;
        r.OperateType = 3;
        r.SN = 81;
        CopyText(r.DeviceID, kStrategy);
        rows.push_back(A("OnUploadDeleteDecStrategy", Xml(r, GetDecoderStrategyOperationCmdXML),
                         std::string("onDeleteDecStrategy(81,[") + kStrategy + "])",
                         "strategyControl"));
    }
    {
        // The operation type 2 and the total 2 are not visible in the expected text, which shows
        // just SN and the size of the list.
        RecordMarkOperationCmd r;
        r.OperateType = 2;
        r.SN = 82;
        r.SumNum = 2;
        r.RecordMarkList.resize(2);
        CopyText(r.RecordMarkList[0].MarkID, "M1");
        CopyText(r.RecordMarkList[1].MarkID, "M2");
        rows.push_back(A("OnUploadRecordMark", Xml(r, GetRecordMarkOperationCmdXML),
                         "onUploadRecordMark(82,n=2)", "recordMark"));
    }
    return rows;
}

std::vector<Row> AllRows() {
    std::vector<Row> rows;
    // The braces form a list of function pointers, so each part must have the same signature. A
    // new part has to be added here, or its rows are never run and the completeness test reports
    // their routes as missing.
    for (auto part : {QueryRows, CollectedAnswerRows, ResponseRows, ControlAndSubscribeRows,
                      NotifyRows, UploadRows}) {
        std::vector<Row> more = part();
        rows.insert(rows.end(), more.begin(), more.end());
    }
    return rows;
}

// A local static, built on the first call and shared by the completeness test and the
// parameterised one, so both see the same rows and the bodies are encoded once.
const std::vector<Row>& Table() {
    static const std::vector<Row> rows = AllRows();
    return rows;
}

// Turns the slot name into the list form that Woken is compared with. An empty name becomes an
// empty list, not a list with one empty string.
std::vector<std::string> Slots(const std::string& slot) {
    return slot.empty() ? std::vector<std::string>() : std::vector<std::string>{slot};
}

class HandlerTableTest : public ::testing::TestWithParam<Row> {
protected:
    // Waits until no strategy collector of the session runs.
    bool CollectorsIdle(NetSessionImpl* s) {
        // Uses the steady clock, so a change of the system time cannot shorten or stretch the
        // wait.
        auto deadline = std::chrono::steady_clock::now() + kDeadline;
        // Both kinds of collector are polled, since the rows marked later include an upload and a
        // catalogue answer. A timeout gives false, and the callers turn that into a fatal failure.
        while (s->IsStrategyUploadThreadRunning() || s->IsStrategyQueryThreadRunning()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::yield();
        }
        return true;
    }

    // Declared first: the sessions the fake holds call it until the fake is gone.
    CallbackRecorder recorder_;
    // Members are destroyed in reverse order of declaration, so the fake goes before the recorder.
    // Swapping the two would leave its sessions with a pointer to a dead notifier.
    FakeSignalling fake_;
};

// Multisets keep duplicates, so a handler listed twice in the table or in the routes shows up, as
// does one missing on either side. A new route therefore needs a row here before this test passes
// again.
TEST(HandlerTable, HoldsEveryRowOfTheRoutingTablesOnce) {
    std::multiset<std::string> rows;
    for (const Row& row : Table()) rows.insert(row.handler);
    std::multiset<std::string> routes;
    for (const SOKEL_LIB::MessageRoute& route : SOKEL_LIB::MessageDispatcher::Routes()) {
        routes.insert(route.handlerName);
    }
    EXPECT_EQ(rows, routes);
}

// Delivers the row's body three times on one session: as an answer to a request of ours, as a
// peer's request with no notifier, and as the same request with one. The order matters, because
// the later steps rely on the recorder being untouched by the earlier ones.
TEST_P(HandlerTableTest, AnswersCallsBackAndRecordsAsItsRowSays) {
    const Row& row = GetParam();
    NetSessionImpl* session = fake_.OnlineSession();
    std::shared_ptr<FakeSipSession> sip = fake_.SipOf(session);
    session->SetNotifier(&recorder_);

    // Answer mode first: one row's request ends the session's threads.
    constexpr long kAnswered = 900001;
    // The waiting entry has to exist before the answer is delivered, since Woken is asked about
    // this same id afterwards.
    HandlerTestAccess::Expect(*session, kAnswered);
    fake_.Sip().DeliverAnswer(sip, kAnswered, 0, row.body);
    fake_.Sip().Drain();
    // The whole list is compared, so waking a second slot fails just as waking the wrong one does.
    EXPECT_EQ(HandlerTestAccess::Woken(*session, kAnswered), Slots(row.slot));
    // A body that arrives as an answer must not itself be answered over SIP.
    EXPECT_EQ(AnswerTo(*sip, kAnswered), SipAnswer::kNone);
    // The recorder is already set as notifier at this point, so an empty record proves that answer
    // mode makes no callback. Rows whose callback belongs to another area are exempt.
    if (row.callback != kUnchecked) {
        EXPECT_TRUE(recorder_.TextsOf(session).empty());
    }

    session->SetNotifier(nullptr);
    int alone = fake_.Sip().DeliverRequest(sip, row.body);
    fake_.Sip().Drain();
    EXPECT_EQ(AnswerTo(*sip, alone), row.withoutNotifier) << "without a notifier";
    // A collector started by the request without a notifier may still be running. It must end
    // before the notifier is set again, or its late callback could land in the recorder and look
    // like a second one.
    if (row.later) {
        ASSERT_TRUE(CollectorsIdle(session));
    }

    session->SetNotifier(&recorder_);
    int heard = fake_.Sip().DeliverRequest(sip, row.body);
    fake_.Sip().Drain();
    EXPECT_EQ(AnswerTo(*sip, heard), row.withNotifier) << "with a notifier";
    // The SIP answers have been checked by now; what follows concerns the callback alone.
    if (row.callback == kUnchecked) return;
    if (row.later) {
        // Waits by callback name, which is the text before the first bracket:
        // onUploadDecStrategy(80,n=1,0) gives onUploadDecStrategy. The arguments are compared
        // below, so a wrong argument shows as a clear difference and not as a timeout.
        ASSERT_TRUE(recorder_.WaitFor(session, row.callback.substr(0, row.callback.find('('))));
        // Waiting for the collector to finish as well gives a surplus callback time to be recorded
        // before the lists are compared.
        ASSERT_TRUE(CollectorsIdle(session));
    }
    // Holds one text or none. Comparing complete lists catches a missing callback, a wrong one and
    // one that comes twice.
    std::vector<std::string> expected;
    if (!row.callback.empty()) expected.push_back(row.callback);
    EXPECT_EQ(recorder_.TextsOf(session), expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, HandlerTableTest, ::testing::ValuesIn(Table()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             // GoogleTest requires parameter names to be unique and made of
                             // letters, digits and underscores. Handler names meet this, so a
                             // single row can be run by filtering on its handler, for example
                             // OnQueryCameraList.
                             return info.param.handler;
                         });

}  // namespace handler_table_test
}  // namespace kvsokeltest
