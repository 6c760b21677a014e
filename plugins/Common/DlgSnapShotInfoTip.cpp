/*
 * Shows a snapshot above the link to its file, or the link alone when the file cannot be opened.
 * The flag set through SetFile steers both the link's place and whether OnPaint draws the picture.
 * Each paint reads and decodes the file anew, and a failure on the way leaves the plain
 * background.
 */
#include "plugins/Common/DlgSnapShotInfoTip.h"

#include <QImage>
#include <QPainter>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/Image.h"
#include "plugins/Common/BmpPicture.h"
#include "plugins/Common/ProcessWideTip.h"

namespace {

// Face and height serve both StyleLink and the measuring in ShowTip, which have to agree.
constexpr const char* kLinkFace = "宋体";
constexpr int kLinkHeight = 15;
constexpr COLORREF kLinkText = RGB(255, 255, 255);
constexpr COLORREF kLinkBackground = RGB(15, 15, 15);
// A snapshot of the largest picture the decoder takes is well below this.
constexpr int64_t kMaxPictureFile = 160 * 1024 * 1024;

}  // namespace

CDlgSnapShotInfoTip::CDlgSnapShotInfoTip(CWnd* parent) : CDlgFileInfoTip(parent) {}

CDlgSnapShotInfoTip* CDlgSnapShotInfoTip::GetInstance(HMODULE skinModule) {
    return ProcessWideTip<CDlgSnapShotInfoTip>::Get(skinModule);
}

void CDlgSnapShotInfoTip::DestroyInstance() { ProcessWideTip<CDlgSnapShotInfoTip>::Destroy(); }

void CDlgSnapShotInfoTip::StyleLink(CLinkFontStatic& link) {
    link.SetTextFont(kLinkFace, kLinkHeight, kLinkText, CFontStatic::kUnderline);
    link.SetAlignment(0);  // left
    link.SetBkColor(kLinkBackground);
}

CRect CDlgSnapShotInfoTip::LinkPlace(const CRect& c) const {
    const long w = c.Width(), h = c.Height();
    // With a picture the link is a strip under it; without, it stands in the middle.
    if (CanOpen()) return CRect(10, h - 25, 10 + w - 20, h - 25 + 20);
    const long top = h / 2 - 15;
    return CRect(5, top, 5 + w - 10, top + 25);
}

void CDlgSnapShotInfoTip::ShowTip(const std::string& path, bool canOpen) {
    // Hiding first also stops the old closing timer. SetFile must then come before Layout and
    // FittedPath, because LinkPlace depends on CanOpen.
    if (IsShown()) StopShowing();
    SetFile(path, path, canOpen);
    Layout();
    SetLinkText(FittedPath(path, kLinkFace, kLinkHeight));
    StartShowing();
}

CRect CDlgSnapShotInfoTip::PictureArea() const {
    CRect c;
    GetClientRect(&c);
    // Ends 30 above the bottom, which leaves a gap of 5 over the link strip that starts at 25. A
    // client area of 220 by 200 gives a picture of 192 by 156.
    return CRect(c.left + 14, c.top + 14, c.right - 14, c.bottom - 30);
}

void CDlgSnapShotInfoTip::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetBackgroundColour());
    if (CanOpen()) DrawPicture(dc);
}

void CDlgSnapShotInfoTip::DrawPicture(CDC& dc) {
    std::string bytes;
    // The largest picture DecodeBmp takes, 2^25 pixels at 4 bytes, is 128 MiB, so the limit of 160
    // MiB leaves room for headers.
    if (!plugincommon::ReadWholeFile(GetFilePath(), bytes, kMaxPictureFile)) return;
    KvImage picture;
    plugincommon::BmpSize size;
    if (!plugincommon::DecodeBmp(bytes, picture.GetQImage(), size)) return;
    // Reached only after a successful decode; until then the sizes of the last decoded picture
    // stand.
    pic_width_ = size.width;
    pic_height_ = size.height;
    QPainter* painter = dc.GetPainter();
    if (painter == nullptr) return;
    const CRect area = PictureArea();
    // Halftone stretching; the aspect ratio is the area's.
    const bool smooth = painter->testRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    dc.DrawImage(picture, area, CRect(0, 0, picture.GetWidth(), picture.GetHeight()));
    // The painter belongs to the dc, so its earlier hint is put back for later drawing.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void CDlgSnapShotInfoTip::OnLButtonDblClk(UINT flags, CPoint point) {
    CRect c;
    GetClientRect(&c);
    // Reaches 9 further out than PictureArea at the left, top and right, so a double click just
    // beside the picture counts too.
    const CRect picture(c.left + 5, c.top + 5, c.right - 5, c.bottom - 30);
    if (CanOpen() && picture.PtInRect(point)) {
        ForbidOpening();
        if (IsShown()) StopShowing();
    }
    CDlgFileInfoTip::OnLButtonDblClk(flags, point);
}
