#pragma once
// CDlgTrackAdd: the name of a track ("添加轨迹", "修改轨迹").
#include "plugins/Lumet/Ptz/DlgPtzNameAdd.h"

class CDlgTrackAdd : public CDlgPtzNameAdd {
public:
    static constexpr UINT kTemplate = 161;
    explicit CDlgTrackAdd(CWnd* parent) : CDlgPtzNameAdd(kTemplate, parent, "请输入轨迹名!") {}
};
