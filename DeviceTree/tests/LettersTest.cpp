// The letters file as it is read, the conversions of names, and the table the build made
// from Unihan, checked against the Unihan file read apart from the generator.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <memory>

#include "DeviceTree/Search/LettersManager.h"
#include "DeviceTree/Search/LoadTranslateResThread.h"

namespace letters_test {

// A letters file written by the test, read into a table of its own.
class LettersFile {
public:
    // Binary mode keeps the bytes as given, which the carriage-return case depends on. The stream
    // is a temporary, so the file is flushed and closed before the constructor returns.
    explicit LettersFile(const std::string& content) {
        path_ = dir_.path().toStdString() + "/unicode_to_letter.txt";
        std::ofstream(path_, std::ios::binary) << content;
    }
    // Hands the table back even when loading failed, so that a test can check which lines were
    // taken in before the failure.
    std::unique_ptr<CLettersManager> Read(bool* loaded = nullptr) const {
        auto table = std::make_unique<CLettersManager>();
        const bool ok = table->LoadFile(path_);
        if (loaded != nullptr) *loaded = ok;
        return table;
    }

private:
    // Deletes the directory when this object goes. The tests call Read on a temporary, which works
    // because the temporary lives to the end of that statement and the table no longer needs the
    // file after it.
    QTemporaryDir dir_;
    std::string path_;
};

// 北 5317, 京 4EAC, 东 4E1C, 站 7AD9.
constexpr const char* kBeijingLines = "5317 bei\n4EAC jing\n4E1C dong\n7AD9 zhan\n";

std::string Entry(const CLettersManager& table, const char* character) {
    const std::string* entry = table.Entry(static_cast<unsigned char>(character[0]),
                                           static_cast<unsigned char>(character[1]));
    return entry == nullptr ? "<none>" : *entry;
}

// EntriesOf lists a line's readings from last to first, so its front is the same reading that
// Entry returns.
TEST(LettersFile, LastEntryOfALineWinsAndTheListIsReversed) {
    bool loaded = false;
    auto table = LettersFile("884C hang,xing\n").Read(&loaded);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(Entry(*table, "行"), "xing");
    EXPECT_EQ(table->EntriesOf(0x884C), (std::vector<std::string>{"xing", "hang"}));
}

// Between lines the rule is the opposite of the one within a line: a later line for a code already
// read changes nothing.
TEST(LettersFile, FirstLineOfACodeWins) {
    auto table = LettersFile("5317 bei\n5317 pei\n").Read();
    EXPECT_EQ(Entry(*table, "北"), "bei");
}

TEST(LettersFile, ReadingRulesAtTheEdges) {
    struct Case {
        const char* name;
        std::string content;
        bool loaded;
        const char* beiEntry;   // 北, on the first line
        // A null pointer here means that the entry is not checked.
        const char* jingEntry;  // 京, on a later line
    };
    // Five characters of code and space plus 59 letters make 64, one over the limit; the case with
    // 58 letters makes exactly 63.
    const std::string longLine = "4EAC " + std::string(59, 'j') + "\n";  // 64 characters
    // In the failing cases 北 keeps its entry, since lines before the bad one stay in the table.
    // For "15317x" the hex digits are read up to the x, and the low 16 bits of 15317 are 5317,
    // which is 北 again.
    const Case cases[] = {
        {"empty line stops reading and fails", "5317 bei\n\n4EAC jing\n", false, "bei", "<none>"},
        {"line without space fails", "5317 bei\n4EACjing\n", false, "bei", "<none>"},
        {"over 63 characters ends silently", "5317 bei\n" + longLine, true, "bei", "<none>"},
        {"63 characters are read", "5317 bei\n4EAC " + std::string(58, 'j') + "\n", true, "bei",
         nullptr},
        {"carriage returns stripped", "5317 bei\r\n4EAC jing\r\n", true, "bei", "jing"},
        {"end of file is no empty line", "5317 bei\n4EAC jing", true, "bei", "jing"},
        {"code read up to the first non-digit, low 16 bits", "15317x bei\n4EAC jing\n", true, "bei",
         "jing"},
    };
    for (const Case& c : cases) {
        bool loaded = false;
        auto table = LettersFile(c.content).Read(&loaded);
        EXPECT_EQ(loaded, c.loaded) << c.name;
        EXPECT_EQ(Entry(*table, "北"), c.beiEntry) << c.name;
        if (c.jingEntry != nullptr) {
            EXPECT_EQ(Entry(*table, "京"), c.jingEntry) << c.name;
        }
    }
}

TEST(LettersFile, MissingFileLeavesTheTableUnloaded) {
    CLettersManager table;
    EXPECT_FALSE(table.LoadFile("/nonexistent/unicode_to_letter.txt"));
    // B1 B1 is 北. A lookup in a table that was never filled gives null like that of any unknown
    // character.
    EXPECT_EQ(table.Entry(0xB1, 0xB1), nullptr);
}

TEST(LettersConversion, LatinNamesConvertToThemselves) {
    auto table = LettersFile(kBeijingLines).Read();
    std::string full, initials;
    table->ToLetters("cam-12", full, initials);
    EXPECT_EQ(full, "cam-12");
    EXPECT_EQ(initials, "cam-12");
    std::vector<std::string> pieces;
    std::vector<int> lengths;
    table->ToLettersWithLengths("cam-12", pieces, initials, lengths);
    // The parentheses matter: they make six ones, while braces would make the two values 6 and 1.
    EXPECT_EQ(lengths, std::vector<int>(6, 1));
    EXPECT_EQ(pieces.size(), 6u);
}

// The full letters join whole readings and the initials take the first letter of each; 1 passes
// through as itself and 号 adds nothing. The lengths are those of the source characters in bytes,
// not of their readings: 2, 2, 1 for 北京a.
TEST(LettersConversion, ChineseNamesGiveFullLettersInitialsAndLengths) {
    auto table = LettersFile(kBeijingLines).Read();
    std::string full, initials;
    table->ToLetters("北京东站1号", full, initials);  // 号 has no entry here
    EXPECT_EQ(full, "beijingdongzhan1");
    EXPECT_EQ(initials, "bjdz1");
    std::vector<std::string> pieces;
    std::vector<int> lengths;
    table->ToLettersWithLengths("北京a", pieces, initials, lengths);
    EXPECT_EQ(pieces, (std::vector<std::string>{"bei", "jing", "a"}));
    EXPECT_EQ(initials, "bja");
    EXPECT_EQ(lengths, (std::vector<int>{2, 2, 1}));
    // The vectors and initials still hold the results of the call before, so finding them empty
    // shows that each call clears its outputs first.
    table->ToLettersWithLengths("号号", pieces, initials, lengths);
    EXPECT_TRUE(initials.empty());
    EXPECT_TRUE(lengths.empty());
}

TEST(LettersManager, ModuleTableIsSharedAndOutlivesLoadingThreads) {
    const std::shared_ptr<CLettersManager> table = CLettersManager::GetInstance();
    {
        CLoadTranslateResThread loading;
        // The loading object must refer to the shared table and not to a copy; the scope then ends
        // it before the instance is asked for again.
        EXPECT_EQ(loading.Table(), table);
    }
    EXPECT_EQ(CLettersManager::GetInstance(), table);
}

// The Unihan readings of a sample of characters, read by a few lines of Python of the test's
// own: the first kMandarin reading without its tone marks.
std::map<unsigned, std::string> UnihanSample(const std::vector<unsigned>& codes) {
    std::string list;
    for (unsigned code : codes) list += (list.empty() ? "" : ",") + std::to_string(code);
    // NFD splits a letter from its marks. The u with diaeresis has to become v before the
    // non-ASCII characters are dropped, or 绿 would come out as "lu" instead of "lv".
    const std::string script =
        "import bz2,unicodedata\n"
        "want={" +
        list +
        "}\n"
        "for row in bz2.open('/usr/share/unicode/Unihan_Readings.txt.bz2','rt',encoding='utf-8'):\n"
        "  f=row.split('\\t')\n"
        "  if len(f)==3 and f[1]=='kMandarin' and int(f[0][2:],16) in want:\n"
        "    r=unicodedata.normalize('NFD',f[2].split()[0].strip()).replace('u\\u0308','v')\n"
        "    print(int(f[0][2:],16),''.join(c for c in r if ord(c)<128))\n";
    // The script is passed inside double quotes, where the shell still acts on quotes,
    // backslashes, dollar signs and backticks, so each of these gets a backslash in front.
    const std::string command = "python3 -c \"" + [&] {
        std::string escaped;
        for (char c : script) {
            if (c == '"' || c == '\\' || c == '$' || c == '`') escaped += '\\';
            escaped += c;
        }
        return escaped;
    }() + "\"";
    std::map<unsigned, std::string> readings;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return readings;
    unsigned code = 0;
    // The scan reads at most 63 characters, which leaves one byte for the terminator.
    char reading[64] = {};
    while (std::fscanf(pipe, "%u %63s", &code, reading) == 2) readings[code] = reading;
    pclose(pipe);
    return readings;
}

TEST(GeneratedLettersTable, AgreesWithUnihanForASample) {
    CLettersManager table;
    ASSERT_TRUE(table.LoadFile(std::string(KV_BIN_DIR) + "/" + CLettersManager::kFileName));
    std::vector<unsigned> codes = {0x5317, 0x4EAC, 0x4E1C, 0x7AD9, 0x4E2D, 0x56FD,
                                   0x7EFF, 0x5973, 0x91CD, 0x957F};  // 绿 and 女 read with v
    // Steps of 97 give 216 codes spread over the range, which with the ten fixed ones makes 226 at
    // most; the map merges duplicates and leaves out codes without a reading.
    for (unsigned code = 0x4E00; code < 0x9FA5; code += 97) codes.push_back(code);
    const std::map<unsigned, std::string> unihan = UnihanSample(codes);
    // If Python or its input file is missing, the sample is empty and the loop below would compare
    // nothing, so the test must fail here instead of passing.
    ASSERT_GT(unihan.size(), 150u);
    EXPECT_EQ(unihan.at(0x7EFF), "lv");
    int compared = 0;
    for (const auto& [code, reading] : unihan) {
        const std::vector<std::string> entries = table.EntriesOf(static_cast<uint16_t>(code));
        ASSERT_FALSE(entries.empty()) << std::hex << code;
        // The first Unihan reading must stand at the front of the reversed list, which means last
        // on its line in the letters file.
        EXPECT_EQ(entries.front(), reading) << std::hex << code;
        ++compared;
    }
    EXPECT_EQ(compared, static_cast<int>(unihan.size()));
}

}  // namespace letters_test
