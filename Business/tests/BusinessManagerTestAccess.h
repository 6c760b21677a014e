#pragma once
// What the facade's tests may see of its insides.
#include "Business/BusinessManager.h"
#include "Business/Data/DataManager.h"
#include "Business/Data/IRemoteDataManager.h"

class BusinessManagerTestAccess {
public:
    // The caches merge on workers of their own.
    static void WaitForCaches(BusinessManager& business) {
        business.GetDataManagerHandle().GetRemoteDataManagerHandle()->WaitForMerges();
    }
    // Whether GetInstance has made a manager that UnInstance has not deleted yet.
    static bool HasInstance() { return BusinessManager::s_pBusinessMgr != nullptr; }
};
