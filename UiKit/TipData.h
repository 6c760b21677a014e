#pragma once
// Tip records of the kit's tooltips: made with new, handed to the tooltip, owned and deleted
// by it. A tooltip kind takes the records of its own kind.
#include <string>

class TipData {
public:
    virtual ~TipData() = default;
};

// A text (GBK) and the resource id of a bitmap shown left of it; 0: no icon.
class TipDataPlain : public TipData {
public:
    TipDataPlain(std::string tipText, int iconId) : text(std::move(tipText)), icon(iconId) {}

    std::string text;
    int icon;
};
