#pragma once
// CDevicePanelWorkers: what runs beside a device panel's tree (CDevicePanelTree): the loader
// that builds it and carries the platform's added and changed departments and cameras into it,
// the letters table and the keyword search over its cameras. A search's rows come back on the
// GUI thread, and only while their keyword is still the one typed; the labels follow setting 34.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Business/IBusiness.h"
#include "DeviceTree/Tree/GuiQueue.h"

class CDevicePanelTree;
class CLoadTranslateResThread;
class CRsrcTreeGuarder;
class CSerchKeyWordThread;

class CDevicePanelWorkers {
public:
    // Camera id and name of each matching camera, in id order.
    using Rows = std::vector<std::pair<std::string, std::string>>;

    // GUI thread; the contents outlive this. `showRows` runs on the GUI thread.
    CDevicePanelWorkers(CDevicePanelTree& contents, IBusiness* business,
                        std::function<void(const Rows&)> showRows);
    ~CDevicePanelWorkers();
    CDevicePanelWorkers(const CDevicePanelWorkers&) = delete;
    CDevicePanelWorkers& operator=(const CDevicePanelWorkers&) = delete;

    // Empties the tree and loads it again, with the letters table the search reads.
    void StartLoad();
    // GUI thread: the keyword as typed; an empty one searches nothing.
    void Search(const std::string& text);
    // A search runs or waits to run.
    bool IsSearching() const;
    // GUI thread, as the panel shows: when setting 34 changed since the labels were made, the
    // tree is relabelled once the current message is done.
    void FollowCountSetting();
    // The business library's threads: departments and cameras added or changed go to the
    // loader; nothing once the panel closes.
    long OnDataUpdate(UpdateDataType* event);
    // The loader and the search end before the tree they fill goes; the tree's build ends after
    // its current item.
    void Stop();

private:
    static int SearchCallback(const char* keyword, unsigned char mode,
                              const std::atomic<unsigned char>* stop, void* user);
    void ShowRows(const std::string& keyword, const Rows& rows);

    CDevicePanelTree& contents_;
    IBusiness* business_;  // not owned
    std::function<void(const Rows&)> showRows_;
    bool shows_counts_;  // GUI thread: what the labels show
    mutable std::mutex search_lock_;
    std::string search_text_;  // guarded by search_lock_; lower-cased
    std::unique_ptr<CLoadTranslateResThread> letters_;
    std::unique_ptr<CSerchKeyWordThread> searcher_;
    std::unique_ptr<CRsrcTreeGuarder> loader_;
    CGuiQueue gui_;  // last: what the workers posted is dropped first
};
