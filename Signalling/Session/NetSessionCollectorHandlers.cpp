// Handlers of the incoming answers that feed the collectors: catalogue parts, camera
// lists and record files. A peer's part (request mode) is answered 200 and handed on; the
// answer to a part this session sent (answer mode) reaches the family's slot.
#include <cstdio>
#include <cstdlib>

#include "Platform/Win/DebugOutput.h"
#include "Signalling/Codec/CatalogConversions.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/NetSessionImpl.h"

namespace SOKEL_LIB {
namespace {

// Device ids whose type code has one of these two values are kept as cameras; other entries of a
// camera list are skipped.
constexpr int kCameraType = 131;
constexpr int kCameraType2 = 132;
// The type code is characters 11 to 13 of a device id.
constexpr std::size_t kTypeCodeAt = 10;
constexpr std::size_t kTypeCodeLength = 3;
// The skipped entries' texts are cut to this length.
constexpr std::size_t kEntryTextArea = 100;

// Reads the type from the middle of the id: in 34020000001310000001 the first ten characters are
// passed over and the next three give 131, a camera.
bool IsCameraId(const char* id) {
    std::string text = id;
    // Without this check substr would throw for an id shorter than ten characters. An id of 11 or
    // 12 characters passes, but yields at most two digits and so cannot match.
    if (text.size() <= kTypeCodeAt) return false;
    int type = std::atoi(text.substr(kTypeCodeAt, kTypeCodeLength).c_str());
    return type == kCameraType || type == kCameraType2;
}

// Request mode of a collected family: 200, then the text as it came, for its collector.
int QueueCollected(NetSessionImpl& session, SipSession* sip, int tid, AnswerFamily family,
                   std::string body, SyncEvent& wake) {
    // The peer gets its 200 before the text is looked at, so a body that later proves unreadable
    // has still been acknowledged.
    NetSessionImpl::Answer200(sip, tid);
    // The text must be queued before the wake is set, or the woken thread could find nothing to
    // take.
    session.QueueAnswerText(family, std::move(body));
    wake.Set();
    return 0;
}

}  // namespace

// Mode 1 is the answer to a MESSAGE of this session: tid and code go to the slot and the body is
// not used. Any other mode is taken as a peer's part. The handlers below follow the same pattern;
// each has its own slot and family, but they share answerTextWake_.
int NetSessionImpl::OnResponsePrivilegeCatalog(SipSession* sip, int mode, int tid, std::string body,
                                               int code) {
    if (mode == 1) return static_cast<int>(privilegeSlot_.Answer(tid, code));
    return QueueCollected(*this, sip, tid, AnswerFamily::kPrivilege, std::move(body),
                          answerTextWake_);
}

int NetSessionImpl::OnResponseDepartmentList(SipSession* sip, int mode, int tid, std::string body,
                                             int code) {
    if (mode == 1) return static_cast<int>(departmentSlot_.Answer(tid, code));
    return QueueCollected(*this, sip, tid, AnswerFamily::kDepartment, std::move(body),
                          answerTextWake_);
}

int NetSessionImpl::OnResponseUserIDInfo(SipSession* sip, int mode, int tid, std::string body,
                                         int code) {
    if (mode == 1) return static_cast<int>(userInfoSlot_.Answer(tid, code));
    return QueueCollected(*this, sip, tid, AnswerFamily::kUserIDInfo, std::move(body),
                          answerTextWake_);
}

int NetSessionImpl::OnResponseCustomGroupCatalog(SipSession* sip, int mode, int tid,
                                                 std::string body, int code) {
    if (mode == 1) return static_cast<int>(customGroupSlot_.Answer(tid, code));
    return QueueCollected(*this, sip, tid, AnswerFamily::kCustomGroup, std::move(body),
                          answerTextWake_);
}

// The template catalogue and the template content have separate slots and families, so an answer
// to one is not taken for the other.
int NetSessionImpl::OnResponseCustomGroupTempCatalog(SipSession* sip, int mode, int tid,
                                                     std::string body, int code) {
    if (mode == 1) return static_cast<int>(templateCatalogSlot_.Answer(tid, code));
    return QueueCollected(*this, sip, tid, AnswerFamily::kTemplateCatalog, std::move(body),
                          answerTextWake_);
}

int NetSessionImpl::OnResponseCustomGroupTemp(SipSession* sip, int mode, int tid, std::string body,
                                              int code) {
    if (mode == 1) return static_cast<int>(templateContentSlot_.Answer(tid, code));
    return QueueCollected(*this, sip, tid, AnswerFamily::kTemplateContent, std::move(body),
                          answerTextWake_);
}

int NetSessionImpl::OnResponseSceneCatalog(SipSession* sip, int mode, int tid, std::string body,
                                           int code) {
    if (mode == 1) return static_cast<int>(sceneSlot_.Answer(tid, code));
    return QueueCollected(*this, sip, tid, AnswerFamily::kScene, std::move(body), answerTextWake_);
}

// In answer mode this is where the peer's status for a batch from SendAssetDir arrives, since that
// method sends under the same assetSlot_.
int NetSessionImpl::OnResponseAssetCatalog(SipSession* sip, int mode, int tid, std::string body,
                                           int code) {
    if (mode == 1) return static_cast<int>(assetSlot_.Answer(tid, code));
    return QueueCollected(*this, sip, tid, AnswerFamily::kAsset, std::move(body), answerTextWake_);
}

// The counterpart of SendMonitorWall, which waits on monitorWallSlot_ for the code delivered here.
int NetSessionImpl::OnResponseMonitorWallList(SipSession* sip, int mode, int tid, std::string body,
                                              int code) {
    if (mode == 1) return static_cast<int>(monitorWallSlot_.Answer(tid, code));
    return QueueCollected(*this, sip, tid, AnswerFamily::kMonitorWall, std::move(body),
                          answerTextWake_);
}

// Unlike the catalogue parts, a camera list is parsed right here and not queued. Its slot serves
// both QueryCamera and SendCamera, so either may be the one waiting for the code.
int NetSessionImpl::OnResponseCameraList(SipSession* sip, int mode, int tid, std::string body,
                                         int code) {
    if (mode == 1) return static_cast<int>(cameraSlot_.Answer(tid, code));
    Answer200(sip, tid);
    // An empty body is acknowledged but never reaches CallbackCamera, where it could pass for an
    // empty list.
    if (body.empty()) return 0;
    DeviceDirInfoResponseCmd record;
    // A part that does not parse is no part: it must not complete a query as empty.
    if (!ParseDeviceDirInfoResponseCmdXML(record, std::move(body))) return 0;
    std::vector<KvDOMAIN::Camera> cameras;
    cameras.reserve(record.DeviceList.size());
    char text[kEntryTextArea];
    for (const CatalogItem& item : record.DeviceList) {
        // There is no id to show, so the entry's name goes into the log line as the one clue to
        // what was skipped.
        if (item.DeviceID[0] == '\0') {
            std::snprintf(text, sizeof text, "摄像机编号不对：%s-%s\n", item.DeviceID,
                          item.Name.c_str());
            OutputDebugStringA(text);
            continue;
        }
        if (!IsCameraId(item.DeviceID)) {
            std::snprintf(text, sizeof text, "摄像机编号不对：%s\n", item.DeviceID);
            OutputDebugStringA(text);
            continue;
        }
        // The entry is created first and filled in place, which saves copying a finished camera
        // into the vector.
        cameras.emplace_back();
        CatalogItemToCamera(item, cameras.back());
    }
    // Called even when no camera is left. A peer without cameras sends SumNum 0, and the empty
    // part then matches that total and completes the query.
    CallbackCamera(record.SN, record.SumNum, cameras);
    return 0;
}

// Answers to record lists use recordAnswerSlot_, while the search request itself waits on
// recordSearchSlot_, so a search and an answer do not mix up their codes.
int NetSessionImpl::OnResponseRecordInfo(SipSession* sip, int mode, int tid, std::string body,
                                         int code) {
    if (mode == 1) return static_cast<int>(recordAnswerSlot_.Answer(tid, code));
    OutputDebugStringA("\r\nSokel--->进入录像查询结果回调.\r\n");
    Answer200(sip, tid);
    RecordInfoResponseCmd record;
    // The peer already has its 200; an unreadable part is dropped without a result, and the
    // closing log line is not written.
    if (!ParseRecordInfoResponseCmdXML(record, std::move(body))) return 0;
    OnRecordInfoResult(record.SN, record.DeviceID, record.SumNum, record.RecordList);
    OutputDebugStringA("\r\nSokel--->录像查询结果回调返回.\r\n");
    return 0;
}

}  // namespace SOKEL_LIB
