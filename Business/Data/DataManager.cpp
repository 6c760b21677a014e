/*
 * Forwards each call unchanged to DataManagerImpl, so users of the header do not depend on the
 * caches and databases behind it. The handles returned point to objects the implementation owns:
 * they end with this object and must not be deleted.
 */
#include "Business/Data/DataManager.h"

#include "Business/Data/DataManagerImpl.h"

DataManager::DataManager() : impl_(std::make_unique<DataManagerImpl>()) {}

// Defined here because unique_ptr needs the complete DataManagerImpl to delete it.
DataManager::~DataManager() = default;

long DataManager::OpenDataDB(char* path) { return impl_->OpenDataDB(path); }
long DataManager::CloseDataDB() { return impl_->CloseDataDB(); }
long DataManager::OpenLogDB(char* path) { return impl_->OpenLogDB(path); }
long DataManager::CloseLogDB() { return impl_->CloseLogDB(); }

long DataManager::AddDataUpdateListener(IDataUpdateListener* listener) {
    return impl_->AddDataUpdateListener(listener);
}

IDataUpdateListener* DataManager::RemoveListener(long key) { return impl_->RemoveListener(key); }

IRemoteDataManager* DataManager::GetRemoteDataManagerHandle() const {
    return impl_->GetRemoteDataManagerHandle();
}
ISystemDataManager* DataManager::GetSystemDataManagerHandle() const {
    return impl_->GetSystemDataManagerHandle();
}
ILocalLogDataManager* DataManager::GetLocalLogDataManagerHandle() const {
    return impl_->GetLocalLogDataManagerHandle();
}
