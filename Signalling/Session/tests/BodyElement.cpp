/*
 * Finds elements by plain text search, so a tag with attributes is not matched.
 */
#include "Signalling/Session/tests/BodyElement.h"

#include <cstdlib>

namespace kvsokeltest {

std::string ElementOrNone(const std::string& body, const std::string& name) {
    size_t open = body.find("<" + name + ">");
    if (open == std::string::npos) return "(none)";
    open += name.size() + 2;
    // Without a closing tag, npos - open still exceeds what is left, so substr runs to the end.
    return body.substr(open, body.find("</" + name + ">", open) - open);
}

int SnOf(const std::string& body) { return std::atoi(ElementOrNone(body, "SN").c_str()); }

}  // namespace kvsokeltest
