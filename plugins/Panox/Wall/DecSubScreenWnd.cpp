#include "plugins/Panox/Wall/DecSubScreenWnd.h"

#include <QWidget>

#include "Business/IBusiness.h"
#include "UiKit/SkinXml.h"
#include "plugins/Panox/Wall/WallCellRecord.h"

bool CDecSubScreenWnd::Create(const RECT& rect, CWnd* parent, UINT id) {
    if (!CVideoWnd::Create(rect, parent, id)) return false;
    // The cell fills all of itself: a change of its caption leaves its screen, the canvas and
    // the view beneath unpainted.
    GetQWidget()->setAttribute(Qt::WA_OpaquePaintEvent);
    ViewStyle style;
    if (SkinXml::GetInstance()->GetViewStyle("Function", "DecodeWall", "SubScreenWnd", style)) {
        m_idle = style.frameColor;
        m_active = style.currentFrameColor;
    }
    bk_colour_ = RGB(0, 0, 0);
    text_colour_ = m_idle.ToColorRef();
    return true;
}

// A notice that leaves the cell as it looked repaints nothing: most of a running wall's notices
// name cells already marked, and the colour of no text is not seen.
void CDecSubScreenWnd::Caption(const SkinColor& colour, const std::string& text) {
    const COLORREF ref = colour.ToColorRef();
    const bool same = text == GetText() && (ref == text_colour_ || text.empty());
    text_colour_ = ref;
    if (!same) SetText(text);
}

void CDecSubScreenWnd::SetDisStrategy(const std::string& disStrategyId) {
    m_strDisStrategyId = disStrategyId;
    m_strDisTourId.clear();
    Caption(m_idle, "");
}

void CDecSubScreenWnd::SetActive() { Caption(m_active, ""); }

void CDecSubScreenWnd::SetIdle() {
    m_strDisTourId.clear();
    Caption(m_idle, "");
}

void CDecSubScreenWnd::ShowCamera(const std::string& disTourId, const std::string& cameraId) {
    m_strDisTourId = disTourId;
    KvDOMAIN::Camera camera;
    if (m_pBusiness != nullptr) m_pBusiness->GetCamera(cameraId.c_str(), camera);
    Caption(m_active, camera.Name);
}

void CDecSubScreenWnd::SendNewRecord(UINT message, WPARAM wParam, const std::string& cameraId) {
    CWnd* screen = GetParent();
    if (screen == nullptr) return;
    auto* record = new WallCellRecord;
    record->DecDisStrategyID = m_strDisStrategyId;
    record->CameraId = cameraId;
    screen->SendMessage(message, wParam, reinterpret_cast<LPARAM>(record));
}

void CDecSubScreenWnd::DropCamera(const std::string& cameraId) {
    SendNewRecord(panox::WM_WALL_CAMERA_DROP, 0, cameraId);
}

// The screen owns what a click means: the base's own forwarding is left out.
void CDecSubScreenWnd::OnLButtonDown(UINT /*flags*/, CPoint point) {
    m_press = point;
    ClientToScreen(&m_press);
    SendNewRecord(panox::WM_WALL_CELL_DOWN, static_cast<WPARAM>(m_nNumber), "");
}

void CDecSubScreenWnd::OnLButtonDblClk(UINT /*flags*/, CPoint /*point*/) {
    SendNewRecord(panox::WM_WALL_CELL_DBLCLK, static_cast<WPARAM>(m_nNumber), "");
}

void CDecSubScreenWnd::SendPoint(UINT message, CPoint point) {
    CWnd* screen = GetParent();
    if (screen == nullptr) return;
    POINT at = point;
    ClientToScreen(&at);
    screen->SendMessage(message, 0, reinterpret_cast<LPARAM>(&at));
}

void CDecSubScreenWnd::OnLButtonUp(UINT /*flags*/, CPoint point) {
    SendPoint(panox::WM_WALL_CELL_UP, point);
}

void CDecSubScreenWnd::OnMouseMove(UINT /*flags*/, CPoint point) {
    SendPoint(panox::WM_WALL_CELL_MOVE, point);
}
