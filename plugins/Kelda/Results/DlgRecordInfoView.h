#pragma once
// CDlgRecordInfoView: the result list above the download list. One row per record file the
// last query found; the selected rows are downloaded into the configured folder or a chosen
// one, or played in the playback page, up to 16 cameras at once.
#include <vector>

#include "Common/Domain/RecordingRecords.h"
#include "Platform/Ui/Dialog.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"
#include "UiKit/SkinStyles.h"
#include "plugins/Kelda/Download/DownloadListCtrl.h"

class IBusiness;
class IUIManager;

class CDlgRecordInfoView : public CDialog {
public:
    static constexpr UINT kListId = 3000;
    static constexpr UINT kTitleId = 3001;
    static constexpr UINT kDownloadId = 3002;
    static constexpr UINT kSaveAsId = 3003;
    static constexpr UINT kPlayId = 3004;
    static constexpr UINT kBackupId = 3005;
    static constexpr UINT kClearId = 3006;
    static constexpr UINT kButtonImage = 162;

    CDlgRecordInfoView();
    ~CDlgRecordInfoView() override;

    void SetBusiness(IBusiness* business, IUIManager* host) {
        m_pBusiness = business;
        m_pHost = host;
    }
    void SetSkinModule(HMODULE skin) { m_hSkin = skin; }
    BOOL Create(CWnd* parent);

    // GUI thread: one delivered search, appended after the rows there are.
    void AddRecords(const std::vector<KvDOMAIN::RecordInfo>& records);
    void ClearRecords();

    CDownloadListCtrl& List() { return m_list; }
    CPngButton& Button(UINT id);
    const std::vector<KvDOMAIN::RecordInfo>& Rows() const { return m_rows; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    void CreateControls();
    void Layout();
    std::vector<KvDOMAIN::RecordInfo> SelectedRows() const;
    bool HasSelection();
    void OnDownload();
    void OnSaveAs();
    void OnPlay();

    CDownloadListCtrl m_list;  // several rows may be selected
    CFontStatic m_title;
    CPngButton m_download;
    CPngButton m_saveAs;
    CPngButton m_play;
    CPngButton m_backup;
    CPngButton m_clear;
    // Each row's record, by row; the list keeps only texts.
    std::vector<KvDOMAIN::RecordInfo> m_rows;
    SkinColor m_bkColor;
    IBusiness* m_pBusiness = nullptr;  // not owned
    IUIManager* m_pHost = nullptr;     // not owned
    HMODULE m_hSkin = 0;
};
