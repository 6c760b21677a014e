/*
 * Redirects the SipLayer logger to a file in a temporary folder by writing a properties file and
 * loading it through KvLogger; the destructor loads a second one that turns the logger off.
 */
#include "Signalling/Session/SipLayer/tests/SipLogFile.h"

#include <fstream>
#include <sstream>

#include "Platform/KvLogger/KvLogger.h"
#include "Signalling/Session/SipLayer/SipLayer.h"

namespace kvsession {
namespace {

void Configure(const std::string& path, const std::string& properties) {
    // The temporary stream closes at the end of this statement, so the properties are on disk
    // before Init reads them.
    std::ofstream(path) << properties;
    KvLogger::Init(path.c_str());
}

}  // namespace

SipLogFile::SipLogFile() {
    SipLayer::Init();
    Configure(folder_.File("log.properties"),
              "log4j.logger.SipLayer=DEBUG, F\n"
              "log4j.additivity.SipLayer=false\n"
              "log4j.appender.F=org.apache.log4j.FileAppender\n"
              "log4j.appender.F.File=" +
                  folder_.File("sip.log") +
                  "\n"
                  "log4j.appender.F.Encoding=UTF-8\n"
                  "log4j.appender.F.ImmediateFlush=true\n"
                  "log4j.appender.F.layout=org.apache.log4j.PatternLayout\n"
                  "log4j.appender.F.layout.ConversionPattern=%p %m%n\n");
}

SipLogFile::~SipLogFile() {
    Configure(folder_.File("off.properties"), "log4j.logger.SipLayer=OFF\n");
}

std::string SipLogFile::Text() const {
    // Opened afresh on each call, so later lines are seen; a missing file gives an empty string.
    std::ifstream in(folder_.File("sip.log"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace kvsession
