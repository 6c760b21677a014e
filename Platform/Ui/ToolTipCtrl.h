#pragma once
// CToolTipCtrl: the standard tooltip of a control, shown by Qt when the mouse rests on the
// tool. One tool per window; texts are GBK.
#include <memory>
#include <string>

#include "Platform/Ui/WinDef.h"

class CWnd;

constexpr DWORD TTDT_AUTOMATIC = 0;

class CToolTipCtrl {
public:
    CToolTipCtrl();
    ~CToolTipCtrl();
    CToolTipCtrl(const CToolTipCtrl&) = delete;
    CToolTipCtrl& operator=(const CToolTipCtrl&) = delete;

    BOOL Create(CWnd* owner);
    bool IsCreated() const { return owner_ != nullptr; }

    void Activate(BOOL active);
    bool IsActive() const { return active_; }
    int SetMaxTipWidth(int width);
    int GetMaxTipWidth() const { return max_width_; }

    // The rectangle and id of the original API have no meaning here: the tool is the window.
    BOOL AddTool(CWnd* tool, const char* text, LPCRECT rect = nullptr, UINT id = 0);
    void UpdateTipText(const char* text, CWnd* tool, UINT id = 0);
    int GetToolCount() const { return tool_ != nullptr ? 1 : 0; }
    std::string GetText() const { return text_; }
    // Qt watches the mouse over the tool itself.
    void RelayEvent(void*) {}
    // TTDT_AUTOMATIC: the tip shows once the mouse has rested that long on the tool (Qt's own
    // wake-up delay otherwise), and stays ten times as long.
    void SetDelayTime(DWORD which, int milliseconds);
    int GetInitialDelay() const { return initial_ms_; }

private:
    class Delayed;
    void Apply();

    std::unique_ptr<Delayed> delayed_;
    int initial_ms_ = -1;

    CWnd* owner_ = nullptr;
    CWnd* tool_ = nullptr;
    std::string text_;
    bool active_ = true;
    int max_width_ = -1;
};
