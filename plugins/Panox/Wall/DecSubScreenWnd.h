#pragma once
// CDecSubScreenWnd: one display cell of a decoder screen. Its caption is the name of the
// camera decoded in it; clicks and camera drops go up to the screen as WallCellRecords.
#include <string>

#include "UiKit/SkinStyles.h"
#include "UiKit/VideoWnd.h"

class IBusiness;

class CDecSubScreenWnd : public CVideoWnd {
public:
    CDecSubScreenWnd() = default;

    bool Create(const RECT& rect, CWnd* parent, UINT id) override;

    void SetNumber(int n) { m_nNumber = n; }
    int Number() const { return m_nNumber; }
    void SetBusiness(IBusiness* business) { m_pBusiness = business; }

    void SetDisStrategy(const std::string& disStrategyId);
    void SetActive();
    void SetIdle();
    void ShowCamera(const std::string& disTourId, const std::string& cameraId);
    void DropCamera(const std::string& cameraId);

    // Where the latest press on the cell was, in screen coordinates.
    POINT PressPoint() const { return m_press; }
    const std::string& DisStrategyId() const { return m_strDisStrategyId; }
    const std::string& DisTourId() const { return m_strDisTourId; }
    COLORREF CaptionColour() const { return text_colour_; }
    COLORREF IdleColour() const { return m_idle.ToColorRef(); }
    COLORREF ActiveColour() const { return m_active.ToColorRef(); }

protected:
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;

private:
    // A new record of this cell, handed to the screen with the message.
    void SendNewRecord(UINT message, WPARAM wParam, const std::string& cameraId);
    void Caption(const SkinColor& colour, const std::string& text);
    // Moves and releases go to the screen with their screen point, so a drag runs over cells.
    void SendPoint(UINT message, CPoint point);

    IBusiness* m_pBusiness = nullptr;  // not owned
    int m_nNumber = 0;
    POINT m_press{};
    std::string m_strDisStrategyId;
    std::string m_strDisTourId;
    SkinColor m_idle;
    SkinColor m_active;
};
