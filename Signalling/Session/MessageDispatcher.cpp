/*
 * Picks the session handlers for an XML message and calls them. Select reads the root element,
 * then a selector that depends on the root, and looks both up in one constant table whose rows
 * hold pointers to NetSessionImpl members. Dispatch runs the selected handlers in order on the
 * given session, and refuses a peer's request for which nothing was selected. The table is the
 * only shared state and is not changed after it is built, so selecting needs no lock.
 */
#include "Signalling/Session/MessageDispatcher.h"

#include <cstring>

#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/SipLayer/SipTextHelpers.h"

namespace SOKEL_LIB {
namespace {

// The handler's name and member come from one token, so that the two cannot disagree.
#define KV_ROUTE(root, selector, handler) \
    { root, selector, #handler, &NetSessionImpl::handler }

// Built on the first call and kept until the program ends, so pointers to its rows stay valid for
// callers. Row order matters only where root and selector repeat, as for the two
// DecStrategyCatalog uploads: a lookup without a handler name takes the first.
const std::vector<MessageRoute>& Table() {
    static const std::vector<MessageRoute> table = {
        KV_ROUTE("Query", "CameraList", OnQueryCameraList),
        KV_ROUTE("Query", "PrivilegeCatalog", OnQueryPrivilegeCatalog),
        KV_ROUTE("Query", "CustomGroupCatalog", OnQueryCustomGroupCatalog),
        KV_ROUTE("Query", "CustomGroupTempCatalog", OnQueryCustomGroupTempCatalog),
        KV_ROUTE("Query", "CustomGroupTemp", OnQueryCustomGroupTemp),
        KV_ROUTE("Query", "SceneCatalog", OnQuerySceneCatalog),
        KV_ROUTE("Query", "AssetCatalog", OnQueryAssetCatalog),
        KV_ROUTE("Query", "MonitorWallList", OnQueryMonitorWallList),
        KV_ROUTE("Query", "DeviceStatus", OnQueryDeviceStatus),
        KV_ROUTE("Query", "RecordInfo", OnQueryRecordInfo),
        KV_ROUTE("Query", "DepartmentList", OnQueryDepartmentList),
        KV_ROUTE("Query", "UserIDInfo", OnQueryUserIDInfo),
        KV_ROUTE("Query", "DecOutChannCatalog", OnQueryDecOutChannCatalog),
        KV_ROUTE("Query", "DecStrategyCatalog", OnQueryDecStrategyCatalog),
        KV_ROUTE("Query", "RecordMark", OnQueryRecordMark),
        KV_ROUTE("Query", "ServiceImplAddrInfo", OnQueryServiceImplAddrInfo),
        KV_ROUTE("Query", "EmergencyRequest", OnQueryEmergencyRequest),
        KV_ROUTE("Query", "ChangePWRequest", OnQueryChangePWRequest),
        KV_ROUTE("Query", "AddDecStrategy", OnQueryAddDecStrategy),
        KV_ROUTE("Query", "AddSpecDecOutTour", OnQueryAddSpecDecOutTour),
        KV_ROUTE("Query", "AddSpecDecDisTourList", OnQueryAddSpecDecDisTourList),
        KV_ROUTE("Query", "ReplaceSpecDecDisTourList", OnQueryReplaceSpecDecDisTourList),
        KV_ROUTE("Query", "DelDecStrategy", OnQueryDelDecStrategy),
        KV_ROUTE("Query", "DelSpecDecOutTour", OnQueryDelSpecDecOutTour),
        KV_ROUTE("Query", "DelSpecDecDisTourList", OnQueryDelSpecDecDisTourList),
        KV_ROUTE("Query", "AddDecStrategyByID", OnQueryAddDecStrategyByID),
        KV_ROUTE("Query", "AddSpecDecOutTourByID", OnQueryAddSpecDecOutTourByID),
        KV_ROUTE("Query", "AddSpecDecDisTourListByID", OnQueryAddSpecDecDisTourListByID),
        KV_ROUTE("Query", "ReplaceSpecDecDisTourListByID", OnQueryReplaceSpecDecDisTourListByID),
        KV_ROUTE("Query", "SetSpecDecDisStrategyAutoDec", OnQuerySetSpecDecDisStrategyAutoDec),
        KV_ROUTE("Query", "DataUpdateQuery", OnQueryDataUpdateQuery),
        KV_ROUTE("Query", "DeviceInfoSyncQuery", OnQueryDeviceInfoSyncQuery),

        KV_ROUTE("Response", "CameraList", OnResponseCameraList),
        KV_ROUTE("Response", "PrivilegeCatalog", OnResponsePrivilegeCatalog),
        KV_ROUTE("Response", "CustomGroupTempCatalog", OnResponseCustomGroupTempCatalog),
        KV_ROUTE("Response", "CustomGroupTemp", OnResponseCustomGroupTemp),
        KV_ROUTE("Response", "SceneCatalog", OnResponseSceneCatalog),
        KV_ROUTE("Response", "AssetCatalog", OnResponseAssetCatalog),
        KV_ROUTE("Response", "MonitorWallList", OnResponseMonitorWallList),
        KV_ROUTE("Response", "RecordInfo", OnResponseRecordInfo),
        KV_ROUTE("Response", "DepartmentList", OnResponseDepartmentList),
        KV_ROUTE("Response", "UserIDInfo", OnResponseUserIDInfo),
        KV_ROUTE("Response", "DecOutChannCatalog", OnResponseDecOutChannCatalog),
        KV_ROUTE("Response", "DecStrategyCatalog", OnResponseDecStrategyCatalog),
        KV_ROUTE("Response", "CustomGroupCatalog", OnResponseCustomGroupCatalog),
        KV_ROUTE("Response", "RecordMark", OnResponseRecordMark),
        KV_ROUTE("Response", "EmergencyResponse", OnResponseEmergencyResponse),
        KV_ROUTE("Response", "ChangePWResponse", OnResponseChangePWResponse),
        KV_ROUTE("Response", "ResponseStatus", OnResponseResponseStatus),
        KV_ROUTE("Response", "ServiceImplAddrInfo", OnResponseServiceImplAddrInfo),
        KV_ROUTE("Response", "WebServiceInfoResponse", OnResponseWebServiceInfoResponse),
        KV_ROUTE("Response", "DataUpdateResponse", OnResponseDataUpdateResponse),
        KV_ROUTE("Response", "DeviceInfoSyncResponseEx", OnResponseDeviceInfoSyncResponseEx),

        KV_ROUTE("Control", "PTZCmd", OnControlPTZCmd),
        KV_ROUTE("Control", "DecStrategy", OnControlDecStrategy),

        KV_ROUTE("Notify", "Keepalive", OnNotifyKeepalive),
        KV_ROUTE("Notify", "DecStrategy", OnNotifyDecStrategy),
        KV_ROUTE("Notify", "DecStrategySync", OnNotifyDecStrategySync),
        KV_ROUTE("Notify", "SynRunningDecStrategy", OnNotifySynRunningDecStrategy),
        KV_ROUTE("Notify", "DeviceOnOffStatusList", OnNotifyDeviceOnOffStatusList),
        KV_ROUTE("Notify", "ServiceImplStatus", OnNotifyServiceImplStatus),
        KV_ROUTE("Notify", "ServerTiming", OnNotifyServerTiming),
        KV_ROUTE("Notify", "DeviceTiming", OnNotifyDeviceTiming),
        KV_ROUTE("Notify", "VodAlarmInfo", OnNotifyVodAlarmInfo),
        KV_ROUTE("Notify", "GrabDevice", OnNotifyGrabDevice),
        KV_ROUTE("Notify", "ClientTriggerInfo", OnNotifyClientTriggerInfo),
        KV_ROUTE("Notify", "RecordTriggerInfo", OnNotifyRecordTriggerInfo),
        KV_ROUTE("Notify", "ClientUserReLogin", OnNotifyClientUserReLogin),
        KV_ROUTE("Notify", "UpdateDecOutStrategyPos", OnNotifyUpdateDecOutStrategyPos),
        KV_ROUTE("Notify", "CommonMsgNotify", OnNotifyCommonMsgNotify),
        KV_ROUTE("Notify", "UpdateRTStreamLevelNotify", OnNotifyUpdateRTStreamLevelNotify),
        KV_ROUTE("Notify", "ForceUserOffline", OnNotifyForceUserOffline),
        KV_ROUTE("Notify", "RestartEncoder", OnNotifyRestartEncoder),
        KV_ROUTE("Notify", "RestartDecoder", OnNotifyRestartDecoder),
        KV_ROUTE("Notify", "GatewayIDNotify", OnNotifyGatewayIDNotify),
        KV_ROUTE("Notify", "DataUpdateNotify", OnNotifyDataUpdateNotify),
        KV_ROUTE("Notify", "SubscribeGPSInfo", OnNotifySubscribeGPSInfo),
        KV_ROUTE("Notify", "NotifyGPSInfo", OnNotifyNotifyGPSInfo),

        KV_ROUTE("Upload", "Scene", OnUploadScene),
        KV_ROUTE("Upload", "SceneCamera", OnUploadSceneCamera),
        KV_ROUTE("Upload", "CustomGroup", OnUploadCustomGroup),
        KV_ROUTE("Upload", "CustomGroupCamera", OnUploadCustomGroupCamera),
        // "DecStrategyCatalog" uploads are told apart by their OperateType (see Select).
        KV_ROUTE("Upload", "DecStrategyCatalog", OnUploadDecStrategyCatalog),
        KV_ROUTE("Upload", "DecStrategyCatalog", OnUploadDeleteDecStrategy),
        KV_ROUTE("Upload", "RecordMark", OnUploadRecordMark),

        KV_ROUTE("Subscribe", "", OnSubscribe),
    };
    return table;
}

#undef KV_ROUTE

// Select gives up on a root that is not listed here, so a table row under a new root is reached
// only once that root is added to this list too.
constexpr const char* kRoots[] = {"Query", "Response", "Control", "Notify", "Upload", "Subscribe"};
// The OperateType that leads to OnUploadDeleteDecStrategy; other values go to
// OnUploadDecStrategyCatalog.
constexpr int kDeleteStrategyOperation = 3;

bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Returns the first row that matches root and selector exactly, case included, or null. A non-null
// handler name narrows the match further, which is needed only when several rows share the same
// root and selector.
const MessageRoute* FindRow(const char* root, const std::string& selector, const char* handler) {
    for (const MessageRoute& route : Table()) {
        if (!Is(route.root, root) || selector != route.selector) continue;
        if (handler == nullptr || Is(route.handlerName, handler)) return &route;
    }
    return nullptr;
}

// The strategy upload is the one command read here: its OperateType picks the handler.
const MessageRoute* StrategyUploadRoute(const char* body) {
    DecoderStrategyOperationCmd record;
    // A body that cannot be parsed gets no route at all, rather than falling back to one of the
    // two handlers; Dispatch then refuses it if it is a request.
    if (!ParseDecoderStrategyOperationCmdXML(record, body)) return nullptr;
    // These strings must equal the handler names in the table, which the macro makes from the
    // member names. Renaming a handler without changing its string here still compiles, but the
    // lookup then returns null.
    return FindRow("Upload", "DecStrategyCatalog",
                   record.OperateType == kDeleteStrategyOperation ? "OnUploadDeleteDecStrategy"
                                                                  : "OnUploadDecStrategyCatalog");
}

}  // namespace

const std::vector<MessageRoute>& MessageDispatcher::Routes() { return Table(); }

// The result may be empty, and rootFound tells the two reasons apart: false means that no root
// element could be read, true with an empty list means that the root or its selector has no row.
std::vector<const MessageRoute*> MessageDispatcher::Select(const char* body, bool* rootFound) {
    std::vector<const MessageRoute*> routes;
    std::string root;
    GetRootElementName(body, &root);
    if (rootFound != nullptr) *rootFound = !root.empty();
    if (root.empty()) return routes;
    const char* known = nullptr;
    for (const char* candidate : kRoots) {
        if (root == candidate) {
            known = candidate;
            break;
        }
    }
    if (known == nullptr) return routes;
    // Control messages are told apart by a text found in the body, not by CmdType. The two tests
    // are independent: a body that contains both PTZCmd and DecStrategy selects two rows, and
    // their handlers run in that order. The results of FindRow are stored unchecked, so both rows
    // must stay in the table, or Dispatch would dereference null.
    if (Is(known, "Control")) {
        for (const char* selector : {"PTZCmd", "DecStrategy"}) {
            if (ContainsText(body, selector)) routes.push_back(FindRow(known, selector, nullptr));
        }
        return routes;
    }
    // One handler takes all subscriptions, so CmdType is not read; the empty selector here must
    // match the one in the table row.
    if (Is(known, "Subscribe")) {
        routes.push_back(FindRow(known, "", nullptr));
        return routes;
    }
    std::string cmdType;
    // If CmdType stays empty, nothing is found below, since the only row with an empty selector
    // belongs to Subscribe, which has already returned.
    GetChildText(body, "CmdType", &cmdType);
    // Must come before the general lookup, which would take the first of the two rows whatever the
    // OperateType is.
    if (Is(known, "Upload") && cmdType == "DecStrategyCatalog") {
        if (const MessageRoute* route = StrategyUploadRoute(body)) routes.push_back(route);
        return routes;
    }
    if (const MessageRoute* route = FindRow(known, cmdType, nullptr)) routes.push_back(route);
    return routes;
}

// Returns -1 only when the body has no readable root element. A message with a root but no handler
// still returns 0, even if it was refused, and what the handlers return is not looked at.
int MessageDispatcher::Dispatch(NetSessionImpl& session, SipSession* sip, int tid, int mode,
                                int code, const char* body) {
    bool rootFound = false;
    std::vector<const MessageRoute*> routes = Select(body, &rootFound);
    // A peer's request that no handler takes is refused, so that it is not resent.
    if (mode == 0 && routes.empty()) NetSessionImpl::AnswerFailure(sip, tid);
    // Comes after the refusal, so that a request with an unreadable body is answered too before -1
    // is returned.
    if (!rootFound) return -1;
    // Handlers take mode before tid, while Dispatch takes tid before mode. Both are int, so the
    // compiler would not notice a swap.
    for (const MessageRoute* route : routes)
        (session.*(route->handler))(sip, mode, tid, body, code);
    return 0;
}

}  // namespace SOKEL_LIB
