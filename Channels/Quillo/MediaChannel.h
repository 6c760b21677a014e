#pragma once
// The base of every channel of the net interface that the channel registry keeps.
#include <functional>
#include <utility>

class CMediaChannel {
public:
    virtual ~CMediaChannel() = default;
    virtual int GetVideoKBPS(float* out) = 0;
    // Ends the channel for good: its worker joined, then its stream closed, then its player or
    // codec closed. Idempotent; called on the caller's thread, never on a thread of the net
    // media layer, so that the destructor, wherever the last reference goes, joins nothing.
    virtual void Shutdown() = 0;

    // Given by the registry: called with each stream the channel opens, once the channel
    // answers to it, so that what the stream reported before that reaches the channel.
    void SetStreamClaim(std::function<void(long)> claim) { streamClaim = std::move(claim); }

protected:
    void ClaimStream(long stream) {
        if (streamClaim) streamClaim(stream);
    }

private:
    std::function<void(long)> streamClaim;  // set before the channel opens
};
