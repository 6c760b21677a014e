#pragma once
// CDlgCycleConfig: the cycle settings pop-up over the control bar's "设置" button. The operator
// picks single-window ("单窗口轮巡") or multi-window cycling ("多窗口轮巡") and the interval in
// minutes; a start of cycling reads both. Nothing of it is stored: every start of the plug-in
// begins with single-window cycling every 3 minutes.
#include <memory>

#include "Platform/Ui/Brush.h"
#include "Platform/Ui/ComboBox.h"
#include "Platform/Ui/Dialog.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"
#include "UiKit/SkinStyles.h"

class QObject;

class CDlgCycleConfig : public CDialog {
public:
    static constexpr UINT kTemplate = 1011;
    static constexpr UINT kSingleId = 2000;
    static constexpr UINT kMultiId = 2001;
    static constexpr UINT kIntervalLabelId = 2002;
    static constexpr UINT kHintId = 2003;
    static constexpr UINT kIntervalId = 2012;
    static constexpr UINT kButtonImage = 692;
    static constexpr int kDefaultInterval = 180;

    explicit CDlgCycleConfig(CWnd* parent);
    ~CDlgCycleConfig() override;

    void SetSkinModule(HMODULE skin) { m_hSkin = skin; }
    // Made hidden.
    BOOL Create();
    // Nothing when the pop-up is in that state already; a hide puts "3" into an empty box.
    void Show(bool show);
    bool IsShown() const { return m_bShown; }
    // Seconds.
    int GetInterval() const { return m_nInterval; }
    // 1 single-window, 2 multi-window.
    int GetMode() const { return m_nMode; }
    // The interval cannot change while a cycle runs.
    void EnableIntervalBox(bool enable);

    CPngButton& SingleButton() { return m_single; }
    CPngButton& MultiButton() { return m_multi; }
    CComboBox& IntervalBox() { return m_interval; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    void CreateControls();
    void Layout();
    void ChooseMode(int mode);
    void OnIntervalTyped();
    // Deactivation: the pop-up hides unless the cursor is over it.
    void OnDeactivated();

    CWnd* m_pParent;
    CPngButton m_single;
    CPngButton m_multi;
    CFontStatic m_intervalLabel;
    CFontStatic m_hint;
    CComboBox m_interval;
    HMODULE m_hSkin = 0;
    bool m_bShown = false;
    CBrush m_brush;
    int m_nInterval = kDefaultInterval;
    int m_nMode = 1;
    ViewStyle m_style;
    std::unique_ptr<QObject> m_deactivation;
};
