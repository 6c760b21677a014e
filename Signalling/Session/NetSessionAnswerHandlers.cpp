// Handlers of the peer's answers and uploads that do not feed a catalogue collector.
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/HandlerPattern.h"
#include "Signalling/Session/SokelLog.h"

namespace SOKEL_LIB {
namespace {

// The list of an upload: taken only when the upload says it holds entries.
template <typename Item>
std::vector<Item> UploadedItems(int num, const std::vector<Item>& list) {
    // The count only opens or closes the gate and is not compared with the list: a count of 0 with
    // two entries gives an empty list, a count of 5 with two entries gives both.
    return num > 0 ? list : std::vector<Item>();
}

}  // namespace

// In the handlers mode comes before tid, while MessageDispatcher::Dispatch takes tid first; both
// are int, so a mix-up compiles. The mode tells an answer to our own message from a message the
// peer sent.
int NetSessionImpl::OnResponseDecOutChannCatalog(SipSession* sip, int mode, int tid,
                                                 std::string body, int code) {
    return HandleMessage<DecoderOutChannResponseCmd>(
        *this, sip, mode, tid, body, code, &decOutChannSlot_, AnswerRule::kAlways,
        ParseDecoderOutChannResponseCmdXML, [this](INetNotifier& n, DecoderOutChannResponseCmd& r) {
            // The error code and text are passed on unjudged beside the list, so the application
            // decides what a failed query with an empty or partial list means.
            n.onRecvDecOutChann(this, r.SN, r.DeviceList, r.ErrorCode, r.ErrorInfo);
        });
}

// The parts of a strategy catalogue go to the answer collector unread.
int NetSessionImpl::OnResponseDecStrategyCatalog(SipSession* sip, int mode, int tid,
                                                 std::string body, int code) {
    // An answer to our own message carries just a code: it goes to the slot under its transaction
    // number, and the body is not looked at.
    if (mode == kAnswerMode) return static_cast<int>(strategyCatalogSlot_.Answer(tid, code));
    if (mode != kRequestMode) return 0;
    // Answered before the text is queued, so the peer does not wait for the collector, and a part
    // that later proves unreadable has had its 200 all the same.
    Answer200(sip, tid);
    QueueStrategyAnswerText(std::move(body));
    return 0;
}

int NetSessionImpl::OnResponseRecordMark(SipSession* sip, int mode, int tid, std::string body,
                                         int code) {
    return HandleMessage<RecordMarkResponseCmd>(
        *this, sip, mode, tid, body, code, &recordMarkSlot_, AnswerRule::kAlways,
        ParseRecordMarkResponseCmdXML, [this](INetNotifier& n, RecordMarkResponseCmd& r) {
            // Stays null when the answer holds no marks, so a receiver of onRecordRecordMark must
            // test it before use.
            const char* cameraId = nullptr;
            if (!r.RecordMarkList.empty()) {
                // The two numbers show the progress of an answer in parts: 250:100 means 250 marks
                // in total, of which this message brings 100.
                DebugText("Sokel--->接收到录像标签,%d:%d", r.SumNum,
                          static_cast<int>(r.RecordMarkList.size()));
                // The first mark's camera stands for the whole list. The pointer is no copy, so a
                // receiver that wants to keep the id has to copy it during the callback.
                cameraId = r.RecordMarkList.front().CameraId;
            }
            n.onRecordRecordMark(this, cameraId, r.SN, 0, r.SumNum, r.RecordMarkList);
        });
}

int NetSessionImpl::OnResponseEmergencyResponse(SipSession* sip, int mode, int tid,
                                                std::string body, int code) {
    return HandleMessage<EmergencyResponseCmd>(
        *this, sip, mode, tid, body, code, &emergencyAnswerSlot_, AnswerRule::kAlways,
        ParseEmergencyResponseCmdXML, [this](INetNotifier& n, EmergencyResponseCmd& r) {
            n.onEmergencyResponse(this, r.SN, r.DeviceID, r.Status);
        });
}

// The outcome of our password change: stored for the ChangePWRequest that sent its SN. A
// body that cannot be read stays unanswered.
int NetSessionImpl::OnResponseChangePWResponse(SipSession* sip, int mode, int tid, std::string body,
                                               int code) {
    if (mode == kAnswerMode) return static_cast<int>(passwordSlot_.Answer(tid, code));
    if (mode != kRequestMode) return 0;
    ChangePWResponseCmd record;
    // The record is read before the 200 goes out, the reverse of the strategy catalogue: there the
    // text is accepted unread, here the answer tells the peer that its outcome was understood.
    if (!ParseChangePWResponseCmdXML(record, body)) return 0;
    Answer200(sip, tid);
    // Storing by SN keeps a late outcome apart from a newer request: an answer with SN 7 that
    // arrives while SN 8 is waiting does not settle SN 8.
    SetChangePWResult(record.SN, record.Enable);
    return 0;
}

// The status of one of our strategy edits, found by its SN. A body that cannot be read stays
// unanswered.
int NetSessionImpl::OnResponseResponseStatus(SipSession* sip, int mode, int tid, std::string body,
                                             int code) {
    if (mode == kAnswerMode) return static_cast<int>(responseStatusSlot_.Answer(tid, code));
    if (mode != kRequestMode) return 0;
    ResponseStatusCmd record;
    if (!ParseResponseStatusCmdXML(record, body)) return 0;
    Answer200(sip, tid);
    // Status and Info are passed on unjudged; the operation that sent the SN decides whether the
    // status means success.
    RouteResponseStatus(record.SN, record.Status, record.Info);
    return 0;
}

int NetSessionImpl::OnResponseServiceImplAddrInfo(SipSession* sip, int mode, int tid,
                                                  std::string body, int code) {
    // The notifier argument has no name because the address is kept for the operation that asked,
    // not reported to the application. The slot is shared with OnResponseWebServiceInfoResponse,
    // so the transaction number has to tell the two requests apart.
    return HandleMessage<ServiceImplAddrInfoResponseCmd>(
        *this, sip, mode, tid, body, code, &serviceAddrSlot_, AnswerRule::kAlways,
        ParseServiceImplAddrInfoResponseCmdXML,
        [this](INetNotifier&, ServiceImplAddrInfoResponseCmd& r) {
            SetServiceImplInfo(r.SN, r.Info);
        });
}

int NetSessionImpl::OnResponseWebServiceInfoResponse(SipSession* sip, int mode, int tid,
                                                     std::string body, int code) {
    return HandleMessage<WebServiceImplInfoResponseCmd>(
        *this, sip, mode, tid, body, code, &serviceAddrSlot_, AnswerRule::kAlways,
        ParseWebServiceImplInfoResponseCmdXML,
        [this](INetNotifier&, WebServiceImplInfoResponseCmd& r) {
            // A separate setter from the one for service addresses, because the record type
            // differs even though both requests use the same slot.
            SetWebServiceImplInfo(r.SN, r.Info);
        });
}

int NetSessionImpl::OnResponseDataUpdateResponse(SipSession* sip, int mode, int tid,
                                                 std::string body, int code) {
    // No slot is given, so no waiting request of ours is settled through this handler. The
    // application learns only the SN, by which it can recognise its own query.
    return HandleMessage<CommonResponseCmd>(
        *this, sip, mode, tid, body, code, nullptr, AnswerRule::kWithNotifier,
        ParseCommonResponseCmdXML,
        [this](INetNotifier& n, CommonResponseCmd& r) { n.onDataUpdateResponse(this, r.SN); });
}

int NetSessionImpl::OnResponseDeviceInfoSyncResponseEx(SipSession* sip, int mode, int tid,
                                                       std::string body, int code) {
    return HandleMessage<DeviceInfoSyncResponseCmd>(
        *this, sip, mode, tid, body, code, nullptr, AnswerRule::kWithNotifier,
        ParseDeviceInfoSyncResponseCmdXML, [this](INetNotifier& n, DeviceInfoSyncResponseCmd& r) {
            n.onDeviceInfoSyncResponse(this, r.SN, r.Status, r.DeviceList);
        });
}

int NetSessionImpl::OnUploadScene(SipSession* sip, int mode, int tid, std::string body, int code) {
    return HandleMessage<SceneOperateCmd>(
        *this, sip, mode, tid, body, code, &sceneUploadSlot_, AnswerRule::kAlways,
        ParseSceneOperateCmdXML, [this](INetNotifier& n, SceneOperateCmd& r) {
            // The local list is what the application gets, so entries that contradict a count of 0
            // do not reach it. SumNum goes along with it: with SumNum 120 and 50 scenes here, 70
            // belong to other messages.
            std::vector<KvDOMAIN::Scene> scenes = UploadedItems(r.Num, r.SceneList);
            n.onUploadScene(this, r.SN, r.OperateType, r.SumNum, scenes);
        });
}

int NetSessionImpl::OnUploadSceneCamera(SipSession* sip, int mode, int tid, std::string body,
                                        int code) {
    return HandleMessage<SceneCameraOperateCmd>(
        *this, sip, mode, tid, body, code, &sceneCameraUploadSlot_, AnswerRule::kAlways,
        ParseSceneCameraOperateCmdXML, [this](INetNotifier& n, SceneCameraOperateCmd& r) {
            // The same gate as for scenes, but with a slot of its own, so a scene upload and a
            // camera upload can await their answers side by side.
            std::vector<KvDOMAIN::Scene_Camera> cameras = UploadedItems(r.Num, r.SceneCameraList);
            n.onUploadSceneCamera(this, r.SN, r.OperateType, r.SumNum, cameras);
        });
}

int NetSessionImpl::OnUploadCustomGroup(SipSession* sip, int mode, int tid, std::string body,
                                        int code) {
    return HandleMessage<CustomGroupOperateCmd>(
        *this, sip, mode, tid, body, code, &customGroupUploadSlot_, AnswerRule::kAlways,
        ParseCustomGroupOperateCmdXML, [this](INetNotifier& n, CustomGroupOperateCmd& r) {
            // OperateType is forwarded without a test, so an unknown value reaches the
            // application, unlike in OnUploadRecordMark, where it is dropped.
            std::vector<KvDOMAIN::CustomGroup> groups = UploadedItems(r.Num, r.CustomGroupList);
            n.onUploadCustomGroup(this, r.SN, r.OperateType, r.SumNum, groups);
        });
}

int NetSessionImpl::OnUploadCustomGroupCamera(SipSession* sip, int mode, int tid, std::string body,
                                              int code) {
    return HandleMessage<CustomGroupCameraOperateCmd>(
        *this, sip, mode, tid, body, code, &customGroupCameraUploadSlot_, AnswerRule::kAlways,
        ParseCustomGroupCameraOperateCmdXML,
        [this](INetNotifier& n, CustomGroupCameraOperateCmd& r) {
            std::vector<KvDOMAIN::Group_Camera> cameras = UploadedItems(r.Num, r.GroupCameraList);
            n.onUploadCustomGroupCamera(this, r.SN, r.OperateType, r.SumNum, cameras);
        });
}

// A strategy deletion names the strategy in its DeviceID.
int NetSessionImpl::OnUploadDeleteDecStrategy(SipSession* sip, int mode, int tid, std::string body,
                                              int code) {
    return HandleMessage<DecoderStrategyOperationCmd>(
        *this, sip, mode, tid, body, code, &strategyControlSlot_, AnswerRule::kAlways,
        ParseDecoderStrategyOperationCmdXML,
        [this](INetNotifier& n, DecoderStrategyOperationCmd& r) {
            // One body names one strategy, while the notifier takes a list, so the list has
            // exactly one element. Several deletions arrive as several calls, each with its own
            // SN.
            std::vector<std::string> ids{r.DeviceID};
            n.onDeleteDecStrategy(this, r.SN, ids);
        });
}

// The parts of a strategy upload go to the upload collector, once they read.
int NetSessionImpl::OnUploadDecStrategyCatalog(SipSession* sip, int mode, int tid, std::string body,
                                               int code) {
    if (mode == kAnswerMode) return static_cast<int>(strategyUploadSlot_.Answer(tid, code));
    if (mode != kRequestMode) return 0;
    Answer200(sip, tid);
    DecoderStrategyOperationCmd record;
    // The record serves only as a test that the part can be read; the text itself is queued. An
    // unreadable part has already been answered with 200 and is dropped here, so it does not reach
    // the collector.
    if (!ParseDecoderStrategyOperationCmdXML(record, body)) return 0;
    QueueUploadedStrategyText(std::move(body));
    return 0;
}

int NetSessionImpl::OnUploadRecordMark(SipSession* sip, int mode, int tid, std::string body,
                                       int code) {
    // Shares its slot with OnResponseRecordMark, so answers to mark queries and to mark uploads
    // are told apart by the transaction number alone.
    return HandleMessage<RecordMarkOperationCmd>(
        *this, sip, mode, tid, body, code, &recordMarkSlot_, AnswerRule::kAlways,
        ParseRecordMarkOperationCmdXML, [this](INetNotifier& n, RecordMarkOperationCmd& r) {
            // The operation type selects the callback, and a value that is neither upload nor
            // deletion calls none. The marks are passed on as parsed, without the count test used
            // for scenes and groups.
            if (r.OperateType == RecordMarkOperationCmd::kUploadMarks) {
                n.onUploadRecordMark(this, r.SN, r.RecordMarkList);
            } else if (r.OperateType == RecordMarkOperationCmd::kDeleteMarks) {
                std::vector<std::string> ids;
                for (const KvDOMAIN::RecordMark& mark : r.RecordMarkList) {
                    // A deletion needs only the identifiers, so the other fields of a mark are
                    // ignored. Order and duplicates are kept: marks a, b, a give the ids a, b, a.
                    ids.emplace_back(mark.MarkID);
                }
                n.onDeleteRecordMark(this, r.SN, ids);
            }
        });
}

}  // namespace SOKEL_LIB
