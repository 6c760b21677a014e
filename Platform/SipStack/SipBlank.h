#pragma once

namespace kvsip {

// The white space SIP allows around header names and values.
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace kvsip
