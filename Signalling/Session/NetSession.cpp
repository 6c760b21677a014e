#include "Signalling/Session/NetSession.h"

namespace SOKEL_LIB {

// The virtual table is made here, in the library.
NetSession::~NetSession() = default;

}  // namespace SOKEL_LIB
