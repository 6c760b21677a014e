#pragma once
// A recursive lock that knows whether it is initialised and refuses to be used otherwise.
#include <cstdint>

class KvMutex {
public:
    KvMutex();
    ~KvMutex();
    KvMutex(const KvMutex&) = delete;
    KvMutex& operator=(const KvMutex&) = delete;

    // -1 when already initialised, else 0.
    int Init();
    // 0 once held; throws std::runtime_error when the lock is not initialised.
    int Lock(const char* file, int line);
    // -1 when the lock is not initialised, else 0.
    int Unlock();
    bool IsInit() const;

private:
    friend class KvMutexTestAccess;
    struct Block;
    Block* block_;
};

// Scoped lock over a KvMutex; lock messages name this header, not the caller.
class KvMutexGuard {
public:
    explicit KvMutexGuard(KvMutex& mutex) : mutex_(mutex) { mutex_.Lock(__FILE__, __LINE__); }
    ~KvMutexGuard() { mutex_.Unlock(); }
    KvMutexGuard(const KvMutexGuard&) = delete;
    KvMutexGuard& operator=(const KvMutexGuard&) = delete;

private:
    KvMutex& mutex_;
};
