#pragma once
// The strategy tree's cameras by camera id: for each display tour a camera is in, its camera
// item (null while the camera hides offline), its window item and the tour's id. A camera in
// several windows has several entries, in the order they came. GUI thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace panox {

struct StrategyItem;

struct CameraItemEntry {
    StrategyItem* camera = nullptr;
    StrategyItem* window = nullptr;
    std::string disTourId;
};

class CameraItemMap {
public:
    void Add(const std::string& cameraId, CameraItemEntry entry);
    // The first entry of the camera with that tour; false when there is none.
    bool RemoveFirst(const std::string& cameraId, const std::string& disTourId);
    std::vector<CameraItemEntry>* EntriesOf(const std::string& cameraId);
    size_t Count(const std::string& cameraId) const;
    size_t Size() const;
    // Entries the test picks go, those of every camera.
    void RemoveWhere(const std::function<bool(const CameraItemEntry&)>& picks);

private:
    std::map<std::string, std::vector<CameraItemEntry>> entries_;
};

}  // namespace panox
