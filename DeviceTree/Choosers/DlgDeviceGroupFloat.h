#pragma once
// DlgDeviceGroupFloat: the floating camera chooser "摄像机列表". The operator ticks cameras
// in a department tree, or finds them by keyword and selects them in the result list, and
// confirms; the chooser returns their ids. Its own loader fills the tree on its thread, new
// departments and cameras follow while it is open, and closing it in any way stops the
// placing of a batch under way.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Business/IBusiness.h"
#include "Common/Technic/KvMutex.h"
#include "DeviceTree/Choosers/FloatItemData.h"
#include "DeviceTree/Loaders/AddCameraRsrcToTreeList.h"
#include "DeviceTree/Loaders/IDeviceGroup.h"
#include "DeviceTree/Search/LoadTranslateResThread.h"
#include "DeviceTree/Search/SerchKeyWordThread.h"
#include "DeviceTree/Tree/GuiQueue.h"
#include "UiKit/CheckBoxListCtrlCl.h"
#include "UiKit/DlgBaseMode.h"
#include "UiKit/PngButton.h"
#include "UiKit/SearchEdit.h"
#include "UiKit/Tree/CustomTreeCtrl.h"

class DlgDeviceGroupFloat : public CDlgBaseMode, public IDeviceGroup, public IDataUpdateListener {
public:
    static constexpr UINT kTemplateId = 176;
    static constexpr UINT kTreeId = 3000;
    static constexpr UINT kSearchButtonId = 3002;
    static constexpr UINT kOkId = 3003;
    static constexpr UINT kCancelId = 3004;
    static constexpr UINT kSearchEditId = 3011;
    static constexpr UINT kResultListId = 3020;
    // Skin images.
    static constexpr UINT kSearchImage = 691;
    static constexpr UINT kCheckImages = 282;
    static constexpr UINT kListCheckImages = 221;

    explicit DlgDeviceGroupFloat(CWnd* parent);
    ~DlgDeviceGroupFloat() override;

    // Set by the opener before DoModal.
    void SetBusiness(IBusiness* business) { business_ = business; }
    std::vector<std::string> presetIds;
    // After DoModal: the ticked cameras, or the selected rows while the result list showed.
    std::vector<std::string> chosenIds;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Loader thread.
    bool OnDepartmentsAdded(DepartmentMap& departments) override;
    bool OnDepartmentAdded(KvDOMAIN::Department& department) override;
    bool OnDepartmentsChanged(std::vector<KvDOMAIN::Department>&) override { return false; }
    bool OnDepartmentChanged(KvDOMAIN::Department&) override { return false; }
    bool ReservedDepartmentOp(intptr_t) override { return false; }
    bool OnCamerasAdded(CameraMap& cameras) override;
    bool OnCameraAdded(KvDOMAIN::Camera& camera) override;
    bool OnCamerasChanged(std::vector<KvDOMAIN::Camera>&) override { return false; }
    bool OnCameraChanged(KvDOMAIN::Camera&) override { return false; }
    bool ReservedCameraOp(intptr_t) override { return false; }
    // The business manager's cache thread.
    long OnDataUpdate(UpdateDataType* event) override;

    // For the opener's tests.
    CCustomTreeCtrl& Tree() { return tree_; }
    CCheckBoxListCtrlCl& ResultList() { return resultList_; }
    bool InSearchMode() const { return searchMode_; }
    AddCameraRsrcToTreeList& Loader() { return *loader_; }
    size_t PlacedCameraCount();
    // The id an item of the tree stands for, or null.
    const FloatItemData* ItemData(HTREEITEM item);
    // Runs the keyword change as the search box reports it.
    void KeywordChanged(const std::string& text);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    enum class Placing { kPlaced, kRefused, kAborted };

    void CreateControls();
    void Layout();
    void Close(int result);
    void FillChosenIds();
    void Unregister();
    Placing PlaceCamera(KvDOMAIN::Camera& camera);
    bool PlaceChain(const KvDOMAIN::Department& department, std::vector<std::string>& visiting);
    // Under treeLock_: inserts a department item at its sorted place.
    HTREEITEM InsertDepartment(const KvDOMAIN::Department& department, HTREEITEM parent,
                               const std::string& text);
    // Takes treeLock_: a placed department's item, or 0.
    HTREEITEM PlacedGroupItem(const char* id);
    void Remember(HTREEITEM item, int kind, const char* id);
    void PostExpandIfFirstRoot(HTREEITEM parent);
    void PostPresetTicks();
    void SearchByBox();
    static int SearchCallback(const char* keyword, unsigned char mode,
                              const std::atomic<unsigned char>* stopFlag, void* userData);
    void RunSearch(const std::string& keyword, const std::atomic<unsigned char>* stopFlag);
    void ShowResults(const std::string& keyword, const std::vector<std::string>& ids,
                     const std::vector<std::string>& names);

    CSearchEdit searchEdit_;
    CPngButton searchButton_;
    CCustomTreeCtrl tree_;
    CCheckBoxListCtrlCl resultList_;
    CPngButton okButton_;
    CPngButton cancelButton_;
    bool searchMode_ = false;
    std::atomic<bool> closing_{false};
    IBusiness* business_ = nullptr;
    bool registered_ = false;
    CGuiQueue gui_;

    std::mutex keywordLock_;
    std::string searchText_;  // guarded by keywordLock_; the keyword being shown, lower-cased

    struct CameraEntry {
        HTREEITEM item = 0;
        KvDOMAIN::Camera camera;
    };
    KvMutex treeLock_;
    std::map<std::string, HTREEITEM> groupItems_;       // guarded by treeLock_
    std::map<std::string, CameraEntry> cameraEntries_;  // guarded by treeLock_
    std::map<std::string, std::map<std::string, std::string>>
        siblingOrder_;                             // guarded by treeLock_
    std::map<HTREEITEM, FloatItemData> itemData_;  // guarded by treeLock_

    std::vector<std::string> rowIds_;  // GUI thread: the camera of each result row

    std::unique_ptr<CLoadTranslateResThread> lettersLoader_;
    std::unique_ptr<CSerchKeyWordThread> keywordSearch_;
    std::unique_ptr<AddCameraRsrcToTreeList> loader_;
};
