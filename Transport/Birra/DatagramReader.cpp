/*
 * Waits in poll on a data socket and a wake descriptor, then drains the socket with recvmmsg into
 * buffers allocated once per reader. Each datagram is passed to the sink as a pointer into those
 * buffers, so it is valid only until the next batch overwrites it. The buffers are reused without
 * a lock, so one reader serves one thread at a time.
 */
#include "Transport/Birra/DatagramReader.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

struct DatagramReader::Buffers {
    // Left uninitialised: pages that no datagram reaches are never made resident.
    Buffers() : storage(new char[static_cast<size_t>(kBatch) * kMaxDatagram]) {
        for (int i = 0; i < kBatch; ++i) {
            iov[i].iov_base = storage.get() + static_cast<size_t>(i) * kMaxDatagram;
            iov[i].iov_len = kMaxDatagram;
        }
    }
    std::unique_ptr<char[]> storage;
    iovec iov[kBatch];
    sockaddr_in from[kBatch];
    mmsghdr messages[kBatch];
};

DatagramReader::DatagramReader() : buffers_(new Buffers) {}

DatagramReader::~DatagramReader() = default;

DatagramReader::Result DatagramReader::Read(int fd, int wakeFd, int timeoutMs, const Sink& sink,
                                            const BatchEnd& batchEnd) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const int ready = poll(fds, 2, timeoutMs);
    if (ready == 0) return Result::kTimeout;
    if (ready < 0) return errno == EINTR ? Result::kTimeout : Result::kError;
    // Tested before the data, so a stop wins even while datagrams are waiting.
    if (fds[1].revents != 0) return Result::kWoken;
    if ((fds[0].revents & POLLIN) == 0) return Result::kError;

    Buffers& b = *buffers_;
    for (int batch = 0; batch < kMaxBatches; ++batch) {
        for (int i = 0; i < kBatch; ++i) {
            // The kernel writes the address length and flags back into the headers, so they are
            // rebuilt before each call.
            b.messages[i] = mmsghdr{};
            b.messages[i].msg_hdr.msg_iov = &b.iov[i];
            b.messages[i].msg_hdr.msg_iovlen = 1;
            b.messages[i].msg_hdr.msg_name = &b.from[i];
            b.messages[i].msg_hdr.msg_namelen = sizeof(sockaddr_in);
        }
        const int n = recvmmsg(fd, b.messages, kBatch, MSG_DONTWAIT, nullptr);
        if (n <= 0) return Result::kRead;
        bool any = false;
        for (int i = 0; i < n; ++i) {
            const int len = static_cast<int>(b.messages[i].msg_len);
            if (len <= 0) continue;
            sink(static_cast<const char*>(b.iov[i].iov_base), len, b.from[i]);
            any = true;
        }
        if (any) batchEnd();
        // A short batch means the socket is drained: 40 waiting datagrams come as 32 and 8, and
        // the 8 ends the read.
        if (n < kBatch) return Result::kRead;
    }
    return Result::kRead;
}
