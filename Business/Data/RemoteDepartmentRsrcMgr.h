#pragma once
// The platform's departments by id; each added or changed one raises a department event.
#include "Business/Data/RsrcMapCache.h"
#include "Business/IBusiness.h"
#include "Common/Domain/CopyText.h"
#include "Common/Domain/ResourceRecords.h"

class RemoteDepartmentRsrcMgr : public RsrcMapCache<KvDOMAIN::Department> {
public:
    RemoteDepartmentRsrcMgr()
        : RsrcMapCache(&IdOf,
                       {UpdateData::kDepartments, UpdateData::kDepartmentAdded,
                        UpdateData::kDepartmentChanged},
                       "PlugInProcThread exit!") {}

private:
    static std::string_view IdOf(const KvDOMAIN::Department& d) { return TextOf(d.DeviceID); }
};
