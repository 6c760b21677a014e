#pragma once
// Base of the caches that announce their changes: the producer they raise through, set once
// by the data manager before any answer arrives; a cache without one raises nothing.
#include <atomic>
#include <vector>

#include "Business/Data/IDataUpdateProducer.h"

class IDataManagerImpl {
public:
    void SetProducer(IDataUpdateProducer* producer) { producer_.store(producer); }

protected:
    void Raise(int dataType, int operation, const std::vector<void*>& items,
               void* extra = nullptr) const {
        RaiseDataUpdate(producer_.load(), dataType, operation, items, extra);
    }
    void Raise(UpdateDataType& event) const { RaiseDataUpdate(producer_.load(), event); }

private:
    std::atomic<IDataUpdateProducer*> producer_{nullptr};
};
