#pragma once
// The list form of message bodies: a list element with the attribute "Num" (the entries in
// this message) holding one "Item" per entry, each written and read by a list-item class.
// Readers take every "Item" in document order and never read "Num".
#include <string>
#include <utility>
#include <vector>

#include "Signalling/Codec/XmlElements.h"

namespace xmlcodec {

// One entry written by a fresh Item object into a new child of parent named name (an "Item",
// or a wrapper such as "DecOutTour").
template <typename Item, typename Entry>
void AppendEntry(TiXmlElement* parent, const char* name, const Entry& entry) {
    Item item;
    item.Entry() = entry;
    item.SetTarget(AppendElement(parent, name));
    item.BuildDocument();
}

// Every entry as a child of parent named name, in list order.
template <typename Item, typename Entry>
void AppendEntries(TiXmlElement* parent, const char* name, const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) AppendEntry<Item>(parent, name, entry);
}

// One entry of Item's kind read from element (an "Item" or a wrapper) and appended.
template <typename Item, typename Entry>
void ReadEntry(TiXmlElement* element, std::vector<Entry>& entries) {
    Item item;
    item.SetTarget(element);
    item.ReadDocument();
    entries.push_back(std::move(item.Entry()));
}

// Every child of parent named name, in document order (the "Item" children of a list, or
// repeated wrappers side by side).
template <typename Item, typename Entry>
void ReadNamed(TiXmlElement* parent, const char* name, std::vector<Entry>& entries) {
    for (TiXmlElement* element = FirstChild(parent, name); element != nullptr;
         element = NextSibling(element, name)) {
        ReadEntry<Item>(element, entries);
    }
}

// The usual list: left out when there is no entry.
template <typename Item, typename Entry>
void WriteList(TiXmlElement* parent, const char* name, const std::vector<Entry>& entries) {
    if (entries.empty()) return;
    AppendEntries<Item>(AppendList(parent, name, entries.size()), "Item", entries);
}

// The lists that are written even when empty (then "Num" is "0" and the element has no
// child).
template <typename Item, typename Entry>
void WriteListAlways(TiXmlElement* parent, const char* name, const std::vector<Entry>& entries) {
    AppendEntries<Item>(AppendList(parent, name, entries.size()), "Item", entries);
}

// Appends the entries of the list element name; false, and nothing appended, when parent
// has no such element.
template <typename Item, typename Entry>
bool ReadList(TiXmlElement* parent, const char* name, std::vector<Entry>& entries) {
    TiXmlElement* list = FirstChild(parent, name);
    if (list == nullptr) return false;
    ReadNamed<Item>(list, "Item", entries);
    return true;
}

// ReadList, and then count the entries it holds, which is the item count of a list message
// (left as it was when the list element is missing).
template <typename Item, typename Entry>
void ReadCountedList(TiXmlElement* parent, const char* name, std::vector<Entry>& entries,
                     int& count) {
    if (ReadList<Item>(parent, name, entries)) count = static_cast<int>(entries.size());
}

// Whether a list of texts carries the attribute "Num".
enum class TextListForm { kCounted, kPlain };

// A list of texts, one element entryName per text directly inside the list element (no
// "Item"); left out when there is no text.
inline void WriteTextList(TiXmlElement* parent, const char* name, const char* entryName,
                          const std::vector<std::string>& texts, TextListForm form) {
    if (texts.empty()) return;
    TiXmlElement* list = form == TextListForm::kCounted ? AppendList(parent, name, texts.size())
                                                        : AppendElement(parent, name);
    for (const std::string& text : texts) AppendText(list, entryName, text);
}

// Appends the text of every entryName child of the list element name, in document order;
// children without text are skipped.
inline void ReadTextList(TiXmlElement* parent, const char* name, const char* entryName,
                         std::vector<std::string>& texts) {
    TiXmlElement* list = FirstChild(parent, name);
    for (TiXmlElement* entry = FirstChild(list, entryName); entry != nullptr;
         entry = NextSibling(entry, entryName)) {
        const char* text = ElementText(entry);
        if (text != nullptr) texts.emplace_back(text);
    }
}

}  // namespace xmlcodec
