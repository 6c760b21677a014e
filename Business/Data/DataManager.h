#pragma once
// The business library's owner of everything that holds data, and its listener channel.
// The facade creates one for the life of the process.
#include <memory>

class DataManagerImpl;
class IDataUpdateListener;
class IRemoteDataManager;

class DataManager {
public:
    DataManager();
    ~DataManager();
    // One owner of the implementation: a copy would delete it twice.
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // 0, or -5 for null; a key already registered keeps its earlier listener.
    long AddDataUpdateListener(IDataUpdateListener* listener);
    // The listener filed under key, or null. It is not told again once this returns.
    IDataUpdateListener* RemoveListener(long key);

    IRemoteDataManager* GetRemoteDataManagerHandle() const;

private:
    std::unique_ptr<DataManagerImpl> impl_;
};
