#pragma once
// CTreeCtrlBT: a flat tree of pictures. A row may carry a bitmap before its text and a
// bitmap stretched behind it; group rows (top-level rows and rows with children) get a band
// and an expand glyph at their right end; the whole control is painted over a background.
#include <map>
#include <memory>

#include "Platform/Ui/Bitmap.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/ImageList.h"
#include "Platform/Ui/TreeCtrl.h"

class CDC;

class CTreeCtrlBT : public CTreeCtrl {
public:
    static constexpr UINT kExpandBitmap = 286;
    static constexpr int kItemHeight = 25;
    static constexpr COLORREF kPlainBackground = RGB(213, 211, 212);
    static constexpr COLORREF kSeparatorColour = RGB(235, 235, 235);
    static constexpr COLORREF kChildSelectedColour = RGB(193, 193, 193);
    static constexpr COLORREF kHoverTextColour = RGB(140, 140, 140);

    struct Record {
        HTREEITEM item = 0;
        CBitmap itemBitmap;
        COLORREF transparentColour = RGB(255, 255, 255);
        CBitmap rowBitmap;
        // The two bitmaps with their transparent colours cut out, made once at loading.
        KvImage itemPicture;
        KvImage rowPicture;
    };

    CTreeCtrlBT();
    ~CTreeCtrlBT() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    void SetBitmapModule(HMODULE module) { module_ = module; }
    HMODULE GetBitmapModule() const { return module_; }
    CBitmap& BackgroundBitmap() { return background_; }
    void SetDrawSeparators(bool on) { draw_separators_ = on; }
    void SetGroupBackground(bool on) { group_background_ = on; }
    void SetTextColor(COLORREF colour) { text_colour_ = colour; }
    COLORREF GetTextColour() const { return text_colour_; }
    void SetGradientColors(COLORREF left, COLORREF right) {
        gradient_[0] = left;
        gradient_[1] = right;
    }

    void SetImageList();
    HTREEITEM AddItemBitmap(const char* text, UINT bitmap);
    void SetItemBitmap(HTREEITEM item, UINT bitmap);
    const Record* GetRecord(HTREEITEM item) const;
    HTREEITEM GetHoverItem() const { return hover_item_; }
    int GetMargin() const { return margin_; }
    CSize GetExpandImageSize() const { return CSize(expand_width_, expand_height_); }
    // The area of the expand glyph in the row of an item.
    CRect GetExpandArea(HTREEITEM item) const;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    // The colour a row's text is drawn in: grey under the mouse, else the text colour.
    virtual COLORREF RowTextColour(HTREEITEM item) const;
    // The mouse has left the tree: no row is under it any more.
    void ForgetHoverItem() { hover_item_ = 0; }

private:
    void UpdateGeometry();
    void DrawRow(CDC* dc, HTREEITEM item, const CRect& text);

    HTREEITEM pressed_item_ = 0;
    std::map<HTREEITEM, std::unique_ptr<Record>> records_;
    Record* current_record_ = nullptr;
    CRect client_;
    long origin_x_ = 0;
    long content_width_ = 0;
    CBitmap background_;
    CImageList expand_images_;
    int expand_height_ = 0;
    int expand_width_ = 0;
    bool draw_separators_ = true;
    bool group_background_ = true;
    int margin_ = 5;
    COLORREF text_colour_ = RGB(0, 0, 0);
    COLORREF selected_group_text_colour_ = RGB(255, 255, 255);
    COLORREF gradient_[2] = {RGB(200, 200, 200), RGB(200, 200, 200)};
    CFont text_font_;
    HTREEITEM hover_item_ = 0;
    HMODULE module_ = 0;
};
