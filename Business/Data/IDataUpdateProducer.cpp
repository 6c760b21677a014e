/*
 * Files listeners in the registry and passes raised events to the producer's Notify, provided
 * there is a producer and somebody is listening.
 */
#include "Business/Data/IDataUpdateProducer.h"

IDataUpdateProducer::~IDataUpdateProducer() { Listeners.Clear(); }

long IDataUpdateProducer::AddDataUpdateListener(IDataUpdateListener* listener) {
    return Listeners.Add(listener);
}

IDataUpdateListener* IDataUpdateProducer::RemoveListener(long key) {
    return Listeners.Remove(key);
}

void RaiseDataUpdate(IDataUpdateProducer* producer, int dataType, int operation,
                     const std::vector<void*>& items, void* extra) {
    if (producer == nullptr || !producer->HasListeners()) return;
    // The event lives on this stack frame and its items are raw pointers, so Notify has to finish
    // with both before it returns.
    UpdateDataType event;
    event.DataType = dataType;
    event.Operation = operation;
    event.Items = items;
    event.Extra = extra;
    producer->Notify(&event);
}

void RaiseDataUpdate(IDataUpdateProducer* producer, UpdateDataType& event) {
    if (producer == nullptr || !producer->HasListeners()) return;
    producer->Notify(&event);
}
