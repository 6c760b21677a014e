#pragma once
// CDlgDecScreenS: the wall canvas. It draws the wall's monitor grid and lays one decoder
// screen over it for each output of the strategy on show, translating between wall cells,
// canvas pixels and strategy units; selections and drops from the screens go up stamped with
// the strategy's id. The strategy lives in the tree's store: the canvas keeps its id only.
// A strategy on show is laid out one screen per turn of the event loop, in the order of its
// outputs, so a wall of many screens never holds the window up; a selection or a drag that
// reaches a screen not yet made makes it (and those before it) first, while the platform's
// run-state marks for it wait and are applied as it is made, so that a burst of notices during
// the layout does not make the whole wall in one turn.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/Domain/WallRecords.h"
#include "Platform/Ui/DialogEx.h"

class CDC;
class CDecScreenWnd;
class IBusiness;
class StrategyStore;

class CDlgDecScreenS : public CDialogEx {
public:
    CDlgDecScreenS();
    ~CDlgDecScreenS() override;

    void SetBusiness(IBusiness* business) { m_pBusiness = business; }
    void SetStrategyStore(StrategyStore* store) { m_pStore = store; }
    BOOL Create(CWnd* parent);

    void LayoutWallCells();
    void LoadStrategy(KvDOMAIN::DecStrategy& strategy);
    void ShowStrategyOutput(KvDOMAIN::DecStrategy& strategy, std::string outputId,
                            std::string tourId, std::string disId);
    void ShowOutputTour(std::string strategyId, std::string outputId,
                        const KvDOMAIN::DecOutTour* tour);
    void SetTourCellsActive(std::string strategyId, std::string outputId, std::string tourId);
    void SetTourCellsIdle(std::string strategyId, std::string outputId, std::string tourId);
    void ShowDisplayCamera(std::string strategyId, std::string outputId, std::string tourId,
                           std::string disId, std::string disTourId, std::string cameraId);
    void ResetAllScreens();
    void DestroyScreens();
    // Nothing on show: no strategy, no screens, no selection.
    void ClearStrategy();
    // Stores where the screen at the wall position was dropped (the screens still waiting made
    // first).
    void UpdateScreenPosition(int position, int left, int top, int right, int bottom);
    // Makes the screens still waiting first: a dropped screen snaps against every other.
    void GetOtherScreens(int position, std::vector<CDecScreenWnd*>& screens);
    void GetCellRects(std::vector<RECT>& rects) const;

    const std::string& StrategyId() const { return m_strStrategyId; }
    int SelectedPosition() const { return m_nSelectedPosition; }
    // The output's screen, made now if it is still waiting; null when the output is not on show.
    CDecScreenWnd* Screen(const std::string& outputId);
    size_t ScreenCount() const { return m_screens.size(); }
    // True while screens of the strategy on show are still to be made.
    bool Filling() const { return m_bFilling; }

protected:
    BOOL OnInitDialog() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    // The strategy on show, looked up in the store; null when none or when it went.
    KvDOMAIN::DecStrategy* Strategy() const;
    bool OnShow(const std::string& strategyId) const { return strategyId == m_strStrategyId; }
    CDecScreenWnd* MadeScreen(const std::string& outputId) const;
    void CreateScreens();
    CDecScreenWnd* CreateScreen(size_t index, const KvDOMAIN::DecOutStrategy& output,
                                const RECT& rect, bool visible);
    bool PlaceScreen(CDecScreenWnd& screen, const KvDOMAIN::DecOutStrategy& output,
                     const KvDOMAIN::DecStrategy& strategy, const CRect& client);
    // The output's rectangle on a canvas of that client size; false without an extent.
    static bool OutputPixels(const KvDOMAIN::DecOutStrategy& output,
                             const KvDOMAIN::DecStrategy& strategy, const CRect& client,
                             RECT* pixels);
    // Where the output's channel lies on the wall; the selection as it was when the output is
    // not in the strategy.
    int OutputPosition(const KvDOMAIN::DecStrategy& strategy, const std::string& outputId) const;
    // A run-state mark for a screen, applied to it now or, while it waits to be made, once it
    // is made.
    struct Mark {
        enum Kind { kActive, kIdle, kCamera } kind;
        std::string tourId, disId, disTourId, cameraId;
    };
    void ApplyMark(const std::string& outputId, Mark mark);
    static void ApplyMark(CDecScreenWnd& screen, const std::string& outputId, const Mark& mark);
    // Whether the output's screen is still to be made by the fill.
    bool Waiting(const std::string& outputId) const;
    void StartFill(const std::string& tourId, const std::string& disId);
    void PostFill();
    // Makes, places and shows the next output's screen; false when none waits.
    bool FillNext();
    void FillUpTo(const std::string& outputId);
    void FillAll();
    void StopFill();
    void FitOutputsToCells();
    void PlaceScreens();
    void Select(int position);
    CDecScreenWnd* ScreenAt(int position) const;
    void Highlight(CDecScreenWnd* screen, bool on);
    void Repaint();
    // True when the cells were outlined as the lines of their grid.
    bool DrawGridLines(CDC& dc) const;

    IBusiness* m_pBusiness = nullptr;   // not owned
    StrategyStore* m_pStore = nullptr;  // not owned
    std::string m_strStrategyId;
    int m_nSelectedPosition = 0;
    std::map<std::string, std::unique_ptr<CDecScreenWnd>> m_screens;
    // The fill of the strategy on show: outputs before m_nMade have their screens.
    bool m_bFilling = false;
    bool m_bFillPosted = false;
    size_t m_nMade = 0;
    std::string m_strFillTour;
    std::string m_strFillDis;
    // Marks for screens still to be made, in the order they came, by output.
    std::map<std::string, std::vector<Mark>> m_waitingMarks;
    std::map<int, RECT> m_cells;
    int m_nGridCols = 0;  // columns of m_cells, row by row
};

// The canvas while its window lives; null before and after.
extern CDlgDecScreenS* g_pDecScreenS;
