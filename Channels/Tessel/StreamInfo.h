#pragma once
// One stream status on its way to the caller: status, stream handle, value.
struct STREAM_INFO {
    int status = 0;
    long handle = -1;
    int value = -1;
};
