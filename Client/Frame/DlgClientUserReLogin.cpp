/*
 * Words the repeated-login notice from an address and port stored beforehand; until SetReLoginInfo
 * is called, the text has an empty address and port 0.
 */
#include "Client/Frame/DlgClientUserReLogin.h"

#include <cstdio>

#include "Client/Frame/FrameTemplates.h"

CDlgClientUserReLogin::CDlgClientUserReLogin(CWnd* parent)
    : CDlgNoticeStrip(kClientUserReLoginTemplate, parent, 50, 50) {}

void CDlgClientUserReLogin::SetReLoginInfo(const std::string& address, int port) {
    address_ = address;
    port_ = port;
}

std::string CDlgClientUserReLogin::NoticeText() const {
    char text[512];
    std::snprintf(text, sizeof text, "当前用户在异地重复登录，地址：%s，端口：%d",
                  address_.c_str(), port_);
    return text;
}
