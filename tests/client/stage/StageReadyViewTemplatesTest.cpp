// The client's built-in stage-ready views: for each map type the asset the
// asset helper chooses is read by the bundle loader (as its requests read a
// built-in bundle) and is the registered view with its fields wired; the
// star-piece description and the hidden stage's star popup open by name
// through the popup stack.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "assets/bundle/AssetBundleLoader.h"
#include "client/stage/StageReadyViewTemplates.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "popups/stage/ready/views/PopupStageReady_Bg_Overlay_BonusStage.h"
#include "popups/stage/ready/views/PopupStageReady_Mission.h"
#include "popups/stage/ready/views/PopupStageReady_StartButton.h"
#include "popups/stage/ready/views/PopupStageReady_Title.h"
#include "popups/stage/ready/views/PopupStarPieceMissionDescription.h"
#include "popups/stage/ready/views/PopupStarSpecialStage.h"
#include "stage/figures/CharacterFigure.h"
#include "ui/popup/PopupHooks.h"
#include "ui/popup/PopupManager.h"
#include "ui/widgets/icons/AssetHelper.h"
#include "popups/stage/ready/StageReadyLinks.h"
#include "world/map/nodes/QuestionBoxIcon.h"

namespace tavor::test {
namespace {

// Sets up an engine holding just the stage-ready views, with stub answers for the asset helper. A
// test asks the helper which asset fits a map, reads that asset through the bundle loader and
// looks for the expected component on it.
class StageReadyViewTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine is reset first, so that the templates registered below land in the engine the
        // test goes on to use.
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        AssetBundleLoader::ResetForTests();
        RegisterStageReadyViewTemplates(Eng().resources());
        AssetHelper::Services s;
        s.eventWorldId = [] { return std::string(); };
        s.isCleared = [](proto::GameMapType, std::int32_t, std::int32_t) { return false; };
        // Names the stage that carries the question box. The case with main index 9 is built to
        // match it, while the plain stage has index 4.
        s.questionBoxStageId = [] { return std::string("1-9-0"); };
        AssetHelper::SetServices(s);
        // Load calls through this instance without a check of its own.
        ASSERT_NE(AssetBundleLoader::Inst(), nullptr);
    }
    // Services, loader, hooks and preferences are static state shared between tests. They are
    // cleared first and the engine goes last.
    void TearDown() override {
        AssetHelper::SetServices({});
        AssetBundleLoader::ResetForTests();
        PopupHooks::ResetForTests();
        platform::SetPreferences(nullptr);
        engine::Engine::ResetForTests();
    }
    static engine::Engine& Eng() { return engine::Engine::Instance(); }

    // The asset the bundle loader reads for a choice; null for none.
    static engine::GameObject* Load(const std::optional<AssetHelper::AssetRef>& ref) {
        // No choice and a failed load both come back as null. Callers that expect an asset
        // therefore fail on the missing component.
        if (!ref) return nullptr;
        // The reference must name a built-in bundle. The check is not fatal, so the load is still
        // tried and the bundle's name is printed.
        EXPECT_TRUE(AssetBundleLoader::Inst()->IsBuiltInAssetBundle(ref->bundle)) << ref->bundle;
        return AssetBundleLoader::Inst()->LoadAsset<engine::GameObject*>(ref->asset, ref->bundle);
    }
    static MapInfo Map(proto::GameMapType type, std::int32_t main = 4, std::int32_t sub = 0) {
        MapInfo m;
        m.mapType = type;
        m.mainIndex = main;
        m.subIndex = sub;
        m.worldIndex = 1;
        // The id is derived from the type and both indexes. A test that changes an index
        // afterwards would have to build the id again.
        m.id = MapInfo::MakeMapID(type, main, sub);
        return m;
    }
};

using Part = AssetHelper::Part;

// Accepts a null asset and passes the null on, so a view that was not found makes a check fail
// instead of crashing the test.
template <class T>
T* Has(engine::GameObject* asset) {
    return asset ? asset->GetComponent<T>() : nullptr;
}

// One row of the table below: a map, a test for each view that depends on it, and the box icon
// expected. The functions receive the loaded asset, which may be null.
struct MapCase {
    const char* name;
    MapInfo map;
    std::function<bool(engine::GameObject*)> overlay;
    std::function<bool(engine::GameObject*)> title;
    std::function<bool(engine::GameObject*)> figure;
    const char* boxIcon;  // null: none
};

TEST_F(StageReadyViewTemplatesTest, EveryLoaderFindsTheViewOfEachMapType) {
    using Base = PopupStageReady_Bg_Overlay_Base;
    // The bonus overlay is itself a Base, so looking for Base alone would accept it on an ordinary
    // stage.
    auto plainOverlay = [](engine::GameObject* go) {
        return Has<Base>(go) && !Has<PopupStageReady_Bg_Overlay_BonusStage>(go);
    };
    // Rejects the bonus figure, in the same way as the overlay check above.
    auto figureOnly = [](engine::GameObject* go) {
        return Has<CharacterFigure>(go) && !Has<CharacterFigure_BonusStage>(go);
    };
    // Main index 9 makes this the question box's stage as the fixture's services report it.
    MapInfo question = Map(proto::GAME_MAP_TYPE_STAGE, 9);
    const std::vector<MapCase> cases = {
        {"stage", Map(proto::GAME_MAP_TYPE_STAGE), plainOverlay,
         [](engine::GameObject* go) {
             // The component alone is not enough. The number must be wired, and there must be
             // three stars with a dot for each.
             auto* t = Has<PopupStageReady_Title>(go);
             return t && t->_stageNumber && t->_stars.size() == 3 && t->_starDots.size() == 3;
         },
         figureOnly, nullptr},
        {"question-box stage", question, plainOverlay,
         [](engine::GameObject* go) { return Has<PopupStageReady_Title>(go) != nullptr; }, figureOnly,
         "BoxIconWithFoothold_QuestionBox"},
        {"sub stage", Map(proto::GAME_MAP_TYPE_STAGE, 4, 1), plainOverlay,
         [](engine::GameObject* go) { return Has<PopupStageReady_Title>(go) != nullptr; }, figureOnly,
         "BoxIconWithFoothold_Crossway"},
        {"hidden stage", Map(proto::GAME_MAP_TYPE_HIDDEN_STAGE), plainOverlay,
         [](engine::GameObject* go) { return Has<PopupStageReady_Title_Hidden>(go) != nullptr; }, figureOnly,
         "BoxIconWithFoothold_Hidden"},
        {"event stage", Map(proto::GAME_MAP_TYPE_EVENT_STAGE, 1, 2), plainOverlay,
         [](engine::GameObject* go) {
             // An event stage's title also carries a round number and a holder for its stars.
             auto* t = Has<PopupStageReady_Title_EventStage>(go);
             return t && t->_stageNumber && t->_roundNumber && t->_starHolder && t->_stars.size() == 3;
         },
         figureOnly, nullptr},
        {"bonus stage", Map(proto::GAME_MAP_TYPE_BONUS_STAGE),
         [](engine::GameObject* go) {
             auto* o = Has<PopupStageReady_Bg_Overlay_BonusStage>(go);
             return o && o->_paidBgOverlay;
         },
         [](engine::GameObject* go) {
             auto* t = Has<PopupStageReady_Title_BonusStage>(go);
             return t && t->btnTooltip;
         },
         [](engine::GameObject* go) {
             // The bonus figure needs two fields of its own, the carpet and the render texture.
             auto* f = Has<CharacterFigure_BonusStage>(go);
             return f && f->_carpet && f->_renderTexture;
         },
         nullptr},
    };
    // Every view of a case is chosen and loaded in the same round. The case's name is added to
    // most messages, since the line number alone would not tell which map failed.
    for (const MapCase& c : cases) {
        const MapInfo* map = &c.map;
        EXPECT_TRUE(c.overlay(Load(AssetHelper::Choose(Part::BGOverlay, map)))) << c.name;
        EXPECT_TRUE(c.title(Load(AssetHelper::Choose(Part::Title, map)))) << c.name;
        EXPECT_TRUE(c.figure(Load(AssetHelper::Choose(Part::CharacterFigure, map)))) << c.name;
        const bool bonus = map->mapType == proto::GAME_MAP_TYPE_BONUS_STAGE;
        // Mission and start button are chosen by map type alone, while overlay, title and figure
        // receive the whole map.
        engine::GameObject* mission = Load(AssetHelper::Choose(Part::Mission, map->mapType));
        engine::GameObject* start = Load(AssetHelper::Choose(Part::StartButton, map->mapType));
        // The bonus stage has its own mission and button classes, with separate free and paid
        // buttons and a price. The other types share the ordinary pair.
        if (bonus) {
            auto* m = Has<PopupStageReady_Mission_BonusStage>(mission);
            ASSERT_NE(m, nullptr);
            EXPECT_TRUE(m->textMissionInfo && m->objBonusTagFront && m->objBonusTagBack);
            auto* s = Has<PopupStageReady_StartButton_BonusStage>(start);
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(s->objFree && s->objPaid && s->txtPrice && s->btnFreeStart && s->btnPaidStart);
        } else {
            auto* m = Has<PopupStageReady_Mission>(mission);
            // Fatal, because m is dereferenced next. A failure here also ends the remaining cases.
            ASSERT_NE(m, nullptr) << c.name;
            EXPECT_TRUE(m->textMissionInfo);
            auto* s = Has<PopupStageReady_StartButton>(start);
            ASSERT_NE(s, nullptr) << c.name;
            EXPECT_TRUE(s->btnStart);
        }
        // For a map without a box the helper makes no choice, so Load returns null, which the last
        // branch expects.
        engine::GameObject* box = Load(AssetHelper::ChooseBoxIcon(map));
        if (c.boxIcon) {
            EXPECT_NE(box, nullptr) << c.name;
            // Compares pointers: the loader must hand back the very object registered under the
            // built-in path, not a copy or another icon.
            EXPECT_EQ(box, Eng().resources().Load(BuiltInAssetPath("popup", c.boxIcon))) << c.name;
            // What the ready popup drives on the box: the question box's timer,
            // the hidden stage's box.
            const std::string icon = c.boxIcon;
            if (icon == "BoxIconWithFoothold_QuestionBox") {
                // A missing box was reported above without stopping the test, so it may still be
                // null here.
                auto* question = box ? box->GetComponent<IStageReadyQuestionBoxIcon>() : nullptr;
                ASSERT_NE(question, nullptr) << c.name;
                // The interface is what the popup uses. The cast reaches the concrete icon, whose
                // timer text must be wired.
                EXPECT_TRUE(dynamic_cast<QuestionBoxIcon*>(question)->textTimer) << c.name;
            }
            if (icon == "BoxIconWithFoothold_Hidden") {
                EXPECT_NE(box ? box->GetComponent<IStageReadyHiddenBoxIcon>() : nullptr, nullptr) << c.name;
            }
        } else {
            EXPECT_EQ(box, nullptr) << c.name;
        }
    }
}

TEST_F(StageReadyViewTemplatesTest, TheEventWorldsViewsComeFromThePopupBundleAndTheWorldsOwn) {
    // Built outside the world first: the services still give the fixture's answer until they are
    // replaced halfway through.
    const MapInfo map = Map(proto::GAME_MAP_TYPE_EVENT_WORLD, 1, 2);
    const MapInfo* m = &map;
    auto* overlay = Has<PopupStageReady_Bg_Overlay_Base>(Load(AssetHelper::Choose(Part::BGOverlay, m)));
    EXPECT_NE(overlay, nullptr);
    // The world's overlay must be the plain kind, although the bonus one would also have matched
    // the lookup above.
    EXPECT_EQ(dynamic_cast<PopupStageReady_Bg_Overlay_BonusStage*>(overlay), nullptr);
    EXPECT_NE(Has<PopupStageReady_Mission>(Load(AssetHelper::Choose(Part::Mission, m->mapType))), nullptr);
    EXPECT_NE(Has<PopupStageReady_StartButton>(Load(AssetHelper::Choose(Part::StartButton, m->mapType))), nullptr);
    // Its title is registered with its star pieces, under the popup bundle.
    auto* title = Has<PopupStageReady_Title_EventWorld>(
        Eng().resources().Load(BuiltInAssetPath("popup", "PopupStageReady_Title_EventWorld")));
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->_starPieceSetter);
    // Three descriptions, one for each star-piece row.
    EXPECT_EQ(title->_starPieceSetter->_desc.size(), 3u);
    EXPECT_TRUE(title->_starPieceSetter->_descriptionButton);

    // Inside the Astrine event world its own bundle holds its title, its
    // figures by difficulty and its background.
    AssetHelper::Services inWorld = AssetHelper::GetServices();
    // Changes one answer in a copy of the fixture's services, so the others stay as they were.
    // Nothing changes for the helper until the copy is set.
    inWorld.eventWorldId = [] { return std::string("AstrineEventWorld"); };
    AssetHelper::SetServices(inWorld);
    const auto ownTitle = AssetHelper::Choose(Part::Title, m);
    ASSERT_TRUE(ownTitle);
    // The same map and part now lead to the world's own bundle, so the choice depends on the
    // current world as well as on the map.
    EXPECT_EQ(ownTitle->bundle, "astrineeventworld.popup");
    auto* own = Has<PopupStageReady_Title_EventWorld>(Load(ownTitle));
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->_starPieceSetter);
    // A copy that differs only in difficulty. The figure is chosen by difficulty, so both maps
    // must lead to a registered one.
    MapInfo hard = map;
    hard.rule.playDifficulty = proto::PLAY_DIFFICULTY_HARD;
    // The cast gives both pointers the same type, which the braced list needs to be deduced.
    for (const MapInfo* each : {m, static_cast<const MapInfo*>(&hard)}) {
        EXPECT_NE(Has<CharacterFigure>(Load(AssetHelper::Choose(Part::CharacterFigure, each))), nullptr);
    }
    const auto background = AssetHelper::Choose(Part::Background, m);
    ASSERT_TRUE(background);
    // The background is a sprite and not an object with components, so it is loaded directly and
    // not through Load.
    EXPECT_TRUE(AssetBundleLoader::Inst()->LoadAsset<engine::Sprite>(background->asset, background->bundle));
}

TEST_F(StageReadyViewTemplatesTest, ThePopupsOpenByNameWithTheirFieldsWired) {
    // Keeps preferences in memory for this test. The teardown takes the store away again.
    platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>());
    // Reports the bundle loader as ready for as long as this subscription lives, which is to the
    // end of the test.
    engine::Subscription ready = PopupHooks::bundleLoaderReady.Install([] { return true; });
    PopupManager* stack = PopupManager::Inst();
    ASSERT_NE(stack, nullptr);
    // Gives the newly made popup stack a frame before the first open.
    Eng().RunFrames(1);

    // One shared map serves both popups.
    auto map = std::make_shared<MapInfo>(Map(proto::GAME_MAP_TYPE_EVENT_WORLD, 1, 2));
    stack->Open("PopupStarPieceMissionDescription",
                PopupStarPieceMissionDescription::Args{map, engine::Vector3{0.0f, -107.0f, 0.0f}}, {}, false);
    Eng().RunFrames(2);
    auto* description = stack->GetActivePopup<PopupStarPieceMissionDescription>();
    ASSERT_NE(description, nullptr);
    ASSERT_TRUE(description->_panel);
    // The height passed in the arguments must arrive at the panel: y is -107 in both places.
    EXPECT_EQ(description->_panel->localPosition.y, -107.0f);
    ASSERT_TRUE(description->_starPieceSetter);
    EXPECT_EQ(description->_starPieceSetter->_desc.size(), 3u);
    // Closed and given two frames, so the star popup opens without the description still on the
    // stack.
    stack->Close(description);
    Eng().RunFrames(2);

    stack->Open("PopupStarSpecialStage", PopupStarSpecialStage::Args{4, 12, map}, {}, false);
    Eng().RunFrames(2);
    auto* stars = stack->GetActivePopup<PopupStarSpecialStage>();
    ASSERT_NE(stars, nullptr);
    ASSERT_TRUE(stars->star);
    // The arguments 4 and 12 become "4/12", with the colour tag around the 4 alone.
    EXPECT_EQ(stars->star->text, "<color=\"#ff5050\">4</color>/12");
}

}  // namespace
}  // namespace tavor::test
