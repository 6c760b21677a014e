#pragma once
// Received bodies are outside input: before a body reaches the XML parser, which descends
// recursively, it must be no larger than the SIP layer passes on and nested no deeper than
// any message of the platform is.
#include <cstddef>
#include <string>

constexpr size_t kMaxMessageBodySize = 1024 * 1024;
constexpr int kMaxMessageBodyDepth = 64;
// The longest time text a query's time conditions take.
constexpr size_t kMaxQueryTimeLength = 64;

// The deepest element nesting the parser could reach in the text, counted the way it reads
// start tags, end tags, attribute values, comments, CDATA sections, declarations and other
// markup; the count stops once it passes limit.
int MessageBodyDepth(const char* text, size_t length, int limit);

bool IsBodyWithinLimits(const std::string& body);
