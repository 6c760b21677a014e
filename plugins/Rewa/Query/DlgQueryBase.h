#pragma once
// CDlgQueryBase: what the record and the label query panels share: a day, a search location
// and the query button; the check of the ticked cameras (1 to 16), the search right of each,
// one search per camera numbered 1, 2, 3 ... in tree order with its operation record, the
// grid fitted to the count and the checks cleared. Answers arrive on other threads and are
// handed to the GUI thread; an answer to a search no longer awaited is refused at once.
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "DeviceTree/Tree/GuiQueue.h"
#include "plugins/Rewa/Query/QueryTable.h"
#include "Platform/Ui/ComboBox.h"
#include "Platform/Ui/DateTimeCtrl.h"
#include "Platform/Ui/Dialog.h"
#include "Platform/Ui/Font.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"

class CDlgCommonInfoTip;
class CDlgOperateTip;
class IBusiness;

class CDlgQueryBase : public CDialog {
public:
    static constexpr UINT kQueryButton = 3000, kStartDay = 3002, kEndDay = 3004, kLocation = 3006;
    static constexpr int kMaxCameras = 16;
    // The answer to the business library for a page of a search no longer awaited.
    static constexpr long kUnknownQuery = -5;

    struct Look {
        UINT templateId;
        int rowPitch;  // between the rows of day, day and location
        int queryTop;
        UINT queryImage;
    };
    explicit CDlgQueryBase(const Look& look);
    ~CDlgQueryBase() override;

    void SetBusiness(IBusiness* business) { business_ = business; }
    void SetSkinModule(HMODULE skin) { skin_ = skin; }
    // Tests pin the wall clock.
    void SetNow(std::function<time_t()> now) { now_ = std::move(now); }
    BOOL Create(CWnd* parent);
    void ShowPanel(bool show);
    void OnQuery();
    void OnStartDateChanged();

    CDlgCommonInfoTip* InfoTip() const { return info_tip_.get(); }
    CDlgOperateTip* OperateTip() const { return operate_tip_.get(); }
    CDateTimeCtrl& StartDay() { return start_day_; }
    CDateTimeCtrl& EndDay() { return end_day_; }
    CComboBox& Location() { return location_; }
    CPngButton& QueryButton() { return query_; }
    size_t PendingQueries() const { return queries_.Size(); }

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    // What each panel adds.
    virtual void CreateOwnControls() {}
    virtual void PlaceOwnControls() {}
    virtual bool Ready() { return true; }
    virtual void ClearResults() = 0;
    // The search's id (below 0: not started) and the text of its operation record.
    virtual long StartSearch(const std::string& cameraId, time_t day, time_t now,
                             std::string* logText) = 0;
    virtual std::string FailedStartTip(const std::string& name) const = 0;
    virtual bool Register() = 0;
    virtual void Withdraw() = 0;

    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    void OnDestroy() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    void ShowInfo(const std::string& text);
    void ShowOperate(const std::string& text);
    std::string CameraName(const std::string& id) const;
    int Slot() const { return static_cast<int>(GetSafeHwnd()); }
    time_t Now() const { return now_ ? now_() : std::time(nullptr); }

    IBusiness* business_ = nullptr;  // not owned
    HMODULE skin_ = 0;
    CFont text_font_;
    QueryTable queries_;
    std::unique_ptr<CGuiQueue> gui_;  // made with the window, on the GUI thread

private:
    void MakeLabel(CFontStatic& label, UINT id, const char* text);

    const Look look_;
    CFontStatic start_label_, end_label_, location_label_;
    CDateTimeCtrl start_day_, end_day_;
    CComboBox location_;
    CPngButton query_;
    std::unique_ptr<CDlgCommonInfoTip> info_tip_;
    std::unique_ptr<CDlgOperateTip> operate_tip_;
    COLORREF background_ = 0;
    bool registered_ = false;
    std::function<time_t()> now_;
};
