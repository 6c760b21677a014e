/*
 * The transmitter holds a raw pointer to the notifier, so the destructor resets the transmitter
 * first.
 */
#include "Channels/Tessel/AVTransLayerMgr.h"

#include "Transport/Flumen/AvTransmitter.h"

CAVTransLayerMgr::CAVTransLayerMgr()
    : notifier_(std::make_unique<CAVNotifierImpl>()),
      transmitter_(std::make_unique<AvTransmitter>(notifier_.get())) {}

CAVTransLayerMgr::~CAVTransLayerMgr() {
    transmitter_.reset();
    notifier_.reset();
}
