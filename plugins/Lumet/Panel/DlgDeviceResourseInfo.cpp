/*
 * Shows one camera's asset record as a page of labelled rows. The table pairs each label with a
 * value id; OnInitDialog creates the rows, FillFields writes the records from the business cache
 * into them by those ids, and OnSize lays them out again. The records are read once, while the
 * dialog is created, so a later change in the cache does not show in an open page.
 */
#include "plugins/Lumet/Panel/DlgDeviceResourseInfo.h"

#include "Business/IBusiness.h"
#include "DeviceTree/Tree/SkinLook.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/SkinXml.h"
#include "plugins/Lumet/Panel/DeviceInfoTexts.h"

namespace {

// FillFields may write this row twice, so the later value is the one that stays.
constexpr UINT kDepartmentValue = 3009;

// The value ids are repeated as plain numbers in FillFields: an id changed here must change there
// too, or its row stays blank.
const std::vector<DeviceInfoRows::Row> kResourceInfoRows = {
    {"资产类型:", 3004, 3005, 150},   {"资产型号:", 3006, 3007, 150},
    {"所属部门:", 3008, kDepartmentValue, 150}, {"安装地点:", 3012, 3013, 150},
    {"安装时间:", 3014, 3015, 150},   {"负责人名称:", 3016, 3017, 150},
    {"联系电话:", 3018, 3019, 150},   {"设备状态:", 3020, 3021, 150},
};

}  // namespace

CDlgDeviceResourseInfo::CDlgDeviceResourseInfo(IBusiness* business, std::string cameraId)
    : CDialog(kTemplate), business_(business), cameraId_(std::move(cameraId)),
      rows_(kResourceInfoRows) {
    RegisterEmptyTemplate(kTemplate, WS_CHILD, 248, 267);
}

BOOL CDlgDeviceResourseInfo::OnInitDialog() {
    CDialog::OnInitDialog();
    SkinXml::GetInstance()->GetBaseDlgStyle(style_);
    rows_.Create(this);
    FillFields();
    CRect c;
    GetClientRect(&c);
    rows_.Layout(static_cast<int>(c.left), static_cast<int>(c.top));
    return TRUE;
}

// Without an asset record only the department row is filled, from the camera's parent group. With
// one, the asset's own department replaces that name, or "未知" does when its id is not in the
// cache.
void CDlgDeviceResourseInfo::FillFields() {
    if (business_ == nullptr || cameraId_.empty()) return;
    KvDOMAIN::AssetInfo asset;
    // False when the asset record was found and copied.
    const bool noAsset = business_->GetCameraAsset(cameraId_.c_str(), asset);
    KvDOMAIN::Camera camera;
    business_->GetCamera(cameraId_.c_str(), camera);
    KvDOMAIN::Department department;
    if (business_->GetDepartment(camera.ParentGroupID, department))
        rows_.SetValue(kDepartmentValue, department.Name);
    if (noAsset) return;
    rows_.SetValue(3005, lumet::AssetKindName(asset.AssetType));
    rows_.SetValue(3007, asset.AssetMode);
    KvDOMAIN::Department owner;
    rows_.SetValue(kDepartmentValue,
                   business_->GetDepartment(asset.DepartmentId, owner) ? owner.Name : "未知");
    rows_.SetValue(3013, asset.InstalPlace);
    rows_.SetValue(3015, asset.InstalTime);
    rows_.SetValue(3017, asset.PrincipalName);
    rows_.SetValue(3019, asset.PrincipalPhoneNum);
    rows_.SetValue(3021, lumet::AssetStateName(asset.Status));
}

void CDlgDeviceResourseInfo::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    CRect c;
    GetClientRect(&c);
    rows_.Layout(static_cast<int>(c.left), static_cast<int>(c.top));
}

void CDlgDeviceResourseInfo::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, style_.bkColor.ToColorRef());
}
