#pragma once
// CDlgUnlock: the screen lock. It holds the operator's input until the logged-in user's
// password is typed; the platform link, video and alarms go on behind it. There is no way to
// cancel it. Each wrong password makes the next try wait longer.
#include "Platform/Ui/Dialog.h"
#include "UiKit/CustomEdit.h"
#include "UiKit/DlgBaseMode.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"

class IBusiness;

class CDlgUnlock : public CDlgBaseMode {
public:
    static constexpr UINT kUserLabelId = 3000;
    static constexpr UINT kPasswordLabelId = 3001;
    static constexpr UINT kUserEditId = 3002;
    static constexpr UINT kPasswordEditId = 3003;
    static constexpr UINT kUnlockButtonId = 3005;
    static constexpr UINT_PTR kRetryTimer = 3006;
    // The wait after the first wrong password; it doubles with each further one.
    static constexpr UINT kFirstDelayMs = 1000;
    static constexpr UINT kMaxDelayMs = 30000;

    CDlgUnlock(CWnd* parent, IBusiness* business);

    BOOL OnInitDialog() override;
    void OnOK() override { Unlock(); }
    void OnCancel() override {}
    BOOL PreTranslateMessage(MSG* msg) override;

    // Whether a try is accepted now (false while the wait after a wrong password runs).
    bool IsReady() const { return !waiting_; }
    UINT CurrentDelayMs() const { return delayMs_; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;

private:
    void Unlock();
    void Refuse();

    IBusiness* business_;
    CFontStatic userLabel_;
    CFontStatic passwordLabel_;
    CCustomEdit userEdit_;
    CCustomEdit passwordEdit_;
    CPngButton unlockButton_;
    UINT delayMs_ = 0;
    bool waiting_ = false;
};
