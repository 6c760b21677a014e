/*
 * Turns one data notice into calls on the tree loaders. ForwardDataNotice picks the kind of record
 * from the notice's data type; QueueRead then picks the added or changed target from the
 * operation, reads the current record from the business library and hands it over. The targets are
 * filled beforehand by Into and AddsInto, which store lambdas holding references to the loaders.
 * Each of those calls replaces the pairs of the kinds it covers and leaves the others as they
 * were.
 */
#include "DeviceTree/Panel/DataNoticeForwarder.h"

#include "DeviceTree/Loaders/AddCameraRsrcToTreeList.h"
#include "DeviceTree/Loaders/CustomRsrcTreeGuarder.h"
#include "DeviceTree/Loaders/RsrcTreeGuarder.h"
#include "DeviceTree/Loaders/SceneRsrcTreeGuarder.h"

namespace {

// The target the operation picks, or null; the record is read only when there is one.
template <typename Record, typename Read>
void QueueRead(const DataNoticeTargets::Pair<Record>& pair, int operation, int added, int changed,
               Read read) {
    // An operation other than the two given ones leaves the target null: for cameras 26 picks
    // added, 27 picks changed and 28 picks nothing.
    const std::function<void(Record&)>* target = operation == added     ? &pair.added
                                                 : operation == changed ? &pair.changed
                                                                        : nullptr;
    if (target == nullptr || !*target) return;
    Record record;
    // The record is a fresh one for each item, and a failed read drops that item without ending
    // the loop in ForwardDataNotice.
    if (read(record)) (*target)(record);
}

}  // namespace

DataNoticeTargets& DataNoticeTargets::Into(CRsrcTreeGuarder& loader) {
    departments = {[&loader](KvDOMAIN::Department& d) { loader.QueueDepartmentAdd(d); },
                   [&loader](KvDOMAIN::Department& d) { loader.QueueDepartmentChange(d); }};
    cameras = {[&loader](KvDOMAIN::Camera& c) { loader.QueueCameraAdd(c); },
               [&loader](KvDOMAIN::Camera& c) { loader.QueueCameraChange(c); }};
    // Returning the object lets calls be chained; the three Into overloads fill different pairs,
    // so their order does not matter.
    return *this;
}

DataNoticeTargets& DataNoticeTargets::Into(CCustomRsrcTreeGuarder& loader) {
    groups = {[&loader](KvDOMAIN::CustomGroup& g) { loader.QueueCustomGroupAdd(g); },
              [&loader](KvDOMAIN::CustomGroup& g) { loader.QueueCustomGroupChange(g); }};
    groupCameras = {[&loader](KvDOMAIN::Group_Camera& m) { loader.QueueGroupCameraAdd(m); },
                    [&loader](KvDOMAIN::Group_Camera& m) { loader.QueueGroupCameraChange(m); }};
    return *this;
}

DataNoticeTargets& DataNoticeTargets::Into(CSceneRsrcTreeGuarder& loader) {
    scenes = {[&loader](KvDOMAIN::Scene& s) { loader.QueueSceneAdd(s); },
              [&loader](KvDOMAIN::Scene& s) { loader.QueueSceneChange(s); }};
    sceneCameras = {[&loader](KvDOMAIN::Scene_Camera& m) { loader.QueueSceneCameraAdd(m); },
                    [&loader](KvDOMAIN::Scene_Camera& m) { loader.QueueSceneCameraChange(m); }};
    return *this;
}

DataNoticeTargets& DataNoticeTargets::AddsInto(AddCameraRsrcToTreeList& loader) {
    // The empty second function makes QueueRead return before it asks for the record, so a change
    // notice costs no read here.
    departments = {[&loader](KvDOMAIN::Department& d) { loader.QueueDepartmentAdd(d); }, {}};
    cameras = {[&loader](KvDOMAIN::Camera& c) { loader.QueueCameraAdd(c); }, {}};
    return *this;
}

void ForwardDataNotice(IBusiness* business, const UpdateDataType* event,
                       const DataNoticeTargets& targets) {
    if (business == nullptr || event == nullptr) return;
    const int op = event->Operation;
    // Member notices carry the camera's id, with the owner's id beside them.
    const char* owner = static_cast<const char*>(event->Extra);
    for (void* item : event->Items) {
        if (item == nullptr) continue;
        // What an item points to depends on the data type: a record for the four plain kinds, the
        // text of a camera id for the two member kinds. The cast is made for both, but its result
        // is read only in the member cases.
        const char* camera = static_cast<const char*>(item);
        switch (event->DataType) {
            case UpdateData::kDepartments:
                // Only the id is taken from the notice's own record; the rest comes from
                // GetDepartment. The lambda can capture by reference because QueueRead runs it
                // before returning.
                QueueRead(targets.departments, op, UpdateData::kDepartmentAdded,
                          UpdateData::kDepartmentChanged, [&](KvDOMAIN::Department& r) {
                              return business->GetDepartment(
                                  static_cast<KvDOMAIN::Department*>(item)->DeviceID, r);
                          });
                break;
            case UpdateData::kCameras:
                QueueRead(targets.cameras, op, DataNotice::kCameraAdded, DataNotice::kCameraChanged,
                          [&](KvDOMAIN::Camera& r) {
                              return business->GetCamera(
                                  static_cast<KvDOMAIN::Camera*>(item)->DeviceID, r);
                          });
                break;
            case UpdateData::kCustomGroups:
                QueueRead(targets.groups, op, UpdateData::kCustomGroupAdded,
                          UpdateData::kCustomGroupChanged, [&](KvDOMAIN::CustomGroup& r) {
                              return business->GetCustomGroup(
                                  static_cast<KvDOMAIN::CustomGroup*>(item)->GroupId, r);
                          });
                break;
            case UpdateData::kGroupCameras:
                QueueRead(targets.groupCameras, op, UpdateData::kGroupCameraAdded,
                          UpdateData::kGroupCameraChanged, [&](KvDOMAIN::Group_Camera& r) {
                              // The owner is checked first, so that a missing one counts as a
                              // failed read and GetGroup_Camera is not called with null.
                              return owner != nullptr &&
                                     business->GetGroup_Camera(owner, camera, r);
                          });
                break;
            case UpdateData::kScenes:
                QueueRead(targets.scenes, op, UpdateData::kSceneAdded, UpdateData::kSceneChanged,
                          [&](KvDOMAIN::Scene& r) {
                              return business->GetScene(
                                  static_cast<KvDOMAIN::Scene*>(item)->SceneId, r);
                          });
                break;
            case UpdateData::kSceneCameras:
                QueueRead(targets.sceneCameras, op, UpdateData::kSceneCameraAdded,
                          UpdateData::kSceneCameraChanged, [&](KvDOMAIN::Scene_Camera& r) {
                              return owner != nullptr &&
                                     business->GetScene_Camera(owner, camera, r);
                          });
                break;
            default:
                // The data type is the same for the whole notice, so an unknown one ends the loop
                // instead of skipping a single item.
                return;
        }
    }
}
