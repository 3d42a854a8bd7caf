// The event world's star-piece rows, their description popup (placed by the
// opening screen, closed after 3 s) and the locked hidden stage's star popup.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "popups/stage/ready/StageReadyLinks.h"
#include "popups/stage/ready/views/PopupStarPieceMissionDescription.h"
#include "popups/stage/ready/views/PopupStarSpecialStage.h"
#include "popups/stage/ready/views/StarPieceSetter.h"
#include "popups/views/ViewsFixture.h"
#include "ui/popup/PopupHooks.h"
#include "ui/popup/PopupManager.h"

namespace tavor::test {
namespace {

using Location = StarPieceSetter::Location;

// Stands in for the reward icons as a component, so the popup can hold it like the real one. Each
// call becomes one string, for example "2-1-0 w3".
class RecordingRewardIcons final : public engine::Component, public IHiddenStageRewardIcons {
public:
    void SetReward(const std::string& mapID, std::int32_t worldNumber) override {
        calls.push_back(mapID + " w" + std::to_string(worldNumber));
    }
    std::vector<std::string> calls;
};

// Rows of a setter under `parent`, each with a normal and a cleared look
// and one description text.
StarPieceSetter* MakeSetter(engine::GameObject& parent, int rows, bool withButton) {
    // Rows are appended in order, so row i is the one that shows mission i. Nothing here chooses
    // between the two looks; that is left to Set(), whose result Rows() reads.
    auto& eng = engine::Engine::Instance();
    engine::GameObject* object = eng.CreateObject("StarPieces", &parent.transform());
    auto* setter = object->AddComponent<StarPieceSetter>();
    for (int i = 0; i < rows; ++i) {
        engine::GameObject* rowObject = eng.CreateObject("Row" + std::to_string(i), &object->transform());
        auto* row = rowObject->AddComponent<StarPieceMissionDesc>();
        row->_normal = eng.CreateObject("Normal", &rowObject->transform());
        row->_cleared = eng.CreateObject("Cleared", &rowObject->transform());
        row->_descriptions.push_back(eng.CreateObject("Text", &rowObject->transform())->AddComponent<engine::Text>());
        setter->_desc.push_back(row);
    }
    // The button is optional because the description popup has a setter of its own and there is
    // nothing further for it to open. The opening screen's setter needs it.
    if (withButton) {
        setter->_descriptionButton = eng.CreateObject("Info", &object->transform())->AddComponent<engine::Button>();
    }
    return setter;
}

// "N" normal, "C" cleared, "-" neither shown, "?" both, per row.
std::string Rows(const StarPieceSetter& setter) {
    // One letter per row in row order, so a single string comparison covers all rows. "?" is never
    // expected, so a row showing both looks fails.
    std::string out;
    for (const auto& ref : setter._desc) {
        const bool normal = ref->_normal->activeSelf();
        const bool cleared = ref->_cleared->activeSelf();
        out += normal && cleared ? '?' : (normal ? 'N' : (cleared ? 'C' : '-'));
    }
    return out;
}

class StarPieceTest : public ViewsFixture {
protected:
    // The base comes first because the popup stack and the engine are used below. The hooks and
    // preferences are set before the stack is fetched, so they are in place from its first frame.
    void SetUp() override {
        ViewsFixture::SetUp();
        // Preferences are kept in memory, so a test starts with none and leaves nothing behind on
        // the machine.
        platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>());
        // The subscriptions are kept in the fixture, since clearing them in TearDown is what takes
        // the hooks out again. These two answers describe a loader that is ready and no running
        // tutorial.
        hooks.push_back(PopupHooks::bundleLoaderReady.Install([] { return true; }));
        hooks.push_back(PopupHooks::tutorialRunning.Install([] { return false; }));
        stack = PopupManager::Inst();
        ASSERT_NE(stack, nullptr);
        Step();
        // The key is the built-in folder followed by the popup's name. Opening the popup by that
        // path runs this builder instead of loading an asset.
        Eng().resources().RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + "PopupStarPieceMissionDescription",
                                           [](engine::Transform* parent) {
                                               engine::GameObject* go = engine::GameObject::Create(
                                                   "PopupStarPieceMissionDescription", parent);
                                               // Inactive until the panel and its setter are
                                               // assigned, so activation finds a complete popup.
                                               go->SetActive(false);
                                               auto* popup = go->AddComponent<PopupStarPieceMissionDescription>();
                                               engine::GameObject* panel = engine::GameObject::Create("Panel", &go->transform());
                                               popup->_panel = &panel->transform();
                                               popup->_starPieceSetter = MakeSetter(*panel, 3, false);
                                               go->SetActive(true);
                                               return go;
                                           });
        // The world has two missions, the first cleared and the second not. With the three rows
        // used in these tests this reads "CN-", which the later checks build on.
        MapInfo map;
        map.id = "6-1-2";
        map.mapType = proto::GAME_MAP_TYPE_EVENT_WORLD;
        world = map;
        proto::Stage& stage = worldStages[map.id];
        stage.add_missionlist()->set_cleared(true);
        stage.add_missionlist()->set_cleared(false);
    }
    // The hooks are taken out while the engine still exists, and the preferences are reset only
    // after the base has finished, so that they remain available during its teardown.
    void TearDown() override {
        hooks.clear();
        ViewsFixture::TearDown();
        platform::SetPreferences(nullptr);
    }

    PopupManager* stack = nullptr;
    std::vector<engine::Subscription> hooks;
    MapInfo world;
};

TEST_F(StarPieceTest, RowsFollowTheWorldsMissions) {
    engine::GameObject* root = Eng().CreateObject("Screen");
    auto* setter = MakeSetter(*root, 3, false);
    setter->Set(world, Location::POPUP_INGAME);
    // The third row has no mission and shows neither look. An uncleared mission differs from this,
    // as it shows the normal one.
    EXPECT_EQ(Rows(*setter), "CN-");
    EXPECT_EQ(setter->_desc[0]->_descriptions[0]->text, "[Mission_Msg_29]");
    EXPECT_EQ(setter->_desc[1]->_descriptions[0]->text, "[Mission_Msg_29]");

    // The setter still shows the rows of the known world, so this call has to hide them, not just
    // skip the update.
    MapInfo unknown = world;
    unknown.id = "6-1-9";
    setter->Set(unknown, Location::POPUP_INGAME);
    EXPECT_EQ(Rows(*setter), "---") << "a stage the world does not hold";

    // The world now has four missions for three rows. A new mission is not cleared by default, so
    // the third row turns to "N" and the fourth mission has no row to go to.
    worldStages[world.id].add_missionlist();
    worldStages[world.id].add_missionlist();
    setter->Set(world, Location::NONE);
    EXPECT_EQ(Rows(*setter), "CNN") << "missions beyond the rows are left out";
}

// The click passes the setter's location on to the popup, which places its panel by it. Only y
// differs between the screens, and NONE leaves the panel at the origin.
TEST_F(StarPieceTest, TheDescriptionPanelSitsWhereTheScreenAsks) {
    const std::vector<std::pair<Location, engine::Vector3>> cases = {
        {Location::POPUP_STAGE_READY, {0.0f, -107.0f, 0.0f}},
        {Location::POPUP_PAUSE_MENU, {0.0f, -140.0f, 0.0f}},
        {Location::POPUP_INGAME, {0.0f, -20.0f, 0.0f}},
        {Location::NONE, {0.0f, 0.0f, 0.0f}},
    };
    engine::GameObject* root = Eng().CreateObject("Screen");
    auto* setter = MakeSetter(*root, 3, true);
    for (const auto& [location, position] : cases) {
        // Set() is called again for each case, because the click uses the location kept from the
        // last call.
        setter->Set(world, location);
        ASSERT_TRUE(setter->_descriptionButton->Click());
        Step();
        auto* popup = stack->GetActivePopup<PopupStarPieceMissionDescription>();
        ASSERT_NE(popup, nullptr) << static_cast<int>(location);
        const engine::Vector3 at = popup->_panel->localPosition;
        EXPECT_EQ(at.x, position.x);
        EXPECT_EQ(at.y, position.y) << static_cast<int>(location);
        EXPECT_EQ(at.z, position.z);
        EXPECT_EQ(Rows(*popup->_starPieceSetter), "CN-");
        // The location serves to place the panel and goes no further: the popup fills its own rows
        // with NONE, whichever screen opened it.
        EXPECT_EQ(popup->_starPieceSetter->KeptLocation(), Location::NONE);
        // Closed by hand, with two frames to finish, so that the next case gets a new opening and
        // not the popup still on the stack.
        stack->Close(popup);
        Step(2);
    }
}

// Opening twice checks that the timer starts afresh each time and that the first opening's timer
// does not cut the second one short.
TEST_F(StarPieceTest, EachOpeningClosesItselfAfterThreeSeconds) {
    engine::GameObject* root = Eng().CreateObject("Screen");
    auto* setter = MakeSetter(*root, 3, true);
    setter->Set(world, Location::POPUP_STAGE_READY);
    for (int opening = 0; opening < 2; ++opening) {
        ASSERT_TRUE(setter->_descriptionButton->Click());
        Step();
        ASSERT_NE(stack->GetActivePopup<PopupStarPieceMissionDescription>(), nullptr) << opening;
        // At 64 steps per second this makes 129 steps since the click, about 2.02 s. The 70 that
        // follow bring it to 199, about 3.11 s, just past the limit.
        Step(64 * 2);
        EXPECT_NE(stack->GetActivePopup<PopupStarPieceMissionDescription>(), nullptr) << "2 s: still open";
        Step(70);
        EXPECT_EQ(stack->GetActivePopup<PopupStarPieceMissionDescription>(), nullptr) << "after 3 s, opening " << opening;
        Step(2);
    }
}

TEST_F(StarPieceTest, TheStarPopupShowsCountsAndRewards) {
    engine::GameObject* object = Eng().CreateObject("PopupStarSpecialStage");
    auto* popup = object->AddComponent<PopupStarSpecialStage>();
    popup->star = Eng().CreateObject("Star", &object->transform())->AddComponent<engine::Text>();
    auto* icons = Eng().CreateObject("Rewards", &object->transform())->AddComponent<RecordingRewardIcons>();
    popup->rewardIcons = icons;
    // The id starts with 2 but the world index is 3. The "w3" expected below therefore shows that
    // the world number comes from the field and is not read out of the id.
    auto map = std::make_shared<MapInfo>();
    map->id = "2-1-0";
    map->worldIndex = 3;
    // The arguments are the stars held, the stars needed and the stage. With 7 of 30, the first
    // number is wrapped in a colour tag and the second stays plain.
    popup->OnShow(PopupStarSpecialStage::Args{7, 30, map});
    EXPECT_EQ(popup->star->text, "<color=\"#ff5050\">7</color>/30");
    EXPECT_EQ(icons->calls, (std::vector<std::string>{"2-1-0 w3"}));
}

}  // namespace
}  // namespace tavor::test
