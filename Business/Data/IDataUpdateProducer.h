#pragma once
// The one publish/subscribe channel of the business library: listeners file themselves by key
// and hear every event of the data types they added.
#include <vector>

#include "Business/Data/ListenerRegistry.h"
#include "Business/IBusiness.h"

class IDataUpdateProducer {
public:
    IDataUpdateProducer() = default;
    IDataUpdateProducer(const IDataUpdateProducer&) = delete;
    IDataUpdateProducer& operator=(const IDataUpdateProducer&) = delete;

    // Delivers one event to the listeners that want its type, on the calling thread.
    virtual long Notify(UpdateDataType* event) = 0;
    virtual ~IDataUpdateProducer();

    // 0, or -5 for null; a key already registered keeps its earlier listener.
    long AddDataUpdateListener(IDataUpdateListener* listener);
    // The listener filed under key, or null. It is not told again once this returns.
    IDataUpdateListener* RemoveListener(long key);
    // Raisers skip building events nobody would hear.
    bool HasListeners() const { return !Listeners.Empty(); }

protected:
    ListenerRegistry<IDataUpdateListener> Listeners;
};

// Builds the event and hands it to producer; a null producer raises nothing.
void RaiseDataUpdate(IDataUpdateProducer* producer, int dataType, int operation,
                     const std::vector<void*>& items, void* extra);
// Hands a prepared event to producer, so that a raiser of many events reuses one.
void RaiseDataUpdate(IDataUpdateProducer* producer, UpdateDataType& event);
