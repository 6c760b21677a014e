#pragma once
// Reading single elements of the bodies the library sent.
#include <string>

namespace kvsokeltest {

// The text after the first <name> up to the next </name> (or the end); "(none)" when the body
// lacks <name>.
std::string ElementOrNone(const std::string& body, const std::string& name);
// The body's SN; 0 when it has none.
int SnOf(const std::string& body);

}  // namespace kvsokeltest
