/*
 * Keeps the page's controls, its filters and the rows found in one dialog object. The worker and
 * the purge object deliver into slots, and window messages bring the outcomes back to the dialog,
 * where results_, page_ and page_count_ are updated together. Create makes the window and its
 * controls; ShowPage relies on them, and its first call with true loads the users and starts the
 * purge.
 */
#pragma once
// The local log page: the time range, log type, operations and user filters over the client's
// operator log, the rows found shown a page at a time, deletion of the checked rows, and the
// purge thread that ages the log while the page lives.
#include <memory>
#include <string>
#include <vector>

#include "Platform/Ui/ComboBox.h"
#include "Platform/Ui/DateTimeCtrl.h"
#include "Platform/Ui/Dialog.h"
#include "Platform/Ui/Font.h"
#include "UiKit/CheckBoxListCtrlCl.h"
#include "UiKit/CheckComboBox.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"
#include "plugins/Ledra/LogPurgeThread.h"
#include "plugins/Ledra/LogQueryWorker.h"
#include "plugins/Ledra/LogTimes.h"

class IBusiness;

namespace ledra {

constexpr UINT kLocalLogTemplate = 1036;

class CLocalLogDlg : public CDialog {
public:
    // OnCommand and OnNotify tell the controls apart by these ids, so each control that reports
    // something needs its own. kLabel is shared by three labels that are not looked up by id.
    enum Control : UINT {
        kList = 2000, kStartLabel = 2001, kStartPicker = 2002, kEndLabel = 2003,
        kEndPicker = 2004, kQuery = 2005, kUserList = 2006, kTypeList = 2007, kLabel = 2008,
        kDelete = 2010, kPrevPage = 2011, kNextPage = 2012, kFirstPage = 2013, kLastPage = 2014,
        kPageText = 2015, kPageSizeLabel = 2016, kPageSizeList = 2017, kOperations = 2018,
        kHiddenPlaceholder = 2019, kPlaceholder = 2020
    };
    // Private window messages: the first comes from the list, the other two announce a filled
    // slot. WindowProc handles them before the base class sees them.
    static constexpr UINT kCheckChanged = WM_USER + 3000;
    static constexpr UINT kQueryDone = WM_USER + 3101;
    static constexpr UINT kFirstRowsDone = WM_USER + 3102;

    // The clock is passed in, so every reading of the current time in the page and its purge
    // object can be replaced by the caller.
    CLocalLogDlg(IBusiness* business, HMODULE skin, LogClock clock = LocalLogNow);
    ~CLocalLogDlg() override;

    BOOL Create(CWnd* parent);
    void ShowPage(bool show);

    // What the page holds and shows.
    const std::vector<CLocalLogInfo>& Results() const { return results_; }
    const LocalLogQuery& Query() const { return query_; }
    int CurrentPage() const { return page_; }
    int PageCount() const { return page_count_; }
    int PageSize() const;
    std::string PageText() const { return page_text_.GetText(); }
    std::string TipText() const { return tip_ ? tip_->GetText() : std::string(); }
    bool QueryRunning() const { return worker_.IsRunning(); }
    bool PurgeRunning() const { return purge_.IsRunning(); }
    void SetRange(long start, long end);
    long StartValue() const;
    long EndValue() const;

    CCheckBoxListCtrlCl& List() { return list_; }
    CComboBox& UserList() { return users_; }
    CComboBox& TypeList() { return types_; }
    CComboBox& PageSizeList() { return page_sizes_; }
    CComboBox& Placeholder() { return placeholder_; }
    CCheckComboBox& Operations() { return operations_; }
    CDateTimeCtrl& StartPicker() { return start_; }
    CDateTimeCtrl& EndPicker() { return end_; }
    CPngButton& Button(UINT id);

    void ShowResultPage(const std::vector<CLocalLogInfo>& rows);

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    void CreateControls();
    void LayoutControls();
    void FirstShowInit();
    void LoadUserNames();
    void FillFilterLists();
    void EnableQueryControls(bool enable);
    void OnLogTypeChanged();
    void OnStartTimeChanged();
    void OnEndTimeChanged();
    void ApplyRange(const TimeRange& range);
    void OnQuery();
    void OnQueryDone();
    void OnFirstRowsDone();
    void OnPage(UINT id);
    void OnPageSizeChanged();
    void OnListCheckChanged();
    void OnDelete();
    void ShowTip(const std::string& text);
    int ShowMessage(const char* text, const char* title, int type);
    int KeepDays() const;
    std::vector<int> CheckedRows() const;

    IBusiness* business_;
    HMODULE skin_;
    // Must stay declared before purge_, whose constructor is given this member; members are
    // initialised in the order of declaration.
    LogClock clock_;
    LogQueryWorker worker_;
    LogPurgeThread purge_;
    // All rows of the last load or query, not just the page shown. The numbers on the list are
    // positions in here plus one.
    std::vector<CLocalLogInfo> results_;
    // The last query handed to the worker; a refused one does not replace it.
    LocalLogQuery query_;
    CFont font_;
    COLORREF background_ = RGB(226, 226, 226);
    std::unique_ptr<CDlgCommonInfoTip> tip_;
    // Counts from 1, as the page text shows it. page_count_ is brought up to date whenever
    // ShowResultPage draws rows.
    int page_ = 1;
    int page_count_ = 1;
    // Set at the end of FirstShowInit, so that setup and the start of the purge happen only once.
    bool first_shown_ = false;

    CCheckBoxListCtrlCl list_;
    CFontStatic start_label_, end_label_, user_label_, type_label_, operation_label_;
    CFontStatic page_text_, page_size_label_;
    CDateTimeCtrl start_, end_;
    CComboBox users_, types_, placeholder_, hidden_placeholder_, page_sizes_;
    CCheckComboBox operations_;
    CPngButton query_button_, delete_button_, first_, prev_, next_, last_;
};

}  // namespace ledra
