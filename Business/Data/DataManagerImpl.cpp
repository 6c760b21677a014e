/*
 * Creates the three data holders, connects the first two to itself and passes events on to the
 * listeners. Saved settings come in through OnSettingsSaved and end in Notify.
 */
#include "Business/Data/DataManagerImpl.h"

#include "Business/Data/RemoteDataManager.h"
#include "Business/Database/LocalLogDataManager.h"
#include "Business/Database/SystemDataManager.h"

DataManagerImpl::DataManagerImpl()
    : remote_(std::make_unique<RemoteDataManager>()),
      system_(std::make_unique<SystemDataManager>()),
      log_(std::make_unique<LocalLogDataManager>()) {
    // Runs before SetProducer, so the clearing has no producer to raise through.
    remote_->ClearSceneAndGroupRsrc();
    remote_->SetProducer(this);
    system_->SetOwner(this);
}

DataManagerImpl::~DataManagerImpl() {
    log_->CloseLogDB();
    // Reset by hand while this object and its listeners still exist, since a worker may raise an
    // event until it has stopped.
    remote_.reset();
    system_.reset();
    log_.reset();
}

long DataManagerImpl::Notify(UpdateDataType* event) {
    Listeners.ForEach([event](IDataUpdateListener* listener) {
        // True keeps a listener that does not want this type registered.
        if (!listener->WantsUpdateType(event->DataType)) return true;
        return listener->OnDataUpdate(event) == 0;
    });
    return 0;
}

void DataManagerImpl::OnSettingsSaved(const char* userNumber) {
    // Items holds void pointers, hence the cast; listeners must not write through it.
    RaiseDataUpdate(this, UpdateData::kSettings, UpdateData::kSettingsSaved,
                    {const_cast<char*>(userNumber)}, nullptr);
}

long DataManagerImpl::OpenDataDB(char* path) { return system_->OpenDatabase(path); }
long DataManagerImpl::CloseDataDB() { return system_->CloseDatabase(); }
long DataManagerImpl::OpenLogDB(char* path) { return log_->OpenLogDB(path); }
long DataManagerImpl::CloseLogDB() { return log_->CloseLogDB(); }

IRemoteDataManager* DataManagerImpl::GetRemoteDataManagerHandle() const { return remote_.get(); }
ISystemDataManager* DataManagerImpl::GetSystemDataManagerHandle() const { return system_.get(); }
ILocalLogDataManager* DataManagerImpl::GetLocalLogDataManagerHandle() const { return log_.get(); }
