#include "plugins/Common/ElidedText.h"

#include <vector>

namespace plugincommon {

namespace {

constexpr const char* kEllipsis = "...";

// Where each GBK character of the text starts.
std::vector<size_t> CharStarts(const std::string& text) {
    std::vector<size_t> starts;
    for (size_t at = 0; at < text.size();) {
        starts.push_back(at);
        const auto lead = static_cast<unsigned char>(text[at]);
        at += lead >= 0x81 && lead <= 0xFE && at + 1 < text.size() ? 2 : 1;
    }
    return starts;
}

}  // namespace

std::string ElideMiddle(const std::string& text, long width,
                        const std::function<long(const std::string&)>& measure) {
    if (measure(text) <= width) return text;
    const std::vector<size_t> starts = CharStarts(text);
    size_t head = 0, tail = 0;  // characters kept at each end
    const auto joined = [&](size_t h, size_t t) {
        const size_t tailAt = t == 0 ? text.size() : starts[starts.size() - t];
        return text.substr(0, h == 0 ? 0 : starts[h]) + kEllipsis + text.substr(tailAt);
    };
    // One character more at the end, then at the front, while the two still fit.
    bool grew = true;
    while (grew && head + tail < starts.size()) {
        grew = false;
        for (int side = 0; side < 2 && head + tail < starts.size(); ++side) {
            const size_t h = head + (side == 1 ? 1 : 0), t = tail + (side == 0 ? 1 : 0);
            if (measure(joined(h, t)) > width) continue;
            head = h;
            tail = t;
            grew = true;
        }
    }
    return joined(head, tail);
}

}  // namespace plugincommon
