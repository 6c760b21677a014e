#include "Signalling/Session/NetServer.h"

namespace SOKEL_LIB {

// The virtual table is made here, in the library.
NetServer::~NetServer() = default;

}  // namespace SOKEL_LIB
