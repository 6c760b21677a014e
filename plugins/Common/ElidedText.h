#pragma once
// A text fitted to a width by leaving out its middle: a path keeps its first folders and its
// file name, which is what the operator looks for. GBK characters are never split.
#include <functional>
#include <string>

namespace plugincommon {

// The text itself when measure(text) is within width; otherwise as many of its first and last
// characters as fit around "...", the end taking the spare one.
std::string ElideMiddle(const std::string& text, long width,
                        const std::function<long(const std::string&)>& measure);

}  // namespace plugincommon
