#pragma once
// The SIP layer's logger "SipLayer": made by SipLayer::Init; until then writing does nothing.
#include <string>

namespace SipLayerLog {

constexpr int kInfo = 2;
constexpr int kWarn = 3;
constexpr int kError = 4;

// Creates the logger once; later calls keep the first.
void Open();
// text is GBK.
void Write(int level, const std::string& text);

}  // namespace SipLayerLog
