#include "Business/Data/DataManager.h"

#include "Business/Data/DataManagerImpl.h"

DataManager::DataManager() : impl_(std::make_unique<DataManagerImpl>()) {}

DataManager::~DataManager() = default;

long DataManager::AddDataUpdateListener(IDataUpdateListener* listener) {
    return impl_->AddDataUpdateListener(listener);
}

IDataUpdateListener* DataManager::RemoveListener(long key) { return impl_->RemoveListener(key); }

IRemoteDataManager* DataManager::GetRemoteDataManagerHandle() const {
    return impl_->GetRemoteDataManagerHandle();
}
