// The answers kept for repeats of requests over UDP: found by their request's key until their
// time is up, the latest one of a key first, through as many as a high rate keeps at once.
#include <gtest/gtest.h>

#include <string>

#include "Platform/SipStack/SipKeptAnswers.h"

namespace kvsiptest {
namespace sip_kept_answers_test {

using kvsip::SipKeptAnswers;

std::string Key(int i) { return "s MESSAGE z9hG4bK" + std::to_string(i) + " 127.0.0.1:5060"; }
// Answers of different lengths, so that one read at another's place shows.
std::string Data(int i) { return "SIP/2.0 200 OK " + std::string(i % 97, 'x') + std::to_string(i); }

std::string Found(const SipKeptAnswers& kept, const std::string& key) {
    SipKeptAnswers::Answer answer;
    return kept.Find(key, &answer) ? std::string(answer.data) : "none";
}

TEST(SipKeptAnswersTest, FindsAnAnswerWithItsPeerUntilItsTimeIsUp) {
    struct Case {
        long long nowUs;
        bool found;
    } cases[] = {{999, true}, {1000, false}, {5000, false}};
    for (const Case& c : cases) {
        SipKeptAnswers kept;
        kept.Keep(Key(1), Data(1), "127.0.0.2", 5070, 1000);
        kept.Expire(c.nowUs);
        SipKeptAnswers::Answer answer;
        ASSERT_EQ(kept.Find(Key(1), &answer), c.found) << c.nowUs;
        EXPECT_EQ(kept.OldestUntilUs(), c.found ? 1000 : 0);
        if (!c.found) continue;
        EXPECT_EQ(answer.data, Data(1));
        EXPECT_EQ(answer.host, "127.0.0.2");
        EXPECT_EQ(answer.port, 5070);
        EXPECT_EQ(Found(kept, Key(2)), "none");
    }
}

TEST(SipKeptAnswersTest, TheLatestAnswerOfAKeyIsTheOneFound) {
    SipKeptAnswers kept;
    kept.Keep(Key(1), "first", "127.0.0.1", 5060, 1000);
    kept.Keep(Key(2), "other", "127.0.0.1", 5060, 1000);
    kept.Keep(Key(1), "second", "127.0.0.1", 5060, 2000);
    EXPECT_EQ(Found(kept, Key(1)), "second");
    kept.Expire(1500);
    EXPECT_EQ(Found(kept, Key(1)), "second");
    EXPECT_EQ(Found(kept, Key(2)), "none");
}

// Answers kept a second apart, far more than one block and one table hold, with the oldest
// going while new ones come, as under a steady rate.
TEST(SipKeptAnswersTest, KeepsEveryAnswerOfASteadyRateApartFromTheOthers) {
    SipKeptAnswers kept;
    const int total = 60000;
    const int alive = 20000;
    for (int i = 0; i < total; ++i) {
        kept.Keep(Key(i), Data(i), "127.0.0.1", 5060, (i + alive) * 1000000LL);
        kept.Expire(i * 1000000LL);
    }
    EXPECT_EQ(kept.Size(), static_cast<size_t>(alive));
    for (int i = 0; i < total; i += 7) {
        EXPECT_EQ(Found(kept, Key(i)), i < total - alive ? "none" : Data(i)) << i;
    }
    kept.Expire(total * 2 * 1000000LL);
    EXPECT_EQ(kept.Size(), 0u);
    EXPECT_EQ(Found(kept, Key(total - 1)), "none");
    kept.Keep(Key(1), Data(1), "127.0.0.1", 5060, 1);
    EXPECT_EQ(Found(kept, Key(1)), Data(1));
    kept.Clear();
    EXPECT_EQ(Found(kept, Key(1)), "none");
}

}  // namespace sip_kept_answers_test
}  // namespace kvsiptest
