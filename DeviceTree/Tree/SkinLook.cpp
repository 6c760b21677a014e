/*
 * Carries the skin's colours, fonts and sizes over to trees, buttons, labels, edits and dialog
 * captions. Each styling function fetches its style from the SkinXml singleton when it is called,
 * so a control keeps the values of that moment until it is styled again. The Create functions make
 * controls with a small provisional rectangle, and their owner sizes them afterwards; ChooserInner
 * and PlaceButtonPair supply such positions for a dialog's body and its two buttons.
 */
#include "DeviceTree/Tree/SkinLook.h"

#include "Platform/Ui/Dialog.h"
#include "Platform/Ui/WinStyles.h"
#include "UiKit/CustomEdit.h"
#include "UiKit/DlgBaseMode.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"
#include "UiKit/SkinXml.h"
#include "DeviceTree/Nodes/KvCameraNode.h"
#include "UiKit/Tree/CustomTreeCtrl.h"

void ApplyBaseTreeStyle(CCustomTreeCtrl& tree, HMODULE module) {
    TreeStyle style;
    SkinXml::GetInstance()->GetBaseTreeStyle(style);
    // Set ahead of the image calls, which name their bitmaps by resource id alone.
    tree.SetResourceInstance(module);
    tree.SetTextColors(style.textColor.ToColorRef(), style.hotTextColor.ToColorRef());
    tree.SetBkColor(style.bkColor.ToColorRef());
    tree.SetSelectColors(style.selectColor1.ToColorRef(), style.selectColor2.ToColorRef());
    tree.SetLineColor(style.lineColor.ToColorRef());
    tree.SetItemImages(kTreeItemBitmap, kTreeItemCount, style.itemMaskColor.ToColorRef());
    tree.SetButtonImages(kTreeButtonBitmap, kTreeButtonCount, style.buttonMaskColor.ToColorRef());
    tree.SetButtonImageIndexes(0, 1);
    tree.SendMessage(TVM_SETITEMHEIGHT, static_cast<WPARAM>(style.itemHeight));
    tree.SendMessage(TVM_SETINDENT, static_cast<WPARAM>(style.indent));
}

// The base style has to come first: it sets its own item and button bitmaps, which the calls below
// then replace. Colours, button indexes, item height and indent stay as the base set them.
void ApplyLiveTreeStyle(CCustomTreeCtrl& tree, HMODULE module) {
    ApplyBaseTreeStyle(tree, module);
    TreeStyle style;
    SkinXml::GetInstance()->GetBaseTreeStyle(style);
    tree.SetItemImages(kLiveTreeItemBitmap, kLiveTreeItemCount, style.itemMaskColor.ToColorRef());
    tree.SetButtonImages(kLiveTreeButtonBitmap, kTreeButtonCount,
                         style.buttonMaskColor.ToColorRef());
}

void ApplyTreeCheckImages(CCustomTreeCtrl& tree, UINT bitmap) {
    TreeStyle style;
    SkinXml::GetInstance()->GetBaseTreeStyle(style);
    // The strip must hold five images; the indexes below use 1 to 4 and leave image 0 unassigned.
    tree.SetCheckImages(bitmap, 5, style.checkMaskColor.ToColorRef());
    tree.SetCheckImageIndexes(1, 2, 3, 4);
}

// Images come in pairs, the normal one followed by its selected form. Playing gives 4, or 5 when
// selected, and talkback gives 18 or 19. A state without a case gets the offline pair.
int LiveStateImage(int liveState, bool selected) {
    int image = kOfflineCameraImage;
    switch (liveState) {
        case KvLiveState::kIdle: image = kOnlineCameraImage; break;
        case KvLiveState::kPlaying: image = 4; break;
        case KvLiveState::kRecording: image = 6; break;
        case KvLiveState::kTalkback: image = 18; break;
        default: break;
    }
    return image + (selected ? 1 : 0);
}

void CreateSkinButton(CPngButton& button, CWnd* parent, UINT id, const char* text, HMODULE module) {
    ButtonStyle style;
    SkinXml::GetInstance()->GetBaseButtonStyle(style);
    // The window caption stays empty; the visible text is set below through SetButtonText, after
    // its font.
    button.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, CRect(0, 0, 20, 20),
                  parent, id);
    button.LoadImageFromResource(module, kSkinButtonStrip);
    button.SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef());
    button.SetButtonText(text);
    button.ShowWindow(SW_SHOW);
}

void CreateSkinLabel(CFontStatic& label, CWnd* parent, UINT id, const char* text, int alignment) {
    TextStyle style;
    SkinXml::GetInstance()->GetBaseStaticStyle(style);
    label.Create(text, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), parent, id);
    label.SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef(), 0);
    label.SetAlignment(alignment);
    label.SetBkColor(style.bkColor.ToColorRef());
    label.SetText(text);
}

// The extra style bits are added to the fixed ones, so a caller can ask for more edit styles but
// cannot take the scrolling or tab stop away.
void CreateSkinEdit(CCustomEdit& box, CWnd* parent, UINT id, DWORD extraStyle,
                    const std::string& text) {
    TextStyle style;
    SkinXml::GetInstance()->GetBaseEditStyle(style);
    box.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | extraStyle,
               CRect(0, 0, 10, 10), parent, id);
    box.SetEditFont(style.fontSize, style.fontFace.c_str());
    box.SetTextColor(style.textColor.ToColorRef());
    // The background colour of the edit style is used for the border here.
    box.SetBorderColor(style.bkColor.ToColorRef());
    box.SetWindowText(text.c_str());
}

void SetDialogCaption(CDlgBaseMode& dialog, const std::string& text) {
    dialog.SetWindowText(text.c_str());
    dialog.SetTitleOffset(10);
    DialogStyle style;
    // Without a modal style in the skin, the dialog keeps the title font it already has.
    if (SkinXml::GetInstance()->GetBaseModalStyle(style))
        dialog.SetTitleFont(style.captionFontFace, style.captionFontSize,
                            style.captionTextColor.ToColorRef());
    dialog.SetTitle(text);
}

// The client area without the caption strip at the top and the body inset on the other three
// sides.
CRect ChooserInner(const CWnd& dialog) {
    CRect inner;
    dialog.GetClientRect(&inner);
    inner.top += CDlgBaseMode::kCaptionHeight;
    inner.left += CDlgBaseMode::kBodyInset;
    inner.right -= CDlgBaseMode::kBodyInset;
    inner.bottom -= CDlgBaseMode::kBodyInset;
    return inner;
}

// The pair is 192 wide: two buttons of 92 with a gap of 8. With inner from 10 to 402 and its
// bottom at 300, the first button starts at 110 and the second at 210, leaving 100 free on both
// sides. Their top is 267, so 5 remain below the height of 28. An area narrower than 192 makes the
// pair stick out equally on both sides.
void PlaceButtonPair(CPngButton& first, CPngButton& second, const CRect& inner) {
    const int left = static_cast<int>(inner.left + (inner.Width() - 192) / 2);
    const int top = static_cast<int>(inner.bottom - 33);
    first.MoveWindow(left, top, 92, 28);
    second.MoveWindow(left + 100, top, 92, 28);
}
