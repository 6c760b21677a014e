#pragma once
// What a device panel does with the platform's data notices: a notice names records by id; each
// is read again from the business library's cache and queued to the loader that builds the
// panel's trees, as an addition or a change. Other operations, records the cache no longer has
// and member notices without their owner's id queue nothing. Runs on the business library's
// threads, as the notices come.
#include <functional>

#include "Business/IBusiness.h"

class AddCameraRsrcToTreeList;
class CCustomRsrcTreeGuarder;
class CRsrcTreeGuarder;
class CSceneRsrcTreeGuarder;

namespace DataNotice {
// The camera cache's operations (the other caches' are beside their data types). The business
// library raises none today; the panels take them all the same.
constexpr int kCameraAdded = 26;
constexpr int kCameraChanged = 27;
}  // namespace DataNotice

// Where each kind of record goes; an empty target takes nothing and its records are not read.
struct DataNoticeTargets {
    template <typename Record>
    struct Pair {
        std::function<void(Record&)> added;
        std::function<void(Record&)> changed;
    };
    Pair<KvDOMAIN::Department> departments;
    Pair<KvDOMAIN::Camera> cameras;
    Pair<KvDOMAIN::CustomGroup> groups;
    Pair<KvDOMAIN::Group_Camera> groupCameras;
    Pair<KvDOMAIN::Scene> scenes;
    Pair<KvDOMAIN::Scene_Camera> sceneCameras;

    // Departments and cameras, added and changed. The loaders outlive the targets.
    DataNoticeTargets& Into(CRsrcTreeGuarder& loader);
    // Custom groups and their cameras.
    DataNoticeTargets& Into(CCustomRsrcTreeGuarder& loader);
    // Scenes and theirs.
    DataNoticeTargets& Into(CSceneRsrcTreeGuarder& loader);
    // Departments and cameras added; a chooser shows no changes.
    DataNoticeTargets& AddsInto(AddCameraRsrcToTreeList& loader);
};

// Every record of the notice in turn; a null notice or business does nothing.
void ForwardDataNotice(IBusiness* business, const UpdateDataType* event,
                       const DataNoticeTargets& targets);
