#pragma once
// The SIP layer's log written to a file of a temporary folder while alive, so that tests
// can read what it logged (as UTF-8, one "LEVEL text" a line).
#include <string>

#include "Testing/Support/TempFolder.h"

namespace kvsession {

class SipLogFile {
public:
    SipLogFile();
    ~SipLogFile();  // the layer logs nothing again
    SipLogFile(const SipLogFile&) = delete;
    SipLogFile& operator=(const SipLogFile&) = delete;

    std::string Text() const;
    bool Contains(const std::string& utf8) const { return Text().find(utf8) != std::string::npos; }

private:
    kvtest::TempFolder folder_;
};

}  // namespace kvsession
