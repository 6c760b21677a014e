#include "UiKit/VideoWnd.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <climits>
#include <map>
#include <utility>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/GuiText.h"

namespace video_wnd {

// The layout of DrawText's DT_WORDBREAK | DT_CENTER: centred lines broken at words, '&'
// marking a mnemonic.
constexpr int kTextFlags =
    Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;

// Fonts are made and used on the GUI thread only.
CFont* SharedFont(int pointSize, const std::string& face) {
    static std::map<std::pair<int, std::string>, std::unique_ptr<CFont>> fonts;
    std::unique_ptr<CFont>& font = fonts[{pointSize, face}];
    if (font == nullptr) {
        font = std::make_unique<CFont>();
        font->CreatePointFont(pointSize, face.c_str());
    }
    return font.get();
}

}  // namespace video_wnd

struct CVideoWnd::MeasuredText {
    std::string text;
    int width = -1;
    QFont font;
    QString qtext;
    int height = 0;
};

CVideoWnd::CVideoWnd() = default;

CVideoWnd::~CVideoWnd() = default;

bool CVideoWnd::Create(const RECT& rect, CWnd* parent, UINT id) {
    if (!CStatic::Create(nullptr, WS_CHILD | WS_VISIBLE | SS_NOTIFY, rect, parent, id))
        return false;
    ModifyStyleEx(0, WS_EX_TRANSPARENT);
    ShowWindow(SW_SHOW);
    return true;
}

CFont* CVideoWnd::TextFont() {
    return font_.IsCreated() ? &font_ : video_wnd::SharedFont(font_size_, font_face_);
}

const CVideoWnd::MeasuredText& CVideoWnd::Measure(const QFont& font, const CRect& area) {
    MeasuredText* m = measured_.get();
    if (m != nullptr && m->width == area.Width() && m->text == text_ && m->font == font)
        return *m;
    if (m == nullptr) {
        measured_ = std::make_unique<MeasuredText>();
        m = measured_.get();
    }
    m->text = text_;
    m->width = static_cast<int>(area.Width());
    m->font = font;
    m->qtext = kvui::ToQString(text_);
    const QRect room(static_cast<int>(area.left), static_cast<int>(area.top),
                     std::max(static_cast<int>(area.Width()), 1), INT_MAX / 4);
    m->height = QFontMetrics(font).boundingRect(room, video_wnd::kTextFlags, m->qtext).height();
    return *m;
}

void CVideoWnd::SetText(const std::string& text) {
    text_ = text;
    Invalidate(TRUE);
}

BOOL CVideoWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CVideoWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The layer paints through a back buffer already: one fill gives the one-step copy.
    dc.FillSolidRect(&client, bk_colour_);
    if (text_.empty()) return;  // most windows show no text; its layout is the dear part

    QPainter* painter = dc.GetPainter();
    if (painter == nullptr) return;
    CRect text;
    GetWindowRect(&text);
    ScreenToClient(&text);
    const QFont& font = TextFont()->GetQFont();
    const MeasuredText& measured = Measure(font, text);
    const int shrink = (text.Height() - measured.height) / 2;
    const QRect area(text.left, text.top + shrink, text.Width(), text.Height() - 2 * shrink);
    // Drawn as the layer's DrawText draws it, from the kept layout's text, without measuring
    // it once more for a background a transparent text does not have.
    painter->save();
    painter->setFont(font);
    painter->setClipRect(area, Qt::IntersectClip);
    const COLORREF c = text_colour_;
    painter->setPen(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    painter->drawText(area, video_wnd::kTextFlags, measured.qtext);
    painter->restore();
}

void CVideoWnd::ToParent(UINT message, WPARAM wParam, LPARAM lParam) {
    if (CWnd* parent = GetParent()) parent->SendMessage(message, wParam, lParam);
}

void CVideoWnd::OnLButtonDown(UINT flags, CPoint point) {
    ToParent(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
    CStatic::OnLButtonDown(flags, point);
}

void CVideoWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    ToParent(WM_LBUTTONDBLCLK, flags, MAKELPARAM(point.x, point.y));
    CStatic::OnLButtonDblClk(flags, point);
}

void CVideoWnd::OnLButtonUp(UINT flags, CPoint point) {
    ToParent(WM_LBUTTONUP, flags, MAKELPARAM(point.x, point.y));
    CStatic::OnLButtonUp(flags, point);
}

void CVideoWnd::OnRButtonDown(UINT flags, CPoint point) {
    ToParent(WM_RBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
    CStatic::OnRButtonDown(flags, point);
}

void CVideoWnd::OnMouseMove(UINT flags, CPoint point) {
    ToParent(WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y));
    CStatic::OnMouseMove(flags, point);
}

void CVideoWnd::OnKeyDown(UINT key, UINT, UINT flags) {
    // Only Esc goes on; every other key is swallowed.
    if (key == VK_ESCAPE) ToParent(WM_KEYDOWN, VK_ESCAPE, flags);
}
