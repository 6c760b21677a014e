#pragma once
// What the grid asks of the device panel for camera cycling: the group the operator selected
// and the walks through it that open cameras in panes. GUI thread.
#include <atomic>
#include <string>

class ICycleGroups {
public:
    virtual ~ICycleGroups() = default;
    // The selected group (a camera's own group); group stays empty without one.
    virtual void GetSelectedCycleGroup(std::string& group, bool& hasCameras) = 0;
    virtual bool CyclePrevPage(const char* group, char* firstParent, char* firstCamera,
                               char* lastParent, char* lastCamera,
                               const std::atomic<bool>* stop) = 0;
    virtual bool CycleNextPage(const char* group, char* firstParent, char* firstCamera,
                               char* lastParent, char* lastCamera,
                               const std::atomic<bool>* stop) = 0;
    virtual bool CyclePrevInPane(const char* group, char* parent, char* camera, int paneNumber,
                                 const std::atomic<bool>* stop) = 0;
    virtual bool CycleNextInPane(const char* group, char* parent, char* camera, int paneNumber,
                                 const std::atomic<bool>* stop) = 0;
};
