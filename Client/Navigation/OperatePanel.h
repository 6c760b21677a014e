#pragma once
// COperatePanel: a panel of launcher buttons, the function panel and the application panel.
// It erases nothing: each panel paints its own background.
#include "Client/Host/ShellPanels.h"
#include "UiKit/CommonWnd.h"

class COperatePanel : public CCommonWnd, public IPlugInButtonPanel {
public:
    // A shown child window that its buttons clip.
    BOOL Create(RECT rect, CWnd* parent, UINT id) override;

protected:
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
};
