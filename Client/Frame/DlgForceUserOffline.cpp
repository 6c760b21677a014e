/*
 * Words the forced-offline notice from a stored reason code and minute count, and turns the
 * business manager's reconnecting off when the dialog opens. Without SetOfflineInfo the reason
 * stays 0 and gives the unknown-error text.
 */
#include "Client/Frame/DlgForceUserOffline.h"

#include <cstdio>

#include "Business/IBusiness.h"
#include "Client/Frame/FrameTemplates.h"

CDlgForceUserOffline::CDlgForceUserOffline(CWnd* parent, IBusiness* business)
    : CDlgNoticeStrip(kForceUserOfflineTemplate, parent, 50, 50), business_(business) {}

void CDlgForceUserOffline::SetOfflineInfo(int minutes, int reason) {
    minutes_ = minutes;
    reason_ = reason;
}

BOOL CDlgForceUserOffline::OnInitDialog() {
    CDlgNoticeStrip::OnInitDialog();
    // The business manager must not log in again behind the notice.
    if (business_) business_->StartReconnect(false);
    return TRUE;
}

std::string CDlgForceUserOffline::NoticeText() const {
    char text[256];
    switch (reason_) {
    // The one reason that uses the minutes: -1108 with 30 reads "30分钟后可重新登录".
    case -1108:
        std::snprintf(text, sizeof text, "当前用户被强制下线，%d分钟后可重新登录！", minutes_);
        return text;
    case -1109: return "登录密码已被管理员更改,请联系管理员查询新密码!";
    case -1110: return "当前用户已被管理员删除,请联系管理员申请新用户!";
    default:
        std::snprintf(text, sizeof text, "未知错误导致当前用户被强制下线(错误码:%d),请稍后重新登录!",
                      reason_);
        return text;
    }
}
