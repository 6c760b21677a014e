// HttpGet against a real HTTP server on loopback.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Platform/Http/HttpGet.h"
#include "Platform/Http/tests/HttpPeer.h"

namespace http_get_test {

using kvhttp::HttpGet;
using kvhttp::HttpGetOptions;
using kvhttp::HttpHead;

// The fixture is built anew for each test, so each starts its own peer process with an empty
// folder and counts heads from 0.
class HttpGetTest : public ::testing::Test {
protected:
    HttpGetTest() : peer_(KV_HTTP_PEER) {}
    // The port is still 0 when the peer's first line did not begin with "PORT "; the fatal check
    // then keeps the test body from running.
    void SetUp() override { ASSERT_GT(peer_.Port(), 0); }

    // The body handler appends, so a caller that fetches twice into one string has to clear it in
    // between. The head handler accepts each status above 0, which lets a 404 run through to its
    // end.
    int Get(const std::string& path, std::string& body, HttpHead& head,
            const HttpGetOptions& options = HttpGetOptions()) {
        return HttpGet(
            peer_.Url(path), options, [this](const HttpHead& h) {
                headsSeen_++;
                return h.status > 0;
            },
            [&body](const char* data, size_t size) {
                body.append(data, size);
                return true;
            },
            head);
    }

    kvhttptest::HttpPeer peer_;
    int headsSeen_ = 0;
};

TEST_F(HttpGetTest, DeliversHeadOnceThenTheWholeBody) {
    std::string big(300000, '\0');
    // Cut to a byte, i * 7 runs through all 256 values before it repeats, zero bytes included, so
    // text handling or a shifted piece would show in the comparison.
    for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7);
    peer_.Put("pkg/a.bin", big);
    std::string body;
    HttpHead head;
    ASSERT_EQ(Get("/pkg/a.bin", body, head), kvhttp::kOk);
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.contentLength, 300000);
    EXPECT_EQ(headsSeen_, 1);
    EXPECT_EQ(body, big);
}

TEST_F(HttpGetTest, EmptyAnswerStillHasItsHead) {
    std::string body;
    HttpHead head;
    EXPECT_EQ(Get("/status/404", body, head), kvhttp::kOk);
    EXPECT_EQ(head.status, 404);
    EXPECT_EQ(headsSeen_, 1);
    EXPECT_TRUE(body.empty());
}

TEST_F(HttpGetTest, ShortBodyIsTruncatedNotSuccess) {
    peer_.Put("t.bin", std::string(10000, 'x'));
    std::string body;
    HttpHead head;
    EXPECT_EQ(Get("/truncated/t.bin", body, head), kvhttp::kErrTruncated);
    EXPECT_EQ(head.contentLength, 10000);
    // The 5000 bytes that came before the cut have already been handed to the body handler when
    // the error is returned.
    EXPECT_EQ(body.size(), 5000u);
}

TEST_F(HttpGetTest, ChunkedAnswerHasNoLength) {
    peer_.Put("c.bin", std::string(9000, 'c'));
    std::string body;
    HttpHead head;
    EXPECT_EQ(Get("/chunked/c.bin", body, head), kvhttp::kOk);
    EXPECT_EQ(head.contentLength, -1);
    EXPECT_EQ(body.size(), 9000u);
}

TEST_F(HttpGetTest, StopFlagEndsAStalledTransfer) {
    std::atomic<bool> stop{false};
    HttpGetOptions options;
    options.stop = &stop;
    // Stopped once the peer holds the request.
    std::thread stopper([this, &stop] {
        peer_.NextRequest();
        stop = true;
    });
    std::string body;
    HttpHead head;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Get("/stall", body, head, options), kvhttp::kErrStopped);
    // Joined before stop leaves scope, because the thread writes to it by reference.
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST_F(HttpGetTest, TotalTimeLimitEndsAStalledTransfer) {
    HttpGetOptions options;
    options.totalTimeoutMs = 200;
    std::string body;
    HttpHead head;
    EXPECT_EQ(Get("/stall", body, head, options), kvhttp::kErrTimeout);
}

TEST_F(HttpGetTest, StallLimitEndsASilentBodyButNotASlowOne) {
    HttpGetOptions options;
    options.stallTimeoutMs = 100;
    std::string body;
    HttpHead head;
    EXPECT_EQ(Get("/stall", body, head, options), kvhttp::kErrTimeout);
    // The head did arrive, so it was the silence after it that ran into the limit.
    EXPECT_EQ(head.status, 200);
    // Pieces 20 ms apart keep it alive for longer than the limit in all.
    options.stallTimeoutMs = 500;
    peer_.Put("s.bin", std::string(40 * 1024, 's'));
    body.clear();
    EXPECT_EQ(Get("/slow/s.bin", body, head, options), kvhttp::kOk);
    EXPECT_EQ(body.size(), 40u * 1024);
}

TEST_F(HttpGetTest, RefusingHandlerEndsTheTransfer) {
    peer_.Put("r.bin", std::string(50000, 'r'));
    HttpHead head;
    // Called directly because the handler in Get would accept this head. The head is filled in
    // although its handler refuses it.
    const int result = HttpGet(
        peer_.Url("/r.bin"), HttpGetOptions(), [](const HttpHead&) { return false; },
        [](const char*, size_t) { return true; }, head);
    EXPECT_EQ(result, kvhttp::kErrRefused);
    EXPECT_EQ(head.status, 200);
}

TEST(HttpGetUrl, OnlyHttpUrlsAreFetched) {
    HttpHead head;
    // The https URL names the port that gives kErrConnect in the next test, so kErrBadUrl shows
    // that the scheme is refused before a connection is tried.
    for (const char* url : {"file:///etc/passwd", "https://127.0.0.1:1/", "ftp://x/", ""}) {
        EXPECT_EQ(HttpGet(url, HttpGetOptions(), nullptr, nullptr, head), kvhttp::kErrBadUrl)
            << url;
    }
}

TEST(HttpGetUrl, ClosedPortIsNoConnection) {
    HttpHead head;
    EXPECT_EQ(HttpGet("http://127.0.0.1:1/x", HttpGetOptions(), nullptr, nullptr, head),
              kvhttp::kErrConnect);
}

}  // namespace http_get_test
