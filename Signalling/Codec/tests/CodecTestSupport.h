#pragma once
// Writing and reading through one message object, as the codec's callers do.
#include <gtest/gtest.h>

#include <string>
#include <utility>

template <typename Xml, typename Record>
std::string WriteBody(const Record& record) {
    Xml xml;
    xml.Cmd() = record;
    EXPECT_TRUE(xml.ToXml());
    return xml.GetXml();
}

template <typename Xml>
std::string WriteDefaultBody() {
    Xml xml;
    EXPECT_TRUE(xml.ToXml());
    return xml.GetXml();
}

// True and the record read; false leaves record as it was.
template <typename Xml, typename Record>
bool ReadBody(const std::string& body, Record& record) {
    Xml xml;
    xml.SetXml(body);
    if (!xml.FromXml()) return false;
    record = xml.Cmd();
    return true;
}

// The record read from body; fails the test when the body is refused.
template <typename Xml>
auto ReadOrFail(const std::string& body) {
    typename std::decay<decltype(Xml().Cmd())>::type record;
    EXPECT_TRUE(ReadBody<Xml>(body, record)) << body;
    return record;
}

// Our declarations, for writing expected bodies.
constexpr char kFullDecl[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";
constexpr char kShortDecl[] = "<?xml version=\"1.0\" ?>";
