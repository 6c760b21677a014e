#pragma once
// CDragWnd: a child window of the wall canvas that the operator moves and resizes directly.
// While it is the active screen the pointer shows nine zones (inside, four 5-pixel edge bands,
// four corners); a press starts a move or a resize there, the window follows the mouse, the
// pointer is held so that the window stays inside the canvas and at least 30 x 30, and on
// release its edges snap to the wall's cells and the other screens within 5 pixels. The final
// rectangle goes to the canvas.
#include "Platform/Ui/Static.h"
#include "plugins/Panox/Wall/DragGeometry.h"

class CDragWnd : public CStatic {
public:
    CDragWnd();

    using CStatic::Create;
    // A child static with no text that reports its clicks; hidden when not visible.
    virtual BOOL Create(const RECT& rect, CWnd* parent, UINT id, bool visible = true);

    void SetWallPosition(int position) { m_nWallPosition = position; }
    int WallPosition() const { return m_nWallPosition; }
    // Set with the screen's selection; an inactive frame shows the arrow and never moves.
    void SetActive(bool active);
    bool IsActive() const { return m_bActive; }
    int CurrentCursor() const { return m_nCursor; }
    bool FirstOfPair() const { return m_bFirstOfPair; }
    bool IsDragging() const { return m_bDragging; }
    COLORREF FrameColour() const { return m_frameColour; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    // The zone test; Qt has no separate set-cursor message, so a move outside a drag runs it.
    // TRUE when it set a cursor.
    BOOL OnSetCursor(POINT client);
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseLeave() override;

private:
    panox::DragMode Mode() const { return panox::ModeOf(m_nCursor, m_bFirstOfPair); }
    RECT RectInParent() const;
    void Finish();

    int m_nWallPosition = 0;
    COLORREF m_frameColour = 0;
    bool m_bActive = false;
    int m_nCursor;
    bool m_bFirstOfPair = false;
    bool m_bDragging = false;
    RECT m_dragStart{};
    POINT m_last{};
    bool m_bRaised = false;
    bool m_bTrackingLeave = false;
};
