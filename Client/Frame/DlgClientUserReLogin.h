#pragma once
// CDlgClientUserReLogin: the notice that the same user logged in elsewhere, naming the other
// login's address and port. However it is closed, the client then exits.
#include "Client/Frame/DlgNoticeStrip.h"

class CDlgClientUserReLogin : public CDlgNoticeStrip {
public:
    explicit CDlgClientUserReLogin(CWnd* parent);
    void SetReLoginInfo(const std::string& address, int port);

protected:
    std::string NoticeText() const override;

private:
    std::string address_;
    int port_ = 0;
};
