#pragma once
// CRecordInfoSlider: one row of the record bars, for one playback window. It names its window
// on the left and draws that window's records or labels as coloured segments on the shared
// time axis. Dragging pans the axis, hovering reports the time under the pointer, a click on a
// segment plays the window from that second to the segment's end. Holding Ctrl while moving
// over a segment selects a span; its right-button menu adds a label for it.
#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Ui/Font.h"
#include "Platform/Ui/WndT.h"

class CDlgCommonInfoTip;
class IBusiness;

// One segment: type 0 label, 1 scheduled recording, 2 alarm recording.
struct CMark {
    int type = 0;
    uint32_t start = 0;
    uint32_t end = 0;
};

class CRecordInfoSlider : public CWndT<QWidget> {
public:
    static constexpr int kLabelLineX = 70;
    // A play request holds the row this long; a click meanwhile is refused.
    static constexpr UINT kPlayHoldMs = 200;
    static constexpr UINT kCancelSelection = 21000, kAddLabel = 21001;

    CRecordInfoSlider();
    ~CRecordInfoSlider() override;

    void SetBusiness(IBusiness* business) { business_ = business; }
    void SetSkinModule(HMODULE skin) { skin_ = skin; }
    void SetBkColor(COLORREF colour) { background_ = colour; }
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetWindowIndex(int window) { window_ = window; }
    int GetWindowIndex() const { return window_; }
    void SetMargin(int left, int right);
    bool AddMark(uint32_t start, uint32_t end, int flags);
    void ClearMarks() {
        marks_.clear();
        ++marksVersion_;
    }
    const std::vector<CMark>& Marks() const { return marks_; }
    void PlayRecord(uint32_t start, uint32_t end);

    static COLORREF ColourOfType(int type);
    static int TypeOfFlags(int flags);

    CRect TimeArea() const;
    bool IsPlayHeld() const { return playHeld_; }
    uint32_t SelectionStart() const { return selStart_; }
    uint32_t SelectionEnd() const { return selEnd_; }
    CDlgCommonInfoTip* InfoTip() const { return tip_.get(); }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnDestroy() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnTimer(UINT_PTR id) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    void OnRButtonUp(UINT flags, CPoint point) override;

private:
    // The segment a click at x is on and the second in it the click stands for: the segment
    // holding the time at x, else one painted over x (a column is painted when a segment
    // covers any of it, and the time at x is that of its left edge); null when none is.
    const CMark* MarkAtX(int x, uint32_t* t) const;
    void StartPlay();
    void RefuseWhileHeld();
    void ExtendSelection(uint32_t t);
    void ClearSelection();
    void AddLabelForSelection();
    void DrawSelection(CDC& dc, const CRect& area) const;

    // What a paint fills: neighbours of one type that touch make one run.
    struct Run {
        QRect rect;
        int type;
    };
    // The runs are made again only when the axis, the time area or the marks changed since.
    struct RunsKey {
        uint32_t start = 0;
        int secondsPerTick = 0;
        float tickWidth = 0;
        CRect area;
        uint64_t marks = 0;
        bool operator==(const RunsKey& o) const {
            return start == o.start && secondsPerTick == o.secondsPerTick &&
                   tickWidth == o.tickWidth && area == o.area && marks == o.marks;
        }
    };
    const std::vector<Run>& Runs(const CRect& area);

    IBusiness* business_ = nullptr;  // not owned
    HMODULE skin_ = 0;
    int window_ = 0;
    int leftMargin_ = 0, rightMargin_ = 0;
    COLORREF background_;
    std::vector<CMark> marks_;  // GUI thread only
    uint64_t marksVersion_ = 0;
    std::vector<Run> runs_;
    RunsKey runsKey_;
    bool runsKnown_ = false;
    CFont labelFont_;
    std::unique_ptr<CDlgCommonInfoTip> tip_;
    bool pressed_ = false;
    CPoint last_;
    bool tracking_ = false;
    CRect client_;
    uint32_t playStart_ = 0, playEnd_ = 0;
    bool playHeld_ = false;
    uint32_t selStart_ = 0, selEnd_ = 0;  // 0: no selection
};
