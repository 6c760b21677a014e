#pragma once
// The two dialogs that show the interval of an existing tour: CDlgDecOutTourInfo for a
// screen's output tour, CDlgDecDisTourInfo for a camera's display tour. They only show the
// number as stored.
#include <string>

#include "UiKit/DlgBaseMode.h"
#include "UiKit/FontStatic.h"

class CDlgTourInfo : public CDlgBaseMode {
public:
    static constexpr UINT kLabelId = 3000;
    static constexpr UINT kValueId = 3001;

    void SetInterval(int seconds) { m_interval = seconds; }
    CFontStatic& ValueField() { return m_value; }

protected:
    CDlgTourInfo(UINT templateId, CWnd* parent, const char* caption, const char* label);
    BOOL OnInitDialog() override;

private:
    const char* m_caption;
    const char* m_labelText;
    CFontStatic m_label;
    CFontStatic m_value;
    int m_interval = 0;
};

class CDlgDecOutTourInfo : public CDlgTourInfo {
public:
    explicit CDlgDecOutTourInfo(CWnd* parent);
};

class CDlgDecDisTourInfo : public CDlgTourInfo {
public:
    explicit CDlgDecDisTourInfo(CWnd* parent);
};
