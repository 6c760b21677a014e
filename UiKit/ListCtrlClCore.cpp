/*
 * Common base of the kit's owner-drawn lists: it sets up the list and its header, keeps colours
 * per column and per cell, and draws cell text. InsertColumn passes each heading and its alignment
 * to the header, and DrawCellText reads the alignment back from there, so heading and cells line
 * up alike. Derived classes draw the rows, using CellBackground and DrawCellText.
 */
#include "UiKit/ListCtrlClCore.h"

#include <QFontMetrics>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Font.h"

BOOL CListCtrlClCore::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // Owner-drawn whatever the caller's style.
    if (!CListCtrl::Create(style | LVS_OWNERDRAWFIXED | LVS_REPORT, rect, parent, id)) return FALSE;
    AttachHeader(header_cl_);
    return TRUE;
}

int CListCtrlClCore::InsertColumn(int column, const char* heading, int format, int width,
                                  int subItem) {
    const char code = format == LVCFMT_LEFT ? '0' : format == LVCFMT_RIGHT ? '2' : '1';
    // AddHeading appends whatever the column index is, so columns have to be inserted from left to
    // right for headings and alignments to match them. Formats other than left and right count as
    // centred.
    header_cl_->AddHeading(heading != nullptr ? heading : "", code);
    return CListCtrl::InsertColumn(column, heading, format, width, subItem);
}

void CListCtrlClCore::SetRowHeight(int height) {
    row_height_ = height;
    CRect client;
    GetClientRect(&client);
    SendMessage(WM_WINDOWPOSCHANGED, 0, 0);
}

void CListCtrlClCore::SetHeaderHeightFactor(float factor) {
    header_cl_->SetHeightFactor(factor);
    Relayout();
}

BOOL CListCtrlClCore::SetTextColor(COLORREF colour) {
    text_colour_ = colour;
    return TRUE;
}

void CListCtrlClCore::SetTextFont(int height, int width) {
    font_height_ = height;
    font_width_ = width;
    // Dropping the font makes the next DrawCellText create it again and measure its height anew.
    cell_font_.DeleteObject();
}

void CListCtrlClCore::AddColumnColor(int column, COLORREF colour) {
    // The row is a filler here, since column lookups ignore it.
    column_colours_.push_back({0, column, colour});
}
void CListCtrlClCore::AddCellColor(int column, int row, COLORREF colour) {
    cell_colours_.push_back({row, column, colour});
}
void CListCtrlClCore::AddColumnTextColor(int column, COLORREF colour) {
    column_text_colours_.push_back({0, column, colour});
}
void CListCtrlClCore::AddCellTextColor(int column, int row, COLORREF colour) {
    cell_text_colours_.push_back({row, column, colour});
}

// The first matching record wins, so adding a second colour for the same column or cell has no
// effect. When nothing matches, colour keeps its value, which the layered lookups in
// CellBackground and DrawCellText depend on.
bool CListCtrlClCore::Find(const std::vector<ColourRecord>& records, int column, int row, bool cell,
                           COLORREF& colour) {
    for (const ColourRecord& r : records) {
        if (r.column == column && (!cell || r.row == row)) {
            colour = r.colour;
            return true;
        }
    }
    return false;
}

bool CListCtrlClCore::FindColumnColor(int column, COLORREF& colour) const {
    return Find(column_colours_, column, 0, false, colour);
}
bool CListCtrlClCore::FindColumnTextColor(int column, COLORREF& colour) const {
    return Find(column_text_colours_, column, 0, false, colour);
}
bool CListCtrlClCore::FindCellColor(int column, int row, COLORREF& colour) const {
    return Find(cell_colours_, column, row, true, colour);
}
bool CListCtrlClCore::FindCellTextColor(int column, int row, COLORREF& colour) const {
    return Find(cell_text_colours_, column, row, true, colour);
}

void CListCtrlClCore::MeasureItem(LPMEASUREITEMSTRUCT measure) {
    // A row height below 1 leaves the height already in the structure.
    if (row_height_ >= 1) measure->itemHeight = static_cast<UINT>(row_height_);
}

COLORREF CListCtrlClCore::CellBackground(int row, int column) const {
    // The order sets the priority, as each hit overwrites the one before: a cell colour beats a
    // column colour, which beats the list's own.
    COLORREF colour = GetBkColor();
    FindColumnColor(column, colour);
    FindCellColor(column, row, colour);
    return colour;
}

void CListCtrlClCore::DrawCellText(CDC* dc, int row, int column, CRect rect) {
    const std::string& codes = header_cl_->AlignmentCodes();
    const char code = column < static_cast<int>(codes.size()) ? codes[column] : '1';
    const UINT format = code == '0' ? DT_LEFT : code == '2' ? DT_RIGHT : DT_CENTER;
    // Font and text height are made together on first use, so the height fits the font in use.
    if (!cell_font_.IsCreated()) {
        cell_font_.CreateFont(font_height_, font_width_, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "宋体");
        cell_text_height_ = QFontMetrics(cell_font_.GetQFont()).height();
    }
    // Centres the single line by moving the rectangle, which is a copy: a row of 30 and a text
    // height of 16 move it down by 7.
    rect.OffsetRect(0, (rect.Height() - cell_text_height_) / 2);
    COLORREF colour = CellTextColour();
    FindColumnTextColor(column, colour);
    FindCellTextColor(column, row, colour);
    dc->SetTextColor(colour);
    dc->SetBkMode(TRANSPARENT);
    CFont* old = dc->SelectObject(&cell_font_);
    dc->DrawText(GetItemText(row, column), &rect, format | DT_SINGLELINE | DT_NOPREFIX);
    dc->SelectObject(old);
}
