#pragma once
// CDecScreenWnd: one output of the strategy on show, on the wall canvas: a title band with
// the output's name and the display cells of one of its tours, split 1, 4, 9 or 16 ways, with
// "NO MONITOR" where no cell covers it. Clicks on it, its title and its cells go up to the
// canvas as selections, and presses, moves and releases over them drive its frame's drags.
#include <array>
#include <map>
#include <memory>
#include <string>

#include "Common/Domain/WallRecords.h"
#include "Platform/Ui/Font.h"
#include "UiKit/SkinStyles.h"
#include "plugins/Panox/Wall/DragWnd.h"
#include "plugins/Panox/Wall/WallGeometry.h"

class CDC;
class CDecSubScreenWnd;
class CScreenWndTitle;
class IBusiness;

class CDecScreenWnd : public CDragWnd {
public:
    CDecScreenWnd();
    ~CDecScreenWnd() override;

    // Hidden when not visible: its title and cells are then made and placed before the screen
    // is shown once, with all of them.
    bool CreateScreen(CWnd* parent, UINT id, const RECT& rect, bool visible = true);

    void ShowOutput(const KvDOMAIN::DecOutStrategy& output, std::string tourId, std::string disId,
                    bool selected);
    void ShowTour(std::string outputId, const KvDOMAIN::DecOutTour* tour);
    void SetCellsActive(std::string outputId, std::string tourId);
    void SetCellsIdle(std::string outputId, std::string tourId);
    void ShowCellCamera(std::string outputId, std::string tourId, std::string disId,
                        std::string disTourId, std::string cameraId);
    void ResetCells();

    void SetBusiness(IBusiness* business) { m_pBusiness = business; }
    void SetBoundOutput(const std::string& id) { m_strOutputId = id; }
    const std::string& BoundOutput() const { return m_strOutputId; }
    const std::string& CurrentTour() const { return m_strTourId; }
    void SetSelected(bool selected) { m_bSelected = selected; }
    bool IsSelected() const { return m_bSelected; }
    void SetSelectedCell(int n) { m_nSelectedCell = n; }
    int SelectedCell() const { return m_nSelectedCell; }
    int CellCount() const { return m_nCellCount; }
    int SplitMode() const { return m_nSplitMode; }
    CScreenWndTitle* Title() const { return m_pTitle.get(); }
    // Cell n (1..16), or null.
    CDecSubScreenWnd* Cell(int n) const;
    COLORREF BorderColour() const { return m_style.frameColor.ToColorRef(); }
    COLORREF SelectedBorderColour() const { return m_style.markedFrameColor.ToColorRef(); }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    struct Slot {
        RECT rect{};
        std::unique_ptr<CDecSubScreenWnd> cell;
    };

    void SetSplitCount(int n);
    void EnsureCell(int i, const RECT& rect);
    void LayoutCells();
    void PlaceChildren();
    void DestroyCells();
    // Binds the cells to the tour's display strategies; the number of disId, or 0.
    int BindTourCells(const KvDOMAIN::DecOutTour& tour, const std::string& disId);
    bool HasCellWindow(int n) const;
    // Cell n has a window with room to frame.
    bool Framed(int n) const;
    // True when the screen was painted as a full split, its cells tiling all below the title.
    bool PaintFullSplit(CDC& dc) const;
    void FillRecord(LPARAM lParam) const;
    void SendUp(UINT message, WPARAM wParam, LPARAM lParam);
    // Where a title or cell saw the mouse (a screen point, or null for the cursor's own), in
    // this window's client coordinates.
    CPoint ClientPoint(const POINT* screen) const;

    IBusiness* m_pBusiness = nullptr;  // not owned
    std::string m_strOutputId;
    std::string m_strTourId;
    std::map<std::string, int> m_displays;
    std::array<Slot, panox::kMaxScreenCells + 1> m_slots;  // 1-based
    int m_nCellCount = 0;
    int m_nSplitMode = 0;
    bool m_bSelected = false;
    int m_nSelectedCell = 0;
    std::unique_ptr<CScreenWndTitle> m_pTitle;
    CFont m_captionFont;
    DialogStyle m_style;
};
