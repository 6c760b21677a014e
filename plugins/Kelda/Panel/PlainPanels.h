#pragma once
// The panels that have no controls yet: each paints its client area in one colour. The
// device panel, the query selector and the result list stand in their places this way until
// they are filled; the configuration and plan panels stay empty.
#include "Platform/Ui/Dialog.h"

class IBusiness;
class IUIManager;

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

class CDlgRecordManagerGroup : public CPlainPanel {
public:
    CDlgRecordManagerGroup();
    void SetBusiness(IBusiness* business) { m_pBusiness = business; }
    // The open step of the device panel: its tree comes with the panel's own work.
    void InitDeviceTree() {}
    // Whether department labels show camera counts.
    bool ShowsCameraCounts() const { return true; }
    void SetClosing() { m_bClosing = true; }

private:
    IBusiness* m_pBusiness = nullptr;  // not owned
    bool m_bClosing = false;
};

class CDlgRecordSelector : public CPlainPanel {
public:
    CDlgRecordSelector();
    void SetBusiness(IBusiness* business) { m_pBusiness = business; }

private:
    IBusiness* m_pBusiness = nullptr;  // not owned
};

class CDlgRecordInfoView : public CPlainPanel {
public:
    CDlgRecordInfoView();
    void SetBusiness(IBusiness* business, IUIManager* host) {
        m_pBusiness = business;
        m_pHost = host;
    }

private:
    IBusiness* m_pBusiness = nullptr;  // not owned
    IUIManager* m_pHost = nullptr;     // not owned
};

class CDlgRecordConfig : public CPlainPanel {
public:
    CDlgRecordConfig();
};

class CDlgClientRecordPlan : public CPlainPanel {
public:
    CDlgClientRecordPlan();
};
