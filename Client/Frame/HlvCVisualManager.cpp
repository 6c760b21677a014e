/*
 * Writes the colours in colours_ out as one Qt style sheet for menus, combo boxes and tool buttons
 * and sets it on a window, from which Qt applies it to the child widgets too. The sheet is a copy
 * of the colours at that moment, so a later change of colours_ needs another Apply.
 */
#include "Client/Frame/HlvCVisualManager.h"

#include <QString>
#include <QWidget>

#include <cstdio>

#include "Platform/Ui/ComboBox.h"

namespace {

std::string Css(COLORREF c) {
    // Room for '#', six hex digits and the closing zero: RGB(226, 226, 226) gives "#e2e2e2". A
    // COLORREF holds red in its lowest byte, so the parts are taken out singly and not printed as
    // one number.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

}  // namespace

COLORREF CHlvCVisualManager::ButtonTextColour(bool menuBarButton, int state) const {
    // Keeps the index inside the colour arrays; an unknown state gets the regular colour.
    if (state < kRegular || state > kHighlighted) state = kRegular;
    return menuBarButton ? colours_.menuBarText[state] : colours_.toolbarText[state];
}

std::string CHlvCVisualManager::StyleSheet() const {
    const VisualColours& c = colours_;
    std::string s;
    s += "QMenu{background:" + Css(c.menuBackground) + ";border:1px solid " + Css(c.menuBorder) +
         ";padding:1px;}";
    s += "QMenu::item:selected{background:" + Css(c.highlight) + ";border:1px solid " +
         Css(c.highlight) + ";}";
    s += "QMenu::separator{height:1px;background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 " +
         Css(c.separator[0]) + ",stop:0.5 " + Css(c.separator[1]) + ",stop:1 " +
         Css(c.separator[2]) + ");}";
    s += "QComboBox{border:1px solid " + Css(c.comboBorder) + ";}";
    // The first index of comboButton is the state: 0 at rest, 1 under the pointer, 2 open. In the
    // second, 1 is the colour at the top, 0 the one at the bottom and 2 the left border, which is
    // set here for the states alike.
    s += "QComboBox::drop-down{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 " +
         Css(c.comboButton[0][1]) + ",stop:1 " + Css(c.comboButton[0][0]) +
         ");border-left:1px solid " + Css(c.comboButton[0][2]) + ";}";
    s += "QComboBox::drop-down:hover{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 " +
         Css(c.comboButton[1][1]) + ",stop:1 " + Css(c.comboButton[1][0]) + ");}";
    // This comes after the hover rule because Qt lets the later of two equally specific rules win,
    // so an open box under the pointer looks open.
    s += "QComboBox::drop-down:on{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 " +
         Css(c.comboButton[2][1]) + ",stop:1 " + Css(c.comboButton[2][0]) + ");}";
    s += "QToolButton{color:" + Css(c.toolbarText[kRegular]) + ";}";
    // Hover and pressed share the pressed text colour. Border and background are one colour, so
    // the button shows as a flat block.
    s += "QToolButton:pressed,QToolButton:hover{color:" + Css(c.toolbarText[kPressed]) +
         ";border:1px solid " + Css(c.menuBarBorder) + ";background:" + Css(c.menuBarBorder) + ";}";
    return s;
}

void CHlvCVisualManager::Apply(QWidget* window) const {
    if (!window) return;
    // Replaces any style sheet the window had before; it does not add to it.
    window->setStyleSheet(QString::fromStdString(StyleSheet()));
    // The styled drop buttons lose the style's arrow: the boxes draw it themselves.
    window->setProperty(CComboBox::kDrawnArrowProperty, true);
}
