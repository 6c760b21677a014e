#pragma once
// CDragNavigationBar: the tab row of a floating window. It shows the one tab handed to it,
// drag locked; the tab's close docks the window back; its background moves the window.
#include "Client/Navigation/NavigationBar.h"

class CDragNavigationBar : public CNavigationBar {
public:
    static constexpr const char* kPanelName = "CDragNavigationBar";

    // The borrowed plug-in tab, shown at x = 0.
    void AddHandedTab(CNavigationBtn* tab);
    // Forgets the borrowed tab before it goes back.
    void ReleaseHandedTab();
    CNavigationBtn* HandedTab() const { return handed_; }

protected:
    const char* PanelName() const override { return kPanelName; }
    bool HasHomeButton() const override { return false; }
    void PaintBackground() override;
    LRESULT OnTabDragMove(int id, const POINT& screen) override;
    LRESULT OnTabDrop(int id, const POINT& screen) override;
    LRESULT OnTabClose(int id) override;

private:
    CNavigationBtn* handed_ = nullptr;
};
