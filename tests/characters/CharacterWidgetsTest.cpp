/*
 * Tests two character-list widgets directly on engine objects, with no popup around them. Each
 * test builds a root object, hangs the widget's images, buttons or level objects under it by hand,
 * calls the widget's setters and reads sprites and active flags straight back. No frame is run, so
 * what a setter changes has to be visible as soon as it returns.
 */
#include "characters/list/CharacterWidgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace tavor {
namespace {

class CharacterWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::ResetForTests(); }
    void TearDown() override { engine::Engine::ResetForTests(); }
    static engine::GameObject* Child(engine::GameObject& parent, const char* name) {
        return engine::GameObject::Create(name, &parent.transform());
    }
};

TEST_F(CharacterWidgetsTest, TheRankIndicatorLightsItsLevelsByRankAndGauge) {
    engine::GameObject* root = engine::GameObject::Create("Level");
    auto* info = root->AddComponent<CharacterLevelInfo>();
    info->typeMark = Child(*root, "Type")->AddComponent<engine::Image>();
    info->mainMark = engine::Sprite::Create("main");
    info->subMark = engine::Sprite::Create("sub");
    info->mainDisableMark = engine::Sprite::Create("main off");
    info->subDisableMark = engine::Sprite::Create("sub off");
    for (int i = 0; i < 5; ++i) {
        info->levelObj.push_back(Child(*root, "Lv"));
        // Levels start switched off, so in the first case a lit one can only come from SetData.
        info->levelObj.back()->SetActive(false);
    }
    auto lit = [&] {
        std::string out;
        for (auto* level : info->levelObj) out += level->activeSelf() ? '1' : '0';
        return out;
    };
    struct Case {
        bool isMain;
        int rank, gauge;
        const char* mark;
        const char* levels;
    };
    // One widget serves all the cases, so the order matters: rank 5 leaves four levels lit, and
    // the closing rank 0 case shows that SetData switches levels off as well as on.
    for (const Case& c : {Case{true, 1, 0, "main", "10000"}, Case{true, 3, 0, "main", "11000"},
                          Case{false, 3, 4, "sub", "11100"}, Case{true, 5, 0, "main", "11110"},
                          Case{false, 0, 0, "sub off", "00000"}}) {
        info->SetData(c.isMain, c.rank, c.gauge);
        EXPECT_EQ(info->typeMark->sprite.name(), c.mark) << c.rank;
        EXPECT_EQ(lit(), c.levels) << "rank " << c.rank << " gauge " << c.gauge;
    }
}

TEST_F(CharacterWidgetsTest, TheListCellShowsACharactersThumbnailAndHidesItForNone) {
    engine::GameObject* root = engine::GameObject::Create("Cell");
    auto* cell = root->AddComponent<CharacterSlot>();
    cell->imagePanel = Child(*root, "Panel")->AddComponent<engine::Image>();
    cell->imageMark = Child(*root, "Mark")->AddComponent<engine::Image>();
    cell->character = Child(*root, "Character")->AddComponent<engine::Image>();
    cell->change = Child(*root, "Change")->AddComponent<engine::Button>();
    cell->mainPanel = engine::Sprite::Create("panel main");
    cell->mainMark = engine::Sprite::Create("mark main");
    std::vector<int> asked;
    // Answers inside the call, so the sprite is already in place when SetType returns. The codes
    // are kept to show which thumbnails were asked for.
    cell->thumbnail = [&](std::int32_t code, std::function<void(engine::Sprite)> done) {
        asked.push_back(code);
        done(engine::Sprite::Create("thumb " + std::to_string(code)));
    };
    cell->SetType(static_cast<proto::CharacterCode>(1000));
    EXPECT_TRUE(cell->character->gameObject().activeSelf());
    EXPECT_EQ(cell->character->sprite.name(), "thumb 1000");
    EXPECT_EQ(cell->imagePanel->sprite.name(), "panel main");
    EXPECT_EQ(cell->imageMark->sprite.name(), "mark main");
    cell->SetType(proto::CHARACTER_CODE_NONE);
    EXPECT_FALSE(cell->character->gameObject().activeSelf());
    // Still a single entry: the none code hid the image without asking for a thumbnail.
    EXPECT_EQ(asked, std::vector<int>{1000});
    cell->SetButton(false);
    EXPECT_FALSE(cell->change->interactable);
}

}  // namespace
}  // namespace tavor
