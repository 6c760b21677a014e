#pragma once
// The auxiliary records that stand in the lists and fields of command records; they carry
// no CmdType and no SN.
#include <string>
#include <vector>

#include "Common/Domain/NoticeRecords.h"
#include "Common/Domain/ResourceRecords.h"
#include "Common/Domain/WallRecords.h"

// A text and an integer: the address and port of a re-login notice.
using NamedValue = KvDOMAIN::ClientUserReLoginInfo;

// One "Item" of a strategy list: the five levels of the nest as flat lists, tied together
// only by the identifiers inside the entries.
struct DecStrategyLists {
    std::vector<KvDOMAIN::DecStrategy> Strategies;
    std::vector<KvDOMAIN::DecOutStrategy> OutStrategies;
    std::vector<KvDOMAIN::DecOutTour> OutTours;
    std::vector<KvDOMAIN::DecDisStrategy> DisStrategies;
    std::vector<KvDOMAIN::DecDisTour> DisTours;
};

// One "Item" of the scene answer.
struct SceneInfo {
    std::vector<KvDOMAIN::Scene> Scenes;
    std::vector<KvDOMAIN::Scene_Camera> SceneCameras;
};

// One "Item" of the custom-group answers.
struct CustomGroupInfo {
    std::vector<KvDOMAIN::CustomGroup> Groups;
    std::vector<KvDOMAIN::Group_Camera> GroupCameras;
};

namespace KvDOMAIN {

// One device of a device-information synchronisation answer.
struct DeviceSyncInfo {
    int DeviceType = 0;  // an answer item without the element reads as 0
    std::string DeviceID;
    std::string DeviceName;
};

}  // namespace KvDOMAIN
