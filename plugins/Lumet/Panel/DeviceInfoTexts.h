#pragma once
// The texts of the device information dialog made from the codes of a camera record and its
// asset record, and the ping of a camera's address.
#include <string>
#include <vector>

namespace lumet {

std::string AccessTypeName(int code);
std::string CameraKindName(int code);
std::string ResolutionName(int code);
// The leading digits of the record's vendor text, 0 when there are none.
int EncoderVendorCode(const std::string& vendorText);
std::string EncoderVendorName(int code);
std::string AssetKindName(int code);
std::string AssetStateName(int code);
// Six decimals, as "%f" writes them in the C locale.
std::string CoordinateText(double value);

// The ping of a dotted IPv4 address, as argv: only an address that inet_pton takes and that
// reads back the same, so that nothing else reaches the program's arguments. Empty otherwise.
std::vector<std::string> PingArguments(const std::string& address);

}  // namespace lumet
