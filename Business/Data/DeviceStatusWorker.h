#pragma once
// Device online-state changes from the platform's on/off notices and from a reset, queued
// and delivered in order on one worker thread: each first sets the cached camera's state,
// then tells every device-status listener.
#include <vector>

#include "Business/Data/IEncoderOnlineProducer.h"
#include "Business/Data/OnDemandWorker.h"
#include "Common/Domain/NoticeRecords.h"

class IRemoteDataManager;

class DeviceStatusWorker : public IEncoderOnlineProducer {
public:
    static constexpr int kErrBadId = -1;

    explicit DeviceStatusWorker(IRemoteDataManager& cameras);
    // Stops the worker: what is still queued is dropped and nobody is told afterwards.
    ~DeviceStatusWorker() override;

    int PushOnlineStatus(const char* id, int status) override;
    // One change per entry, in list order (status 1 when Online is set); 0.
    long OnDeviceOnOffStatus(const std::vector<KvDOMAIN::DeviceOnOffStatus>& devices);
    // Queues every camera the cache holds as online as going offline.
    void ResetOnlineStatus();
    // Drops the changes not yet delivered; one under way is finished.
    void StopProcOnlineStatus();

    // Returns once every change queued before the call is delivered.
    void WaitDelivered();

private:
    void Queue(std::vector<EncoderOnlineRecord> records);
    void Dispatch(const EncoderOnlineRecord& record);

    IRemoteDataManager& cameras_;
    OnDemandWorker worker_;
};
