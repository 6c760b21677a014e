#pragma once
// CDlgRecordSaveAs: the small modal dialog in which the operator picks the folder of a
// save-as download. It starts at the configured download folder, browses with the kit's
// folder chooser and only collects the path; the caller checks it.
#include <string>

#include "UiKit/CustomEdit.h"
#include "UiKit/DlgBaseMode.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"

class IBusiness;

class CDlgRecordSaveAs : public CDlgBaseMode {
public:
    static constexpr UINT kLabelId = 3000;
    static constexpr UINT kPathId = 3001;
    static constexpr UINT kBrowseId = 3002;
    static constexpr UINT kOkId = 3003;
    static constexpr UINT kCancelId = 3004;
    static constexpr UINT kBrowseImage = 108;
    static constexpr UINT kButtonImage = 542;

    explicit CDlgRecordSaveAs(CWnd* parent);

    void SetBusiness(IBusiness* business) { m_pBusiness = business; }
    std::string GetSavePath() const { return m_path; }

    CCustomEdit& PathEdit() { return m_edit; }
    CPngButton& BrowseButton() { return m_browse; }
    CPngButton& OkButton() { return m_ok; }
    CPngButton& CancelButton() { return m_cancel; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Layout();
    void OnBrowse();
    void OnConfirm();

    CFontStatic m_label;
    CCustomEdit m_edit;
    CPngButton m_browse;
    CPngButton m_ok;
    CPngButton m_cancel;
    std::string m_path;
    IBusiness* m_pBusiness = nullptr;  // not owned
};
