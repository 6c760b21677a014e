/*
 * Paints plain tips in stages. Measuring wraps the text, sets the tip size and keeps the icon
 * size; drawing renders the whole tip into an off-screen bitmap for one fade value; painting the
 * window copies that bitmap. Drawing relies on the stored sizes, so the measure hook must run
 * first for the same tool.
 */
#include "UiKit/CustomToolTipPlain.h"

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/ResourceModule.h"

namespace kvplaintip {

bool MakeTipFont(CFont* font) {
    return font->CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 1 /* DEFAULT_CHARSET */,
                            2 /* OUT_CHARACTER_PRECIS */, 1 /* CLIP_CHARACTER_PRECIS */,
                            0 /* DEFAULT_QUALITY */, 0, "Arial") != FALSE;
}

}  // namespace kvplaintip

CustomToolTipPlain::CustomToolTipPlain(CWnd* owner, bool fadeIn) : CustomToolTip(owner, fadeIn) {}

CustomToolTipPlain::~CustomToolTipPlain() = default;

void CustomToolTipPlain::OnMeasureTip(int tool) {
    CFont font;
    if (!kvplaintip::MakeTipFont(&font)) return;
    const auto* record = dynamic_cast<const TipDataPlain*>(GetRecord(tool));
    if (record == nullptr) return;
    CDC dc;
    CFont* old = dc.SelectObject(&font);
    // DT_CALCRECT draws nothing: it fits the box to the text wrapped at the maximum width. Icon
    // and margins come on top, so a tip can be wider than that maximum.
    CRect box(0, 0, GetMaxTipWidth(), 1);
    dc.DrawText(record->text, &box, DT_CALCRECT | DT_WORDBREAK);
    dc.SelectObject(old);
    int width = static_cast<int>(box.Width()) + 9;
    int height = static_cast<int>(box.Height()) + 9;
    // Cleared first, so a tip without an icon does not keep the indent of the one before.
    icon_width_ = icon_height_ = 0;
    CBitmap icon;
    if (record->icon != 0 &&
        icon.LoadBitmap(AfxGetResourceHandle(), static_cast<UINT>(record->icon))) {
        icon_width_ = static_cast<int>(icon.GetBitmapDimension().cx);
        icon_height_ = static_cast<int>(icon.GetBitmapDimension().cy);
    }
    height = std::max(height, icon_height_ + 6);
    // The margins match OnDrawTip: a text of 100 x 14 without an icon gives a tip of 113 x 23, and
    // the text rectangle there, 7 to 107 by 3 to 17, is 100 x 14 again.
    width = icon_width_ + width + 4;
    SetTipSize(width, height);
}

void CustomToolTipPlain::OnDrawTip(int tool, double fade) {
    // If a step below fails, painting finds no picture and does nothing, instead of showing the
    // last tool's tip.
    picture_.reset();
    CFont font;
    if (!kvplaintip::MakeTipFont(&font)) return;
    const auto* record = dynamic_cast<const TipDataPlain*>(GetRecord(tool));
    if (record == nullptr) return;
    auto picture = std::make_unique<CBitmap>();
    if (!picture->CreateCompatibleBitmap(nullptr, GetTipWidth(), GetTipHeight())) return;
    // Fade 0 gives blue 255 and text grey 64, 0.5 gives 231 and 32, and 1 gives 207 and black.
    const COLORREF background = RGB(255, 254, static_cast<int>(255 - 48 * fade));
    const int grey = static_cast<int>(64 * (1 - fade));
    const COLORREF text = RGB(grey, grey, grey);
    {
        // The block ends this DC before the bitmap is handed on: a bitmap can be selected into
        // only one DC at a time, and OnDrawBackground selects it into its own.
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(picture.get());
        CFont* old = dc.SelectObject(&font);
        dc.SetBkColor(background);
        dc.SetTextColor(text);
        dc.FillSolidRect(CRect(0, 0, GetTipWidth(), GetTipHeight()), background);
        CBitmap icon;
        if (record->icon != 0 &&
            icon.LoadBitmap(AfxGetResourceHandle(), static_cast<UINT>(record->icon))) {
            dc.DrawImage(icon.Image(), 2, 2);
        }
        dc.SetBkMode(TRANSPARENT);
        CRect textRect(icon_width_ + 7, 3, GetTipWidth() - 6, GetTipHeight() - 6);
        dc.DrawText(record->text, &textRect, DT_WORDBREAK);
        dc.SelectObject(old);
    }
    picture_ = std::move(picture);
}

void CustomToolTipPlain::OnDrawBackground(CDC* dc) {
    if (picture_ == nullptr || dc == nullptr) return;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    memory.SelectObject(picture_.get());
    const CSize size = picture_->GetBitmapDimension();
    dc->BitBlt(0, 0, static_cast<int>(size.cx), static_cast<int>(size.cy), &memory, 0, 0, SRCCOPY);
    // The window's one-pixel border.
    dc->Draw3dRect(CRect(0, 0, size.cx, size.cy), RGB(118, 118, 118), RGB(118, 118, 118));
}
