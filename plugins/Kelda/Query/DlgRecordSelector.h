#pragma once
// CDlgRecordSelector: the record query under the device panel. The operator picks a day and
// where to search; the query button starts one record search per checked camera (at most 16),
// writes one operator-log row each and keeps the handles still running. Answers come on a
// business-manager thread: pages go to the collector, failures and empty answers become tips
// on the GUI thread.
#include <atomic>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Common/Domain/RecordingRecords.h"
#include "DeviceTree/Tree/GuiQueue.h"
#include "Platform/Ui/ComboBox.h"
#include "Platform/Ui/DateTimeCtrl.h"
#include "Platform/Ui/Dialog.h"
#include "Platform/Ui/Font.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"
#include "UiKit/SkinStyles.h"

class CDlgCommonInfoTip;
class CDlgOperateTip;
class IBusiness;
class RecordInfoThread;

class CDlgRecordSelector : public CDialog {
public:
    static constexpr UINT kQueryId = 3000;
    static constexpr UINT kStartDateId = 3002;
    static constexpr UINT kEndDateId = 3004;
    static constexpr UINT kTargetId = 3006;
    // wParam a heap copy of the camera id, lParam -1 (the search failed) or 0 (nothing found).
    static constexpr UINT kAnswerMessage = WM_USER + 2000;
    static constexpr UINT kQueryImage = 740;
    static constexpr int kMaxCameras = 16;
    static constexpr int kSearchRight = 3;

    CDlgRecordSelector();
    ~CDlgRecordSelector() override;

    void SetBusiness(IBusiness* business) { m_pBusiness = business; }
    void SetSkinModule(HMODULE skin) { m_hSkin = skin; }
    // Tests: the current time, and the collector's clock (before Create).
    void SetNow(std::function<time_t()> now) { m_now = std::move(now); }
    void SetCollectorClock(std::function<uint32_t()> clock);
    BOOL Create(CWnd* parent);

    // The query button's work.
    void Query();
    bool IsPending(int handle, bool remove);
    int CallbackKey() const { return m_nKey; }

    static long ProcRecordInfoCallback(const char* cameraId, int handle, int error, int total,
                                       std::vector<KvDOMAIN::RecordInfo>& records, void* user);

    CDateTimeCtrl& StartDate() { return m_startDate; }
    CDateTimeCtrl& EndDate() { return m_endDate; }
    CComboBox& Target() { return m_target; }
    CPngButton& QueryButton() { return m_query; }
    CDlgCommonInfoTip* InfoTip() const { return m_pInfoTip.get(); }
    CDlgOperateTip* OperateTip() const { return m_pOperateTip.get(); }
    RecordInfoThread& Collector() { return *m_pCollector; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    void CreateControls();
    void Layout();
    void OnStartDateChanged();
    void OnAnswer(char* cameraId, LPARAM kind);
    void ShowInfo(const std::string& text);
    void ShowOperate(const std::string& text);
    // Starts one camera's search; false when the camera was skipped for its rights.
    void QueryCamera(const std::string& cameraId, time_t day);
    long OnRecordInfo(const char* cameraId, int handle, int error, int total,
                      std::vector<KvDOMAIN::RecordInfo>& records);
    void HandlePage(const char* cameraId, int handle, int error, int total,
                    std::vector<KvDOMAIN::RecordInfo>& records);
    void PostAnswer(const char* cameraId, LPARAM kind);
    void Unregister();

    CFontStatic m_startLabel;
    CFontStatic m_endLabel;
    CFontStatic m_targetLabel;
    CDateTimeCtrl m_startDate;
    CDateTimeCtrl m_endDate;
    CComboBox m_target;
    CPngButton m_query;
    CFont m_font;
    std::unique_ptr<CDlgCommonInfoTip> m_pInfoTip;
    std::unique_ptr<CDlgOperateTip> m_pOperateTip;
    IBusiness* m_pBusiness = nullptr;  // not owned
    HMODULE m_hSkin = 0;
    const int m_nKey;
    std::atomic<bool> m_bRegistered{false};
    std::atomic<HWND> m_hwnd{0};
    // An answer on loopback may come before RecordFileQuery has returned its handle: pages
    // that arrive while a search is being started wait here until the handle is known.
    struct EarlyPage {
        std::string cameraId;
        int handle = 0;
        int error = 0;
        int total = 0;
        std::vector<KvDOMAIN::RecordInfo> records;
    };
    std::mutex m_lock;
    std::vector<int> m_pending;      // guarded by m_lock
    bool m_bStarting = false;        // guarded by m_lock
    std::vector<EarlyPage> m_early;  // guarded by m_lock
    std::function<time_t()> m_now;
    std::function<uint32_t()> m_collectorClock;
    std::unique_ptr<RecordInfoThread> m_pCollector;
    std::unique_ptr<CGuiQueue> m_pGui;
    SkinColor m_bkColor;
};
