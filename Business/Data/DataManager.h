#pragma once
// The business library's owner of everything that holds data, and its listener channel.
// The facade creates one for the life of the process.
#include <memory>

class DataManagerImpl;
class IDataUpdateListener;
class ILocalLogDataManager;
class IRemoteDataManager;
class ISystemDataManager;

class DataManager {
public:
    DataManager();
    ~DataManager();
    // One owner of the implementation: a copy would delete it twice.
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // The client database: 0, -5 for a null path, -201 for a path of 256 characters or more
    // or a file that cannot be opened; closing gives 0 or -202.
    long OpenDataDB(char* path);
    long CloseDataDB();
    // The local operator log; the log manager's results.
    long OpenLogDB(char* path);
    long CloseLogDB();

    // 0, or -5 for null; a key already registered keeps its earlier listener.
    long AddDataUpdateListener(IDataUpdateListener* listener);
    // The listener filed under key, or null. It is not told again once this returns.
    IDataUpdateListener* RemoveListener(long key);

    IRemoteDataManager* GetRemoteDataManagerHandle() const;
    ISystemDataManager* GetSystemDataManagerHandle() const;
    ILocalLogDataManager* GetLocalLogDataManagerHandle() const;

private:
    std::unique_ptr<DataManagerImpl> impl_;
};
