#pragma once
// CDlgLiveVideoFloatInfoBar: the frame-rate and bit-rate bar over the lower part of a pane. A
// see-through child of the pane: only its text is painted over the picture. While shown it
// asks the business manager for the stream's rates once a second.
#include <string>

#include "Platform/Ui/Font.h"
#include "Platform/Ui/WndT.h"

#include <QWidget>

class IBusiness;

class CDlgLiveVideoFloatInfoBar : public CWndT<QWidget> {
public:
    static constexpr UINT_PTR kRateTimer = 1;
    static constexpr UINT kRatePeriodMs = 1000;

    BOOL Create(CWnd* pane);
    // Shown: the timer runs and the bar shows; hidden: both stop.
    void ShowBar(bool show);
    std::string Text() const;

    IBusiness* m_pBusiness = nullptr;  // not owned
    long m_lPlayHandle = 0;
    float m_fFrameRate = 0.0f;
    float m_fBitRate = 0.0f;  // kilobits per second

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnTimer(UINT_PTR id) override;
};
