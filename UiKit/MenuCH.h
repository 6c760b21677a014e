#pragma once
// CMenuCH: the kit's owner-drawn popup menu. It keeps one CMenuItem per appended item and
// paints the items in one of three styles: 3 is the system's look (texts with right-aligned
// shortcuts, 16-pixel bitmaps, check boxes), 1 icons only, 2 colour swatches.
#include <list>
#include <memory>

#include "Platform/Ui/Menu.h"
#include "UiKit/MenuItem.h"

class CMenuCH : public CMenu {
public:
    static constexpr int kSeparatorHeight = 6;
    static constexpr COLORREF kBackground = RGB(255, 255, 240);
    static constexpr COLORREF kFrame = RGB(64, 64, 128);
    static constexpr COLORREF kHighlight = RGB(216, 216, 235);
    static constexpr COLORREF kGreyText = RGB(172, 168, 153);

    CMenuCH() = default;
    ~CMenuCH() override;

    void SetBitmapModule(HMODULE module) { bitmap_module_ = module; }
    void SetItemWidth(int width) { item_width_ = width; }
    void SetItemHeight(int height) { item_height_ = height; }
    void SetDrawStyle(int style) { draw_style_ = style; }

    // text may hold a tab: the part after the first one is the shortcut. A bitmap id of 0 means
    // none; the bitmap comes from module, else the bitmap module, else the resource module.
    BOOL AppendMenu(UINT flags, UINT_PTR id, const char* text, UINT bitmapId = 0,
                    HICON icon = nullptr, HMODULE module = 0);

    void MeasureItem(LPMEASUREITEMSTRUCT measure) override;
    void DrawItem(LPDRAWITEMSTRUCT draw) override;

    const std::list<std::unique_ptr<CMenuItem>>& Items() const { return items_; }
    COLORREF GetPickedColor() const { return picked_colour_; }
    UINT GetHighlightedItem() const { return highlighted_; }

private:
    void DrawStyle1(LPDRAWITEMSTRUCT d, CMenuItem* item, UINT state);
    void DrawStyle2(LPDRAWITEMSTRUCT d, CMenuItem* item);
    void DrawStyle3(LPDRAWITEMSTRUCT d, CMenuItem* item, UINT state);

    int draw_style_ = 1;
    int item_width_ = 25;
    int item_height_ = 32;
    std::list<std::unique_ptr<CMenuItem>> items_;
    COLORREF picked_colour_ = 0;
    UINT highlighted_ = 0;
    HMODULE bitmap_module_ = 0;
};
