#pragma once
// The style records of the skin style sheet. Plain values: every number starts at 0 and every
// face empty; a getter that does not find its style leaves a record as the caller set it.
#include <cstdint>
#include <string>

#include "Platform/Ui/WinDef.h"

// Three components as the sheet gives them; windows use the low 8 bits of each.
struct SkinColor {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    COLORREF ToColorRef() const { return RGB(red, green, blue); }
    bool operator==(const SkinColor& o) const {
        return red == o.red && green == o.green && blue == o.blue;
    }
};

// Four numbers in text order.
struct SkinRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const SkinRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

struct ButtonStyle {
    SkinColor textColor;
    int32_t fontSize = 0;  // points
    std::string fontFace;  // GBK
};

struct TextStyle {
    SkinColor textColor;
    int32_t fontSize = 0;
    std::string fontFace;
    SkinColor bkColor;
};

struct ListCtrlStyle {
    int32_t headerHeightFactor = 0;
    SkinColor headerTextColor;
    int32_t headerFontHeight = 0;
    SkinRect headerGradient;  // red, green, blue of the top row, then the step per row
    int32_t rowHeight = 0;
    SkinColor bkColor;
    SkinColor cellTextColor;
    int32_t cellFontHeight = 0;
    SkinColor imageMaskColor;
    SkinColor selectedRowColor;
    SkinColor spareColor;
};

struct TreeStyle {
    SkinColor itemMaskColor;
    SkinColor checkMaskColor;
    SkinColor buttonMaskColor;
    int32_t itemHeight = 0;
    int32_t indent = 0;
    SkinColor textColor;
    SkinColor hotTextColor;
    SkinColor bkColor;
    SkinColor selectColor1;
    SkinColor selectColor2;
    SkinColor lineColor;
};

// The sheet gives the frame colour before the marked one; the record declares them the
// other way round.
struct DialogStyle {
    SkinColor captionTextColor;
    int32_t captionFontSize = 0;
    std::string captionFontFace;
    SkinColor bodyColor;
    SkinColor markedFrameColor;
    SkinColor frameColor;
};

struct WindowStyle {
    SkinColor bkColor;
};

struct PlayChildWndStyle {
    SkinColor textColor;
    int32_t fontSize = 0;
    std::string fontFace;
    SkinColor bkColor;
};

struct ViewStyle {
    SkinColor frameColor;
    SkinColor currentFrameColor;
};

struct DeviceGroupStyle {
    SkinColor bkColor;
    int32_t fontSize = 0;
    SkinColor searchTextColor;
    SkinColor searchTextColor2;
};

struct RecordInfoScaleStyle {
    SkinColor bkColor;
    SkinColor minuteLabelColor;
    SkinColor secondLabelColor;
    SkinColor timeLabelColor;
};

struct RecordInfoSliderStyle {
    SkinColor color1;
    SkinColor color2;
    SkinColor color3;
    SkinColor color4;
    SkinColor color5;
    SkinColor color6;
    SkinColor color7;
};

struct MessageDlgStyle {
    SkinColor textColor;
    int32_t fontSize = 0;
    std::string fontFace;
    SkinColor bkColor;
};

struct FunctionPanelStyle {
    SkinColor bkColor;
    SkinColor boxFrameColor;
    SkinColor lineColor;
};

struct DragBarStyle {
    SkinColor bandColor;
    SkinColor leftEdgeColor;
    SkinColor rightEdgeColor;
};

struct AlarmDialogStyle {
    SkinColor leftEdgeColor;
    SkinColor bodyColor;
    SkinColor rightEdgeColor;
    SkinColor bottomEdgeColor;
};

struct LoginDialogStyle {
    SkinColor inputTextColor;
    int32_t fontSize = 0;
    std::string fontFace;
    SkinColor inputBkColor;
    SkinColor fieldBkColor;
};

// The colours of the pop-up menus, when the sheet gives them (fromSheet).
struct MenuStyle {
    SkinColor bkColor;
    SkinColor textColor;
    SkinColor selectColor;
    SkinColor selectTextColor;
    SkinColor frameColor;
    SkinColor grayTextColor;
    SkinColor iconColor;
    bool fromSheet = false;
};
