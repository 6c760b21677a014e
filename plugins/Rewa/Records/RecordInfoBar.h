#pragma once
// CRecordInfoBar: the record bars: a 30-pixel label bar with the scale over the sixteen
// sliders. It is the time axis's listener and passes records, labels, clears and play
// requests down to the sliders. GUI thread only: results reach it through the page.
#include <QWidget>
#include <memory>
#include <vector>

#include "Common/Domain/RecordingRecords.h"
#include "Platform/Ui/WndT.h"
#include "plugins/Rewa/Axis/ITimeAxisProc.h"
#include "plugins/Rewa/Records/DlgRecordInfoContent.h"
#include "plugins/Rewa/Records/RecordInfoLabelBar.h"

class IBusiness;

class CRecordInfoBar : public CWndT<QWidget>, public ITimeAxisProc {
public:
    static constexpr int kLabelBarHeight = 30;

    CRecordInfoBar();
    ~CRecordInfoBar() override;

    void SetBusiness(IBusiness* business) { business_ = business; }
    BOOL Create(const RECT& rect, CWnd* parent, HMODULE skin, UINT id);
    void ClearRecords();
    void SetRecordInfo(int window, const std::vector<KvDOMAIN::RecordInfo>& records);
    void SetRecordMark(int window, const std::vector<KvDOMAIN::RecordMark>& marks);
    void PlayRecord(int window, uint32_t start, uint32_t end);

    CRecordInfoLabelBar* LabelBar() const { return label_.get(); }
    CDlgRecordInfoContent* Content() const { return content_.get(); }

    void OnTimeAxisChanged() override;
    void OnTimeAxisHover(int seconds) override;

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    bool HasContent() const { return content_ != nullptr && content_->GetSafeHwnd() != 0; }

    IBusiness* business_ = nullptr;  // not owned
    HMODULE skin_ = 0;
    COLORREF background_ = 0;
    std::unique_ptr<CRecordInfoLabelBar> label_;
    std::unique_ptr<CDlgRecordInfoContent> content_;
};
