#pragma once
// One HTTP GET over libcurl: the answer's status and length are handed over before its
// body, the body in chunks as it arrives, and the transfer can be stopped from any thread.
// Bytes travel untouched (no content decoding, no redirects followed).
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

namespace kvhttp {

// Results of HttpGet.
constexpr int kOk = 0;
constexpr int kErrBadUrl = -1;      // not an http:// URL, or libcurl refused it
constexpr int kErrConnect = -2;     // no connection to the server
constexpr int kErrTimeout = -3;     // a time limit ran out
constexpr int kErrStopped = -4;     // the stop flag was set
constexpr int kErrRefused = -5;     // the head or body handler refused the answer
constexpr int kErrTruncated = -6;   // the body ended before its Content-Length
constexpr int kErrTransfer = -7;    // any other failure on the way

struct HttpGetOptions {
    long connectTimeoutMs = 2000;
    long totalTimeoutMs = 0;  // 0: no limit for the whole transfer
    // 0: none. A transfer that receives nothing for this long ends with kErrTimeout, however
    // long it has run (a server that went silent mid-body). Seen within about a second.
    long stallTimeoutMs = 0;
    // Polled while the transfer runs; set from any thread to end it with kErrStopped.
    const std::atomic<bool>* stop = nullptr;
};

struct HttpHead {
    long status = 0;
    long long contentLength = -1;  // -1 when the answer names none
};

// Called once, before the first chunk (or at the end of an empty body); false refuses.
using HeadHandler = std::function<bool(const HttpHead& head)>;
// Called per chunk; false refuses the rest.
using BodyHandler = std::function<bool(const char* data, size_t size)>;

// Blocks until the transfer ends. head holds what was learnt of the answer, also on failure.
int HttpGet(const std::string& url, const HttpGetOptions& options, const HeadHandler& onHead,
            const BodyHandler& onBody, HttpHead& head);

// A short English description of a result, for logs.
const char* HttpResultText(int result);

}  // namespace kvhttp
