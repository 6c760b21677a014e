#pragma once
// The four kinds of transmitter sessions.
enum EnSessionType {
    kTcpClientSession = 0,
    kTcpServerSession = 1,
    kUdpClientSession = 2,
    kUdpServerSession = 3,
};
