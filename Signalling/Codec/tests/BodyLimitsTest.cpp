/*
 * Checks the size and depth limits a message body must meet before TinyXML parses it. Depth is
 * counted by a scan over the raw text, while TinyXML parses nested elements by recursion, so the
 * scan must never count fewer levels than the parser enters. Handmade bodies test the limits and
 * markup that could mislead the scan, random ones compare it with the parsed tree, and the last
 * test goes through MessageDocument itself.
 */
#include "Signalling/Codec/BodyLimits.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <random>
#include <string>
#include <vector>

#include "Signalling/Codec/MessageDocument.h"

namespace {

std::string Nested(int depth, const std::string& open = "<a>", const std::string& close = "</a>") {
    std::string body;
    for (int i = 0; i < depth; ++i) body += open;
    for (int i = 0; i < depth; ++i) body += close;
    return body;
}

int Depth(const std::string& body) {
    return MessageBodyDepth(body.data(), body.size(), kMaxMessageBodyDepth);
}

// Counts elements alone, so comments and text add no level: a document holding just <a><b/></a>
// gives 2, an empty one 0.
int TreeDepth(const TiXmlNode* node) {
    int deepest = 0;
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        if (child->ToElement()) deepest = std::max(deepest, 1 + TreeDepth(child));
    }
    return deepest;
}

TEST(BodyLimitsTest, AcceptsBodiesUpToTheDepthLimit) {
    EXPECT_TRUE(IsBodyWithinLimits("<?xml version=\"1.0\" ?><Notify><CmdType>Keepalive</CmdType>"
                                   "<List Num=\"1\"><Item><a/></Item></List></Notify>"));
    EXPECT_TRUE(IsBodyWithinLimits(Nested(kMaxMessageBodyDepth)));
    EXPECT_FALSE(IsBodyWithinLimits(Nested(kMaxMessageBodyDepth + 1)));
    // Siblings do not add up.
    std::string wide = "<r>";
    for (int i = 0; i < 10000; ++i) wide += "<a x='1'><b/></a>";
    EXPECT_TRUE(IsBodyWithinLimits(wide + "</r>"));
}

TEST(BodyLimitsTest, RefusesBodiesOverTheSizeLimit) {
    std::string body = "<r>" + std::string(kMaxMessageBodySize, 'x') + "</r>";
    EXPECT_FALSE(IsBodyWithinLimits(body));
    // The body was 7 bytes over; the cut drops the end tag too, so this check does not ask for
    // well-formed text.
    body.resize(kMaxMessageBodySize);
    EXPECT_TRUE(IsBodyWithinLimits(body));
}

TEST(BodyLimitsTest, MarkupThatLooksLikeAnEndTagDoesNotHideADescent) {
    const int deep = 200;
    const std::vector<std::string> disguises = {
        "<a x=\"/>\">", "<a x='</a>'>", "<a><!--</a>-->", "<a><![CDATA[</a>]]>",
        "<a><?xml version=\"</a>\"?>", "<a><?XML encoding='</a>'?>", "<a x=\"/>\"  >",
        "<a x = \"</a></a>\" y='/>'>",
    };
    // No disguise closes its element. Taking the hidden end for a real one would cancel each
    // descent and keep the count near zero.
    for (const std::string& open : disguises) {
        std::string body;
        for (int i = 0; i < deep; ++i) body += open;
        EXPECT_GT(Depth(body), kMaxMessageBodyDepth) << open;
        EXPECT_FALSE(IsBodyWithinLimits(body)) << open;
    }
}

TEST(BodyLimitsTest, SelfClosedAndSkippedMarkupDoesNotCount) {
    std::string body = "<r>";
    for (int i = 0; i < 1000; ++i) body += "<a/><b x='<c>'/><!-- <d> --><![CDATA[<e>]]><!DOCTYPE f>";
    EXPECT_EQ(Depth(body + "</r>"), 2);
}

TEST(BodyLimitsTest, NeverCountsLessThanTheParserDescends) {
    const std::vector<std::string> pieces = {
        "<a>", "</a>", "<a/>", "<b x=\"", "\"", "'", "<b x='", "=", " ", "/", ">", "<!--",
        "-->", "<![CDATA[", "]]>", "<?xml version=\"", "?>", "<!", "t", "&#x41;", "<", "</b>",
    };
    // The fixed seed repeats the same bodies on each run with the same standard library.
    std::mt19937 random(12345);
    std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
    for (int round = 0; round < 20000; ++round) {
        std::string body;
        for (int i = 0; i < 24; ++i) body += pieces[pick(random)];
        TiXmlDocument document;
        document.Parse(body.c_str(), nullptr, TIXML_ENCODING_LEGACY);
        // Counting too many levels merely refuses a body; counting too few would let the parser
        // recurse past the limit. Broken bodies count with whatever tree the parser left.
        ASSERT_GE(Depth(body), TreeDepth(&document)) << body;
    }
}

TEST(BodyLimitsTest, ADeepBodyFailsToParseInsteadOfExhaustingTheStack) {
    MessageDocument document;
    document.SetText(Nested(200000, "<Notify>", "</Notify>"));
    EXPECT_FALSE(document.Parse("Notify"));
    document.SetText(Nested(3, "<Notify>", "</Notify>"));
    EXPECT_TRUE(document.Parse("Notify"));
}

}  // namespace
