#pragma once
// What every vendor player stand-in exports besides its vendor's functions: the record of the
// calls it was made, and answers a test can force.
#include "Platform/Ui/WinDef.h"

// The stand-ins hide everything but their vendor's functions and these.
#define KV_STANDIN_API __attribute__((visibility("default")))

extern "C" {

// The calls so far, one a line ("PlayM4_Play(1,256)"), oldest first. Copies at most size - 1
// bytes and a terminator; answers the length of the whole record.
KV_STANDIN_API int StandIn_GetCallLog(char* buffer, int size);
KV_STANDIN_API void StandIn_ClearCallLog(void);

// The next `times` calls of the function answer `answer` without doing anything; the port's
// last error becomes `lastError` when it is not negative. times 0 takes a forced answer back.
KV_STANDIN_API void StandIn_ForceAnswer(const char* function, long answer, int times,
                                        int lastError);

}  // extern "C"
