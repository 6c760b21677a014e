#pragma once
// IPv4 address texts and the local machine's addresses.
#include <cstdint>
#include <string>
#include <vector>

// Strict dotted IPv4: 7 to 15 characters, exactly four parts of 1 to 3 digits, each at most
// 255 (leading zeros allowed). Nothing else may follow.
bool IsValidIPAddress(const char* text);
// The login dialog's check: as strict, but a part whose value is 0 must be written "0".
bool IsValidIpText(const std::string& text);
// 1025 to 65534.
bool IsValidPort(int port);
// Host byte order in, "a.b.c.d" out.
std::string IpToDottedString(uint32_t hostOrderAddress);
// Appends the IPv4 addresses of the local interfaces, non-loopback ones first.
bool GetLocalIpList(std::vector<std::string>& list);
// The first address of that list into a buffer of at least 16 characters; the buffer is
// left as it was when there is none.
bool GetFirstLocalIp(char* buffer);
