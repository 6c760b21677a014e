/*
 * Turns single pushes, platform notices and resets into records and posts one job per record,
 * which the worker runs through Dispatch. Each job holds its own copy, so the caller's strings and
 * lists may go once the call returns.
 */
#include "Business/Data/DeviceStatusWorker.h"

#include <cstring>
#include <string>

#include "Business/Data/IRemoteDataManager.h"
#include "Common/Domain/CopyText.h"

namespace {

// Leaves one byte of the array free for the terminator.
constexpr size_t kMaxIdLength = sizeof(EncoderOnlineRecord::id) - 1;

EncoderOnlineRecord RecordOf(std::string_view id, int status) {
    EncoderOnlineRecord record;
    std::memcpy(record.id, id.data(), id.size());
    record.status = status;
    return record;
}

}  // namespace

DeviceStatusWorker::DeviceStatusWorker(IRemoteDataManager& cameras)
    : cameras_(cameras), worker_(nullptr) {}

// Stopped first, because a running job still uses the camera cache and the listeners.
DeviceStatusWorker::~DeviceStatusWorker() { worker_.Stop(); }

int DeviceStatusWorker::PushOnlineStatus(const char* id, int status) {
    if (id == nullptr || std::strlen(id) > kMaxIdLength) return kErrBadId;
    Queue({RecordOf(id, status)});
    return 0;
}

long DeviceStatusWorker::OnDeviceOnOffStatus(
    const std::vector<KvDOMAIN::DeviceOnOffStatus>& devices) {
    std::vector<EncoderOnlineRecord> records;
    records.reserve(devices.size());
    for (const KvDOMAIN::DeviceOnOffStatus& device : devices)
        records.push_back(RecordOf(TextOf(device.DeviceID), device.Online ? 1 : 0));
    Queue(std::move(records));
    return 0;
}

void DeviceStatusWorker::ResetOnlineStatus() {
    std::vector<std::string> ids;
    // A snapshot: cameras that come online after this line are not reset.
    cameras_.GetOnlineCameraIds(ids);
    std::vector<EncoderOnlineRecord> records;
    records.reserve(ids.size());
    for (const std::string& id : ids)
        if (id.size() <= kMaxIdLength) records.push_back(RecordOf(id, 0));
    Queue(std::move(records));
}

void DeviceStatusWorker::StopProcOnlineStatus() { worker_.DropQueued(); }

void DeviceStatusWorker::WaitDelivered() { worker_.WaitIdle(); }

void DeviceStatusWorker::Queue(std::vector<EncoderOnlineRecord> records) {
    std::vector<OnDemandWorker::Job> jobs;
    jobs.reserve(records.size());
    for (const EncoderOnlineRecord& record : records)
        jobs.push_back([this, record] { Dispatch(record); });
    worker_.Post(std::move(jobs));
}

void DeviceStatusWorker::Dispatch(const EncoderOnlineRecord& record) {
    if (worker_.Stopping()) return;
    // The cache is set first, so a listener that looks the camera up finds the new state.
    cameras_.SetCameraOnlineStatus(record.id, record.status);
    // The answer true keeps each listener registered, whatever it does with the change.
    Listeners.ForEach([&record](IEncoderOnlineListener* listener) {
        listener->OnEncoderOnline(record.id, record.status);
        return true;
    });
}
