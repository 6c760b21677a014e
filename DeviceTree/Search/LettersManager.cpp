/*
 * Reads a text file of letter entries by character code and answers letter lookups for GBK byte
 * pairs. LoadFile has ReadFile fill a Table that no reader can see yet; IndexByGbk turns its map
 * by UTF-16 code into flat arrays, and Publish then makes the finished table current through an
 * atomic pointer. Lookups take no lock: they load that pointer and index an array. Until a table
 * is published they find nothing, and ToLetters then drops double-byte characters.
 */
#include "DeviceTree/Search/LettersManager.h"

#include <cstdlib>
#include <fstream>

#include "Platform/Win/CodePage.h"
#include "Platform/Win/Paths.h"

namespace {

constexpr int kLeadFirst = 0x81;
constexpr int kTrailFirst = 0x40;
constexpr int kTrailCount = 0xFF - kTrailFirst;

// Gives each lead byte from 0x81 to 0xFE a row of 191 slots, one for each trail byte from 0x40 to
// 0xFE. For 0xB0 0xA1 the slot is 47 * 191 + 97 = 9074. A byte outside these ranges gives -1,
// which callers must test before they index an array.
int GbkSlot(unsigned char lead, unsigned char trail) {
    if (lead < kLeadFirst || lead == 0xFF || trail < kTrailFirst || trail == 0xFF) return -1;
    return (lead - kLeadFirst) * kTrailCount + (trail - kTrailFirst);
}

// The entries of a line after its code, split at every comma, the last entry first.
std::vector<std::string> SplitEntries(std::string rest) {
    std::vector<std::string> entries;
    // rest still begins with the space that followed the code: " zhong,chong" gives "chong" first,
    // then "zhong" with the space cut off.
    while (!rest.empty()) {
        const size_t comma = rest.rfind(',');
        if (comma == std::string::npos) {
            entries.push_back(rest.substr(1));  // after the space
            break;
        }
        entries.push_back(rest.substr(comma + 1));
        rest.erase(comma);
    }
    return entries;
}

}  // namespace

struct CLettersManager::Table {
    std::map<uint16_t, std::vector<std::string>> letterMap;
    // By GBK code: the index of the character's entry in entries, -1 for none.
    std::vector<int32_t> byGbk;
    std::vector<unsigned char> initialByGbk;  // 0 for none
    std::vector<std::string> entries;

    void IndexByGbk() {
        byGbk.assign(static_cast<size_t>(0xFF - kLeadFirst) * kTrailCount, -1);
        initialByGbk.assign(byGbk.size(), 0);
        for (const auto& [code, list] : letterMap) {
            // Only the line's last entry, which SplitEntries put first, is indexed. An empty one
            // is left out, so callers of Entry can take front() of the string it points to.
            if (list.empty() || list.front().empty()) continue;
            std::string gbk;
            // A code without a double-byte form gets no slot here, but EntriesOf still finds it in
            // letterMap.
            if (!kvwin::Utf16ToAnsi(std::u16string(1, static_cast<char16_t>(code)), gbk) ||
                gbk.size() != 2)
                continue;
            const int slot =
                GbkSlot(static_cast<unsigned char>(gbk[0]), static_cast<unsigned char>(gbk[1]));
            if (slot < 0) continue;
            byGbk[slot] = static_cast<int32_t>(entries.size());
            initialByGbk[slot] = static_cast<unsigned char>(list.front().front());
            entries.push_back(list.front());
        }
    }
};

std::shared_ptr<CLettersManager> CLettersManager::GetInstance() {
    static const std::shared_ptr<CLettersManager> instance = std::make_shared<CLettersManager>();
    return instance;
}

CLettersManager::CLettersManager() = default;
// Defined here, where Table is a complete type, because destroying tables_ deletes Table objects.
CLettersManager::~CLettersManager() = default;

void CLettersManager::Load() {
    if (loaded_) return;
    const std::string folder = kvwin::GetProgramFolder();
    if (folder.empty()) return;
    LoadFile(folder + "/" + kFileName);
}

bool CLettersManager::LoadFile(const std::string& path) {
    std::lock_guard<std::mutex> guard(loadLock_);
    // Tested again under the lock, since another thread may have finished loading after Load made
    // its own test.
    if (loaded_) return true;
    bool failed = false;
    std::unique_ptr<Table> table = ReadFile(path, &failed);
    if (table == nullptr) return false;
    const bool usable = !table->letterMap.empty();
    // What was read before a bad line is used, though the load counts as failed.
    if (usable) Publish(std::move(table));
    // After a bad line loaded_ stays false, so a later call reads the file again and can publish a
    // newer table over the partial one.
    loaded_ = usable && !failed;
    return loaded_;
}

std::unique_ptr<CLettersManager::Table> CLettersManager::ReadFile(const std::string& path,
                                                                  bool* failed) const {
    std::string fsPath;
    if (!kvwin::AnsiFileSystemPath(path.c_str(), fsPath)) return nullptr;
    std::ifstream file(fsPath);
    if (!file) return nullptr;
    auto table = std::make_unique<Table>();
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Unlike a line without a space, this ends the reading without setting failed, so the load
        // can still count as done.
        if (line.size() > kMaxLineLength) break;
        const size_t space = line.find(' ');
        if (space == std::string::npos) {  // an empty line too
            *failed = true;
            break;
        }
        const auto code = static_cast<uint16_t>(
            std::strtoul(line.substr(0, space).c_str(), nullptr, 16) & 0xFFFF);
        // emplace keeps the first line when a code occurs twice.
        table->letterMap.emplace(code, SplitEntries(line.substr(space)));
    }
    table->IndexByGbk();
    return table;
}

void CLettersManager::Publish(std::unique_ptr<Table> table) {
    // The release store pairs with the acquire loads in the lookups: a reader that sees the
    // pointer also sees the filled table. Earlier tables stay in tables_ because Entry hands out
    // pointers into them. LoadFile calls this with loadLock_ held.
    table_.store(table.get(), std::memory_order_release);
    tables_.push_back(std::move(table));
}

const std::string* CLettersManager::Entry(unsigned char lead, unsigned char trail) const {
    const Table* table = table_.load(std::memory_order_acquire);
    if (table == nullptr) return nullptr;
    const int slot = GbkSlot(lead, trail);
    if (slot < 0) return nullptr;
    const int32_t index = table->byGbk[slot];
    return index < 0 ? nullptr : &table->entries[index];
}

unsigned char CLettersManager::Initial(unsigned char lead, unsigned char trail) const {
    const Table* table = table_.load(std::memory_order_acquire);
    if (table == nullptr) return 0;
    const int slot = GbkSlot(lead, trail);
    return slot < 0 ? 0 : table->initialByGbk[slot];
}

std::vector<std::string> CLettersManager::EntriesOf(uint16_t code) const {
    const Table* table = table_.load(std::memory_order_acquire);
    if (table == nullptr) return {};
    const auto found = table->letterMap.find(code);
    return found == table->letterMap.end() ? std::vector<std::string>() : found->second;
}

void CLettersManager::ToLetters(const std::string& text, std::string& full,
                                std::string& initials) const {
    full.clear();
    initials.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            full += static_cast<char>(byte);
            initials += static_cast<char>(byte);
            continue;
        }
        // A lead byte that ends the text gets trail 0, which GbkSlot rejects, so it adds nothing.
        const auto trail = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        ++i;
        if (const std::string* entry = Entry(byte, trail)) {
            full += *entry;
            initials += entry->front();
        }
    }
}

void CLettersManager::ToLettersWithLengths(const std::string& text,
                                           std::vector<std::string>& pieces, std::string& initials,
                                           std::vector<int>& lengths) const {
    pieces.clear();
    initials.clear();
    lengths.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            initials += static_cast<char>(byte);
            pieces.emplace_back(1, static_cast<char>(byte));
            lengths.push_back(1);
            continue;
        }
        const auto trail = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        ++i;
        // The three outputs grow together, so one index serves them all. A character without an
        // entry is missing from each, and lengths may then add up to less than the size of the
        // text.
        if (const std::string* entry = Entry(byte, trail)) {
            pieces.push_back(*entry);
            initials += entry->front();
            lengths.push_back(2);
        }
    }
}
