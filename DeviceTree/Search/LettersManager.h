#pragma once
// CLettersManager: the pinyin letters table. It maps each Chinese character to its letter
// entries, read from "unicode_to_letter.txt" beside the program, and turns a GBK name into
// letter strings a keyword is compared with. One table serves the whole module for its life;
// readers never see a table being built.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CLettersManager {
public:
    static constexpr const char* kFileName = "unicode_to_letter.txt";
    // A longer line ends the reading there.
    static constexpr size_t kMaxLineLength = 63;

    // The module's table, made on first use and kept until the module ends.
    static std::shared_ptr<CLettersManager> GetInstance();

    CLettersManager();
    ~CLettersManager();
    CLettersManager(const CLettersManager&) = delete;
    CLettersManager& operator=(const CLettersManager&) = delete;

    // Reads the file beside the program once; nothing when already loaded.
    void Load();
    // Reads the file at path (GBK text) unless already loaded; the result is IsLoaded().
    bool LoadFile(const std::string& path);
    bool IsLoaded() const { return loaded_.load(); }

    // The entry of one double-byte GBK character, or null when it has none.
    const std::string* Entry(unsigned char lead, unsigned char trail) const;
    // Its entry's first letter, or 0 when it has none; searches ask this of every character.
    unsigned char Initial(unsigned char lead, unsigned char trail) const;
    // The entries of a UTF-16 code as its file line held them, last one first.
    std::vector<std::string> EntriesOf(uint16_t code) const;

    // For a lower-cased name: full takes each character's whole entry, initials its first
    // letter; other bytes go to both unchanged; a character without entry adds nothing.
    void ToLetters(const std::string& text, std::string& full, std::string& initials) const;
    // pieces and lengths get one element for each character that gave an initial: its entry
    // (or the byte itself) and its byte length in the name.
    void ToLettersWithLengths(const std::string& text, std::vector<std::string>& pieces,
                              std::string& initials, std::vector<int>& lengths) const;

private:
    struct Table;

    std::unique_ptr<Table> ReadFile(const std::string& path, bool* failed) const;
    void Publish(std::unique_ptr<Table> table);

    std::atomic<const Table*> table_{nullptr};
    std::atomic<bool> loaded_{false};
    std::mutex loadLock_;
    std::vector<std::unique_ptr<Table>> tables_;  // guarded by loadLock_; kept for readers
};
