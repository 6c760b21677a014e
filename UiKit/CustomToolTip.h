#pragma once
// CustomToolTip: the kit's own tooltip, a topmost pop-up that watches a list of tools (child
// windows, or rectangles of its owner's client area). When the mouse rests on a tool, that
// tool's tip shows near the cursor or next to the tool, optionally fading in; it goes once
// the mouse has left the tool for a while, or by itself after the auto-pop time while the
// mouse does not move. What a tip shows is up to the kind: three hooks measure, draw and put
// the picture on the window.
//
// The window stays visible once the first mouse move has come; a hidden tip is a 1 x 1
// window at (0, 10).
#include <memory>
#include <vector>

#include "Platform/Ui/WndT.h"
#include "UiKit/TipData.h"

class CustomToolTip : public CWndT<QWidget> {
public:
    static constexpr UINT_PTR kHideCheckTimer = 994;
    static constexpr UINT_PTR kFadeTimer = 995;
    static constexpr UINT_PTR kRestTimer = 996;
    static constexpr UINT_PTR kAutoPopTimer = 997;
    static constexpr UINT kRestMs = 100;
    static constexpr UINT kHideCheckMs = 1100;
    static constexpr UINT kFadeMs = 55;

    // Creates the (invisible) window at once.
    CustomToolTip(CWnd* owner, bool fadeIn);
    ~CustomToolTip() override;

    // Takes the record (a null window or record: nothing, true). A window that has a tool
    // already gets the new record; the old one is deleted.
    bool AddTool(CWnd* tool, TipData* record);
    // A rectangle of the owner's client area; an equal rectangle's tool is replaced.
    bool AddTool(const RECT& rect, TipData* record);
    void RemoveTool(CWnd* tool);
    void RemoveToolByRect(const RECT& rect);
    int GetToolCount() const { return static_cast<int>(tools_.size()); }
    const TipData* GetRecord(int tool) const;

    void SetMaxTipWidth(int pixels) { max_text_width_ = pixels; }
    void SetAutoPopSeconds(int seconds) { auto_pop_ms_ = seconds * 1000; }
    CustomToolTip& SetPlaceAtTool(bool atTool);

    // A tool's mouse move: the rest check starts again.
    void RelayMouseMove();
    // From the owner: the tip goes, and resting on the same tool shows it again.
    void HideTip();
    void ResetTip();

    int GetCurrentTool() const { return current_tool_; }
    bool IsShowing() const { return showing_; }
    int GetTipWidth() const { return tip_width_; }
    int GetTipHeight() const { return tip_height_; }

protected:
    // The hooks of a tip kind; they do nothing here.
    virtual void OnMeasureTip(int tool);
    virtual void OnDrawTip(int tool, double fade);
    virtual void OnDrawBackground(CDC* dc);

    void SetTipSize(int width, int height);
    int GetMaxTipWidth() const { return max_text_width_; }

    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnTimer(UINT_PTR id) override;
    void OnMouseMove(UINT flags, CPoint point) override;

private:
    struct Tool {
        std::unique_ptr<TipData> record;
        CWnd* window;  // null for a rectangle tool
        CRect rect;    // owner's client coordinates; empty for a window tool
    };

    // The tool's area on the screen; false when it has none.
    bool ToolArea(int tool, CRect* area) const;
    int FindTool(const POINT& point) const;
    bool CursorInCurrentTool() const;
    void ShowTipAtCursor();
    void PlaceWindow();
    void MoveToHiddenPlace();
    void OnRestCheck();
    void OnHideCheck();
    void OnFadeStep();
    void OnAutoPop();
    void KillTipTimers();

    bool not_yet_shown_ = true;
    bool showing_ = false;
    int leave_count_ = 0;
    CPoint cursor_;
    int auto_pop_ms_ = 0;
    bool auto_popped_ = false;
    CPoint rest_position_;
    bool place_at_tool_ = false;
    HWND owner_;
    int tip_width_ = 300;
    int tip_height_ = 100;
    int max_text_width_ = 300;
    std::vector<Tool> tools_;
    double fade_ = 1.0;
    int current_tool_ = -1;
    bool fade_in_;
};
