#pragma once
// Owner of the resource caches and the producer through which they announce their changes.
#include <memory>

#include "Business/Data/IDataUpdateProducer.h"

class IRemoteDataManager;
class RemoteDataManager;

class DataManagerImpl : public IDataUpdateProducer {
public:
    DataManagerImpl();
    // Stops every cache worker before the listeners are let go; nothing is raised after.
    ~DataManagerImpl() override;

    // Listeners are told one after the other in ascending key order, on the calling thread,
    // only for the data types they added; a nonzero answer drops the listener.
    long Notify(UpdateDataType* event) override;

    IRemoteDataManager* GetRemoteDataManagerHandle() const;

private:
    std::unique_ptr<RemoteDataManager> remote_;
};
