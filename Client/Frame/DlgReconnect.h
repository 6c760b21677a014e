#pragma once
// CDlgReconnect: the strip over the client while the business manager logs in again by
// itself after the platform link was lost. Once a second it asks its owner for the link: back
// ends it with OK; an address refused by the platform stops the asking for good. "退出系统"
// ends it with Cancel.
#include "Client/Frame/DlgNoticeStrip.h"

// What the reconnect dialog asks of the main frame; read from the GUI thread.
class IReconnectOwner {
public:
    virtual ~IReconnectOwner() = default;
    virtual bool IsLinkUp() const = 0;
    virtual bool IsLocalIpRestricted() const = 0;
};

constexpr UINT WM_RECONNECT_REFUSED = WM_USER + 1504;

class CDlgReconnect : public CDlgNoticeStrip {
public:
    static constexpr UINT_PTR kTimerId = 1000;
    static constexpr UINT kTimerMs = 1000;

    CDlgReconnect(CWnd* parent, const IReconnectOwner* owner);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool IsAsking() const { return asking_; }

protected:
    std::string NoticeText() const override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

private:
    const IReconnectOwner* owner_;
    std::string statusText_;
    int tickCount_ = 0;
    bool asking_ = false;
};
