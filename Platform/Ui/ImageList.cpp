/*
 * Keeps equal-sized pictures cut from bitmap strips, and moves a copy of one across the screen in
 * a borderless window. Create must succeed before either Add accepts anything, since it fixes the
 * cell size. Dragging runs through one process-wide DragState: BeginDrag fills it from a list,
 * DragEnter shows the window, DragMove repositions it, DragLeave hides it and EndDrag ends the
 * drag. The drag steps after BeginDrag are static and need no list.
 */
#include "Platform/Ui/ImageList.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <memory>

#include "Platform/Ui/Bitmap.h"
#include "Platform/Ui/Dc.h"

namespace {

// The one drag image of the process and where it stands.
struct DragState {
    std::unique_ptr<QLabel> window;
    KvImage image;
    CPoint hotSpot;
    CPoint position;
    bool begun = false;
    bool showing = false;
};

DragState& Drag() {
    static DragState state;
    return state;
}

void PlaceDragWindow() {
    DragState& d = Drag();
    if (!d.window) return;
    // Puts the hot spot on the drag position: position (100, 200) with hot spot (5, 8) places the
    // window's corner at (95, 192).
    d.window->move(static_cast<int>(d.position.x - d.hotSpot.x),
                   static_cast<int>(d.position.y - d.hotSpot.y));
}

}  // namespace

BOOL CImageList::Create(int cx, int cy, UINT, int, int) {
    // Add divides by cx_, so a width of zero must never get past here.
    if (cx <= 0 || cy <= 0) return FALSE;
    images_.clear();
    cx_ = cx;
    cy_ = cy;
    created_ = true;
    return TRUE;
}

BOOL CImageList::DeleteImageList() {
    if (!created_) return FALSE;
    images_.clear();
    created_ = false;
    cx_ = cy_ = 0;
    return TRUE;
}

int CImageList::Add(const CBitmap* bitmap, COLORREF mask) {
    if (!created_ || bitmap == nullptr || !bitmap->IsCreated()) return -1;
    QImage strip = bitmap->Image().GetQImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb key = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
    for (int y = 0; y < strip.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x) {
            // The mask test ignores alpha by forcing it to 255, as qRgb does for key: RGB(255, 0,
            // 255) gives 0xFFFF00FF. The non-premultiplied format keeps the colours of
            // half-transparent pixels comparable.
            if ((line[x] | 0xFF000000u) == key) line[x] = 0;
        }
    }
    // Whole cells only: a strip 100 wide with cx_ 32 yields 3 images, and the last 4 columns of
    // pixels are dropped.
    const int count = strip.width() / cx_;
    if (count <= 0) return -1;
    const int first = GetImageCount();
    for (int i = 0; i < count; ++i) {
        KvImage image;
        image.GetQImage() =
            strip.copy(i * cx_, 0, cx_, cy_).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        images_.push_back(image);
    }
    return first;
}

int CImageList::Add(const KvImage& image) {
    if (!created_ || image.GetWidth() != cx_ || image.GetHeight() != cy_) return -1;
    images_.push_back(image);
    return GetImageCount() - 1;
}

BOOL CImageList::GetImageInfo(int index, IMAGEINFO* info) const {
    if (info == nullptr || index < 0 || index >= GetImageCount()) return FALSE;
    info->rcImage = CRect(0, 0, cx_, cy_);
    return TRUE;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT point, UINT) const {
    if (dc == nullptr || index < 0 || index >= GetImageCount()) return FALSE;
    dc->DrawImage(images_[static_cast<size_t>(index)], static_cast<int>(point.x),
                  static_cast<int>(point.y));
    return TRUE;
}

BOOL CImageList::BeginDrag(int index, CPoint hotSpot) {
    if (index < 0 || index >= GetImageCount()) return FALSE;
    DragState& d = Drag();
    // A copy, so the list may change or be deleted while the drag runs.
    d.image = images_[static_cast<size_t>(index)];
    d.hotSpot = hotSpot;
    d.begun = true;
    return TRUE;
}

BOOL CImageList::DragEnter(CWnd*, CPoint screenPoint) {
    DragState& d = Drag();
    if (!d.begun) return FALSE;
    if (!d.window) {
        d.window = std::make_unique<QLabel>();
        d.window->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint |
                                 Qt::WindowTransparentForInput);
        d.window->setAttribute(Qt::WA_TranslucentBackground);
        d.window->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    d.window->setPixmap(QPixmap::fromImage(d.image.GetQImage()));
    d.window->resize(d.image.GetWidth(), d.image.GetHeight());
    d.position = screenPoint;
    PlaceDragWindow();
    d.window->show();
    d.showing = true;
    return TRUE;
}

BOOL CImageList::DragMove(CPoint screenPoint) {
    DragState& d = Drag();
    if (!d.begun) return FALSE;
    d.position = screenPoint;
    PlaceDragWindow();
    return TRUE;
}

BOOL CImageList::DragLeave(CWnd*) {
    DragState& d = Drag();
    // begun stays set, so a later DragEnter can show the same image again; only EndDrag clears it.
    if (d.window) d.window->hide();
    d.showing = false;
    return TRUE;
}

void CImageList::EndDrag() {
    DragState& d = Drag();
    if (d.window) d.window->hide();
    d.showing = false;
    d.begun = false;
    d.image = KvImage();
}

bool CImageList::IsDragShowing() { return Drag().showing; }
CPoint CImageList::GetDragPosition() { return Drag().position; }
