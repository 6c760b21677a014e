#pragma once
// CHlvCVisualManager: the blue colour scheme of what the window toolkit itself draws for the
// main frame (pop-up menus, tool bar buttons, combo boxes, separators). The shell's own bars,
// panels and dialogs paint themselves from the skin and do not go through it.
#include <string>

#include "Platform/Ui/WinDef.h"

class QWidget;

struct VisualColours {
    COLORREF menuBarBorder = RGB(57, 134, 206);  // also the highlighted menu-bar area
    COLORREF menuBarText[3] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
    COLORREF toolbarText[3] = {RGB(255, 255, 255), RGB(255, 223, 127), RGB(255, 223, 127)};
    COLORREF separator[3] = {RGB(119, 162, 211), RGB(255, 255, 255), RGB(85, 136, 198)};
    COLORREF comboBorder = RGB(78, 122, 171);
    // First and second gradient colour, then the frame: normal, highlighted, dropped down.
    COLORREF comboButton[3][3] = {{RGB(208, 220, 252), RGB(182, 205, 251), RGB(177, 197, 245)},
                                  {RGB(226, 244, 254), RGB(203, 219, 252), RGB(140, 165, 225)},
                                  {RGB(122, 153, 242), RGB(159, 178, 235), RGB(181, 198, 242)}};
    COLORREF menuBackground = RGB(210, 232, 253);
    COLORREF highlight = RGB(152, 192, 235);  // also the menu item border
    COLORREF menuBorder = RGB(128, 128, 128);
    COLORREF taskText = RGB(16, 37, 127);
    COLORREF taskPane[2] = {RGB(203, 228, 252), RGB(226, 242, 254)};
    COLORREF taskPaneEdge = RGB(188, 218, 247);
};

class CHlvCVisualManager {
public:
    // Button states.
    static constexpr int kRegular = 0;
    static constexpr int kPressed = 1;
    static constexpr int kHighlighted = 2;

    const VisualColours& Colours() const { return colours_; }
    // The text colour of a menu-bar or tool bar button in a state; the regular colour for a
    // state out of range.
    COLORREF ButtonTextColour(bool menuBarButton, int state) const;
    // The toolkit's style sheet for these elements: flat menus without shadow framed in the
    // menu border colour, highlighted items, combo boxes and tool buttons.
    std::string StyleSheet() const;
    // Installs the style sheet on a window and everything in it.
    void Apply(QWidget* window) const;

private:
    VisualColours colours_;
};
