#pragma once
// CDlgMessageEx: the client shell's message box: the kit's message box without the check
// line, with the skin module from its caller and the text in "宋体".
#include "UiKit/DlgMessage.h"

class CDlgMessageEx : public CDlgMessage {
public:
    CDlgMessageEx(HMODULE skinModule, CWnd* parent);
};
