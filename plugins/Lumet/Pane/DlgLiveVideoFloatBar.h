#pragma once
// CDlgLiveVideoFloatBar: the translucent tool bar over a live pane's bottom edge. Six slots,
// each showing the button of its pair that fits the pane's state (PTZ, recording, snapshot,
// sound, talkback, lock); on a narrow pane the slots that do not fit move into the expanded
// bar behind the "伸缩" button. The bar only sends: its buttons work on the pane, and its
// mouse events go to the pane so that a click here selects the pane.
#include <array>
#include <memory>
#include <vector>

#include "UiKit/PngButton.h"
#include "plugins/Common/DlgVideoFloatBar.h"
#include "plugins/Lumet/Pane/ToolButtons.h"

class CLiveVideoWnd;
class CDlgVideoFloatBarExpand;

class CDlgLiveVideoFloatBar : public CDlgVideoFloatBar {
public:
    explicit CDlgLiveVideoFloatBar(CLiveVideoWnd* pane);
    ~CDlgLiveVideoFloatBar() override;

    // A pop-up owned by the pane.
    BOOL CreateBar(HMODULE skin);
    // 0 hides the bar and its expanded bar; anything else shows the bar without activation.
    void SetVisible(int visible);
    int Visible() const { return m_nVisible; }
    void SetButtonStates(bool recording, bool soundOn, bool talking, bool locked);

    CPngButton* Button(UINT id);
    const std::vector<CPngButton*>& SlotButtons() const { return m_slots; }
    const std::vector<CPngButton*>& OverflowButtons() const { return m_overflow; }
    CDlgVideoFloatBarExpand* Expand() const { return m_pExpand.get(); }
    bool IsExpanded() const { return m_bExpanded; }
    // The pane hides the expanded bar when the cursor leaves it; the flag stays.
    void HideExpand();

    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;

private:
    void Layout();
    void ToggleExpand();
    void Relay(UINT message, UINT flags, CPoint client);

    CLiveVideoWnd* m_pPane;  // not owned
    HMODULE m_hSkinModule = 0;
    bool m_bMouseTracked = false;
    bool m_bExpanded = false;
    std::array<CPngButton, 11> m_buttons;
    std::unique_ptr<CDlgVideoFloatBarExpand> m_pExpand;
    std::vector<CPngButton*> m_slots;
    std::vector<CPngButton*> m_overflow;
    lumet::ToolStates m_states;
    int m_nVisible = 0;
};
