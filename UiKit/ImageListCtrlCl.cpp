/*
 * Draws each list cell as either an image or a text, and turns presses on an image into a message
 * to the parent. GetCellImageRect decides which of the two a cell shows and where the image lies.
 * DrawItem and OnLButtonDown both ask it, so the area that reacts is exactly the area drawn.
 */
#include "UiKit/ImageListCtrlCl.h"

#include "Platform/Ui/Bitmap.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "Platform/Ui/ResourceModule.h"

void CImageListCtrlCl::LoadImages(UINT bitmapId, int count, COLORREF mask) {
    if (count <= 0) return;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(AfxGetResourceHandle(), bitmapId)) return;
    // The strip is cut into equal widths: 64 pixels with a count of 4 gives images 16 wide. The
    // check for a count above 0 also guards this division. Until the bitmap has loaded, the
    // earlier images stay in use.
    image_width_ = static_cast<int>(bitmap.GetBitmapDimension().cx) / count;
    image_height_ = static_cast<int>(bitmap.GetBitmapDimension().cy);
    images_.DeleteImageList();
    images_.Create(image_width_, image_height_, ILC_COLOR24 | ILC_MASK, count, 1);
    images_.Add(&bitmap, mask);
}

CRect CImageListCtrlCl::CellRect(int row, int column) const {
    CRect cell;
    if (!GetSubItemRect(row, column, LVIR_LABEL, cell)) return CRect();
    CRect client;
    GetClientRect(&client);
    if (column > 0) cell.left += 1;
    // The last column is stretched to the client edge, so no unpainted strip is left beside it.
    if (column == GetColumnCount() - 1) cell.right = client.right;
    return cell;
}

bool CImageListCtrlCl::GetCellImageRect(int row, int column, CRect& rect) const {
    const int image = GetItemImage(row, column);
    // Index 0 means no image.
    if (images_.GetSafeHandle() == nullptr || image <= 0 || image >= images_.GetImageCount()) {
        return false;
    }
    CRect cell = CellRect(row, column);
    cell.DeflateRect(kCellMargin, 0);
    // Centres the image in the height: a cell from 100 to 130 and an image 16 high give a top of
    // 107.
    const long top = cell.top + (cell.Height() - image_height_) / 2;
    rect = CRect(cell.left, top, cell.left + image_width_, top + image_height_);
    return true;
}

void CImageListCtrlCl::DrawItem(LPDRAWITEMSTRUCT d) {
    CDC* dc = d->hDC;
    const int row = static_cast<int>(d->itemID);
    for (int column = 0; column < GetColumnCount(); ++column) {
        CRect cell = CellRect(row, column);
        // Skips the empty rectangle that CellRect returns when the list gives none.
        if (cell.Width() <= 0 && cell.Height() <= 0) continue;
        const bool selected = (d->itemState & ODS_SELECTED) != 0;
        dc->FillSolidRect(&cell, selected ? selected_colour_ : CellBackground(row, column));
        CRect image;
        if (GetCellImageRect(row, column, image)) {
            images_.Draw(dc, GetItemImage(row, column), CPoint(image.left, image.top),
                         ILD_TRANSPARENT);
            continue;
        }
        cell.DeflateRect(kCellMargin, 0);
        if (!GetItemText(row, column).empty()) DrawCellText(dc, row, column, cell);
    }
}

void CImageListCtrlCl::OnLButtonDown(UINT flags, CPoint point) {
    const int row = HitTest(point);
    // Message 0 means that none was set, and image clicks are then not reported.
    if (row >= 0 && images_.GetSafeHandle() != nullptr && image_click_message_ != 0) {
        for (int column = 0; column < GetColumnCount(); ++column) {
            CRect image;
            if (GetCellImageRect(row, column, image) && image.PtInRect(point)) {
                if (CWnd* parent = GetParent())
                    parent->SendMessage(image_click_message_, row, column);
            }
        }
    }
    // Reached after an image click too, so the base class still handles the press once the parent
    // has returned.
    CListCtrlClCore::OnLButtonDown(flags, point);
}

// A double-click neither selects nor notifies.
void CImageListCtrlCl::OnLButtonDblClk(UINT, CPoint) {}

BOOL CImageListCtrlCl::OnMouseWheel(UINT flags, short delta, CPoint point) {
    // Wheel messages carry screen coordinates, while HitTest is given client ones; the base class
    // gets the point unchanged.
    POINT client = point;
    ScreenToClient(&client);
    const int row = HitTest(CPoint(client.x, client.y));
    if (row >= 0) SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    return CListCtrlClCore::OnMouseWheel(flags, delta, point);
}
