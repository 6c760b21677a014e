/*
 * Shows a decoder screen's name in a child label that fills the title, and keeps label and title
 * the same size when the window is resized. Text set or read goes straight to the label. Mouse
 * messages the label sends to its parent are caught in WindowProc and sent one level further up,
 * to the title's own parent. The skin handle has to be stored before the window is created,
 * because OnCreate already hands it to the label.
 */
#include "plugins/Panox/Wall/ScreenWndTitle.h"

#include <QWidget>

#include "Platform/Ui/Bitmap.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/ResourceModule.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngPainter.h"
#include "UiKit/SkinXml.h"

namespace {

constexpr UINT kTitleImage = 276;
constexpr UINT kNameTextId = 10000;

}  // namespace

CScreenWndTitle::CScreenWndTitle() = default;

CScreenWndTitle::~CScreenWndTitle() = default;

BOOL CScreenWndTitle::Create(const RECT& rect, CWnd* parent, HMODULE skin, UINT id) {
    m_hSkin = skin;
    return CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, id);
}

int CScreenWndTitle::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    CreateNameText(CRect(0, 0, cs->cx, cs->cy));
    return 0;
}

void CScreenWndTitle::CreateNameText(const RECT& rect) {
    TextStyle style;
    SkinXml::GetInstance()->GetChildTextStyle("Function", "DecodeWall", "ScreenWndTitle",
                                              "Static", style);
    m_pName = std::make_unique<CFontStatic>();
    // After a failed Create the pointer is set but has no window, which is why SetTitleText and
    // OnSize test the handle as well.
    if (!m_pName->Create("", WS_CHILD | WS_VISIBLE, rect, this, kNameTextId)) return;
    m_pName->SetBitmapInstance(m_hSkin);
    m_pName->SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef(), 0);
    m_pName->SetAlignment(0);
    m_pName->SetBkBitmap(kTitleImage).SetNotifyParent(true).SetTextLeftMargin(3);
    // With its background the name covers the whole title: the title beneath is not painted
    // again at each step of a screen dragged over it.
    CBitmap background;
    // The attribute promises Qt that the label paints all its pixels, so it is set only once the
    // image is known to load.
    if (background.LoadBitmap(m_hSkin, kTitleImage))
        m_pName->GetQWidget()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_pName->SetText("");
    m_pName->ShowWindow(SW_SHOW);
}

void CScreenWndTitle::SetTitleText(const std::string& text) {
    if (m_pName != nullptr && m_pName->GetSafeHwnd() != 0) m_pName->SetText(text.c_str());
}

std::string CScreenWndTitle::TitleText() const {
    return m_pName != nullptr ? m_pName->GetText() : std::string();
}

void CScreenWndTitle::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (m_pName != nullptr && m_pName->GetSafeHwnd() != 0) m_pName->MoveWindow(0, 0, cx, cy);
}

void CScreenWndTitle::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Without a skin handle the image is drawn from the application's own resources.
    CPngPainter(m_hSkin != 0 ? m_hSkin : AfxGetResourceHandle())
        .Draw(&dc, kTitleImage, client.left, client.top, client.right, client.bottom, TRUE);
}

LRESULT CScreenWndTitle::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case CFontStatic::kLeftDownMessage:
        case CFontStatic::kLeftDblClkMessage:
        case CFontStatic::kLeftUpMessage:
        case CFontStatic::kMouseMoveMessage:
            // The sender's wParam is dropped and lParam goes on unchanged. These messages end here
            // with 0, even when there is no parent.
            if (CWnd* screen = GetParent()) screen->SendMessage(message, 0, lParam);
            return 0;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
    }
}
