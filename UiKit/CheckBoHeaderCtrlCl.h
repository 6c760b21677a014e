#pragma once
// CCheckBoHeaderCtrlCl: the check-box list's header. Its first heading shows a check box
// (image 18: not all rows checked, 19: all) that checks or clears every row.
#include "UiKit/HeaderCtrlCl.h"

class CCheckBoHeaderCtrlCl : public CHeaderCtrlCl {
public:
    static constexpr int kNotAllImage = 18;
    static constexpr int kAllImage = 19;
    static constexpr int kBoxZone = 24;

    CCheckBoHeaderCtrlCl() = default;

    void OnItemClick(int index) override;

protected:
    void DrawHeadingExtras(CDC* dc, int item, CRect& textRect) override;
};
