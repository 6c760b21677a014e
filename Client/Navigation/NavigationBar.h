#pragma once
// CNavigationBar: the row of page tabs in the caption bar: the home page and one tab per
// opened plug-in page, the most recently opened drawn leftmost. Pressing a tab switches the
// page, its cross closes it, a tab dragged sideways changes places and a tab dropped outside
// the bar moves its plug-in window into a floating window. Tabs that do not fit are hidden
// behind the "more" button's page menu.
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "Client/Host/ShellPanels.h"
#include "Client/Navigation/DragSnapshot.h"
#include "Client/Navigation/NavigationBtn.h"
#include "UiKit/CommonWnd.h"
#include "UiKit/PngButton.h"

class CUIManager;
class CDlgDrag;
class CMenuCH;

class CNavigationBar : public CCommonWnd, public INavigationBarPanel {
public:
    static constexpr int kRightReserve = 57;
    static constexpr UINT kBackgroundImage = 505;
    static constexpr UINT kHomeTabImage = 535;
    static constexpr UINT kHomeButtonImage = 534;
    static constexpr UINT kMoreButtonImage = 905;
    static constexpr UINT kHomeMenuImage = 169;

    CNavigationBar();
    ~CNavigationBar() override;

    // Before Create; the process's UI manager and the shell's skin unless set.
    void SetUIManager(CUIManager* ui) { ui_ = ui; }
    void SetSkinModule(HMODULE module) { skin_ = module; }

    bool ShowTab(int id) override;
    bool RemoveTab(int id) override;
    bool AddTab(int id) override;
    int GetNeighbourTab(int id) override;

    // Moves the plug-in's window and tab into a floating window at the drop point.
    void Detach(int id);
    void LayoutTabs();

    const std::vector<CNavigationBtn*>& OpenedTabs() const { return openedTabs_; }
    CNavigationBtn* FindTab(int id) const;
    CNavigationBtn& HomeTab() { return homeTab_; }
    CPngButton& HomeButton() { return homeButton_; }
    CPngButton& MoreButton() { return moreButton_; }
    CDlgDrag* LastDetached() const { return lastDetached_; }
    size_t FloatingCount() const { return floating_.size(); }
    const CDragSnapshot& Snapshot() const { return snapshot_; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // What the floating window's bar does differently.
    virtual const char* PanelName() const { return PanelNames::kNavigationBar; }
    virtual bool HasHomeButton() const { return true; }
    virtual void PaintBackground();
    virtual LRESULT OnTabDragMove(int id, const POINT& screen);
    virtual LRESULT OnTabDrop(int id, const POINT& screen);
    virtual LRESULT OnTabClose(int id);
    virtual void OnBackgroundPress(UINT message, CPoint point);

    int OnCreate(LPCREATESTRUCT cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CUIManager& Ui() const;
    HMODULE Skin() const;
    void SelectTab(CNavigationBtn* chosen);
    void AppendOpened(CNavigationBtn* tab);
    void ShowPageMenu();

    std::recursive_mutex tabLock_;
    std::vector<CNavigationBtn*> openedTabs_;  // guarded by tabLock_; drawn from the last

private:
    CUIManager* ui_ = nullptr;
    HMODULE skin_ = 0;
    std::vector<std::unique_ptr<CNavigationBtn>> allTabs_;
    CNavigationBtn homeTab_;
    CPngButton homeButton_;
    CPngButton moreButton_;
    CDragSnapshot snapshot_;
    int snapshotId_ = 0;
    POINT dropPoint_{};
    // By serial number; the bar may go from inside a floating window's own handler.
    std::map<WPARAM, kvui::WndPtr<CDlgDrag>> floating_;
    WPARAM nextSerial_ = 1;
    CDlgDrag* lastDetached_ = nullptr;
};
