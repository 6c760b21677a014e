#pragma once
// Reads the datagrams waiting on a socket in batches (recvmmsg) after blocking in poll
// until there are some, the wake event fires or the timeout passes.
#include <netinet/in.h>

#include <functional>
#include <memory>

class DatagramReader {
public:
    static constexpr int kMaxDatagram = 65535;
    static constexpr int kBatch = 32;
    // Batches read before Read returns although more wait, so that a sender flooding the
    // socket cannot keep its caller from seeing a stop.
    static constexpr int kMaxBatches = 64;

    enum class Result { kRead, kTimeout, kWoken, kError };
    using Sink = std::function<void(const char* data, int len, const sockaddr_in& from)>;
    using BatchEnd = std::function<void()>;

    DatagramReader();
    ~DatagramReader();
    DatagramReader(const DatagramReader&) = delete;
    DatagramReader& operator=(const DatagramReader&) = delete;

    // timeoutMs -1 waits without limit. Hands the waiting datagrams (at most kMaxBatches
    // batches of them) to the sink in arrival order (empty ones are skipped), calling batchEnd
    // after the datagrams of each recvmmsg that brought some.
    Result Read(int fd, int wakeFd, int timeoutMs, const Sink& sink, const BatchEnd& batchEnd);

private:
    struct Buffers;
    std::unique_ptr<Buffers> buffers_;
};
