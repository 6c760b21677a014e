/*
 * Translates between numbers and the words used for them in XML. Each pair of public functions
 * shares one table and differs only in the direction of the search, so a new word needs just one
 * new table row.
 */
#include "Signalling/Codec/ValueTables.h"

#include <cstring>

namespace {

struct Word {
    int value;
    const char* text;
};

constexpr Word kOnOff[] = {{0, "OFF"}, {1, "ON"}};
constexpr Word kResult[] = {{0, "ERROR"}, {1, "OK"}};
// Rows are matched by value, not by index: 4 finds "schedule" although it stands at index 3.
constexpr Word kRecordType[] = {
    {0, "none"}, {1, "manual"}, {2, "alarm"}, {4, "schedule"}, {7, "all"}};
constexpr Word kOnlineStatus[] = {{0, "OFFLINE"}, {1, "ONLINE"}};

template <size_t N>
std::string ToText(const Word (&table)[N], int value) {
    for (const Word& word : table) {
        if (word.value == value) return word.text;
    }
    return std::string();
}

template <size_t N>
int ToValue(const Word (&table)[N], const char* text) {
    // strcmp must not be given a null pointer, so this test comes first.
    if (text == nullptr) return -1;
    for (const Word& word : table) {
        if (std::strcmp(word.text, text) == 0) return word.value;
    }
    // No table holds -1, so an unknown word stays distinct from a real 0 such as "OFF".
    return -1;
}

}  // namespace

std::string OnOffToString(int value) { return ToText(kOnOff, value); }
int StringToOnOff(const char* text) { return ToValue(kOnOff, text); }

std::string ResultToString(int value) { return ToText(kResult, value); }
int StringToResult(const char* text) { return ToValue(kResult, text); }

std::string RecordTypeToString(int value) { return ToText(kRecordType, value); }
int StringToRecordType(const char* text) { return ToValue(kRecordType, text); }

std::string OnlineStatusToString(int value) { return ToText(kOnlineStatus, value); }
int StringToOnlineStatus(const char* text) { return ToValue(kOnlineStatus, text); }
