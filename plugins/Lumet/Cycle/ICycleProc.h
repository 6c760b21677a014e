#pragma once
// What the cycle worker asks of the grid, one switch at a time. The worker makes these calls
// on the GUI thread and waits for them only while it is not told to stop; the stop flag is
// checked between panes so that a stop ends a switch early.
#include <atomic>
#include <cstddef>

// Group and camera identifiers: up to 20 characters and the NUL.
constexpr size_t kCycleIdSize = 21;

class ICycleProc {
public:
    virtual ~ICycleProc() = default;
    // The four position texts (first parent, first camera, last parent, last camera) are in
    // and out; true when a page was opened.
    virtual bool CyclePrevPage(const char* group, char* firstParent, char* firstCamera,
                               char* lastParent, char* lastCamera,
                               const std::atomic<bool>* stop) = 0;
    virtual bool CycleNextPage(const char* group, char* firstParent, char* firstCamera,
                               char* lastParent, char* lastCamera,
                               const std::atomic<bool>* stop) = 0;
    // The position (parent, camera) is in and out; true when a camera was opened in the pane.
    virtual bool CyclePrevInPane(const char* group, char* parent, char* camera, int paneNumber,
                                 const std::atomic<bool>* stop) = 0;
    virtual bool CycleNextInPane(const char* group, char* parent, char* camera, int paneNumber,
                                 const std::atomic<bool>* stop) = 0;
    virtual void CloseAllForCycle(const std::atomic<bool>* stop) = 0;
    virtual void CloseForCycle(int paneNumber) = 0;
};
