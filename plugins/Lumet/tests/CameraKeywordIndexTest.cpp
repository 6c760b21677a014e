// The device panel's prepared search names: built from the tree, following cameras that leave
// it, come back or come back renamed, in id order, and built again once the letters arrive.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DeviceTree/Search/LettersManager.h"
#include "plugins/Lumet/Panel/CameraKeywordIndex.h"

namespace camera_keyword_index_test {

class CameraKeywordIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(letters_->LoadFile(std::string(KV_BIN_DIR) + "/" + CLettersManager::kFileName));
    }
    void Build(CCameraKeywordIndex& index, const std::shared_ptr<CLettersManager>& letters,
               const std::function<void()>& whilePreparing = nullptr) {
        index.Build(
            letters,
            [&] {
                CCameraKeywordIndex::Cameras cameras(tree_.begin(), tree_.end());
                if (whilePreparing) whilePreparing();
                return cameras;
            },
            NameOf());
    }
    // The index follows what the tree holds now.
    void Refresh(CCameraKeywordIndex& index, const std::vector<std::string>& ids) {
        index.Refresh(ids, NameOf());
    }
    CCameraKeywordIndex::NameOf NameOf() {
        return [this](const std::string& id, std::string& name) {
            const auto found = tree_.find(id);
            if (found == tree_.end()) return false;
            name = found->second;
            return true;
        };
    }
    static std::vector<std::string> Ids(const CCameraKeywordIndex& index,
                                        const std::string& keyword) {
        std::vector<uint32_t> places = {7};
        const unsigned build = index.Find(keyword, places);
        std::vector<std::string> ids;
        for (const uint32_t place : places) {
            std::string id;
            EXPECT_TRUE(index.Id(build, place, id));
            ids.push_back(id);
        }
        return ids;
    }

    std::shared_ptr<CLettersManager> letters_ = std::make_shared<CLettersManager>();
    std::map<std::string, std::string> tree_ = {
        {"c1", "东门入口"}, {"c2", "西门"}, {"c3", "东门停车场"}, {"c4", "Gate 7"}};
};

TEST_F(CameraKeywordIndexTest, FindsByTheLettersAndFollowsTheTree) {
    CCameraKeywordIndex index;
    EXPECT_FALSE(index.IsCurrent());
    Build(index, letters_);
    EXPECT_TRUE(index.IsCurrent());
    struct Case {
        std::string keyword;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"dm", {"c1", "c3"}}, {"dongmenr", {"c1"}}, {"东m", {"c1", "c3"}},
        {"xm", {"c2"}},       {"gate 7", {"c4"}},   {std::string(65, 'd'), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Ids(index, c.keyword), c.ids) << c.keyword;

    // c1 leaves the tree, c3 comes back renamed, a new camera sorts before them all.
    tree_.erase("c1");
    tree_["c3"] = "北门";
    tree_["a9"] = "东门岗亭";
    Refresh(index, {"c1", "c3", "a9"});
    EXPECT_EQ(Ids(index, "dm"), (std::vector<std::string>{"a9"}));
    EXPECT_EQ(Ids(index, "bm"), (std::vector<std::string>{"c3"}));
    // c1 back under its old name, c3 back under its first one.
    tree_["c1"] = "东门入口";
    tree_["c3"] = "东门停车场";
    Refresh(index, {"c1", "c3"});
    EXPECT_EQ(Ids(index, "dm"), (std::vector<std::string>{"a9", "c1", "c3"}));
    EXPECT_TRUE(Ids(index, "bm").empty());
    EXPECT_EQ(Ids(index, "dmr"), std::vector<std::string>{"c1"});
    // A found place names its camera until the next build.
    std::vector<uint32_t> places;
    const unsigned build = index.Find("dmr", places);
    ASSERT_EQ(places.size(), 1u);
    std::string name, id;
    ASSERT_TRUE(index.Name(build, places[0], name));
    EXPECT_EQ(name, "东门入口");
    EXPECT_FALSE(index.Name(build, 1000, name));
    Build(index, letters_);
    EXPECT_FALSE(index.Name(build, places[0], name));
    EXPECT_FALSE(index.Id(build, places[0], id));
}

// Keystroke by keystroke, each answer is a fresh index's, with cameras refreshed between them.
TEST_F(CameraKeywordIndexTest, AKeywordTypedOnFindsWhatAFreshSearchFinds) {
    CCameraKeywordIndex typed;
    Build(typed, letters_);
    const std::string dong = "东";
    struct Step {
        std::string keyword;
        std::vector<std::string> ids;
    };
    const Step steps[] = {
        {"d", {"c1", "c3"}},
        {"do", {"c1", "c3"}},
        {"dong", {"c1", "c3"}},
        {"dongm", {"a9", "c1"}},  // refreshed before it: c3 renamed, a9 new
        {"dongmenr", {"c1"}},
        {"dongmenrx", {}},
        {dong.substr(0, 1), {}},  // half a character matches nothing, the whole one may
        {dong, {"a9", "c1"}},
        {dong + "m", {"a9", "c1"}},
        {dong + "m" + std::string(62, 'x'), {}},
    };
    for (const Step& step : steps) {
        if (step.keyword == "dongm") {
            tree_["c3"] = "北门";
            tree_["a9"] = "东门岗亭";
            Refresh(typed, {"c3", "a9"});
        }
        CCameraKeywordIndex fresh;
        Build(fresh, letters_);
        EXPECT_EQ(Ids(typed, step.keyword), step.ids) << step.keyword;
        EXPECT_EQ(Ids(fresh, step.keyword), step.ids) << step.keyword;
    }
}

// Among many names with the same first initial, a keyword typed on from one that found few
// sifts those few: it still finds what a fresh search finds.
TEST_F(CameraKeywordIndexTest, AKeywordTypedOnFromFewAmongManyFindsWhatAFreshSearchFinds) {
    for (int i = 0; i < 40; ++i) tree_["h" + std::to_string(10 + i)] = "大厅" + std::to_string(i);
    CCameraKeywordIndex typed;
    Build(typed, letters_);
    CCameraKeywordIndex fresh;
    Build(fresh, letters_);
    const std::string dong = "东";
    const std::vector<std::string> dongmen = {"c1", "c3"};
    const std::string keywords[] = {"do", "don",       "dong",       "dongm",     "dongmenr",
                                    dong, dong + "门", dong + "门r", dong + "门t"};
    for (const std::string& keyword : keywords) {
        const std::vector<std::string> found = Ids(fresh, keyword);
        EXPECT_EQ(Ids(typed, keyword), found) << keyword;
        EXPECT_FALSE(found.empty()) << keyword;
        EXPECT_LE(found.size(), dongmen.size()) << keyword;
    }
    EXPECT_EQ(Ids(typed, "dongm"), dongmen);
    EXPECT_EQ(Ids(typed, "dongmenr"), std::vector<std::string>{"c1"});
    EXPECT_EQ(Ids(typed, "dongmenrx"), std::vector<std::string>{});
}

TEST_F(CameraKeywordIndexTest, ACameraRefreshedWhileTheNamesArePreparedIsNotLost) {
    CCameraKeywordIndex index;
    Build(index, letters_);
    // The tree changes after the build read it and before the new names are in place.
    Build(index, letters_, [&] {
        tree_.erase("c1");
        tree_["c2"] = "东门岗亭";
        Refresh(index, {"c1", "c2"});
        EXPECT_EQ(Ids(index, "dm"), (std::vector<std::string>{"c2", "c3"}));  // the old names
    });
    EXPECT_EQ(Ids(index, "dm"), (std::vector<std::string>{"c2", "c3"}));
    EXPECT_TRUE(Ids(index, "xm").empty());
}

TEST_F(CameraKeywordIndexTest, ABuildBeforeTheLettersLoadedIsNotCurrentOnceTheyAre) {
    auto later = std::make_shared<CLettersManager>();
    CCameraKeywordIndex index;
    Build(index, later);
    EXPECT_TRUE(index.IsCurrent());  // as good as it gets without the letters
    EXPECT_TRUE(Ids(index, "dm").empty());
    EXPECT_EQ(Ids(index, "gate"), std::vector<std::string>{"c4"});
    ASSERT_TRUE(later->LoadFile(std::string(KV_BIN_DIR) + "/" + CLettersManager::kFileName));
    EXPECT_FALSE(index.IsCurrent());
    Build(index, later);
    EXPECT_EQ(Ids(index, "dm"), (std::vector<std::string>{"c1", "c3"}));
    index.Clear();
    EXPECT_FALSE(index.IsCurrent());
    EXPECT_TRUE(Ids(index, "dm").empty());
}

}  // namespace camera_keyword_index_test
