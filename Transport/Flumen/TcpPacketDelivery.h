#pragma once
// How both TCP session kinds hand a received packet to the notifier.
#include "Transport/Flumen/RtpStreamAssembler.h"

class CAvTransSession;
class IAvNotifer;

RtpStreamAssembler::Deliver MakeTcpPacketDelivery(CAvTransSession* session, IAvNotifer* notifier);
