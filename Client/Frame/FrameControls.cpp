/*
 * Reads a base style from the skin for each control, creates the control and gives it the style's
 * font and colours, so that the dialogs choose only text, place and id. The caller owns the
 * control object and passes it in without a window. The title and picture helpers work from the
 * same skin and from the shell's image folder.
 */
#include "Client/Frame/FrameControls.h"

#include "Client/Host/ShellContext.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/CustomEdit.h"
#include "UiKit/DlgBaseMode.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"
#include "UiKit/PngPainter.h"
#include "UiKit/SkinStyles.h"
#include "UiKit/SkinXml.h"

namespace kvframe {

void MakeLabel(CFontStatic& label, CWnd* parent, UINT id, const char* text, int alignment,
               const CRect& rect) {
    TextStyle style;
    SkinXml::GetInstance()->GetBaseStaticStyle(style);
    label.Create(text, kLabelStyle, rect, parent, id);
    label.SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef(), 0);
    label.SetBkColor(style.bkColor.ToColorRef());
    label.SetAlignment(alignment);
    label.SetText(text);
}

void MakeEdit(CCustomEdit& edit, CWnd* parent, UINT id, DWORD style, const CRect& rect) {
    TextStyle skin;
    SkinXml::GetInstance()->GetBaseEditStyle(skin);
    edit.SetEditFont(skin.fontSize, skin.fontFace.c_str());
    // The caller passes only what is special to the edit, such as ES_PASSWORD or WS_TABSTOP; child
    // and visible are added here.
    edit.Create(WS_CHILD | WS_VISIBLE | style, rect, parent, id);
    edit.SetTextColor(skin.textColor.ToColorRef());
    // The base edit style's second colour is the frame's.
    edit.SetBorderColor(skin.bkColor.ToColorRef());
}

void MakeButton(CPngButton& button, CWnd* parent, UINT id, HMODULE skin, UINT strip,
                const char* text, const CRect& rect) {
    ButtonStyle style;
    SkinXml::GetInstance()->GetBaseButtonStyle(style);
    // The window is created with an empty caption, and the visible text goes in through
    // SetButtonText once the strip, font and margin are set.
    button.Create("", kButtonStyle, rect, parent, id);
    button.LoadImageFromResource(skin, strip);
    button.SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef());
    button.SetTextLeftMargin(0);
    button.SetButtonText(text);
}

COLORREF BaseDialogColour() {
    WindowStyle style;
    // Without a base dialog style in the skin the colour is a light grey, the same one
    // CDlgNoticeStrip starts with.
    if (!SkinXml::GetInstance()->GetBaseDlgStyle(style)) return RGB(226, 226, 226);
    return style.bkColor.ToColorRef();
}

void SetModalTitle(CDlgBaseMode& dialog, const char* title, int offset) {
    dialog.SetTitleOffset(offset);
    DialogStyle modal;
    // Only the font depends on the skin's modal style. If that is missing, the offset and the text
    // are still set and the title keeps the font it had.
    if (SkinXml::GetInstance()->GetBaseModalStyle(modal)) {
        dialog.SetTitleFont(modal.captionFontFace, modal.captionFontSize,
                            modal.captionTextColor.ToColorRef());
    }
    dialog.SetTitle(title);
}

std::string ProductPicture(const std::string& folder, const char* name) {
    // The parts are joined as they are: "pics/" and "a.png" give "pics/a.png", but "pics" would
    // give "picsa.png".
    return (folder.empty() ? ShellImageFolder() : folder) + name;
}

void PaintStartUpPicture(CWnd& window, const std::string& folder) {
    // CPaintDC begins and ends a paint cycle, so this belongs in a window's OnPaint and nowhere
    // else.
    CPaintDC dc(&window);
    CRect client;
    window.GetClientRect(&client);
    const std::string picture = ProductPicture(folder, "init_picture.png");
    CPngPainter(0).DrawImageFile(&dc, picture.c_str(), client.left, client.top, client.right,
                                 client.bottom, CPngPainter::kStretched);
}

}  // namespace kvframe
