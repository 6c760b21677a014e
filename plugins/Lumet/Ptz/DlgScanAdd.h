#pragma once
// CDlgScanAdd: the name of a scan ("添加扫描", "修改扫描").
#include "plugins/Lumet/Ptz/DlgPtzNameAdd.h"

class CDlgScanAdd : public CDlgPtzNameAdd {
public:
    static constexpr UINT kTemplate = 162;
    explicit CDlgScanAdd(CWnd* parent) : CDlgPtzNameAdd(kTemplate, parent, "请输入扫描名!") {}
};
