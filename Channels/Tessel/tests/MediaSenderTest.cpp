// Media count only from the media server the answer names: a datagram with a stream's SSRC
// from another address reaches no stream.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>

#include "Channels/Tessel/tests/TesselFixture.h"

namespace kvtesseltest {
namespace media_sender_test {

constexpr auto kDeadline = std::chrono::seconds(20);

// One RTP packet (payload type 96, marker) with the text as its payload, from `fromIp`.
bool SendRtp(const char* fromIp, int toPort, uint32_t ssrc, uint16_t sequence,
             const std::string& text) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, fromIp, &from.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
        close(fd);
        return false;
    }
    std::string packet(12, '\0');
    packet[0] = static_cast<char>(0x80);
    packet[1] = static_cast<char>(0x80 | 96);
    packet[2] = static_cast<char>(sequence >> 8);
    packet[3] = static_cast<char>(sequence & 0xff);
    for (int i = 0; i < 4; ++i) packet[8 + i] = static_cast<char>(ssrc >> (24 - 8 * i));
    packet += text;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(toPort));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    const bool sent = sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to),
                             sizeof to) == static_cast<ssize_t>(packet.size());
    close(fd);
    return sent;
}

TEST(MediaSenderTest, DatagramsWithAStreamsSsrcFromAnotherAddressReachNoStream) {
    TesselFixture fixture(1);
    std::string error;
    ASSERT_TRUE(fixture.Start(&error)) << error;
    ASSERT_GE(fixture.Login(), 0);
    // Packets one by one, so that a lone packet is delivered as it is.
    ASSERT_EQ(fixture.Tessel().SetReceiveDataMode(false), 0);
    const long handle = fixture.Tessel().OpenRealStream(kCamera, false);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(fixture.Probe().WaitForFrames(handle, 1, kDeadline));

    kvtest::ReceivedRequest invite;
    ASSERT_TRUE(fixture.Platform().WaitForRequest(
        [](const kvtest::ReceivedRequest& r) { return r.method == "INVITE"; }, kDeadline, &invite));
    std::smatch port;
    ASSERT_TRUE(std::regex_search(invite.body, port, std::regex("m=video (\\d+)")));
    const auto streams = fixture.Platform().Streams();
    ASSERT_EQ(streams.size(), 1u);

    fixture.Probe().WatchFor("FOREIGN-SENDER");
    fixture.Probe().WatchFor("SERVER-ADDRESS");
    // From 127.0.0.2 first, then from the server's address on another port (as behind NAT).
    ASSERT_TRUE(SendRtp("127.0.0.2", std::stoi(port[1]), streams[0].ssrc, 1, "FOREIGN-SENDER"));
    ASSERT_TRUE(SendRtp("127.0.0.1", std::stoi(port[1]), streams[0].ssrc, 2, "SERVER-ADDRESS"));
    ASSERT_TRUE(
        fixture.Probe().WaitFor([&] { return fixture.Probe().Saw("SERVER-ADDRESS"); }, kDeadline));
    EXPECT_FALSE(fixture.Probe().Saw("FOREIGN-SENDER"));
}

}  // namespace kvtesseltest

}  // namespace media_sender_test
