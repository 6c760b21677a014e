#pragma once
// Light readers that sort received MANSCDP bodies before the full XML codecs see them, and
// the byte helpers of the MANSRTSP writer. None keeps state.
#include <cstddef>
#include <string>

// The name of the first element after the XML declaration: the text between the first '<'
// after the first '>' and the '>' that follows it (attributes included). out is left as it
// is when the text is null or any of the three is missing.
void GetRootElementName(const char* text, std::string* out);

// Whether the word occurs in the text (plain, case-sensitive); false when either is null.
bool ContainsText(const char* text, const char* word);

// The content of the element named by the bare tag: cut between the first two occurrences
// of the tag name, whatever stands there. out is left as it is when either is null, the tag
// does not occur twice, or the two occurrences leave no room for "...>" and "</".
void GetChildText(const char* text, const char* tag, std::string* out);

// Copies count bytes to pos when source is not null; the position after them.
char* AppendBytes(char* pos, const void* source, size_t count);
// A zero-filled heap area (released with FreeIfSet), or null.
char* AllocZeroed(size_t size);
void FreeIfSet(void* area);

// atoi's reading (blanks, sign, digits up to the first other character, 0 for none), held
// within int: a peer's over-long number saturates instead of overflowing.
int TextToInt(const char* text);
long long TextToInt64(const char* text);
