#pragma once
// The transmitter of one connector with its notifier: the notifier is made first and goes
// last, so the transmitter's threads never call a freed notifier.
#include <memory>

#include "Channels/Tessel/AVNotifierImpl.h"

class AvTransmitter;

class CAVTransLayerMgr {
public:
    CAVTransLayerMgr();
    virtual ~CAVTransLayerMgr();
    CAVTransLayerMgr(const CAVTransLayerMgr&) = delete;
    CAVTransLayerMgr& operator=(const CAVTransLayerMgr&) = delete;

    AvTransmitter& Transmitter() { return *transmitter_; }
    CAVNotifierImpl& Notifier() { return *notifier_; }

private:
    std::unique_ptr<CAVNotifierImpl> notifier_;
    std::unique_ptr<AvTransmitter> transmitter_;
};
