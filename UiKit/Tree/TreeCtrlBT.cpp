/*
 * Paints a tree as full-width rows with item and row bitmaps, and handles the presses and hovering
 * on them. Bitmaps are loaded into a record per item and keyed once, so that painting only reads
 * finished pictures. UpdateGeometry turns the scroll state into origin_x_ and content_width_; the
 * rows, the expand glyphs and the click area all rest on these two, so it has to run before them.
 * The mouse handlers change state and invalidate, and the next paint shows the result.
 */
#include "UiKit/Tree/TreeCtrlBT.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

#include "Platform/Ui/Dc.h"

namespace kvtreebt {

constexpr BYTE kAnsiCharset = 0;
constexpr BYTE kProofQuality = 2;
constexpr BYTE kSwissFamily = 0x20;
// The skin library's colour for what its bitmaps leave out.
constexpr COLORREF kSkinMask = RGB(255, 0, 255);

// The bitmap with one colour cut out, as TransparentBlt leaves it out.
KvImage KeyedPicture(const CBitmap& bitmap, COLORREF key) {
    KvImage picture;
    if (!bitmap.IsCreated()) return picture;
    // The comparison needs plain colour values, so the pixels are converted to the format without
    // premultiplied alpha; 32 bits a pixel also makes the cast of each line to QRgb valid.
    QImage image = bitmap.Image().GetQImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb k = qRgb(GetRValue(key), GetGValue(key), GetBValue(key));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is forced to opaque for the comparison, so only the colour decides. The match
            // is exact: a shade next to the key stays visible.
            if ((line[x] | 0xFF000000u) == k) line[x] = 0;
        }
    }
    picture.GetQImage() = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return picture;
}

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace kvtreebt

CTreeCtrlBT::CTreeCtrlBT() {
    text_font_.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, kvtreebt::kAnsiCharset, 0, 0,
                          kvtreebt::kProofQuality, kvtreebt::kSwissFamily, "宋体");
}

CTreeCtrlBT::~CTreeCtrlBT() = default;

BOOL CTreeCtrlBT::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!CTreeCtrl::Create(style, rect, parent, id)) return FALSE;
    // Item height and client size belong to the window, so both steps wait until it exists.
    SetItemHeight(kItemHeight);
    UpdateGeometry();
    return TRUE;
}

void CTreeCtrlBT::SetImageList() {
    CBitmap first;
    CBitmap second;
    if (!first.LoadBitmap(module_, kExpandBitmap) || !second.LoadBitmap(module_, kExpandBitmap))
        return;
    const CSize size = first.GetBitmapDimension();
    // Every early return comes before the old list is deleted, so a failed load keeps the glyphs
    // that were there.
    if (!(size == second.GetBitmapDimension()) || size.cy <= 0) return;
    // The skin's bitmap is a strip of the two glyphs when it is at least twice as wide as
    // high, else one glyph for both states.
    const long glyph = size.cx >= 2 * size.cy ? size.cx / 2 : size.cx;
    expand_images_.DeleteImageList();
    expand_images_.Create(static_cast<int>(glyph), static_cast<int>(size.cy),
                          ILC_COLOR24 | ILC_MASK, 0, 2);
    expand_images_.Add(&first, kvtreebt::kSkinMask);
    // A 32 by 16 strip gives a glyph width of 16, and the first Add already yields two images. A
    // 16 by 16 bitmap yields one, so the second Add fills the place of the expanded state.
    if (expand_images_.GetImageCount() < 2) expand_images_.Add(&second, kvtreebt::kSkinMask);
    expand_width_ = static_cast<int>(glyph);
    expand_height_ = static_cast<int>(size.cy);
}

HTREEITEM CTreeCtrlBT::AddItemBitmap(const char* text, UINT bitmap) {
    const HTREEITEM item = InsertItem(text, 0, 1, TVI_ROOT, TVI_LAST);
    auto record = std::make_unique<Record>();
    record->item = item;
    // A record is kept only when the bitmap loads. Without it the item is still in the tree and
    // returned, but SetItemBitmap has no effect on it.
    if (item != 0 && record->itemBitmap.LoadBitmap(module_, bitmap)) {
        record->transparentColour = RGB(255, 0, 255);
        record->itemPicture = kvtreebt::KeyedPicture(record->itemBitmap, record->transparentColour);
        records_[item] = std::move(record);
    }
    return item;
}

// Replaces the row picture of an item that has a record and ignores other items. Pixels of the
// plain background colour are cut out. If the load fails the picture stays null and DrawRow falls
// back to the gradient. No repaint is requested here; that is left to the caller.
void CTreeCtrlBT::SetItemBitmap(HTREEITEM item, UINT bitmap) {
    const auto it = records_.find(item);
    if (item == 0 || it == records_.end()) return;
    Record& record = *it->second;
    record.rowBitmap.DeleteObject();
    record.rowPicture = KvImage();
    if (record.rowBitmap.LoadBitmap(module_, bitmap))
        record.rowPicture = kvtreebt::KeyedPicture(record.rowBitmap, kPlainBackground);
}

const CTreeCtrlBT::Record* CTreeCtrlBT::GetRecord(HTREEITEM item) const {
    const auto it = records_.find(item);
    return it == records_.end() ? nullptr : it->second.get();
}

void CTreeCtrlBT::UpdateGeometry() {
    GetClientRect(&client_);
    SCROLLINFO info;
    if (GetScrollInfo(SB_HORZ, &info, SIF_RANGE | SIF_POS)) {
        // With a client width of 200, a range up to 299 and position 40, the origin is -40 and the
        // width 300, since nMax itself counts as a position. The rows then run from -40 to 260.
        origin_x_ = -info.nPos;
        content_width_ = std::max<long>(client_.Width(), info.nMax + 1);
    } else {
        origin_x_ = client_.left;
        content_width_ = client_.Width();
    }
}

void CTreeCtrlBT::OnSize(UINT type, int cx, int cy) {
    CTreeCtrl::OnSize(type, cx, cy);
    UpdateGeometry();
}

// OnPaint covers the whole client area, so erasing first would only add flicker.
BOOL CTreeCtrlBT::OnEraseBkgnd(CDC*) { return TRUE; }

CRect CTreeCtrlBT::GetExpandArea(HTREEITEM item) const {
    CRect text;
    if (!GetItemRect(item, &text, TRUE)) return CRect();
    // Must give the same place as the glyph in DrawRow, or clicks would miss it. The height less 1
    // stands for the row without its separator line.
    const long left = origin_x_ + content_width_ - margin_ - expand_width_;
    const long top = text.top + (text.Height() - 1 - expand_height_) / 2;
    return CRect(left, top, left + expand_width_, top + expand_height_);
}

void CTreeCtrlBT::OnPaint() {
    CPaintDC dc(this);
    // Scrolling or expanding can change the range without a resize, so the geometry is read again
    // for each paint.
    UpdateGeometry();
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, static_cast<int>(client_.Width()),
                                  static_cast<int>(client_.Height()));
    CBitmap* old = memory.SelectObject(&bitmap);
    if (background_.IsCreated()) {
        const CSize size = background_.GetBitmapDimension();
        memory.DrawImage(background_.Image(), client_, CRect(0, 0, size.cx, size.cy));
    } else {
        memory.FillSolidRect(&client_, kPlainBackground);
    }
    for (HTREEITEM item = GetFirstVisibleItem(); item != 0; item = GetNextVisibleItem(item)) {
        CRect text;
        if (!GetItemRect(item, &text, TRUE)) continue;
        // Rows come from top to bottom, so the first one below the client area ends the loop.
        if (text.top >= client_.bottom) break;
        DrawRow(&memory, item, text);
    }
    current_record_ = nullptr;
    dc.BitBlt(static_cast<int>(client_.left), static_cast<int>(client_.top),
              static_cast<int>(client_.Width()), static_cast<int>(client_.Height()), &memory, 0, 0,
              SRCCOPY);
    memory.SelectObject(old);
    memory.DeleteDC();
}

void CTreeCtrlBT::DrawRow(CDC* dc, HTREEITEM item, const CRect& text) {
    // A top-level item counts as a group even without children, so it gets the group background
    // and the glyph too.
    const bool group = ItemHasChildren(item) || GetParentItem(item) == 0;
    const bool selected = (GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0;
    const auto it = records_.find(item);
    current_record_ = it == records_.end() ? nullptr : it->second.get();
    // The last pixel line of the item is left out of the row and kept for the separator.
    const CRect row(origin_x_, text.top, origin_x_ + content_width_, text.bottom - 1);
    if (draw_separators_) {
        dc->FillSolidRect(row.left, row.bottom, row.Width(), 1, kSeparatorColour);
    }
    if (group) {
        if (group_background_) {
            if (current_record_ != nullptr && !current_record_->rowPicture.IsNull()) {
                const KvImage& picture = current_record_->rowPicture;
                dc->DrawImage(picture, row, CRect(0, 0, picture.GetWidth(), picture.GetHeight()));
            } else if (QPainter* painter = dc->GetPainter()) {
                QLinearGradient band(row.left, 0, row.right, 0);
                band.setColorAt(0, kvtreebt::ToQColor(gradient_[0]));
                band.setColorAt(1, kvtreebt::ToQColor(gradient_[1]));
                painter->fillRect(
                    QRect(static_cast<int>(row.left), static_cast<int>(row.top),
                          static_cast<int>(row.Width()), static_cast<int>(row.Height())),
                    band);
            }
        }
        if (expand_images_.GetImageCount() > 0) {
            const int glyph = (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) ? 1 : 0;
            // A list with a single image serves both states, as the index is held to the last
            // image present.
            expand_images_.Draw(dc, std::min(glyph, expand_images_.GetImageCount() - 1),
                                CPoint(row.right - margin_ - expand_width_,
                                       row.top + (row.Height() - expand_height_) / 2),
                                ILD_TRANSPARENT);
        }
    } else if (selected) {
        // Only child rows show the selection as a fill; a selected group keeps its picture or
        // gradient.
        dc->FillSolidRect(&row, kChildSelectedColour);
    }
    CRect label = text;
    if (current_record_ != nullptr && !current_record_->itemPicture.IsNull()) {
        const KvImage& picture = current_record_->itemPicture;
        dc->DrawImage(picture, static_cast<int>(text.left),
                      static_cast<int>(text.top + (text.Height() - picture.GetHeight()) / 2));
        label.OffsetRect(picture.GetWidth() + margin_, 0);
    }
    CFont* oldFont = dc->SelectObject(&text_font_);
    const std::string caption = GetItemText(item);
    const CSize extent = dc->GetTextExtent(caption.c_str(), static_cast<int>(caption.size()));
    label.right = client_.right;
    label.bottom = text.bottom - 1;
    // Centres the text by its measured height: in an item 26 high, a text of 12 starts at 1 + (26
    // - 2 - 12) / 2 = 7 below the top.
    label.top = text.top + 1 + (text.Height() - 2 - extent.cy) / 2;
    dc->SetBkMode(TRANSPARENT);
    // The colour comes from a virtual method, so a derived tree can change it without replacing
    // the row drawing.
    dc->SetTextColor(RowTextColour(item));
    dc->DrawText(caption, &label, 0);
    dc->SelectObject(oldFont);
}

COLORREF CTreeCtrlBT::RowTextColour(HTREEITEM item) const {
    return item == hover_item_ ? kHoverTextColour : text_colour_;
}

void CTreeCtrlBT::OnLButtonDown(UINT flags, CPoint point) {
    pressed_item_ = 0;
    const HTREEITEM item = HitTest(point);
    if (item != 0) {
        pressed_item_ = item;
        // The glyph area is tested before the toggle, because expanding can change the scroll
        // range and the item's place. A press on the glyph also selects the row.
        if (GetExpandArea(item).PtInRect(point)) Expand(item, TVE_TOGGLE);
        SelectItem(item);
    }
    Invalidate(FALSE);
    PressWithoutItemActions(flags, point);
}

void CTreeCtrlBT::OnLButtonDblClk(UINT flags, CPoint point) {
    CTreeCtrl::OnLButtonDblClk(flags, point);
}

void CTreeCtrlBT::OnMouseMove(UINT flags, CPoint point) {
    CTreeCtrl::OnMouseMove(flags, point);
    const HTREEITEM item = HitTest(point);
    // Repaints only when the cursor reaches another row, not at every move. Over empty space the
    // last row stays the hover item.
    if (item != 0 && item != hover_item_) {
        hover_item_ = item;
        Invalidate(FALSE);
    }
}
