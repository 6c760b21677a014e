// The two keyword rules over names in Chinese and Latin letters, and the search worker.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "DeviceTree/Search/KeywordRules.h"
#include "DeviceTree/Search/LettersManager.h"
#include "DeviceTree/Search/SerchKeyWordThread.h"
#include "DeviceTree/tests/LoaderTestSupport.h"

namespace keyword_search_test {

// 北 bei, 京 jing, 东 dong, 站 zhan.
std::unique_ptr<CLettersManager> BeijingTable() {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/letters.txt";
    std::ofstream(path) << "5317 bei\n4EAC jing\n4E1C dong\n7AD9 zhan\n";
    auto table = std::make_unique<CLettersManager>();
    table->LoadFile(path);
    return table;
}

struct RuleCase {
    const char* keyword;
    bool position;
    bool substring;
};

TEST(KeywordRules, BeijingEastStation) {
    auto table = BeijingTable();
    const std::string name = "北京东站";
    const RuleCase cases[] = {
        {"bj", true, true},          {"bjd", true, true},      {"beij", true, true},
        {"beijingdong", true, true}, {"jingd", true, true},    {"京东", true, true},
        {"ei", false, true},         {"jd z", false, false},   {"bx", false, false},
        {"bjdz", true, true},        {"dongzhan", true, true}, {"jdz", true, true},
    };
    for (const RuleCase& c : cases) {
        EXPECT_EQ(PositionRuleMatches(*table, c.keyword, name), c.position) << c.keyword;
        EXPECT_EQ(SubstringRuleMatches(*table, c.keyword, name), c.substring) << c.keyword;
    }
}

TEST(KeywordRules, LatinNamesMatchByBothRules) {
    auto table = BeijingTable();
    for (const char* keyword : {"cam", "m-1", "12"}) {
        EXPECT_TRUE(PositionRuleMatches(*table, keyword, "Cam-12")) << keyword;
        EXPECT_TRUE(SubstringRuleMatches(*table, keyword, "Cam-12")) << keyword;
    }
    EXPECT_FALSE(PositionRuleMatches(*table, "cam-13", "Cam-12"));
}

TEST(KeywordRules, KeywordOver64BytesMatchesNothing) {
    auto table = BeijingTable();
    const std::string name(100, 'a');
    EXPECT_TRUE(PositionRuleMatches(*table, std::string(64, 'a'), name));
    EXPECT_FALSE(PositionRuleMatches(*table, std::string(65, 'a'), name));
    EXPECT_TRUE(SubstringRuleMatches(*table, std::string(64, 'a'), name));
    EXPECT_FALSE(SubstringRuleMatches(*table, std::string(65, 'a'), name));
}

TEST(KeywordRules, NoMatchAcrossCharacterBoundaries) {
    auto table = BeijingTable();
    // 北 is B1 B1 and 京 is BE A9: the pair B1 BE straddles them and spells no character.
    const std::string straddling = {'\xB1', '\xBE'};
    EXPECT_FALSE(PositionRuleMatches(*table, straddling, "北京"));
    EXPECT_FALSE(SubstringRuleMatches(*table, straddling, "北京"));
    // A trail byte in the letter range is not a letter: 丂 is 81 40 ('@'), 丏 is 81 41 ('A').
    EXPECT_FALSE(SubstringRuleMatches(*table, "a", "\x81\x41"));
    EXPECT_EQ(LowerGbk("AB\x81\x41"), "ab\x81\x41");
}

TEST(KeywordRules, CharacterWithoutEntryDoesNotShiftLaterInitials) {
    auto table = BeijingTable();
    // 号 has no entry: the initial of 东 still starts at 东.
    EXPECT_TRUE(PositionRuleMatches(*table, "dz", "号东站"));
    EXPECT_TRUE(PositionRuleMatches(*table, "bjdz", "北京号东站"));
}

// The prepared index answers exactly as the rules do over the names themselves, for names of
// Chinese characters (some without entry), Latin letters of both cases and digits.
TEST(KeywordIndex, AgreesWithTheRulesOverTheNames) {
    CLettersManager letters;
    ASSERT_TRUE(letters.LoadFile(std::string(KV_BIN_DIR) + "/" + CLettersManager::kFileName));
    const std::vector<std::string> pieces = {"北", "京", "东",       "站",  "长", "城",
                                             "啊", "饿", "Gate",     "cam", "-",  "1",
                                             "2",  " ",  "\xA1\xA1", "丂",  "A"};
    std::mt19937 random(11);
    std::uniform_int_distribution<size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 8);
    std::vector<std::string> names;
    CKeywordIndex index(letters);
    for (int i = 0; i < 400; ++i) {
        std::string name;
        for (int n = length(random); n > 0; --n) name += pieces[piece(random)];
        names.push_back(name);
        index.Add(name);
    }
    std::vector<std::string> keywords = {
        "bjdz", "beijing", "jingd",      "dz",        "cz",       "changc", "ae",
        "gate", "cam-1",   "a",          "e1",        "京东",     "z",      "zhangcheng",
        "12",   " c",      "b京",        "北京",      "站",       "长c",    "\xA1\xA1",
        "丂",   "\xB1",    "京\xA1\xA1", "j\xA1\xA1", "\xA1\xA1z"};
    for (int i = 0; i < 100; ++i) {  // pieces of the names' own letters
        std::string full, initials;
        letters.ToLetters(LowerGbk(names[i]), full, initials);
        const std::string& from = i % 2 == 0 ? full : initials;
        if (from.size() < 2) continue;
        const size_t start = random() % (from.size() - 1);
        keywords.push_back(from.substr(start, 1 + random() % (from.size() - start)));
    }
    for (const std::string& keyword : keywords) {
        std::vector<size_t> expected;
        for (size_t i = 0; i < names.size(); ++i) {
            const bool position = PositionRuleMatches(letters, keyword, names[i]);
            if (position) expected.push_back(i);
            ASSERT_EQ(index.PositionRuleMatches(i, keyword), position) << keyword << " " << i;
            ASSERT_EQ(index.SubstringRuleMatches(i, keyword),
                      SubstringRuleMatches(letters, keyword, names[i]))
                << keyword << " " << i;
        }
        EXPECT_EQ(index.FindByPositionRule(keyword), expected) << keyword;
    }
}

// A callback that records its keywords and, when asked, waits at a gate.
struct SearchLog {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> keywords;  // guarded by lock
    loadertest::Gate* gate = nullptr;
    int running = 0;     // guarded by lock
    int maxRunning = 0;  // guarded by lock

    static int Callback(const char* keyword, unsigned char, const std::atomic<unsigned char>*,
                        void* user) {
        auto* log = static_cast<SearchLog*>(user);
        {
            std::lock_guard<std::mutex> guard(log->lock);
            log->keywords.push_back(keyword);
            log->maxRunning = std::max(log->maxRunning, ++log->running);
        }
        if (log->gate != nullptr && log->keywords.size() == 1) log->gate->Pass();
        {
            std::lock_guard<std::mutex> guard(log->lock);
            --log->running;
        }
        log->changed.notify_all();
        return 0;
    }
    bool WaitFor(size_t count) {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, loadertest::kDeadline,
                                [&] { return keywords.size() >= count && running == 0; });
    }
};

TEST(SerchKeyWordThread, NewerKeywordIsSearchedAfterTheRunningOne) {
    SearchLog log;
    loadertest::Gate gate;
    log.gate = &gate;
    CSerchKeyWordThread search;
    search.callback = &SearchLog::Callback;
    search.userData = &log;
    ASSERT_TRUE(search.Search("a", 1));
    ASSERT_TRUE(gate.WaitReached());
    ASSERT_TRUE(search.Search("ab", 1));
    ASSERT_TRUE(search.Search("abc", 1));
    gate.Open();
    ASSERT_TRUE(log.WaitFor(2));
    search.Cancel();
    std::lock_guard<std::mutex> guard(log.lock);
    EXPECT_EQ(log.keywords, (std::vector<std::string>{"a", "abc"}));
    EXPECT_EQ(log.maxRunning, 1);
}

TEST(SerchKeyWordThread, EmptyKeywordCallsNothingAndCancelWaitsForTheCallback) {
    SearchLog log;
    CSerchKeyWordThread search;
    search.callback = &SearchLog::Callback;
    search.userData = &log;
    ASSERT_TRUE(search.Search("", 0));
    search.Cancel();
    EXPECT_TRUE(log.keywords.empty());

    loadertest::Gate gate;
    log.gate = &gate;
    search.Search("x", 0);
    ASSERT_TRUE(gate.WaitReached());
    std::thread opener([&] { gate.Open(); });
    search.Cancel();
    // Cancel returned only after the callback had.
    EXPECT_FALSE(search.IsSearching());
    {
        std::lock_guard<std::mutex> guard(log.lock);
        EXPECT_EQ(log.running, 0);
        EXPECT_EQ(log.keywords, (std::vector<std::string>{"x"}));
    }
    opener.join();
}

TEST(SerchKeyWordThread, StopFlagIsRaisedForANewerKeywordOnly) {
    struct Probe {
        loadertest::Gate gate;
        std::atomic<int> raisedSeen{-1};
        std::atomic<int> secondRaised{-1};
        std::atomic<int> calls{0};
        static int Callback(const char*, unsigned char, const std::atomic<unsigned char>* stop,
                            void* user) {
            auto* probe = static_cast<Probe*>(user);
            if (probe->calls++ == 0) {
                probe->gate.Pass();
                probe->raisedSeen = stop->load();
            } else {
                probe->secondRaised = stop->load();
            }
            return 0;
        }
    } probe;
    CSerchKeyWordThread search;
    search.callback = &Probe::Callback;
    search.userData = &probe;
    search.Search("first", 0);
    ASSERT_TRUE(probe.gate.WaitReached());
    search.Search("second", 0);
    probe.gate.Open();
    search.Cancel();
    // The first search saw the newer keyword's flag; the repeated search ran with it lowered
    // (unless Cancel came first, which drops it).
    EXPECT_EQ(probe.raisedSeen.load(), 1);
    EXPECT_NE(probe.secondRaised.load(), 1);
}

TEST(SerchKeyWordThread, SameKeywordAskedAgainDuringItsSearchIsRunAgain) {
    // A callback that gives up once the stop flag is raised, as the chooser's does: the repeat
    // of the keyword (Enter on the typed text) raised it, so the keyword must be searched again.
    struct Probe {
        loadertest::Gate gate;
        std::atomic<int> calls{0};
        std::mutex lock;
        std::condition_variable changed;
        std::vector<std::string> finished;  // guarded by lock
        static int Callback(const char* keyword, unsigned char,
                            const std::atomic<unsigned char>* stop, void* user) {
            auto* probe = static_cast<Probe*>(user);
            if (probe->calls++ == 0) probe->gate.Pass();
            if (stop->load() != 0) return 0;  // cut short, nothing shown
            {
                std::lock_guard<std::mutex> guard(probe->lock);
                probe->finished.push_back(keyword);
            }
            probe->changed.notify_all();
            return 0;
        }
    } probe;
    CSerchKeyWordThread search;
    search.callback = &Probe::Callback;
    search.userData = &probe;
    ASSERT_TRUE(search.Search("bj", 1));
    ASSERT_TRUE(probe.gate.WaitReached());
    ASSERT_TRUE(search.Search("bj", 0));
    probe.gate.Open();
    {
        std::unique_lock<std::mutex> guard(probe.lock);
        EXPECT_TRUE(probe.changed.wait_for(guard, loadertest::kDeadline,
                                           [&] { return !probe.finished.empty(); }));
    }
    search.Cancel();
    std::lock_guard<std::mutex> guard(probe.lock);
    EXPECT_EQ(probe.finished, (std::vector<std::string>{"bj"}));
}

}  // namespace keyword_search_test
