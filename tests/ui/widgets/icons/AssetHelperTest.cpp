/*
 * Tests for the choice of bundle and asset names for stage screens and box icons, and for a
 * controller that plays world animation clips. Most tests build a map description, ask for a part
 * and compare the returned reference, so no asset is loaded. The answers also depend on injected
 * services for the event world id, cleared stages and the question box stage, which the fixture
 * replaces with fixed or adjustable ones. TearDown resets them because one of them captures the
 * fixture.
 */
#include "ui/widgets/icons/AssetHelper.h"

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "ui/UiFixture.h"
#include "ui/widgets/render/WorldAnimationController.h"

namespace tavor {
namespace {

using Part = AssetHelper::Part;
using Ref = AssetHelper::AssetRef;

class AssetHelperTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        AssetHelper::Services s;
        s.eventWorldId = [] { return std::string("AstrineEventWorld"); };
        // Reads the fixture fields at call time, so a test can mark a stage as cleared halfway
        // through. Only main index 7 can match, which is also the default in Map.
        s.isCleared = [this](proto::GameMapType type, std::int32_t main, std::int32_t sub) {
            return type == clearedType && main == 7 && sub == clearedSub;
        };
        s.questionBoxStageId = [] { return std::string("1-9-0"); };
        AssetHelper::SetServices(s);
    }
    void TearDown() override {
        AssetHelper::SetServices({});
        UiFixture::TearDown();
    }
    static MapInfo Map(proto::GameMapType type, int world = 0, int main = 7, int sub = 0) {
        MapInfo m;
        m.mapType = type;
        m.worldIndex = world;
        m.mainIndex = main;
        m.subIndex = sub;
        // The id is built from the same type and indices, since the question box is found by
        // comparing ids.
        m.id = MapInfo::MakeMapID(type, main, sub);
        return m;
    }
    proto::GameMapType clearedType = proto::GAME_MAP_TYPE_NONE;
    int clearedSub = 0;
};

TEST_F(AssetHelperTest, BackgroundsByWorld) {
    // World indices 0 and 1 share the first world's background.
    for (int world : {0, 1}) {
        const auto map = Map(proto::GAME_MAP_TYPE_STAGE, world);
        EXPECT_EQ(AssetHelper::Choose(Part::Background, &map), (Ref{"worldmap.world1", "Background_w1"}));
    }
    const auto w4 = Map(proto::GAME_MAP_TYPE_HIDDEN_STAGE, 4);
    EXPECT_EQ(AssetHelper::Choose(Part::Background, &w4), (Ref{"worldmap.world4", "Background_w4"}));
    // A bonus stage has one background for all worlds, so its world index of 4 is ignored.
    const auto bonus = Map(proto::GAME_MAP_TYPE_BONUS_STAGE, 4);
    EXPECT_EQ(AssetHelper::Choose(Part::Background, &bonus), (Ref{"textures", "Background_bonusStage"}));
    EXPECT_FALSE(AssetHelper::Choose(Part::Background, nullptr));
}

TEST_F(AssetHelperTest, EventWorldPartsComeFromItsLowerCasedBundle) {
    auto map = Map(proto::GAME_MAP_TYPE_EVENT_WORLD);
    // The bundle is the event world id in lower case plus ".popup". The overlay checked below is
    // the exception and comes from the shared popup bundle.
    EXPECT_EQ(AssetHelper::Choose(Part::Title, &map),
              (Ref{"astrineeventworld.popup", "PopupStageReady_Title_EventWorld"}));
    // Hard difficulty changes the figure's asset name but not its bundle.
    map.rule.playDifficulty = proto::PLAY_DIFFICULTY_HARD;
    EXPECT_EQ(AssetHelper::Choose(Part::CharacterFigure, &map),
              (Ref{"astrineeventworld.popup", "CharacterFigure_hard"}));
    EXPECT_EQ(AssetHelper::Choose(Part::BGOverlay, &map), (Ref{"popup", "PopupStageReady_BG_Overlay"}));
    EXPECT_EQ(AssetHelper::Choose(Part::ScorePanel, &map), (Ref{"astrineeventworld.popup", "PanelScore_EventWorld"}));
}

TEST_F(AssetHelperTest, TemplatesByMapType) {
    struct Case {
        proto::GameMapType type;
        Part part;
        const char* asset;
    } cases[] = {
        {proto::GAME_MAP_TYPE_BONUS_STAGE, Part::Mission, "PopupStageReady_Mission_BonusStage"},
        {proto::GAME_MAP_TYPE_EVENT_STAGE, Part::Mission, "PopupStageReady_Mission"},
        {proto::GAME_MAP_TYPE_BONUS_STAGE, Part::StartButton, "PopupStageReady_StartButton_BonusStage"},
        {proto::GAME_MAP_TYPE_HIDDEN_STAGE, Part::BGOverlay, "PopupStageReady_BG_Overlay_Hidden"},
        {proto::GAME_MAP_TYPE_EVENT_STAGE, Part::Title, "PopupStageReady_Title_EventStage"},
        {proto::GAME_MAP_TYPE_STAGE, Part::ScorePanel, "PanelScore"},
        {proto::GAME_MAP_TYPE_EVENT_STAGE, Part::ScorePanel, "PanelScore_EventStage"},
    };
    for (const auto& c : cases) {
        // This overload needs only the map type. The streamed asset name tells which row failed.
        EXPECT_EQ(AssetHelper::Choose(c.part, c.type), (Ref{"popup", c.asset})) << c.asset;
    }
    // A sub index above zero makes a normal stage a crossway: 2 here, and 1 in the box icon test.
    const auto crossway = Map(proto::GAME_MAP_TYPE_STAGE, 1, 7, 2);
    EXPECT_EQ(AssetHelper::Choose(Part::CharacterFigure, &crossway)->asset, "CharacterFigure_Crossway");
}

TEST_F(AssetHelperTest, BoxIcons) {
    const auto hidden = Map(proto::GAME_MAP_TYPE_HIDDEN_STAGE);
    EXPECT_EQ(AssetHelper::ChooseBoxIcon(&hidden)->asset, "BoxIconWithFoothold_Hidden");
    // The map has main index 7 and sub index 0, so setting the type is enough to make it cleared,
    // and a cleared stage has no box icon.
    clearedType = proto::GAME_MAP_TYPE_HIDDEN_STAGE;
    EXPECT_FALSE(AssetHelper::ChooseBoxIcon(&hidden));

    const auto crossway = Map(proto::GAME_MAP_TYPE_STAGE, 1, 7, 1);
    EXPECT_EQ(AssetHelper::ChooseBoxIcon(&crossway)->asset, "BoxIconWithFoothold_Crossway");
    clearedType = proto::GAME_MAP_TYPE_STAGE;
    // The crossway has sub index 1, so the type alone would not mark it as cleared.
    clearedSub = 1;
    EXPECT_FALSE(AssetHelper::ChooseBoxIcon(&crossway));

    // Stage 9 with sub index 0 has the id "1-9-0" that the service names. Stage 8 differs in the
    // id alone and gets no icon.
    const auto questionBox = Map(proto::GAME_MAP_TYPE_STAGE, 1, 9, 0);
    EXPECT_EQ(AssetHelper::ChooseBoxIcon(&questionBox)->asset, "BoxIconWithFoothold_QuestionBox");
    const auto other = Map(proto::GAME_MAP_TYPE_STAGE, 1, 8, 0);
    EXPECT_FALSE(AssetHelper::ChooseBoxIcon(&other));
}

TEST_F(AssetHelperTest, LoadersAnswerNoneWithoutAMapOrLoader) {
    int answers = 0;
    engine().tasks().Start(AssetHelper::LoadStageReadyTitle(nullptr, [&](engine::GameObject* go) {
        EXPECT_EQ(go, nullptr);
        ++answers;
    }));
    const auto map = Map(proto::GAME_MAP_TYPE_STAGE);
    engine().tasks().Start(AssetHelper::LoadBackground(&map, [&](engine::Sprite s) {
        EXPECT_FALSE(static_cast<bool>(s));
        ++answers;
    }));
    // Read without running a frame, so both tasks must have answered inside Start: the first has
    // no map, the second a map but no loader.
    EXPECT_EQ(answers, 2);
}

TEST_F(AssetHelperTest, WorldAnimationPlaysListedClipsOnly) {
    auto* go = Inactive("World");
    auto* anim = go->AddComponent<engine::Animation>();
    auto* controller = go->AddComponent<WorldAnimationController>();
    // The unnamed middle entry is not added as a clip, but it keeps its place in the list, so
    // "clean2" is still played by index 2.
    controller->_animationClips = {{"clean0", 1.0, false}, {"", 0, false}, {"clean2", 1.0, false}};
    go->SetActive(true);
    EXPECT_EQ(anim->GetClipCount(), 2);
    // One index below the list, the unnamed entry and one index past the end: all three are
    // ignored.
    for (int bad : {-1, 1, 3}) controller->PlayClip(bad);
    EXPECT_FALSE(controller->IsPlaying());
    controller->PlayClip(2);
    EXPECT_TRUE(controller->IsPlaying());
    EXPECT_TRUE(controller->IsPlaying("clean2"));
    EXPECT_FALSE(controller->IsPlaying("clean0"));
}

}  // namespace
}  // namespace tavor
