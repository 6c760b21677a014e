#include "Business/Data/DataManagerImpl.h"

#include "Business/Data/RemoteDataManager.h"

DataManagerImpl::DataManagerImpl() : remote_(std::make_unique<RemoteDataManager>()) {
    remote_->ClearSceneAndGroupRsrc();
    remote_->SetProducer(this);
}

DataManagerImpl::~DataManagerImpl() { remote_.reset(); }

long DataManagerImpl::Notify(UpdateDataType* event) {
    Listeners.ForEach([event](IDataUpdateListener* listener) {
        if (!listener->WantsUpdateType(event->DataType)) return true;
        return listener->OnDataUpdate(event) == 0;
    });
    return 0;
}

IRemoteDataManager* DataManagerImpl::GetRemoteDataManagerHandle() const { return remote_.get(); }
