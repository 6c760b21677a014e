#pragma once
// The base of every channel of the net interface that the channel registry keeps.

class CMediaChannel {
public:
    virtual ~CMediaChannel() = default;
    virtual int GetVideoKBPS(float* out) = 0;
    // Ends the channel for good: its worker joined, then its stream closed, then its player or
    // codec closed. Idempotent; called on the caller's thread, never on a thread of the net
    // media layer, so that the destructor, wherever the last reference goes, joins nothing.
    virtual void Shutdown() = 0;
};
