// Answers to the peer's resource queries, uploads of groups and scenes, and the
// operations that do nothing. An answer carries the SN of the query it answers and goes out
// in batches, each acknowledged before the next; an upload is one MESSAGE.
#include <chrono>

#include "Common/Domain/CopyText.h"
#include "Platform/Win/DebugOutput.h"
#include "Signalling/Codec/CatalogConversions.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/BatchedAnswer.h"
#include "Signalling/Session/NetSessionImpl.h"
#include "Signalling/Session/SokelLog.h"

namespace SOKEL_LIB {
namespace {

// A list of 120 departments goes out as 50, 50 and 20. The size bounds one MESSAGE only; SumNum in
// each still tells the peer the full count.
constexpr std::size_t kDepartmentsPerMessage = 50;
constexpr std::size_t kPrivilegesPerMessage = 1000;
constexpr std::size_t kGroupItemsPerMessage = 100;
// SendRecordFile batches by this size. SendRecordFileEx shares the slot and the record type but
// sends its records one at a time.
constexpr std::size_t kRecordsPerMessage = 50;
// Goes into Result whenever there are records to send; the caller's own result code is used only
// for an empty list.
constexpr int kRecordResultOk = 1;

using Clock = std::chrono::steady_clock;

// Sends the items in runs of size, fill putting each run into the record; false when the
// answer must end: the session stops, or a send failed and endOnSendFailure.
template <typename Items, typename Fill>
bool SendRuns(BatchedAnswer& answer, Items& items, std::size_t size, const BodyBuilder& body,
              const BatchedAnswer::Texts& texts, bool endOnSendFailure, Fill fill) {
    // The value returned for each run decides whether the next one goes out. A refused or
    // unanswered run returns true, so the remaining runs are still sent and the failure reaches
    // the caller only through answer.Result().
    return ForEachBatch(items, size, [&](auto first, auto last) {
        fill(first, last);
        Exchange::Outcome outcome = answer.Send(body, texts).outcome;
        if (outcome == Exchange::Outcome::kStopping) return false;
        // With endOnSendFailure false, a run that could not be sent is passed over and the next
        // one is tried. With it true, the first such run is the last.
        return !(endOnSendFailure && outcome == Exchange::Outcome::kSendFailed);
    });
}

// The element type comes from the target vector, so the generic lambdas can pass whatever
// iterators they are handed. The old content is replaced, which keeps one run's items out of the
// next MESSAGE. The range must not point into the target itself.
template <typename T, typename It>
void Assign(std::vector<T>& to, It first, It last) {
    to.assign(first, last);
}

// The three texts stand in a fixed order: the send itself failed, the wait timed out, the answer
// was not 200 OK. The other sets below follow the same order, so a new set must too.
const BatchedAnswer::Texts kDepartmentTexts{"Sokel--->发送部门失败,调用osip接口失败.",
                                            "Sokel--->等待超时,发送部门失败.",
                                            "Sokel--->非200OK回应,发送部门失败."};
const BatchedAnswer::Texts kNoDepartmentTexts{"Sokel--->发送部门失败,调用osip接口失败.",
                                              "发送部门超时", "发送部门失败"};
const BatchedAnswer::Texts kPurviewTexts{"\r\nSokel--->发送权限失败.\r\n",
                                         "\r\nSokel--->发送权限超时.\r\n",
                                         "\r\nSokel--->发送权限失败.\r\n"};
const BatchedAnswer::Texts kGroupTexts{"\r\nSokel--->发送自定义组失败.\r\n",
                                       "\r\nSokel--->发送自定义组超时.\r\n",
                                       "\r\nSokel--->发送自定义组失败.\r\n"};
const BatchedAnswer::Texts kGroupCameraTexts{"\r\nSokel--->发送自定义组摄像机失败.\r\n",
                                             "\r\nSokel--->发送自定义组摄像机超时.\r\n",
                                             "\r\nSokel--->发送自定义组摄像机失败.\r\n"};
// All three outcomes log the same words here, so the log shows that a batch of template groups
// failed but not how. The camera batches have their own set, which at least tells the two halves
// of the answer apart.
const BatchedAnswer::Texts kTemplateGroupTexts{"\r\nSokel--->发送模板内容中自定义组失败.\r\n",
                                               "\r\nSokel--->发送模板内容中自定义组失败.\r\n",
                                               "\r\nSokel--->发送模板内容中自定义组失败.\r\n"};
const BatchedAnswer::Texts kTemplateCameraTexts{
    "\r\nSokel--->发送模板内容中自定义组摄像机失败.\r\n",
    "\r\nSokel--->发送模板内容中自定义组摄像机失败.\r\n",
    "\r\nSokel--->发送模板内容中自定义组摄像机失败.\r\n"};
const BatchedAnswer::Texts kNoTemplateTexts{"\r\nSokel--->发送模板内容失败.\r\n",
                                            "\r\nSokel--->发送模板内容失败.\r\n",
                                            "\r\nSokel--->发送模板内容失败.\r\n"};
const BatchedAnswer::Texts kSceneTexts{"\r\nSokel--->发送场景失败.\r\n",
                                       "\r\nSokel--->发送场景超时.\r\n",
                                       "\r\nSokel--->发送场景失败.\r\n"};
const BatchedAnswer::Texts kSceneCameraTexts{"\r\nSokel--->发送场景摄像机失败.\r\n",
                                             "\r\nSokel--->发送场景摄像机超时.\r\n",
                                             "\r\nSokel--->发送场景摄像机失败.\r\n"};
// Used for the batches of SendRecordFile and for both the empty and the filled answer of
// SendRecordFileEx.
const BatchedAnswer::Texts kRecordTexts{"\r\nSokel--->发送录像查询结果失败.\r\n",
                                        "\r\nSokel--->发送录像查询结果失败.\r\n",
                                        "\r\nSokel--->发送录像查询结果失败.\r\n"};
const BatchedAnswer::Texts kNoRecordTexts{"\r\nSokel--->发送录像查询结构失败.\r\n",
                                          "\r\nSokel--->发送录像查询结构失败.\r\n",
                                          "\r\nSokel--->发送录像查询结构失败.\r\n"};
const BatchedAnswer::Texts kUserInfoTexts{"\r\nSokel--->发送平台的编号信息,调用osip接口失败.\r\n",
                                          "\r\nSokel--->等待超时,发送平台的编号信息失败.\r\n",
                                          "\r\nSokel--->非200OK状态码,发送平台的编号信息失败.\r\n"};
const BatchedAnswer::Texts kTemplateCatalogTexts{"\r\nSokel--->发送自定义模板目录失败.\r\n",
                                                 "\r\nSokel--->发送自定义模板目录失败.\r\n",
                                                 "\r\nSokel--->发送自定义模板目录失败.\r\n"};

// Gives every outcome of an upload one text, so the log names the upload that failed but not
// whether sending, waiting or the answer was the cause.
BatchedAnswer::Texts UploadTexts(const char* failed) { return {failed, failed, failed}; }

// One upload: the whole list in one MESSAGE with the session's next SN.
template <typename Record>
long Upload(NetSessionImpl& session, AnswerSlot& slot, Record& record,
            bool (*get)(const Record&, std::string&), const char* failed) {
    // Tested before the BatchedAnswer is built, so an offline session returns without touching the
    // upload's slot.
    if (session.GetState() != kOnline) return kErrNotDone;
    // nullopt stands where an answer passes the SN of its query: an upload has no query, so the
    // number comes from the session.
    BatchedAnswer answer(session, slot, std::nullopt);
    Exchange x = answer.Send(
        [&record, get](int sn, std::string& xml) {
            // The number is known only when the builder runs, so it is written into the record
            // here. The answers do the reverse: they set SN up front and ignore the builder's
            // first argument.
            record.SN = sn;
            return get(record, xml);
        },
        UploadTexts(failed));
    // Stopping is turned into kErrNotDone here; every other outcome, success or failure, is left
    // to answer.Result() to translate.
    if (x.outcome == Exchange::Outcome::kStopping) return kErrNotDone;
    return answer.Result();
}

}  // namespace

// Answers a department query with catalog items in batches of 50. Unlike the other batched answers
// here, it gives up at the first batch that cannot be sent and reports that as kErrSendFailed; a
// refusal or a timeout does not stop the later batches.
long NetSessionImpl::SendDepartment(int sn, std::vector<KvDOMAIN::Department>& departments) {
    if (GetState() != kOnline) return kErrNotDone;
    BatchedAnswer answer(*this, departmentSlot_, sn);
    if (!GetSipSession()) return kErrNotDone;
    DeviceDirInfoResponseCmd record;
    record.CmdType = kCmdDepartmentList;
    record.SN = sn;
    CopyText(record.DeviceID, OwnDeviceId());
    // SumNum is the size of the whole list and stays the same in every batch, while Num is set
    // anew for each: 120 departments give SumNum 120 with Num 50, 50 and 20.
    record.SumNum = static_cast<int>(departments.size());
    // The record is captured by reference and turned into XML at each send, so whatever the fill
    // step last put into it is what goes out. The record must therefore outlive every Send that
    // uses this builder.
    auto body = [&record](int, std::string& xml) {
        return GetDeviceDirInfoResponseCmdXML(record, xml);
    };
    // An empty list is still answered, with one MESSAGE whose SumNum is 0, so the peer's query
    // does not go without a reply.
    if (departments.empty()) {
        Exchange x = answer.Send(body, kNoDepartmentTexts);
        if (x.outcome == Exchange::Outcome::kSendFailed) return kErrSendFailed;
        if (x.outcome == Exchange::Outcome::kStopping) return kErrNotDone;
        return answer.Result();
    }
    bool whole = SendRuns(answer, departments, kDepartmentsPerMessage, body, kDepartmentTexts, true,
                          [&record](auto first, auto last) {
                              // The items are appended, so the last batch has to be dropped first.
                              // Without this the second MESSAGE of 120 departments would carry 100
                              // entries, and Num, taken from the list's size, would say 100 as
                              // well.
                              record.DeviceList.clear();
                              for (auto d = first; d != last; ++d) {
                                  record.DeviceList.emplace_back();
                                  DepartmentToCatalogItem(*d, record.DeviceList.back());
                              }
                              record.Num = static_cast<int>(record.DeviceList.size());
                          });
    // SendRuns returns false both for a stopping session and for a failed send. The stored result
    // tells them apart: only a failed send keeps its own code, anything else becomes kErrNotDone.
    if (!whole) return answer.Result() == kErrSendFailed ? kErrSendFailed : kErrNotDone;
    // This counts the list handed in, not the departments the peer accepted: the line is also
    // reached when a batch was refused or timed out.
    DebugText("\r\nSokel--->发送了部门总数:%d.\r\n", static_cast<int>(departments.size()));
    return answer.Result();
}

// Answers a privilege query in batches of 1000, so 2300 entries make three MESSAGEs with Num 1000,
// 1000 and 300. A batch that cannot be sent does not end the answer; only a stopping session does,
// and that gives kErrNotDone.
long NetSessionImpl::SendPurview(int sn, int type, std::vector<KvDOMAIN::Purview>& privileges) {
    if (GetState() != kOnline) return kErrNotDone;
    BatchedAnswer answer(*this, privilegeSlot_, sn);
    PrivilegeResponseCmd record;
    record.SN = sn;
    CopyText(record.DeviceID, OwnDeviceId());
    record.SumNum = static_cast<int>(privileges.size());
    // Set once before the batches, so every MESSAGE of the answer, the empty one included, carries
    // the same resource type.
    record.ResourceType = type;
    auto body = [&record](int, std::string& xml) {
        return GetPrivilegeResponseCmdXML(record, xml);
    };
    if (privileges.empty()) {
        if (answer.Send(body, kPurviewTexts).outcome == Exchange::Outcome::kStopping) {
            return kErrNotDone;
        }
        return answer.Result();
    }
    if (!SendRuns(answer, privileges, kPrivilegesPerMessage, body, kPurviewTexts, false,
                  [&record](auto first, auto last) {
                      Assign(record.PrivilegeList, first, last);
                      record.Num = static_cast<int>(record.PrivilegeList.size());
                  })) {
        return kErrNotDone;
    }
    DebugText("\r\nSokel--->发送权限数:%d.\r\n", static_cast<int>(privileges.size()));
    return answer.Result();
}

// Answers a custom group query with two lists under one SN. With 130 groups and 40 cameras the
// MESSAGEs hold 100 groups, 30 groups and 40 cameras, each with SumNum 170.
long NetSessionImpl::SendCustomGroupDir(int sn, std::vector<KvDOMAIN::CustomGroup>& groups,
                                        std::vector<KvDOMAIN::Group_Camera>& cameras) {
    if (GetState() != kOnline) return kErrNotDone;
    BatchedAnswer answer(*this, customGroupSlot_, sn);
    CustomGroupResponseCmd record;
    record.SN = sn;
    CopyText(record.DeviceID, OwnDeviceId());
    // One total covers both kinds, so the peer has to add up groups and cameras over all the
    // MESSAGEs to reach it.
    record.SumNum = static_cast<int>(groups.size() + cameras.size());
    auto body = [&record](int, std::string& xml) {
        return GetCustomGroupResponseCmdXML(record, xml);
    };
    // The single empty answer is meant for the case where both lists are empty. If either has
    // items, the batches below make up the whole answer.
    if (groups.empty() && cameras.empty()) {
        if (answer.Send(body, kGroupTexts).outcome == Exchange::Outcome::kStopping) {
            return kErrNotDone;
        }
        return answer.Result();
    }
    // No MESSAGE mixes the two kinds: the groups first, then the cameras.
    record.CustomGroupInfoList.resize(1);
    // The reference points into the vector, so the list must keep its single element from here on:
    // resizing it again could leave both fill lambdas writing to freed memory.
    CustomGroupInfo& entry = record.CustomGroupInfoList.front();
    // The && fixes the order and the early end: the cameras start only after the run of groups
    // returned true, so a session that stops among the groups sends no camera batch.
    bool whole = SendRuns(answer, groups, kGroupItemsPerMessage, body, kGroupTexts, false,
                          [&entry](auto first, auto last) { Assign(entry.Groups, first, last); }) &&
                 SendRuns(answer, cameras, kGroupItemsPerMessage, body, kGroupCameraTexts, false,
                          [&entry](auto first, auto last) {
                              // The entry still holds the last batch of groups when the cameras
                              // begin. Without the clear, the first camera MESSAGE would repeat
                              // those groups; on later camera batches it has nothing left to
                              // remove.
                              entry.Groups.clear();
                              Assign(entry.GroupCameras, first, last);
                          });
    if (!whole) return kErrNotDone;
    DebugText("\r\nSokel--->发送自定义组,组数:%d,摄像机数:%d\r\n", static_cast<int>(groups.size()),
              static_cast<int>(cameras.size()));
    return answer.Result();
}

// Works as SendCustomGroupDir does, with groups before cameras and 100 to a MESSAGE, but through
// its own slot, record type and texts, so a change to the batching of one usually belongs in the
// other as well.
long NetSessionImpl::SendCustomGroupTemp(int sn, std::vector<KvDOMAIN::CustomGroup>& groups,
                                         std::vector<KvDOMAIN::Group_Camera>& cameras) {
    if (GetState() != kOnline) return kErrNotDone;
    BatchedAnswer answer(*this, templateContentSlot_, sn);
    CustomGroupTempResponseCmd record;
    record.SN = sn;
    CopyText(record.DeviceID, OwnDeviceId());
    record.SumNum = static_cast<int>(groups.size() + cameras.size());
    auto body = [&record](int, std::string& xml) {
        return GetCustomGroupTempResponseCmdXML(record, xml);
    };
    if (groups.empty() && cameras.empty()) {
        if (answer.Send(body, kNoTemplateTexts).outcome == Exchange::Outcome::kStopping) {
            return kErrNotDone;
        }
        return answer.Result();
    }
    // The builder's list needs one entry before front() may be called, and the batches refill that
    // same entry instead of adding more.
    record.CustomGroupInfoList.resize(1);
    CustomGroupInfo& entry = record.CustomGroupInfoList.front();
    bool whole = SendRuns(answer, groups, kGroupItemsPerMessage, body, kTemplateGroupTexts, false,
                          [&entry](auto first, auto last) { Assign(entry.Groups, first, last); }) &&
                 SendRuns(answer, cameras, kGroupItemsPerMessage, body, kTemplateCameraTexts, false,
                          [&entry](auto first, auto last) {
                              // Drops the last groups left in the shared entry, so that camera
                              // batches carry cameras only.
                              entry.Groups.clear();
                              Assign(entry.GroupCameras, first, last);
                          });
    return whole ? answer.Result() : kErrNotDone;
}

// Answers a scene query in the same two-stage way: scenes first, then their cameras, 100 to a
// MESSAGE, with SumNum the sum of both lists. Batches that fail are logged and passed over; a
// stopping session ends the answer with kErrNotDone.
long NetSessionImpl::SendSceneDir(int sn, std::vector<KvDOMAIN::Scene>& scenes,
                                  std::vector<KvDOMAIN::Scene_Camera>& cameras) {
    if (GetState() != kOnline) return kErrNotDone;
    BatchedAnswer answer(*this, sceneSlot_, sn);
    SceneResponseCmd record;
    record.SN = sn;
    CopyText(record.DeviceID, OwnDeviceId());
    record.SumNum = static_cast<int>(scenes.size() + cameras.size());
    auto body = [&record](int, std::string& xml) { return GetSceneResponseCmdXML(record, xml); };
    if (scenes.empty() && cameras.empty()) {
        if (answer.Send(body, kSceneTexts).outcome == Exchange::Outcome::kStopping) {
            return kErrNotDone;
        }
        return answer.Result();
    }
    record.SceneInfoList.resize(1);
    SceneInfo& entry = record.SceneInfoList.front();
    // Both runs fill the one SceneInfo entry, so each fill must leave nothing behind from the
    // other kind. The scenes go first into an entry with no cameras yet and need no clear.
    bool whole = SendRuns(answer, scenes, kGroupItemsPerMessage, body, kSceneTexts, false,
                          [&entry](auto first, auto last) { Assign(entry.Scenes, first, last); }) &&
                 SendRuns(answer, cameras, kGroupItemsPerMessage, body, kSceneCameraTexts, false,
                          [&entry](auto first, auto last) {
                              // Removes the last batch of scenes, which would otherwise travel
                              // again with the first cameras.
                              entry.Scenes.clear();
                              Assign(entry.SceneCameras, first, last);
                          });
    if (!whole) return kErrNotDone;
    DebugText("\r\nSokel--->发送场景,场景数:%d,摄像机数:%d\r\n", static_cast<int>(scenes.size()),
              static_cast<int>(cameras.size()));
    return answer.Result();
}

// Answers a record query for the device the caller names, not for this client's own id as the
// group and scene answers do. The result argument reaches the peer only when there are no records.
long NetSessionImpl::SendRecordFile(const char* deviceId, int sn, int result,
                                    std::vector<KvDOMAIN::RecordInfo> records) {
    if (GetState() != kOnline) return kErrNotDone;
    BatchedAnswer answer(*this, recordAnswerSlot_, sn);
    OutputDebugStringA("\r\nSokel--->发送录像查询结果.\r\n");
    RecordInfoResponseCmd record;
    record.SN = sn;
    CopyText(record.DeviceID, deviceId);
    record.SumNum = static_cast<int>(records.size());
    auto body = [&record](int, std::string& xml) {
        return GetRecordInfoResponseCmdXML(record, xml);
    };
    if (records.empty()) {
        OutputDebugStringA("\r\nSokel--->发送录像查询结果空.\r\n");
        record.Result = result;
        OutputDebugStringA("\r\nSokel--->发送录像查询结果GetRecordInfoResponseCmdXML.\r\n");
        Exchange x = answer.Send(body, kNoRecordTexts);
        if (x.outcome == Exchange::Outcome::kStopping) return kErrNotDone;
        if (x.Ok()) OutputDebugStringA("\r\nSokel--->没有查询到录像.\r\n");
        return answer.Result();
    }
    record.Result = kRecordResultOk;
    // The loop is written out instead of using SendRuns because each acknowledged batch is logged
    // with its count, which needs the outcome of every send. A failed batch is only left out of
    // that log; the next one still goes out.
    bool whole = ForEachBatch(records, kRecordsPerMessage, [&](auto first, auto last) {
        Assign(record.RecordList, first, last);
        Exchange x = answer.Send(body, kRecordTexts);
        if (x.outcome == Exchange::Outcome::kStopping) return false;
        if (x.Ok()) {
            DebugText("\r\nSokel--->发送个数：%d,共计：%d\r\n",
                      static_cast<int>(record.RecordList.size()), record.SumNum);
        }
        return true;
    });
    return whole ? answer.Result() : kErrNotDone;
}

// Sends records whose full count the caller states in total. With 3 records and a total of 10,
// three MESSAGEs go out, each with SumNum 10, so one query can be answered over several calls with
// the same sn.
long NetSessionImpl::SendRecordFileEx(const char* deviceId, int sn, int total, int result,
                                      std::vector<KvDOMAIN::RecordInfo> records) {
    if (GetState() != kOnline) return kErrNotDone;
    BatchedAnswer answer(*this, recordAnswerSlot_, sn);
    DebugText("Sokel--->call SendRecordFileEx,send num:%d.\r\n", static_cast<int>(records.size()));
    RecordInfoResponseCmd record;
    record.SN = sn;
    CopyText(record.DeviceID, deviceId);
    record.SumNum = total;
    auto body = [&record](int, std::string& xml) {
        return GetRecordInfoResponseCmdXML(record, xml);
    };
    // No records gives one MESSAGE with the caller's result code and the caller's total, which
    // need not be 0.
    if (records.empty()) {
        OutputDebugStringA("\r\nSokel--->发送录像查询结果空.\r\n");
        record.Result = result;
        if (answer.Send(body, kRecordTexts).outcome == Exchange::Outcome::kStopping) {
            return kErrNotDone;
        }
        return answer.Result();
    }
    // One record per MESSAGE: the peer takes each as it comes.
    record.Result = kRecordResultOk;
    // A batch size of 1 makes the list in each MESSAGE one record long. Each send waits for its
    // outcome, so the time this call takes grows with the number of records.
    bool whole = ForEachBatch(records, 1, [&](auto first, auto last) {
        Assign(record.RecordList, first, last);
        return answer.Send(body, kRecordTexts).outcome != Exchange::Outcome::kStopping;
    });
    return whole ? answer.Result() : kErrNotDone;
}

// Sends one MESSAGE and keeps the causes of failure apart: kErrNotOnline, kErrSendFailed and
// kErrStopping, where most answers here fold being offline or stopping into kErrNotDone.
long NetSessionImpl::SendUserIDInfo(int sn, KvDOMAIN::UserIDInfo& info) {
    if (GetState() != kOnline) return kErrNotOnline;
    BatchedAnswer answer(*this, userInfoSlot_, sn);
    if (!GetSipSession()) return kErrNotDone;
    UserIDInfoResponseCmd record;
    record.SN = sn;
    record.UserIDInfo = info;
    // Two times are measured: from here the whole exchange, including the wait for the answer, and
    // inside the builder only the making of the XML.
    Clock::time_point start = Clock::now();
    Exchange x = answer.Send(
        [&record](int, std::string& xml) {
            Clock::time_point built = Clock::now();
            // A failed build returns false before the log line, so a length is logged only for XML
            // that was really made.
            if (!GetUserIDInfoResponseCmdXML(record, xml)) return false;
            DebugText("\r\nSokel--->发送平台的编号信息长度:%d.组织XML耗时[毫秒]:%d\r\n",
                      static_cast<int>(xml.size()), static_cast<int>(MillisecondsSince(built)));
            return true;
        },
        kUserInfoTexts);
    if (x.outcome == Exchange::Outcome::kSendFailed) return kErrSendFailed;
    if (x.outcome == Exchange::Outcome::kStopping) return kErrStopping;
    DebugText("\r\nSokel--->发送单个数据包耗时[毫秒]:%d\r\n",
              static_cast<int>(MillisecondsSince(start)));
    return answer.Result();
}

// Sends the whole template catalog in one MESSAGE, however long it is. That is why Num equals
// SumNum, and why an empty list needs no path of its own.
long NetSessionImpl::SendCustomGroupTemplateDir(int sn,
                                                std::vector<KvDOMAIN::GroupTemplet>& templates) {
    if (GetState() != kOnline) return kErrNotDone;
    BatchedAnswer answer(*this, templateCatalogSlot_, sn);
    CustomGroupTempCatalogResponseCmd record;
    record.SN = sn;
    CopyText(record.DeviceID, OwnDeviceId());
    record.SumNum = static_cast<int>(templates.size());
    record.Num = record.SumNum;
    record.GroupTempList = templates;
    Exchange x = answer.Send(
        [&record](int, std::string& xml) {
            return GetCustomGroupTempCatalogResponseCmdXML(record, xml);
        },
        kTemplateCatalogTexts);
    if (x.outcome == Exchange::Outcome::kStopping) return kErrNotDone;
    return answer.Result();
}

// Fills everything but the SN, which Upload sets at send time. The record, with its copy of the
// list, is built before Upload checks the state, so an offline call does that work and then
// returns kErrNotDone.
long NetSessionImpl::UploadCustomGroup(int operateType,
                                       std::vector<KvDOMAIN::CustomGroup>& groups) {
    CustomGroupOperateCmd record;
    CopyText(record.DeviceID, OwnDeviceId());
    record.OperateType = operateType;
    // The list is not split, so the count in this MESSAGE and the total are the same number.
    record.SumNum = record.Num = static_cast<int>(groups.size());
    record.CustomGroupList = groups;
    // The record and the function must belong together: Upload takes its record type from both,
    // and a mismatched pair does not compile.
    return Upload(*this, customGroupUploadSlot_, record, &GetCustomGroupOperateCmdXML,
                  "\r\nSokel--->上传自定义组失败.\r\n");
}

long NetSessionImpl::UploadCustomGroupCamera(int operateType,
                                             std::vector<KvDOMAIN::Group_Camera>& cameras) {
    CustomGroupCameraOperateCmd record;
    CopyText(record.DeviceID, OwnDeviceId());
    record.OperateType = operateType;
    record.SumNum = record.Num = static_cast<int>(cameras.size());
    record.GroupCameraList = cameras;
    return Upload(*this, customGroupCameraUploadSlot_, record, &GetCustomGroupCameraOperateCmdXML,
                  "\r\nSokel--->上传自定义组摄像机失败.\r\n");
}

long NetSessionImpl::UploadScene(int operateType, std::vector<KvDOMAIN::Scene>& scenes) {
    SceneOperateCmd record;
    CopyText(record.DeviceID, OwnDeviceId());
    record.OperateType = operateType;
    record.SumNum = record.Num = static_cast<int>(scenes.size());
    record.SceneList = scenes;
    return Upload(*this, sceneUploadSlot_, record, &GetSceneOperateCmdXML,
                  "\r\nSokel--->上传场景失败.\r\n");
}

// Follows the same steps as the other uploads, with a slot of its own. The operate type is passed
// on to the peer unchecked.
long NetSessionImpl::UploadSceneCamera(int operateType,
                                       std::vector<KvDOMAIN::Scene_Camera>& cameras) {
    SceneCameraOperateCmd record;
    CopyText(record.DeviceID, OwnDeviceId());
    record.OperateType = operateType;
    record.SumNum = record.Num = static_cast<int>(cameras.size());
    record.SceneCameraList = cameras;
    return Upload(*this, sceneCameraUploadSlot_, record, &GetSceneCameraOperateCmdXML,
                  "\r\nSokel--->上传场景失败.\r\n");
}

// Places of the interface that do nothing.

long NetSessionImpl::SearchTrfcVioEvent(const char*, int, HLV_TIME, HLV_TIME) {
    // The state is not looked at and nothing is sent, so the same code comes back online and
    // offline.
    return kErrNotDone;
}

long NetSessionImpl::TrfcVioPicDownload(const char*, KvDOMAIN::MediaInfo*) { return kErrNotDone; }

long NetSessionImpl::TrfcVioPicDownloadAck(long, KvDOMAIN::MediaInfo*) { return kErrNotDone; }

long NetSessionImpl::TrfcVioPicDownloadBye(long) { return kErrNotDone; }

long NetSessionImpl::DeleteCustomGroup(std::vector<std::string>&, std::vector<std::string>&) {
    return kErrNotDone;
}

long NetSessionImpl::DeleteCustomGroupDir() { return kErrNotDone; }

// Both lists are left as the caller passed them; an empty list after this call does not mean that
// the peer has no scenes.
long NetSessionImpl::QuerySceneDirEx(std::vector<KvDOMAIN::Scene>&,
                                     std::vector<KvDOMAIN::Scene_Camera>&, int) {
    return kErrNotDone;
}

long NetSessionImpl::UploadSceneDirEx(std::vector<KvDOMAIN::Scene>&) { return kErrNotDone; }

long NetSessionImpl::QueryRecordPolicyDir() { return kErrNotDone; }

long NetSessionImpl::ReservedOperationA(int, int) { return kErrNotDone; }

long NetSessionImpl::ReservedOperationB(int, int) { return kErrNotDone; }

long NetSessionImpl::ReservedOperationC(int, KvDOMAIN::MediaInfo) { return kErrNotDone; }

long NetSessionImpl::ReservedOperationD(int, int, int, int) { return kErrNotDone; }

long NetSessionImpl::ReservedOperationE(int, int, int) { return kErrNotDone; }

long NetSessionImpl::ReservedOperationF(int, int) { return kErrNotDone; }

long NetSessionImpl::ReservedOperationG(int) { return kErrNotDone; }

}  // namespace SOKEL_LIB
