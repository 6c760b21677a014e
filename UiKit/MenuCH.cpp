/*
 * Builds and paints an owner-drawn popup menu. Appending an item creates a record, and the
 * record's address travels through the menu as item data, so measuring and drawing get it back
 * without a search. Drawing looks up the item's current state, then hands over to the painter of
 * the chosen style. The painters also store the highlighted id, and the swatch style the colour
 * under it, so those getters report what was last painted as selected.
 */
#include "UiKit/MenuCH.h"

#include <cstdlib>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Pen.h"
#include "Platform/Ui/ResourceModule.h"

namespace kvmenuch {

constexpr int kIconBox = 20;
constexpr int kShortcutWidth = 60;

// The colours of the system-look style: the skin's menu colours when the skin gives them, else
// the kit's own light ones.
struct Palette {
    COLORREF background = CMenuCH::kBackground;
    COLORREF frame = CMenuCH::kFrame;
    COLORREF highlight = CMenuCH::kHighlight;
    COLORREF grayText = CMenuCH::kGreyText;
    COLORREF iconBox = GetSysColor(COLOR_BTNFACE);
    COLORREF edgeLight = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF edgeDark = GetSysColor(COLOR_BTNSHADOW);
};

// Starts from the default colours and returns them unchanged when the skin gives none. Skin
// colours give both edges the frame colour, so raised edges then look like flat frames.
Palette CurrentPalette() {
    Palette palette;
    MenuColors skin;
    if (!kvui::GetSkinMenuColors(&skin)) return palette;
    palette.background = skin.background;
    palette.frame = skin.frame;
    palette.highlight = skin.highlight;
    palette.grayText = skin.grayText;
    palette.iconBox = skin.iconBox;
    palette.edgeLight = skin.frame;
    palette.edgeDark = skin.frame;
    return palette;
}

// Passing the same colour for both edge pairs turns the 3D rectangle into a plain outline.
void FrameRect(CDC* dc, const CRect& r, COLORREF colour) { dc->Draw3dRect(&r, colour, colour); }

// A raised edge: light on the top and left, dark on the bottom and right.
void RaisedEdge(CDC* dc, const CRect& r, const Palette& p) {
    dc->Draw3dRect(&r, p.edgeLight, p.edgeDark);
}

// An etched line along the top of a rectangle.
void EtchedTop(CDC* dc, const CRect& r, const Palette& p) {
    dc->FillSolidRect(r.left, r.top, r.Width(), 1, p.edgeDark);
    dc->FillSolidRect(r.left, r.top + 1, r.Width(), 1, p.edgeLight);
}

// Builds the tick from seven vertical strokes side by side, each reaching 3 down from its start
// offset. Stroke 2 starts lowest, at y + 4, and stroke 6 highest, at y, which gives the short left
// arm and the long right one.
void CheckMark(CDC* dc, int x, int y, COLORREF colour) {
    static const int kStart[7] = {2, 3, 4, 3, 2, 1, 0};
    CPen pen(PS_SOLID, 0, colour);
    CPen* old = dc->SelectObject(&pen);
    for (int i = 0; i < 7; ++i) {
        dc->MoveTo(x + i, y + kStart[i]);
        dc->LineTo(x + i, y + kStart[i] + 3);
    }
    dc->SelectObject(old);
}

// Copies one 16 x 16 half of the bitmap, inset by 2 to sit centred in the 20-pixel icon box.
// Unavailable items take the half starting at x 16.
void CopyBitmapPart(CDC* dc, const CMenuItem* item, const CRect& box, bool unavailable) {
    if (item->bitmap == nullptr || !item->bitmap->IsCreated()) return;
    const int from = unavailable ? 16 : 0;
    dc->DrawImage(item->bitmap->Image(),
                  CRect(box.left + 2, box.top + 2, box.left + 18, box.top + 18),
                  CRect(from, 0, from + 16, 16));
}

// Draws in the text colour the caller has selected. The shortcut gets the last 60 pixels inside a
// 2-pixel margin: for an area from 0 to 200 it starts at 138, so shortcuts line up across items of
// equal width.
void DrawTexts(CDC* dc, const CMenuItem* item, const CRect& area) {
    CRect t = area;
    t.DeflateRect(2, 2);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(item->text, &t, DT_SINGLELINE | DT_VCENTER);
    if (item->shortcut != nullptr) {
        CRect s(t.right - kShortcutWidth, t.top, t.right, t.bottom);
        dc->DrawText(*item->shortcut, &s, DT_SINGLELINE | DT_VCENTER);
    }
    dc->SetBkMode(oldMode);
}

}  // namespace kvmenuch

CMenuCH::~CMenuCH() {
    items_.clear();
    DestroyMenu();
}

BOOL CMenuCH::AppendMenu(UINT flags, UINT_PTR id, const char* text, UINT bitmapId, HICON icon,
                         HMODULE module) {
    auto item = std::make_unique<CMenuItem>();
    if (bitmapId != 0) {
        item->bitmap = std::make_unique<CBitmap>();
        const HMODULE from = module != 0           ? module
                             : bitmap_module_ != 0 ? bitmap_module_
                                                   : AfxGetResourceHandle();
        // A bitmap that cannot be loaded stays empty and draws nothing.
        item->bitmap->LoadBitmap(from, bitmapId & 0xFFFF);
    }
    item->icon = icon;
    // The size is copied now, so a later SetItemWidth or SetItemHeight affects only items appended
    // after it.
    item->width = item_width_;
    item->height = item_height_;
    // Ordinary items are made owner-drawn here; a popup item is only when the caller passes that
    // flag too.
    if (!(flags & MF_POPUP)) flags |= MF_OWNERDRAW;
    const std::string whole = text != nullptr ? text : "";
    // "Open\tCtrl+O" gives the text "Open" and the shortcut "Ctrl+O"; further tabs stay in the
    // shortcut. Without a tab, find returns npos and substr takes the whole string.
    const size_t tab = whole.find('\t');
    item->text = whole.substr(0, tab);
    if (tab != std::string::npos)
        item->shortcut = std::make_unique<std::string>(whole.substr(tab + 1));
    if (item->text.size() > CMenuItem::kMaxText) item->text.resize(CMenuItem::kMaxText);
    // Taken before the move empties item. The record itself stays at this address while items_
    // holds it, so the pointer can serve as item data.
    CMenuItem* record = item.get();
    items_.push_back(std::move(item));
    // A popup item drawn by the menu itself shows the record's text.
    return CMenu::AppendMenu(flags, id,
                             (flags & MF_OWNERDRAW)
                                 ? static_cast<const void*>(record)
                                 : static_cast<const void*>(record->text.c_str()));
}

void CMenuCH::MeasureItem(LPMEASUREITEMSTRUCT m) {
    const auto* item = reinterpret_cast<const CMenuItem*>(m->itemData);
    if (item == nullptr) return;
    m->itemWidth = item->width;
    const UINT state = GetMenuState(m->itemID, MF_BYCOMMAND);
    // Unknown is ruled out before the flag is tested, so an id the menu cannot find gets the
    // item's normal height.
    const bool separator = state != kMenuStateUnknown && (state & MF_SEPARATOR);
    m->itemHeight = separator ? kSeparatorHeight : item->height;
}

void CMenuCH::DrawItem(LPDRAWITEMSTRUCT d) {
    auto* item = reinterpret_cast<CMenuItem*>(d->itemData);
    if (item == nullptr || d->hDC == nullptr) return;
    UINT state = GetMenuState(d->itemID, MF_BYCOMMAND);
    // An item whose state is unknown is painted as a plain one: enabled, unchecked and no
    // separator.
    if (state == kMenuStateUnknown) state = 0;
    switch (draw_style_) {
        case 1:
            DrawStyle1(d, item, state);
            break;
        case 2:
            DrawStyle2(d, item);
            break;
        case 3:
            DrawStyle3(d, item, state);
            break;
        default:
            break;
    }
}

// Works in layers. A full draw paints the unselected look first, and a selected item then gets its
// highlight on top in the same call. A pure selection change skips the first part and repaints
// only what the highlight touches.
void CMenuCH::DrawStyle3(LPDRAWITEMSTRUCT d, CMenuItem* item, UINT state) {
    CDC* dc = d->hDC;
    const CRect r(d->rcItem);
    const CRect box(r.left, r.top, r.left + kvmenuch::kIconBox, r.top + kvmenuch::kIconBox);
    const CRect area(r.left + kvmenuch::kIconBox, r.top, r.right, r.bottom);
    const bool selected = (d->itemState & ODS_SELECTED) != 0;
    const bool unavailable = (state & (MF_GRAYED | MF_DISABLED)) != 0;
    const bool checked = (state & MF_CHECKED) != 0;
    const bool hasBitmap = item->bitmap != nullptr;
    const COLORREF textColour = dc->GetTextColor();
    const kvmenuch::Palette p = kvmenuch::CurrentPalette();
    if (d->itemAction & ODA_DRAWENTIRE) {
        dc->FillSolidRect(&r, p.background);
        dc->FillSolidRect(&box, p.iconBox);
        if (state & MF_SEPARATOR) {
            CRect line = area;
            // With the separator height of 6, moving down by 3 puts the two-pixel line on rows 3
            // and 4, near the middle.
            line.OffsetRect(5, 3);
            kvmenuch::EtchedTop(dc, line, p);
        }
        // Painted before the bitmap, so an item with both shows its bitmap over the tick.
        if (checked) {
            CRect frame = box;
            frame.DeflateRect(1, 1);
            kvmenuch::FrameRect(dc, frame, p.frame);
            frame.DeflateRect(1, 1);
            dc->FillSolidRect(&frame, p.highlight);
            kvmenuch::CheckMark(dc, box.left + 7, box.top + 7, p.frame);
        }
        kvmenuch::CopyBitmapPart(dc, item, box, unavailable);
        dc->SetTextColor(unavailable ? p.grayText : textColour);
        kvmenuch::DrawTexts(dc, item, area);
        dc->SetTextColor(textColour);
    }
    // The early return for unavailable items also skips highlighted_, which keeps the id stored
    // before.
    if (selected && (d->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
        // Unavailable items get no highlight.
        if (unavailable) return;
        if (!checked && hasBitmap) kvmenuch::RaisedEdge(dc, box, p);
        CRect h(area.left + 2, area.top, area.right, area.bottom);
        kvmenuch::FrameRect(dc, h, p.frame);
        h.DeflateRect(1, 1);
        dc->FillSolidRect(&h, p.highlight);
        // The highlight fill has just covered the text, so it is drawn again, in the colour the DC
        // had on entry.
        kvmenuch::DrawTexts(dc, item, area);
        highlighted_ = d->itemID;
        return;
    }
    // Removes the highlight. The icon box is repainted only for items with a bitmap, since only
    // those can have received a raised edge there.
    if (!selected && (d->itemAction & ODA_SELECT)) {
        if (hasBitmap) {
            dc->FillSolidRect(&box, p.iconBox);
            kvmenuch::CopyBitmapPart(dc, item, box, unavailable);
        }
        dc->FillSolidRect(&area, p.background);
        dc->SetTextColor(unavailable ? p.grayText : textColour);
        kvmenuch::DrawTexts(dc, item, area);
        dc->SetTextColor(textColour);
    }
}

void CMenuCH::DrawStyle1(LPDRAWITEMSTRUCT d, CMenuItem* item, UINT state) {
    CDC* dc = d->hDC;
    CRect r(d->rcItem);
    if (d->itemAction & ODA_DRAWENTIRE) {
        if (state & MF_SEPARATOR) {
            // One light blue band per column.
            for (int i = 0; i < r.Width(); ++i) {
                // Red and green fall by one per column: column 0 has 216 and column 216 has 0. The
                // mask wraps column 217 round to 255, keeping the value within a byte.
                const int c = (216 - i) & 0xFF;
                dc->FillSolidRect(r.left + i, r.top, 1, r.Height(), RGB(c, c, 235));
            }
        } else if (item->icon != nullptr) {
            dc->DrawImage(*item->icon, r.left + 2, r.top);
        }
    }
    const bool selected = (d->itemState & ODS_SELECTED) != 0;
    if ((selected && (d->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) ||
        (!selected && (d->itemAction & ODA_SELECT))) {
        // Selecting and deselecting draw the same two nested frames; deselecting uses the button
        // face colour, which paints over the earlier highlight.
        const COLORREF colour = selected ? kFrame : GetSysColor(COLOR_BTNFACE);
        kvmenuch::FrameRect(dc, r, colour);
        r.DeflateRect(1, 1);
        kvmenuch::FrameRect(dc, r, colour);
        if (selected) highlighted_ = d->itemID;
    }
}

void CMenuCH::DrawStyle2(LPDRAWITEMSTRUCT d, CMenuItem* item) {
    CDC* dc = d->hDC;
    CRect r(d->rcItem);
    // The item's text is its colour, written as a decimal COLORREF with red in the low byte: "255"
    // is pure red. Text that does not start with a number gives 0, black.
    const COLORREF colour = static_cast<COLORREF>(std::atol(item->text.c_str()));
    const bool selected = (d->itemState & ODS_SELECTED) != 0;
    CRect swatch = r;
    if (d->itemAction & ODA_DRAWENTIRE) {
        kvmenuch::FrameRect(dc, r, GetSysColor(COLOR_BTNFACE));
        swatch.DeflateRect(3, 3);
        kvmenuch::FrameRect(dc, swatch, RGB(128, 128, 128));
        CRect inner = swatch;
        inner.DeflateRect(1, 1);
        dc->FillSolidRect(&inner, colour);
    }
    if (selected && (d->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
        // After a full draw the edge replaces the grey frame round the swatch; on a selection
        // change alone it runs round the whole item. The default palette is used here, not the
        // skin's.
        kvmenuch::RaisedEdge(dc, (d->itemAction & ODA_DRAWENTIRE) ? swatch : r, kvmenuch::Palette());
        // The picked colour follows the highlight as it is painted, without waiting for a click.
        picked_colour_ = colour;
        highlighted_ = d->itemID;
    } else if (!selected && (d->itemAction & ODA_SELECT)) {
        kvmenuch::FrameRect(dc, r, GetSysColor(COLOR_BTNFACE));
        r.DeflateRect(1, 1);
        kvmenuch::FrameRect(dc, r, GetSysColor(COLOR_BTNFACE));
    }
}
