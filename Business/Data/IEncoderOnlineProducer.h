#pragma once
// Where device online-state changes come from: listeners file themselves by key and hear
// every change.
#include "Business/Data/ListenerRegistry.h"
#include "Business/IBusiness.h"

class IEncoderOnlineProducer {
public:
    IEncoderOnlineProducer() = default;
    IEncoderOnlineProducer(const IEncoderOnlineProducer&) = delete;
    IEncoderOnlineProducer& operator=(const IEncoderOnlineProducer&) = delete;

    // Queues one change: -1 for a null id or one longer than 20 characters, else 0.
    virtual int PushOnlineStatus(const char* id, int status) = 0;
    virtual ~IEncoderOnlineProducer();

    // 0, or -5 for null; a key already registered keeps its earlier listener.
    long AddDeviceStatusListener(IEncoderOnlineListener* listener);
    // The listener filed under key, or null. It is not told again once this returns.
    IEncoderOnlineListener* RemoveDeviceStatusListener(long key);

protected:
    ListenerRegistry<IEncoderOnlineListener> Listeners;
};
