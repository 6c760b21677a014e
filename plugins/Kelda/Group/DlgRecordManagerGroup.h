#pragma once
// CDlgRecordManagerGroup: the record manager's device panel. The department tree with check
// boxes, the camera counts in its labels, the cameras' on/off state and the keyword search are
// the device panels' shared frame and contents (CDevicePanelDialog, CDevicePanelTree); what
// is the record manager's own is the pick: the record query takes the checked cameras from
// here, a department ticked whole standing for every camera below it, and clears the checks.
#include <string>
#include <vector>

#include "Platform/Ui/Font.h"
#include "UiKit/CheckBoxListCtrlCl.h"
#include "UiKit/PngButton.h"
#include "plugins/Common/DevicePanelDialog.h"

class CDlgRecordManagerGroup : public CDevicePanelDialog {
public:
    static constexpr UINT kSearchButtonId = 3002;
    static constexpr UINT kResultListId = 3010;
    static constexpr UINT kCountDisplayMessage = WM_USER + 6000;
    static constexpr int kLabelBatch = CDevicePanelTree::kLabelBatch;

    CDlgRecordManagerGroup();

    void SetSkinModule(HMODULE skin) { m_hSkin = skin; }
    BOOL Create(CWnd* parent);

    // Each time the record manager is shown; the first call registers and loads.
    int InitDeviceTree();
    bool ShowsCameraCounts() const;

    // The cameras the operator picked: the checked result rows while searching, else the
    // checked cameras of the tree in tree order, then the other cameras of the departments
    // ticked whole.
    void GetCheckedCameras(std::vector<std::string>& cameras);
    void ClearAllChecks();

    // The loader's report, built into the tree.
    bool OnTreeLoaded(KvObjectList& roots);

    // For tests and the benchmark.
    CCheckBoxListCtrlCl& ResultList() { return m_list; }
    bool IsTreeLoaded() const { return Contents() != nullptr && Contents()->IsBuilt(); }
    bool IsSearchMode() const { return InSearchMode(); }
    bool IsSearching() const { return Workers() != nullptr && Workers()->IsSearching(); }
    CKvGroupNode* FindGroup(const std::string& id) const;
    CKvCameraNode* FindCamera(const std::string& id) const;
    HTREEITEM ItemOf(const std::string& id) const;
    std::string LabelOf(const std::string& id);
    // The matching rule of the search, over the module's letters table.
    static bool MatchKeyword(const std::string& keyword, const std::string& name);

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    CListCtrl& ResultListCtrl() override { return m_list; }

private:
    void CreateControls();
    void OnSearchButton();
    bool IsWhollyChecked(HTREEITEM item);
    // The checked cameras in tree order; `whole` gets the departments ticked with everything
    // below them.
    void CollectCheckedInTree(HTREEITEM item, std::vector<std::string>& cameras,
                              std::vector<std::string>& whole);
    void AddCamerasBelow(const std::vector<std::string>& whole,
                         std::vector<std::string>& cameras);
    void CollectSelectedInList(std::vector<std::string>& cameras);
    void UncheckSubtree(HTREEITEM item);

    CPngButton m_searchButton;
    CFont m_font;
    CCheckBoxListCtrlCl m_list;
    bool m_bStarted = false;
    HMODULE m_hSkin = 0;
};
