#pragma once
// Owner of everything that holds data (the resource caches, the client database with its
// settings, the local operator log) and the producer through which they announce changes.
#include <memory>

#include "Business/Data/IDataUpdateProducer.h"
#include "Business/Database/ISettingsEventSink.h"

class ILocalLogDataManager;
class IRemoteDataManager;
class ISystemDataManager;
class LocalLogDataManager;
class RemoteDataManager;
class SystemDataManager;

class DataManagerImpl : public IDataUpdateProducer, public ISettingsEventSink {
public:
    DataManagerImpl();
    // Closes the log, then stops every cache worker before the listeners are let go:
    // nothing is raised afterwards.
    ~DataManagerImpl() override;

    // Listeners are told one after the other in ascending key order, on the calling thread,
    // only for the data types they added; a nonzero answer drops the listener.
    long Notify(UpdateDataType* event) override;
    // Saved settings of the user with that number: a settings event on the saving thread.
    void OnSettingsSaved(const char* userNumber) override;

    // The client database: 0, -5 for a null path, -201 for a path of 256 characters or more
    // or a file that cannot be opened; closing gives 0 or -202.
    long OpenDataDB(char* path);
    long CloseDataDB();
    long OpenLogDB(char* path);
    long CloseLogDB();

    IRemoteDataManager* GetRemoteDataManagerHandle() const;
    ISystemDataManager* GetSystemDataManagerHandle() const;
    ILocalLogDataManager* GetLocalLogDataManagerHandle() const;

private:
    std::unique_ptr<RemoteDataManager> remote_;
    std::unique_ptr<SystemDataManager> system_;
    std::unique_ptr<LocalLogDataManager> log_;
};
