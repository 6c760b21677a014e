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

// A 20-character device id, and one of 21 characters (one too many for the id fields).
constexpr char kId[] = "34020000001320000001";
constexpr char kId21[] = "340200000013200000012";

// A body as the codec wrote it and as it must read, under the case's name.
struct BodyCase {
    const char* name;
    std::string written;
    std::string expected;
};

// Our declarations, for writing expected bodies.
constexpr char kFullDecl[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";
constexpr char kShortDecl[] = "<?xml version=\"1.0\" ?>";
