// Resource queries of a session and the collectors that join their answers. A catalogue
// comes back as Response MESSAGEs of its own; their handlers queue the texts, and the query
// thread joins the parts of each request until the announced total is reached or the parts
// stop, then makes one callback with the request's SN.
#include <chrono>
#include <cstring>

#include "Common/Domain/CopyText.h"
#include "Platform/Win/DebugOutput.h"
#include "Signalling/Codec/CatalogConversions.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/DeviceIdText.h"
#include "Signalling/Session/INetNotifier.h"
#include "Signalling/Session/NetSessionImpl.h"
#include "Signalling/Session/SokelLog.h"
#include "Signalling/Session/SokelTime.h"

namespace SOKEL_LIB {
namespace {

// A collection ends when no text of any family came for this long.
constexpr long kCollectIdleSeconds = 32;
// The in-place queries give their parts this long from the start.
constexpr long kInPlaceIdleSeconds = 3;
// A collector waiting for parts looks again this often: the texts of several collections
// wake one event.
constexpr auto kCollectPause = std::chrono::milliseconds(100);
// Three characters long, so that putting it in place of characters 10 to 12 keeps the ID's length.
constexpr const char* kCameraTypeCode = "131";
// Goes into the DeviceID of the status query, where the other queries name a single ID.
constexpr const char* kAllDevices = "All";

// JoinCollectedParts subtracts LastAnswerTime() from this value, so both must keep the same clock
// and the same unit.
int64_t WallClockMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Returns a builder that runs later, once the exchange has an SN to give it. The ID is captured by
// value because the caller's text may be gone by then.
BodyBuilder InfoQuery(int cmdType, int subType, std::string deviceId) {
    return [cmdType, subType, deviceId](int sn, std::string& xml) {
        InfoQueryCmd record;
        record.CmdType = cmdType;
        record.SN = sn;
        record.SubType = subType;
        CopyText(record.DeviceID, deviceId);
        return GetInfoQueryCmdXML(record, xml);
    };
}

// Adds behind what the target already holds and does not clear it. The Ex queries pass their
// caller's vectors here, so entries already in them stay.
template <typename T>
void Append(std::vector<T>& to, const std::vector<T>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// Counts in the unit of the sender's SumNum: groups plus cameras, not the entries around them. Two
// entries with 2 groups and 3 cameras, and 1 group and no camera, give 6. Counting entries would
// give 2, and the sum would miss the announced total.
template <typename Info>
int CountGroupItems(const std::vector<Info>& entries) {
    std::size_t count = 0;
    for (const Info& info : entries) count += info.Groups.size() + info.GroupCameras.size();
    return static_cast<int>(count);
}

// The same count for scenes: an entry with 1 scene and 4 cameras adds 5.
int CountSceneItems(const std::vector<SceneInfo>& entries) {
    std::size_t count = 0;
    for (const SceneInfo& info : entries) count += info.Scenes.size() + info.SceneCameras.size();
    return static_cast<int>(count);
}

// Flattens the entries into two lists. The nesting is lost here, so which entry an item came from
// is not reported to the caller.
template <typename Info>
void AppendGroups(const std::vector<Info>& entries, std::vector<KvDOMAIN::CustomGroup>& groups,
                  std::vector<KvDOMAIN::Group_Camera>& cameras) {
    for (const Info& info : entries) {
        Append(groups, info.Groups);
        Append(cameras, info.GroupCameras);
    }
}

}  // namespace

// ---- Queries ------------------------------------------------------------------------------

std::string NetSessionImpl::OwnCameraId() {
    std::string own = OwnDeviceId();
    // The cuts below need the full length; substr(13, 7) throws on a text shorter than 13
    // characters. An own ID of another length gives an empty result, which QueryDepartment hands
    // to SplitDeviceCode.
    if (own.size() != kDeviceIdLength) return std::string();
    // 10 + 3 + 7 characters make 20 again: 34020000001320000001 becomes 34020000001310000001.
    return own.substr(0, 10) + kCameraTypeCode + own.substr(13, 7);
}

// The way of the queries that end in a callback: send, wait for the exchange's outcome, then leave
// the gathering to the query thread. The SN returned is the one the callback will carry, so the
// caller can match the two. kErrNotDone means that no job was queued and no callback follows.
long NetSessionImpl::SendCollectedQuery(AnswerSlot& slot, AnswerFamily family, int kind,
                                        const BodyBuilder& build, std::optional<int> sn,
                                        const char* failureText) {
    if (GetState() != kOnline) return kErrNotDone;
    RequestHold hold = slot.Hold();
    // Filled by the builder below, which runs inside SendAndWait; it is read after the exchange
    // has ended well.
    uint64_t turn = 0;
    ExchangeSpec spec;
    spec.sn = sn;
    Exchange x = SendAndWait(
        hold,
        [&](int requestSn, std::string& xml) {
            // A body that cannot be built must leave before the turn begins, because beginning one
            // drops the texts of the collection still running in this family.
            if (!build(requestSn, xml)) return false;
            // Before the send: every part of this request finds its turn begun.
            turn = BeginCollectionTurn(family);
            return true;
        },
        spec);
    if (x.Ok()) {
        // The job needs both numbers: the turn tells whether the family's queue still belongs to
        // this request, and the SN picks its parts out of that queue.
        QueueQueryJob(QueryJob{kind, x.sn, turn});
        return x.sn;
    }
    // A refusal and a missing answer are logged. The other failures return the same code without a
    // line in the debug output.
    if (x.outcome == Exchange::Outcome::kRefused || x.outcome == Exchange::Outcome::kNoAnswer) {
        OutputDebugStringA(failureText);
    }
    return kErrNotDone;
}

long NetSessionImpl::QueryPurview(int type) {
    return SendCollectedQuery(privilegeSlot_, AnswerFamily::kPrivilege, kCmdPrivilegeCatalog,
                              InfoQuery(kCmdPrivilegeCatalog, type, OwnDeviceId()), std::nullopt,
                              "\r\nSokel---请求权限失败.\r\n");
}

long NetSessionImpl::QueryDepartment() {
    std::string cameraId = OwnCameraId();
    // SplitDeviceCode fills the DeviceID from the camera form of the own ID. If it fails, the
    // builder returns false, and SendCollectedQuery's wrapper then begins no turn.
    BodyBuilder build = [cameraId](int sn, std::string& xml) {
        DeviceDirInfoQueryCmd record;
        record.CmdType = kCmdDepartmentList;
        record.SN = sn;
        return SplitDeviceCode(cameraId.c_str(), record.DeviceID) &&
               GetDeviceDirInfoQueryCmdXML(record, xml);
    };
    return SendCollectedQuery(departmentSlot_, AnswerFamily::kDepartment, kCmdDepartmentList, build,
                              std::nullopt, "\r\nSokel--->请求部门失败，服务器没有回应200OK.\r\n");
}

long NetSessionImpl::QueryUserIDInfo() {
    // The record carries no device ID, so the builder needs nothing but the SN.
    BodyBuilder build = [](int sn, std::string& xml) {
        UserIDInfoQueryCmd record;
        record.SN = sn;
        return GetUserIDInfoQueryCmdXML(record, xml);
    };
    return SendCollectedQuery(userInfoSlot_, AnswerFamily::kUserIDInfo, kCmdUserIDInfo, build,
                              std::nullopt, "\r\nSokel---请求平台的编号信息失败.\r\n");
}

long NetSessionImpl::QueryCustomGroupDir() {
    return SendCollectedQuery(customGroupSlot_, AnswerFamily::kCustomGroup, kCmdCustomGroupCatalog,
                              InfoQuery(kCmdCustomGroupCatalog, 0, OwnDeviceId()), std::nullopt,
                              "\r\nSokel--->请求自定义组失败.\r\n");
}

long NetSessionImpl::QueryCustomGroupTemplateDir() {
    return SendCollectedQuery(templateCatalogSlot_, AnswerFamily::kTemplateCatalog,
                              kCmdCustomGroupTempCatalog,
                              InfoQuery(kCmdCustomGroupTempCatalog, 0, OwnDeviceId()), std::nullopt,
                              "\r\nSokel--->请求自定义组模板失败.\r\n");
}

long NetSessionImpl::QueryCustomGroupTemp(const char* templateId) {
    // The template travels in a DeviceID of 20 characters: a longer one would name another.
    if (!FitsDeviceId(templateId)) return kErrNotDone;
    // The template's ID takes the place that the own device ID has in the catalogue queries.
    return SendCollectedQuery(templateContentSlot_, AnswerFamily::kTemplateContent,
                              kCmdCustomGroupTemp, InfoQuery(kCmdCustomGroupTemp, 0, templateId),
                              std::nullopt, "\r\nSokel--->请求单模板数据失败.\r\n");
}

// The scene, asset and wall queries draw their SN as every other request does: carrying the
// current one without advancing it gave two queries of the login the same SN, whose answers
// the platform then could not tell apart.
long NetSessionImpl::QuerySceneDir() {
    return SendCollectedQuery(sceneSlot_, AnswerFamily::kScene, kCmdSceneCatalog,
                              InfoQuery(kCmdSceneCatalog, 0, OwnDeviceId()), std::nullopt,
                              "\r\nSokel--->请求场景失败.\r\n");
}

long NetSessionImpl::QueryAssetDir() {
    return SendCollectedQuery(assetSlot_, AnswerFamily::kAsset, kCmdAssetCatalog,
                              InfoQuery(kCmdAssetCatalog, 0, OwnDeviceId()), std::nullopt,
                              "\r\nSokel--->请求资产信息失败.\r\n");
}

long NetSessionImpl::QueryMonitorWall() {
    return SendCollectedQuery(monitorWallSlot_, AnswerFamily::kMonitorWall, kCmdMonitorWallList,
                              InfoQuery(kCmdMonitorWallList, 0, OwnDeviceId()), std::nullopt,
                              "\r\nSokel--->请求电视墙失败.\r\n");
}

// Begins no turn and queues no job: there is no catalogue to join, and the return value reports
// how the request itself went.
long NetSessionImpl::QueryDeviceStatus() {
    if (GetState() != kOnline) return kErrNotDone;
    RequestHold hold = deviceStatusQuerySlot_.Hold();
    Exchange x = SendAndWait(hold, InfoQuery(kCmdDeviceStatus, 0, kAllDevices));
    switch (x.outcome) {
        case Exchange::Outcome::kAnswered:
        // A refusal counts as success here, unlike in SendCollectedQuery: the platform did answer.
        case Exchange::Outcome::kRefused:
            return 0;  // the statuses follow as notices of their own
        case Exchange::Outcome::kNoAnswer:
            // A missing answer has a code of its own, so the caller can tell it from a request
            // that was not carried out.
            return kErrNoDeviceStatusAck;
        default:
            return kErrNotDone;
    }
}

long NetSessionImpl::QueryCustomGroupDirEx(std::vector<KvDOMAIN::CustomGroup>& groups,
                                           std::vector<KvDOMAIN::Group_Camera>& cameras) {
    // This query gathers on the caller's thread and makes no callback. It blocks until the parts
    // are joined, and the result comes back through the two vectors.
    if (GetState() != kOnline) return kErrNotDone;
    // Held through the gathering: the parts of this request are read here.
    RequestHold hold = customGroupSlot_.Hold();
    // Built once outside the lambda, so that the lambda adds only the start of the turn to the
    // same body that QueryCustomGroupDir sends.
    BodyBuilder query = InfoQuery(kCmdCustomGroupCatalog, 0, OwnDeviceId());
    uint64_t turn = 0;
    Exchange x = SendAndWait(hold, [&](int sn, std::string& xml) {
        if (!query(sn, xml)) return false;
        // Begun before the send, since parts may arrive before SendAndWait returns; a turn begun
        // later would clear them. It also ends a background collection of this family, whose next
        // look finds a newer turn.
        turn = BeginCollectionTurn(AnswerFamily::kCustomGroup);
        return true;
    });
    // When the session stops, the queue is left as it is.
    if (x.outcome == Exchange::Outcome::kStopping) return kErrNotDone;
    if (!x.Ok()) {
        // Parts may have been queued although the exchange failed. They are dropped here, unless a
        // newer turn owns the queue.
        EndCollectionTurn(AnswerFamily::kCustomGroup, turn);
        return kErrNotDone;
    }
    // Carries one parsed part from the reader to the accept step. The two are separate because the
    // join checks the SN and the total in between; another request's part may land here but does
    // not reach the caller's vectors.
    CustomGroupResponseCmd staged;
    // The time runs from the start here, so late parts do not extend it. With 3 seconds and parts
    // at 1 and 2 seconds, the join gives up at its first empty look after second 3, not after
    // second 5.
    Collected c = JoinCollectedParts(
        AnswerFamily::kCustomGroup, turn, x.sn, kInPlaceIdleSeconds, true,
        [&](const std::string& text, CollectedPart* part) {
            CustomGroupResponseCmd record;
            if (!ParseCustomGroupResponseCmdXML(record, text)) return false;
            part->sn = record.SN;
            part->sumNum = record.SumNum;
            part->count = CountGroupItems(record.CustomGroupInfoList);
            staged = std::move(record);
            return true;
        },
        [&] { AppendGroups(staged.CustomGroupInfoList, groups, cameras); },
        "\r\nSokel--->接收自定义组超时.\r\n");
    EndCollectionTurn(AnswerFamily::kCustomGroup, turn);
    // On kErrIncomplete the vectors keep what was joined up to then; the caller must not read the
    // code as an empty result.
    return c.Complete() ? 0 : kErrIncomplete;
}

long NetSessionImpl::QueryCustomGroupTemplateDirEx(std::vector<KvDOMAIN::GroupTemplet>& templates) {
    // The template form of QueryCustomGroupDirEx, with the same order: hold the slot, begin the
    // turn inside the builder, join on this thread, then clear what is left over.
    if (GetState() != kOnline) return kErrNotDone;
    RequestHold hold = templateCatalogSlot_.Hold();
    BodyBuilder query = InfoQuery(kCmdCustomGroupTempCatalog, 0, OwnDeviceId());
    uint64_t turn = 0;
    Exchange x = SendAndWait(hold, [&](int sn, std::string& xml) {
        if (!query(sn, xml)) return false;
        turn = BeginCollectionTurn(AnswerFamily::kTemplateCatalog);
        return true;
    });
    if (x.outcome == Exchange::Outcome::kStopping) return kErrNotDone;
    if (!x.Ok()) {
        // Drops parts that came in spite of the failure, so they do not stay queued until the
        // family's next query.
        EndCollectionTurn(AnswerFamily::kTemplateCatalog, turn);
        return kErrNotDone;
    }
    CustomGroupTempCatalogResponseCmd staged;
    Collected c = JoinCollectedParts(
        AnswerFamily::kTemplateCatalog, turn, x.sn, kInPlaceIdleSeconds, true,
        [&](const std::string& text, CollectedPart* part) {
            CustomGroupTempCatalogResponseCmd record;
            if (!ParseCustomGroupTempCatalogResponseCmdXML(record, text)) return false;
            part->sn = record.SN;
            part->sumNum = record.SumNum;
            // A template is a single item, so the list's size is already in the unit of the total.
            part->count = static_cast<int>(record.GroupTempList.size());
            staged = std::move(record);
            return true;
        },
        [&] { Append(templates, staged.GroupTempList); }, "\r\nSokel--->接收自定义组模板超时.\r\n");
    EndCollectionTurn(AnswerFamily::kTemplateCatalog, turn);
    return c.Complete() ? 0 : kErrIncomplete;
}

// ---- Collection turns and the query thread -----------------------------------------------

uint64_t NetSessionImpl::BeginCollectionTurn(AnswerFamily family) {
    // The new number and the clearing are one step under the lock. A collector in between could
    // otherwise take old texts, or have its own taken away while its turn still looked valid.
    std::lock_guard<std::mutex> guard(turnLock_);
    // If turn 4 is still being collected, this makes it 5. The collector of 4 then gets false from
    // TakeTurnTexts and ends incomplete.
    uint64_t turn = ++collectionTurns_[family];
    // What is queued belongs to earlier requests of the family.
    ClearAnswerTexts(family);
    return turn;
}

bool NetSessionImpl::TakeTurnTexts(AnswerFamily family, uint64_t turn,
                                   std::vector<std::string>* texts) {
    // The check and the taking share one lock with BeginCollectionTurn. Otherwise a newer query
    // could begin in between, and its first parts would go to the older collector.
    std::lock_guard<std::mutex> guard(turnLock_);
    if (collectionTurns_[family] != turn) return false;
    *texts = TakeAnswerTexts(family);
    return true;
}

void NetSessionImpl::EndCollectionTurn(AnswerFamily family, uint64_t turn) {
    std::lock_guard<std::mutex> guard(turnLock_);
    // A collector that was overtaken also ends up here. Without the comparison it would delete the
    // newer request's parts.
    if (collectionTurns_[family] == turn) ClearAnswerTexts(family);
}

void NetSessionImpl::QueueQueryJob(const QueryJob& job) {
    bool start = false;
    {
        // The lock covers the start flag as well as the list, so two queries finishing together
        // cannot both start a thread.
        std::lock_guard<std::mutex> guard(jobLock_);
        queryJobs_.push_back(job);
        start = !queryThreadStarted_;
        queryThreadStarted_ = true;
    }
    // Set after the job is in the list, so that a woken thread finds it there.
    queryWake_.Set();
    // One query thread serves the session's jobs in order, from its first job to its end.
    if (start) StartGroupThread([](NetSessionImpl& self) { self.QueryThread(); });
}

void NetSessionImpl::QueryThread() {
    while (!IsStopping()) {
        QueryJob job;
        bool found = false;
        {
            std::lock_guard<std::mutex> guard(jobLock_);
            if (!queryJobs_.empty()) {
                // Taken from the front, so callbacks come in the order in which the jobs were
                // queued.
                job = queryJobs_.front();
                queryJobs_.erase(queryJobs_.begin());
                found = true;
            }
        }
        if (found) {
            // Runs without the job lock. A collection can take long, and other queries must be
            // able to queue their jobs meanwhile. Those jobs wait for this one, while the texts of
            // their families can already gather.
            RunQueryJob(job);
        } else {
            // Each job queued and the session's stop set the event.
            stop_.Wait(queryWake_, -1);
        }
    }
}

// Maps the kind given to SendCollectedQuery to its collector. A new collected query needs a case
// here too; without one its job is dropped at the default, and the caller who got an SN gets no
// callback.
void NetSessionImpl::RunQueryJob(const QueryJob& job) {
    switch (job.kind) {
        case kCmdSceneCatalog:
            return CollectScene(job);
        case kCmdCustomGroupCatalog:
            return CollectCustomGroup(job);
        case kCmdCustomGroupTempCatalog:
            return CollectGroupTemplate(job);
        case kCmdCustomGroupTemp:
            return CollectTemplateContent(job);
        case kCmdAssetCatalog:
            return CollectAsset(job);
        case kCmdUserIDInfo:
            return CollectUserIDInfo(job);
        case kCmdPrivilegeCatalog:
            return CollectPurview(job);
        case kCmdDepartmentList:
            return CollectDepartment(job);
        case kCmdMonitorWallList:
            return CollectMonitorWall(job);
        default:
            return;
    }
}

// Takes the queued texts batch by batch and adds up the items of the parts with this SN. It ends
// on the stop, a newer turn, the idle limit, a part with total 0, or a count that meets the total.
// The result says how it ended; the items themselves go through accept into the caller's lists.
NetSessionImpl::Collected NetSessionImpl::JoinCollectedParts(
    AnswerFamily family, uint64_t turn, int sn, long idleSeconds, bool idleFromStart,
    const PartReader& read, const std::function<void()>& accept, const char* timeoutText) {
    Collected c;
    const int64_t start = WallClockMicroseconds();
    // In microseconds, to match the clock: 32 seconds are 32000000 before any scaling.
    const int64_t idle = std::chrono::duration_cast<std::chrono::microseconds>(
                             SokelTime::Scaled(std::chrono::seconds(idleSeconds)))
                             .count();
    // Restarts the idle time. A job may have waited behind others for longer than the limit, and
    // without this it could time out at its first empty look.
    TouchLastAnswerTime();
    std::vector<std::string> texts;
    while (true) {
        // Marked apart from an incomplete end, because the collectors make no callback once the
        // session is stopping.
        if (IsStopping()) {
            c.stopped = true;
            return c;
        }
        // A newer query of the family took its texts over: this request stays incomplete.
        if (!TakeTurnTexts(family, turn, &texts)) return c;
        // The limit is looked at only when no text is waiting, so parts that are already queued
        // are still joined after it has passed.
        if (texts.empty()) {
            // The in-place queries measure from their start. The collectors measure from the last
            // answer, so a long catalogue may take longer than the limit in total as long as texts
            // keep coming.
            int64_t since = idleFromStart ? start : LastAnswerTime();
            if (WallClockMicroseconds() - since > idle) {
                OutputDebugStringA(timeoutText);
                return c;
            }
            // The wait is bounded, so that the stop, the turn and the limit are checked again even
            // when nothing wakes it.
            stop_.WaitFor(answerTextWake_, kCollectPause);
            continue;
        }
        for (const std::string& text : texts) {
            CollectedPart part;
            if (!read(text, &part)) continue;  // a part that does not parse reports nothing
            if (part.sn != sn) continue;       // another request's part
            // Comes after the SN check, so another request's empty answer cannot end this one. The
            // counts stay as they are: an empty catalogue ends at 0 of 0, while a zero after 3 of
            // 10 leaves it at 3 of 10.
            if (part.sumNum == 0) {
                // Nothing (more) to come.
                c.any = true;
                return c;
            }
            // The first part sets the total, and totals announced by later parts do not change it.
            if (!c.any) c.total = part.sumNum;
            c.any = true;
            // Must follow the read of the same text directly: it uses the record that the read has
            // just staged, and the next read replaces it.
            accept();
            c.counted += part.count;
            // With a total of 5, parts of 2 and 3 items end the join here without waiting for the
            // limit. Texts left in this batch are dropped.
            if (c.counted == c.total) return c;
        }
    }
}

// ---- Collectors ---------------------------------------------------------------------------

void NetSessionImpl::CollectPurview(const QueryJob& job) {
    std::vector<KvDOMAIN::Purview> gathered;
    PrivilegeResponseCmd staged;
    // The pattern shared by the collectors: the reader parses into a fresh record, reports SN,
    // total and item count, and moves the record to the staged one. A text that fails to parse
    // thus leaves the staged record untouched.
    Collected c = JoinCollectedParts(
        AnswerFamily::kPrivilege, job.turn, job.sn, kCollectIdleSeconds, false,
        [&](const std::string& text, CollectedPart* part) {
            PrivilegeResponseCmd record;
            if (!ParsePrivilegeResponseCmdXML(record, text)) return false;
            part->sn = record.SN;
            part->sumNum = record.SumNum;
            part->count = static_cast<int>(record.PrivilegeList.size());
            staged = std::move(record);
            return true;
        },
        [&] { Append(gathered, staged.PrivilegeList); }, "\r\nSokel--->接收权限超时.\r\n");
    // During a stop there is no callback, and the queue is not cleared.
    if (c.stopped) return;
    if (INetNotifier* notifier = GetNotifier()) {
        DebugText("\r\nSokel--->回调权限数:%d,发送个数:%d.\r\n", static_cast<int>(gathered.size()),
                  c.total);
        // An incomplete list is still handed over, with the code telling that items are missing.
        // The callback runs on the query thread, so the next job waits until it returns.
        notifier->onQueryPurviewR(this, job.sn, c.Complete() ? 0 : kErrIncomplete, gathered);
    }
    // Reached with or without a notifier. Late or surplus parts of this turn would otherwise stay
    // queued until the next query.
    EndCollectionTurn(AnswerFamily::kPrivilege, job.turn);
}

void NetSessionImpl::CollectDepartment(const QueryJob& job) {
    std::vector<KvDOMAIN::Department> gathered;
    DeviceDirInfoResponseCmd staged;
    Collected c = JoinCollectedParts(
        AnswerFamily::kDepartment, job.turn, job.sn, kCollectIdleSeconds, false,
        [&](const std::string& text, CollectedPart* part) {
            DeviceDirInfoResponseCmd record;
            if (!ParseDeviceDirInfoResponseCmdXML(record, text)) return false;
            part->sn = record.SN;
            part->sumNum = record.SumNum;
            part->count = static_cast<int>(record.DeviceList.size());
            staged = std::move(record);
            return true;
        },
        [&] {
            // The answer uses catalogue items, so each is converted before it joins the list; the
            // count stays one per item.
            for (const CatalogItem& item : staged.DeviceList) {
                KvDOMAIN::Department department;
                CatalogItemToDepartment(item, department);
                gathered.push_back(std::move(department));
            }
        },
        "\r\nSokel--->接收部门数据超时.\r\n");
    if (c.stopped) return;
    if (INetNotifier* notifier = GetNotifier()) {
        DebugText("\r\nSokel--->回调部门数:%d,发送个数:%d.\r\n", static_cast<int>(gathered.size()),
                  c.total);
        notifier->onQueryDepartmentR(this, job.sn, c.Complete() ? 0 : kErrIncomplete, gathered);
    }
    EndCollectionTurn(AnswerFamily::kDepartment, job.turn);
}

void NetSessionImpl::CollectUserIDInfo(const QueryJob& job) {
    KvDOMAIN::UserIDInfo identity;
    UserIDInfoResponseCmd staged;
    Collected c = JoinCollectedParts(
        AnswerFamily::kUserIDInfo, job.turn, job.sn, kCollectIdleSeconds, false,
        [&](const std::string& text, CollectedPart* part) {
            UserIDInfoResponseCmd record;
            if (!ParseUserIDInfoResponseCmdXML(record, text)) return false;
            part->sn = record.SN;
            part->sumNum = 1;  // one text holds the whole identity
            // Together with the total of 1, this ends the join at the first text with the right
            // SN.
            part->count = 1;
            staged = std::move(record);
            return true;
        },
        [&] { identity = staged.UserIDInfo; }, "\r\nSokel--->接收平台的编号信息超时");
    if (c.stopped) return;
    if (INetNotifier* notifier = GetNotifier()) {
        DebugText("\r\nSokel--->回调平台编号:%s,用户ID:%s\r\n", identity.PlatformID,
                  identity.UserID);
        // One text is not enough for success: both IDs must also have full length. A 20-character
        // user ID with an empty platform ID is reported as incomplete, though the identity is
        // still passed on.
        bool whole = c.Complete() && TextOf(identity.UserID).size() == kDeviceIdLength &&
                     TextOf(identity.PlatformID).size() == kDeviceIdLength;
        notifier->onQueryUserIDInfoR(this, job.sn, whole ? 0 : kErrIncomplete, identity);
    }
    EndCollectionTurn(AnswerFamily::kUserIDInfo, job.turn);
}

void NetSessionImpl::CollectCustomGroup(const QueryJob& job) {
    std::vector<KvDOMAIN::CustomGroup> groups;
    std::vector<KvDOMAIN::Group_Camera> cameras;
    CustomGroupResponseCmd staged;
    Collected c = JoinCollectedParts(
        AnswerFamily::kCustomGroup, job.turn, job.sn, kCollectIdleSeconds, false,
        [&](const std::string& text, CollectedPart* part) {
            CustomGroupResponseCmd record;
            if (!ParseCustomGroupResponseCmdXML(record, text)) return false;
            part->sn = record.SN;
            part->sumNum = record.SumNum;
            // Must be the same count as in QueryCustomGroupDirEx, since both read the same kind of
            // answer.
            part->count = CountGroupItems(record.CustomGroupInfoList);
            staged = std::move(record);
            return true;
        },
        [&] { AppendGroups(staged.CustomGroupInfoList, groups, cameras); },
        "\r\nSokel--->接收自定义组超时.\r\n");
    if (c.stopped) return;
    if (INetNotifier* notifier = GetNotifier()) {
        DebugText("\r\nSokel--->回调自定义组数据给上层:group:%d,camera:%d.\r\n",
                  static_cast<int>(groups.size()), static_cast<int>(cameras.size()));
        // Groups and cameras go out as two flat lists in one callback, under a single result code.
        notifier->onQueryCustomGroupDirR(this, job.sn, c.Complete() ? 0 : kErrIncomplete, groups,
                                         cameras);
    }
    EndCollectionTurn(AnswerFamily::kCustomGroup, job.turn);
}

void NetSessionImpl::CollectGroupTemplate(const QueryJob& job) {
    std::vector<KvDOMAIN::GroupTemplet> templates;
    CustomGroupTempCatalogResponseCmd staged;
    Collected c = JoinCollectedParts(
        AnswerFamily::kTemplateCatalog, job.turn, job.sn, kCollectIdleSeconds, false,
        [&](const std::string& text, CollectedPart* part) {
            CustomGroupTempCatalogResponseCmd record;
            if (!ParseCustomGroupTempCatalogResponseCmdXML(record, text)) return false;
            part->sn = record.SN;
            part->sumNum = record.SumNum;
            part->count = static_cast<int>(record.GroupTempList.size());
            staged = std::move(record);
            return true;
        },
        [&] { Append(templates, staged.GroupTempList); }, "\r\nSokel--->接收自定义组模板超时.\r\n");
    if (c.stopped) return;
    if (INetNotifier* notifier = GetNotifier()) {
        DebugText("\r\nSokel--->回调自定义组模板数据给上层:GroupTemplate:%d.\r\n",
                  static_cast<int>(templates.size()));
        // Passes the catalogue of templates; the groups inside one template come through
        // CollectTemplateContent.
        notifier->onQueryCustomGroupTemplateDirR(this, job.sn, c.Complete() ? 0 : kErrIncomplete,
                                                 templates);
    }
    EndCollectionTurn(AnswerFamily::kTemplateCatalog, job.turn);
}

void NetSessionImpl::CollectTemplateContent(const QueryJob& job) {
    std::vector<KvDOMAIN::CustomGroup> groups;
    std::vector<KvDOMAIN::Group_Camera> cameras;
    CustomGroupTempResponseCmd staged;
    Collected c = JoinCollectedParts(
        AnswerFamily::kTemplateContent, job.turn, job.sn, kCollectIdleSeconds, false,
        [&](const std::string& text, CollectedPart* part) {
            CustomGroupTempResponseCmd record;
            if (!ParseCustomGroupTempResponseCmdXML(record, text)) return false;
            part->sn = record.SN;
            part->sumNum = record.SumNum;
            // The sender's total counts groups and cameras, not the entries holding them.
            part->count = CountGroupItems(record.CustomGroupInfoList);
            staged = std::move(record);
            return true;
        },
        [&] { AppendGroups(staged.CustomGroupInfoList, groups, cameras); },
        "\r\nSokel--->接收自定义组模板内容超时.\r\n");
    if (c.stopped) return;
    if (INetNotifier* notifier = GetNotifier()) {
        DebugText("\r\nSokel--->回调自定义组模板内容给上层:group:%d,camera:%d.\r\n",
                  static_cast<int>(groups.size()), static_cast<int>(cameras.size()));
        // The callback has the same name as the catalogue's; the two lists in place of the
        // templates select this form.
        notifier->onQueryCustomGroupTemplateDirR(this, job.sn, c.Complete() ? 0 : kErrIncomplete,
                                                 groups, cameras);
    }
    EndCollectionTurn(AnswerFamily::kTemplateContent, job.turn);
}

void NetSessionImpl::CollectScene(const QueryJob& job) {
    std::vector<KvDOMAIN::Scene> scenes;
    std::vector<KvDOMAIN::Scene_Camera> cameras;
    SceneResponseCmd staged;
    Collected c = JoinCollectedParts(
        AnswerFamily::kScene, job.turn, job.sn, kCollectIdleSeconds, false,
        [&](const std::string& text, CollectedPart* part) {
            SceneResponseCmd record;
            if (!ParseSceneResponseCmdXML(record, text)) return false;
            part->sn = record.SN;
            part->sumNum = record.SumNum;
            // Scenes and their cameras both count towards the total.
            part->count = CountSceneItems(record.SceneInfoList);
            staged = std::move(record);
            return true;
        },
        [&] {
            // Keeps the order of arrival: parts in the order of their texts, entries in the order
            // within a part.
            for (const SceneInfo& info : staged.SceneInfoList) {
                Append(scenes, info.Scenes);
                Append(cameras, info.SceneCameras);
            }
        },
        "\r\nSokel--->接收场景数据超时.\r\n");
    if (c.stopped) return;
    if (INetNotifier* notifier = GetNotifier()) {
        DebugText("\r\nSokel--->回调场景数据给上层:Scene:%d,Camera:%d.\r\n",
                  static_cast<int>(scenes.size()), static_cast<int>(cameras.size()));
        notifier->onQuerySceneDirR(this, job.sn, c.Complete() ? 0 : kErrIncomplete, scenes,
                                   cameras);
    }
    EndCollectionTurn(AnswerFamily::kScene, job.turn);
}

void NetSessionImpl::CollectAsset(const QueryJob& job) {
    std::vector<KvDOMAIN::AssetInfo> assets;
    AssetResponseCmd staged;
    Collected c = JoinCollectedParts(
        AnswerFamily::kAsset, job.turn, job.sn, kCollectIdleSeconds, false,
        [&](const std::string& text, CollectedPart* part) {
            AssetResponseCmd record;
            if (!ParseAssetResponseCmdXML(record, text)) return false;
            part->sn = record.SN;
            part->sumNum = record.SumNum;
            part->count = static_cast<int>(record.AssetList.size());
            staged = std::move(record);
            return true;
        },
        [&] { Append(assets, staged.AssetList); }, "\r\nSokel--->接收资产信息超时.\r\n");
    if (c.stopped) return;
    if (INetNotifier* notifier = GetNotifier()) {
        DebugText("\r\nSokel--->回调资产信息给上层:数量：%d.\r\n", static_cast<int>(assets.size()));
        notifier->onQueryAssetDirR(this, job.sn, c.Complete() ? 0 : kErrIncomplete, assets);
    }
    EndCollectionTurn(AnswerFamily::kAsset, job.turn);
}

void NetSessionImpl::CollectMonitorWall(const QueryJob& job) {
    std::vector<KvDOMAIN::MonitorWall> walls;
    // Stays 0 until a part of this request was read; if none was, the incomplete code goes out
    // instead.
    int errorCode = 0;
    std::string errorInfo;
    MonitorWallResponseCmd staged;
    Collected c = JoinCollectedParts(
        AnswerFamily::kMonitorWall, job.turn, job.sn, kCollectIdleSeconds, false,
        [&](const std::string& text, CollectedPart* part) {
            MonitorWallResponseCmd record;
            if (!ParseMonitorWallResponseCmdXML(record, text)) return false;
            part->sn = record.SN;
            part->sumNum = record.SumNum;
            part->count = static_cast<int>(record.MonitorWallList.size());
            // Every part of the request carries the platform's outcome; the last one counts.
            if (record.SN == job.sn) {
                // The reader runs before the join compares the SN, hence the check above: another
                // request's error would otherwise be reported here. It is not done in the accept
                // step because that is skipped for a part with total 0, whose error code would
                // then be lost.
                errorCode = record.ErrorCode;
                errorInfo = record.ErrorInfo;
            }
            // Last, because the error text must be copied before the record is moved from.
            staged = std::move(record);
            return true;
        },
        [&] { Append(walls, staged.MonitorWallList); }, "\r\nSokel--->接收电视墙信息超时.\r\n");
    if (c.stopped) return;
    if (INetNotifier* notifier = GetNotifier()) {
        DebugText("\r\nSokel--->回调电视墙给上层:数量：%d.\r\n", static_cast<int>(walls.size()));
        // The walls' callback has no result of its own: an incomplete list says so in place
        // of the platform's error code.
        notifier->onQueryMonitorWallR(this, job.sn, walls,
                                      c.Complete() ? errorCode : static_cast<int>(kErrIncomplete),
                                      errorInfo);
    }
    EndCollectionTurn(AnswerFamily::kMonitorWall, job.turn);
}

}  // namespace SOKEL_LIB
