#pragma once
// CDlgMessageInfo: the video-wall page's own message box, the kit's box in its fixed-face form
// on a template of its own: a question answered "是" or "否", or a notice closed with "确定".
#include <string>

#include "UiKit/DlgMessage.h"

class CDlgMessageInfo : public CDlgMessage {
public:
    CDlgMessageInfo(HMODULE skinModule, CWnd* parent);
};
