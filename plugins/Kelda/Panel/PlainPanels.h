#pragma once
// The panels that have no controls: each paints its client area in one colour. The
// configuration and plan panels stay empty.
#include "Platform/Ui/Dialog.h"

class CPlainPanel : public CDialog {
public:
    // `colour` is used when the skin gives no list style, or always when `fixed`.
    CPlainPanel(UINT templateId, COLORREF colour, bool fixed);
    BOOL Create(CWnd* parent);

protected:
    BOOL OnInitDialog() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    const UINT template_id_;
    COLORREF colour_;
    const bool fixed_;
};

class CDlgRecordConfig : public CPlainPanel {
public:
    CDlgRecordConfig();
};

class CDlgClientRecordPlan : public CPlainPanel {
public:
    CDlgClientRecordPlan();
};
