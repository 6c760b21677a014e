#pragma once
// The process-wide maker of net interfaces: the net interface library's when it is built in;
// without it none is made (Init and CreateServer answer -1).
#include "Business/INetInterface.h"

INetInterfaceFactory& GetNetInterfaceFactory();
// For tests: a factory of stand-ins; null restores the default. Set it before GetInstance.
void SetNetInterfaceFactory(INetInterfaceFactory* factory);
