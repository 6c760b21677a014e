#pragma once
// The play list panel on the left of the main window: four header buttons, the rows of the
// play list and the find box. Rows are played by a double click, the row menu or by dragging
// them onto a video surface; files dropped from the desktop join the list.
#include <memory>
#include <string>

#include "FilePlayer/Config/ColourConfig.h"
#include "FilePlayer/List/DlgFind.h"
#include "FilePlayer/List/PlayListCtrl.h"
#include "Platform/Ui/DialogEx.h"
#include "UiKit/PngButton.h"
#include "UiKit/Tree/DragEventListener.h"

class CDlgList : public CDialogEx, public CDragEventListener {
public:
    static constexpr UINT kAddId = 2001;
    static constexpr UINT kDeleteId = 2002;
    static constexpr UINT kClearId = 2003;
    static constexpr UINT kFindId = 2004;
    static constexpr UINT kListId = 3000;
    static constexpr UINT kMenuDelete = 4005;
    static constexpr UINT kMenuPlay = 4007;
    static constexpr UINT kMenuNothing = 4008;
    static constexpr int kPanelWidth = 251;

    explicit CDlgList(CWnd* parent = nullptr);

    void FillRows(const PlayList& items);
    void OnSelectRow(int row);
    void OnRowMenu(int row, int onRow);
    // The item of the first selected row; unchanged when none is selected.
    void GetSelectedItem(PlayItem& item) const;
    // Every row whose item's path equals the path selected and focused, the rest cleared.
    void SelectRowsOfPath(const std::string& path);
    int FirstSelectedRow() const { return list_.FirstSelectedRow(); }
    PlayItem RowItem(int row) const { return list_.RowItem(row); }
    void DeleteRow(int row) { list_.DeleteRow(row); }
    void SetBackColour(const RgbTriple& c) { back_ = c; }

    CPlayListCtrl& ListCtrl() { return list_; }
    CDlgFind* Find() const { return find_.get(); }
    CPngButton& Button(UINT id);
    int findShown = 0;

    // The list drags rows: only the drop matters.
    void OnDragMove(int x, int y) override;
    void OnDrop(int x, int y, HTREEITEM row) override;
    void OnDragBegin() override;

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    void LayoutControls();
    void PlayMarkedRow();
    void ClearList();
    void ToggleFind();
    void AddFiles();
    void OnDropFiles(long drop);
    void OnDragDrop(int x, int y, int row);

    CPngButton add_;
    CPngButton delete_;
    CPngButton clear_;
    CPngButton find_button_;
    CPlayListCtrl list_;
    std::unique_ptr<CDlgFind> find_;
    RgbTriple back_;
};
