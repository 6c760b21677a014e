#pragma once
// The process-wide maker of net interfaces. Until the net interface library is built in, the
// default one makes none: Init and CreateServer answer -1.
#include "Business/INetInterface.h"

INetInterfaceFactory& GetNetInterfaceFactory();
// For tests: a factory of stand-ins; null restores the default. Set it before GetInstance.
void SetNetInterfaceFactory(INetInterfaceFactory* factory);
