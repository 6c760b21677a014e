#pragma once

// Output of a stream transform: program stream bytes, valid only during the call.
// `reserved` is always 0.
typedef void (*StreamDataCallback)(const void* data, int length, int reserved, void* user);

// A vendor stream in, an MPEG-2 program stream out. Made and destroyed only
// through CMutra; every object works asynchronously on worker threads of its own.
class CStreamTransform {
public:
    CStreamTransform(const CStreamTransform&) = default;
    CStreamTransform& operator=(const CStreamTransform&) = default;
    virtual ~CStreamTransform() = default;

    // Copies the bytes into the object's queue and returns 0; -1 when they cannot be
    // queued. Waits while the queue is full. `reserved` is not used.
    virtual int InputData(const void* data, int length, int reserved) = 0;
    // Drops what is pending, then stores the callback; -1 (keeping the old one) when
    // `fn` or `user` is null.
    virtual int SetDataCallback(StreamDataCallback fn, void* user) = 0;

protected:
    CStreamTransform() = default;
};
