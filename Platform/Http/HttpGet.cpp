/*
 * Runs one blocking GET on its own curl handle, with the state of the request in a Transfer on the
 * stack that the libcurl callbacks reach through their user pointer. The write callback hands over
 * the head and then each chunk, while the progress callback watches the stop flag and the stall
 * limit. Either can end the transfer early, and the flags they leave behind let the result mapping
 * tell a refusal or a stall from libcurl's own failures.
 */
#include "Platform/Http/HttpGet.h"

#include <curl/curl.h>

#include <chrono>
#include <mutex>

namespace kvhttp {
namespace {

// The pointers are borrowed from HttpGet's arguments, which outlive the transfer because the call
// blocks.
struct Transfer {
    CURL* curl = nullptr;
    const HttpGetOptions* options = nullptr;
    const HeadHandler* onHead = nullptr;
    const BodyHandler* onBody = nullptr;
    HttpHead* head = nullptr;
    bool headDone = false;
    bool refused = false;
    bool stalled = false;
    // No byte count equals -1, so the first stall check restarts the clock even with 0 bytes
    // received.
    curl_off_t lastReceived = -1;
    std::chrono::steady_clock::time_point lastChange;
};

// Without an answer the status stays 0; an unknown length is -1.
void ReadHead(Transfer& t) {
    long status = 0;
    curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    t.head->status = status;
    t.head->contentLength = length;
}

// The head goes to its handler once, before any of the body.
bool HandOverHead(Transfer& t) {
    if (t.headDone) return true;
    // Set before the handler runs, so a refusal is not followed by a second call.
    t.headDone = true;
    ReadHead(t);
    if (*t.onHead && !(*t.onHead)(*t.head)) {
        t.refused = true;
        return false;
    }
    return true;
}

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    Transfer& t = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Returning fewer bytes than were offered makes libcurl stop with CURLE_WRITE_ERROR.
    if (!HandOverHead(t)) return 0;
    if (*t.onBody && !(*t.onBody)(data, bytes)) {
        t.refused = true;
        return 0;
    }
    return bytes;
}

// libcurl calls it often while bytes flow and about once a second while none do.
int OnProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    Transfer& t = *static_cast<Transfer*>(user);
    if (t.options->stop && t.options->stop->load()) return 1;
    if (t.options->stallTimeoutMs <= 0) return 0;
    const auto now = std::chrono::steady_clock::now();
    if (received != t.lastReceived) {
        t.lastReceived = received;
        t.lastChange = now;
        return 0;
    }
    // Waiting for the first byte counts as silence too.
    if (now - t.lastChange < std::chrono::milliseconds(t.options->stallTimeoutMs)) return 0;
    t.stalled = true;
    return 1;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

int MapResult(CURLcode code, const Transfer& t) {
    // Stop and stall both surface as CURLE_ABORTED_BY_CALLBACK, so they are told apart before the
    // switch. A stop flag set by now wins even over a finished transfer.
    if (t.options->stop && t.options->stop->load()) return kErrStopped;
    if (t.stalled) return kErrTimeout;
    switch (code) {
    case CURLE_OK: return kOk;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return kErrBadUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT: return kErrConnect;
    case CURLE_OPERATION_TIMEDOUT: return kErrTimeout;
    case CURLE_ABORTED_BY_CALLBACK: return kErrStopped;
    case CURLE_WRITE_ERROR: return t.refused ? kErrRefused : kErrTransfer;
    case CURLE_PARTIAL_FILE: return kErrTruncated;
    default: return kErrTransfer;
    }
}

}  // namespace

int HttpGet(const std::string& url, const HttpGetOptions& options, const HeadHandler& onHead,
            const BodyHandler& onBody, HttpHead& head) {
    head = HttpHead();
    if (url.compare(0, 7, "http://") != 0) return kErrBadUrl;
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) return kErrTransfer;
    Transfer t;
    t.curl = curl;
    t.options = &options;
    t.onHead = &onHead;
    t.onBody = &onBody;
    t.head = &head;
    t.lastChange = std::chrono::steady_clock::now();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which would disturb other threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A 0 here selects libcurl's default connect limit, whereas a 0 total means no limit.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    // Always from the server, never from a cache on the way.
    struct curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // Progress calls are off by default; without this neither stop nor stall would be noticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    const CURLcode code = curl_easy_perform(curl);
    int result = MapResult(code, t);
    // An answer without a body still has its head.
    if (result == kOk && !HandOverHead(t)) result = kErrRefused;
    // After an early failure the caller still gets what is known, without the handler being
    // called.
    if (!t.headDone) ReadHead(t);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

const char* HttpResultText(int result) {
    switch (result) {
    case kOk: return "ok";
    case kErrBadUrl: return "bad url";
    case kErrConnect: return "no connection";
    case kErrTimeout: return "timed out";
    case kErrStopped: return "stopped";
    case kErrRefused: return "answer refused";
    case kErrTruncated: return "body truncated";
    default: return "transfer failed";
    }
}

}  // namespace kvhttp
