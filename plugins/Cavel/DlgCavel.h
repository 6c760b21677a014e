#pragma once
// The configuration module's panel: the navigation tree "常规", "文件", "报警声音" on the
// left and one of the three pages on the right. The panel loads each page at its first
// opening and lets the page being left, the closing panel and the exiting client ask to save.
#include <array>
#include <memory>
#include <string>

#include "Platform/Ui/Dialog.h"
#include "UiKit/Tree/RemoteDeviceTree.h"
#include "plugins/Cavel/AlarmWnd.h"
#include "plugins/Cavel/BasicWnd.h"
#include "plugins/Cavel/FileWnd.h"

class IBusiness;

namespace cavel {

constexpr UINT kCavelPanelTemplate = 9000;

class CDlgCavel : public CDialog {
public:
    enum Page { kGeneral = 1, kFiles = 2, kAlarmSounds = 3 };
    static constexpr UINT kTreeId = 10000;
    static constexpr UINT kPageId = 10001;

    // programFolder: where the alarm sound page finds its default sounds (empty: the program's).
    CDlgCavel(IBusiness* business, HMODULE skin, std::string programFolder = std::string());
    ~CDlgCavel() override;

    BOOL Create(CWnd* parent);
    int Open();
    int Close();
    void NotifyClose();

    CBasicWnd& General() { return general_; }
    CFileWnd& Files() { return files_; }
    CAlarmWnd& AlarmSounds() { return alarms_; }
    CRemoteDeviceTree& Tree() { return tree_; }
    // The page a tree item names, by its item data; null for any other.
    CCavelPage* PageOf(int data);

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    void OnPageSelected(int data);
    void LayoutControls();
    // In the order the panel asks them: general, files, alarm sounds.
    std::array<CCavelPage*, 3> Pages() { return {&general_, &files_, &alarms_}; }

    IBusiness* business_;
    HMODULE skin_;
    CRemoteDeviceTree tree_;
    CBasicWnd general_;
    CFileWnd files_;
    CAlarmWnd alarms_;
    COLORREF background_ = RGB(36, 38, 42);
};

}  // namespace cavel
