#pragma once
// What the kit's owner-drawn lists share: the heading texts and alignments they hand their
// header, the row height, the colour tables (first record of a key wins) and the cell font.
#include <vector>

#include "Platform/Ui/Font.h"
#include "Platform/Ui/ListCtrl.h"
#include "UiKit/HeaderCtrlCl.h"

class CListCtrlClCore : public CListCtrl {
public:
    // The header this list paints its headings with (the variant's own).
    explicit CListCtrlClCore(CHeaderCtrlCl* header) : header_cl_(header) {}

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    int InsertColumn(int column, const char* heading, int format, int width, int subItem) override;
    void SetRowHeight(int height);
    int GetConfiguredRowHeight() const { return row_height_; }
    void SetHeaderBackground(int r, int g, int b, int step) {
        header_cl_->SetBackground(r, g, b, step);
    }
    void SetHeaderHeightFactor(float factor);
    void SetHeaderFont(int height, int width) { header_cl_->SetFont(height, width); }
    void SetHeaderTextColor(COLORREF colour) { header_cl_->SetTextColor(colour); }
    BOOL SetTextColor(COLORREF colour);
    void SetTextFont(int height, int width);
    void AddColumnColor(int column, COLORREF colour);
    void AddCellColor(int column, int row, COLORREF colour);
    void AddColumnTextColor(int column, COLORREF colour);
    void AddCellTextColor(int column, int row, COLORREF colour);
    bool FindColumnColor(int column, COLORREF& colour) const;
    bool FindColumnTextColor(int column, COLORREF& colour) const;
    bool FindCellColor(int column, int row, COLORREF& colour) const;
    bool FindCellTextColor(int column, int row, COLORREF& colour) const;
    CHeaderCtrlCl& Header() { return *header_cl_; }

    void MeasureItem(LPMEASUREITEMSTRUCT measure) override;

protected:
    // The cell text in the column's alignment, colours and the cell font.
    void DrawCellText(CDC* dc, int row, int column, CRect rect);
    // The text colour of cells without a colour of their own.
    virtual COLORREF CellTextColour() const { return text_colour_; }
    // Column, then cell background over the list background.
    COLORREF CellBackground(int row, int column) const;

private:
    struct ColourRecord {
        int row;
        int column;
        COLORREF colour;
    };
    static bool Find(const std::vector<ColourRecord>& records, int column, int row, bool cell,
                     COLORREF& colour);

    CHeaderCtrlCl* header_cl_;
    int row_height_ = 0;
    std::vector<ColourRecord> column_colours_;
    std::vector<ColourRecord> cell_colours_;
    std::vector<ColourRecord> column_text_colours_;
    std::vector<ColourRecord> cell_text_colours_;
    COLORREF text_colour_ = RGB(0, 0, 0);
    int font_height_ = 12;
    int font_width_ = 0;
    // Made at the first cell painted after the font changes: every visible row paints with it.
    CFont cell_font_;
    int cell_text_height_ = 0;
};
