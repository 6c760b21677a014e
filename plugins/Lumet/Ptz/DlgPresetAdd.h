#pragma once
// CDlgPresetAdd: the name of a preset ("添加预置点", "修改预置点").
#include "plugins/Lumet/Ptz/DlgPtzNameAdd.h"

class CDlgPresetAdd : public CDlgPtzNameAdd {
public:
    static constexpr UINT kTemplate = 20016;
    explicit CDlgPresetAdd(CWnd* parent) : CDlgPtzNameAdd(kTemplate, parent, "请输入预置点名!") {}
};
