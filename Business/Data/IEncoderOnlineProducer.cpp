/*
 * Passes device-status listeners to the shared registry by key and empties it when the producer is
 * destroyed.
 */
#include "Business/Data/IEncoderOnlineProducer.h"

IEncoderOnlineProducer::~IEncoderOnlineProducer() { Listeners.Clear(); }

long IEncoderOnlineProducer::AddDeviceStatusListener(IEncoderOnlineListener* listener) {
    return Listeners.Add(listener);
}

IEncoderOnlineListener* IEncoderOnlineProducer::RemoveDeviceStatusListener(long key) {
    return Listeners.Remove(key);
}
