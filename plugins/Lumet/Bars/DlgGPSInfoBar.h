#pragma once
// CDlgGPSInfoBar: the GPS bar over the lower part of a pane: the location pin and the last
// position text the platform sent for the pane's camera, see-through like the rate bar.
#include <string>

#include "Platform/Ui/Image.h"
#include "Platform/Ui/WndT.h"

#include <QWidget>

class IBusiness;

class CDlgGPSInfoBar : public CWndT<QWidget> {
public:
    static constexpr UINT kPinImage = 19200;

    // The pin comes from the skin; without it the text starts at the bar's left margin.
    BOOL Create(CWnd* pane, HMODULE skinModule);
    // Shown as it stands, unchanged (plain text).
    void SetGpsText(const std::string& text);
    const std::string& GpsText() const { return m_strGpsText; }
    bool HasPin() const { return !m_icon.IsNull(); }
    // Where the text must end, in the bar's coordinates (the rate text's column when that is
    // shown beside it); below zero: the bar's right edge.
    void SetTextRight(int right);
    int TextRight() const { return m_nTextRight; }

    IBusiness* m_pBusiness = nullptr;  // not owned

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    std::string m_strGpsText;
    int m_nTextRight = -1;
    KvImage m_icon;
};
