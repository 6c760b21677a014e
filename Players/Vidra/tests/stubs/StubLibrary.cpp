// A stand-in FFmpeg library that exports the names of one library's list and nothing else.
// The build renames the functions it must lack, so that the binding meets a library without
// them. KV_STUB_LIST names the list.
#include "Players/Vidra/FfmpegFunctions.h"

#define KV_STUB_FUNCTION(name, required) \
    extern "C" void name(void) {}
KV_STUB_LIST(KV_STUB_FUNCTION)
