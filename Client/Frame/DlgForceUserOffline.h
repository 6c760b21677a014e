#pragma once
// CDlgForceUserOffline: the notice that the platform forced this user offline, worded by the
// reason. It switches the platform re-login off as it opens; the client then exits.
#include "Client/Frame/DlgNoticeStrip.h"

class IBusiness;

class CDlgForceUserOffline : public CDlgNoticeStrip {
public:
    CDlgForceUserOffline(CWnd* parent, IBusiness* business);
    void SetOfflineInfo(int minutes, int reason);
    BOOL OnInitDialog() override;

protected:
    std::string NoticeText() const override;

private:
    IBusiness* business_;
    int minutes_ = -1;
    int reason_ = 0;
};
