// The client's built-in templates of the in-game item screen, the pause menu
// and the mission notice: each opens by name through the popup stack with
// its views and services wired.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/stage/InGamePopupTemplates.h"
#include "popups/stage/items/PopupActiveItemScene.h"
#include "popups/stage/pause/PopupGameMissionNotice.h"
#include "popups/stage/pause/PopupPauseMenu.h"
#include "popups/stage/ready/views/StageReadyViewServices.h"
#include "popups/stage/ready/views/StarPieceSetter.h"
#include "stage/board/PuxsBoardDoors.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

// Registers the in-game templates and keeps the name of each popup that shows, in order, so a test
// can check both what is open and what was announced on the way.
class InGamePopupTemplatesTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // Open finds a popup by its template's name, so the templates must be registered before a
        // test body runs.
        RegisterInGamePopupTemplates(engine().resources());
        shows.Add(stack->OnShowEvent().Subscribe([this](PopupBase* const& popup) { shown.push_back(popup->PopupName()); }));
    }
    void TearDown() override {
        // The handlers capture this and, in the item screen test, a local of a test body that has
        // already returned. They must end before the base teardown, which could still drive the
        // popup stack.
        shows.End();
        PopupFixture::TearDown();
    }

    // The hooks a popup lacks; without an application root in the test only
    // the root's stores may be missing.
    static std::vector<std::string> Missing(const HookOwner& owner) {
        // The owner writes its needs into the list and the list answers with the names left
        // unfilled. The tests here compare that answer unsorted, so its order counts too.
        RequiredHooks hooks(owner.HookOwnerName());
        owner.DeclareRequired(hooks);
        return hooks.Missing();
    }
    static bool Inside(const engine::Component& part, const PopupBase& popup) {
        // The walk starts at the part's own transform, so a component on the popup's root object
        // counts as inside. Running out of parents means the part belongs to some other tree.
        for (const engine::Transform* t = &part.transform(); t; t = t->parent())
            if (t == &popup.transform()) return true;
        return false;
    }

    // Holds the show subscriptions, including those a test adds for itself, so one End drops them
    // together.
    engine::Lifetime shows;
    std::vector<std::string> shown;
};

TEST_F(InGamePopupTemplatesTest, TheItemScreenOpensByNameWithItsViewsAndHooks) {
    // Without a play to pause the screen leaves again a frame after its
    // show: what it holds is read while it shows.
    struct Seen {
        bool views = false, inside = false;
        std::size_t effects = 0, fades = 0;
        std::vector<std::string> missing;
    };
    // Stays empty until the screen shows, which tells a screen that never appeared from one that
    // appeared with nothing wired.
    std::optional<Seen> seen;
    shows.Add(stack->OnShowEvent().Subscribe([&seen](PopupBase* const& popup) {
        const auto* scene = dynamic_cast<PopupActiveItemScene*>(popup);
        // Other popups fail the cast and are skipped. A second show of the screen is skipped too,
        // so the values come from the first one.
        if (!scene || seen) return;
        Seen s;
        s.views = scene->okButton && scene->cancelButton && scene->actionScreen && scene->textExplain &&
                  scene->bottomBlocker && scene->fixedPriceArea && scene->salePriceArea && scene->textPrice &&
                  scene->imgItemIcon && scene->tag;
        // The two parts are dereferenced here, so the check on views has to come first. With a
        // view unset, inside is simply false.
        s.inside = s.views && Inside(*scene->okButton, *scene) && Inside(*scene->textExplain, *scene);
        s.effects = scene->itemEffectTemplates.size();
        s.fades = scene->dimmedFades.size();
        s.missing = Missing(*scene);
        seen = s;
    }));
    stack->Open("PopupActiveItemScene", ActiveItemSceneArgs{}, {}, false);
    Frame();
    // Stops the test before the optional is read below.
    ASSERT_TRUE(seen) << "the item screen never showed";
    EXPECT_TRUE(seen->views);
    EXPECT_TRUE(seen->inside);
    EXPECT_EQ(seen->effects, 4u);
    EXPECT_EQ(seen->fades, 1u);
    EXPECT_EQ(seen->missing, (std::vector<std::string>{"playInfo", "myInfo", "server"}));
    // The snapshot came from the show event. After these frames the screen must have left the
    // stack by itself.
    Frame(2);
    EXPECT_EQ(stack->GetActivePopup("PopupActiveItemScene"), nullptr);
}

TEST_F(InGamePopupTemplatesTest, ThePauseMenuAndTheMissionNoticeOpenByNameAndStay) {
    stack->Open("PopupPauseMenu", PopupPauseMenu::Args{}, {}, false);
    Frame();
    auto* menu = dynamic_cast<PopupPauseMenu*>(stack->GetActivePopup("PopupPauseMenu"));
    ASSERT_NE(menu, nullptr);
    // These fields are dereferenced below, so an unset one has to end the test here.
    ASSERT_TRUE(menu->exitButton && menu->btnRestart && menu->btnMain && menu->btnBgmOn && menu->btnBgmOff &&
                menu->btnSfxOn && menu->btnSfxOff && menu->textStage && menu->objRestartDisabled);
    EXPECT_TRUE(Inside(*menu->btnRestart, *menu));
    EXPECT_EQ(Missing(*menu), (std::vector<std::string>{"playInfo", "server"}));
    // One of the pair is active and the other is not. The check holds whether the music setting is
    // on or off.
    EXPECT_NE(menu->btnBgmOn->gameObject().activeSelf(), menu->btnBgmOff->gameObject().activeSelf());

    // The menu is left open, so the notice opens on top of it.
    stack->Open("PopupGameMissionNotice", PopupGameMissionNotice::Args{}, {}, false);
    Frame();
    auto* notice = dynamic_cast<PopupGameMissionNotice*>(stack->GetActivePopup("PopupGameMissionNotice"));
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(notice->textMission && notice->singleMissionBlock);
    EXPECT_EQ(notice->missionBlocks.size(), 4u);
    for (const auto& block : notice->missionBlocks) {
        ASSERT_TRUE(block);
        EXPECT_TRUE(Inside(*block, *notice));
        // The notice was opened without a map, so its blocks exist in the layout but have nothing
        // to show.
        EXPECT_FALSE(block->IsShown());
    }
    EXPECT_EQ(Missing(*notice), std::vector<std::string>{"playInfo"});
    // Both names appear once and in opening order, so opening the notice did not show the menu a
    // second time.
    EXPECT_EQ(shown, (std::vector<std::string>{"PopupPauseMenu", "PopupGameMissionNotice"}));
}

TEST_F(InGamePopupTemplatesTest, TheEventWorldsMenuAndNoticeShowTheWorldsStarPieceMissions) {
    // The world's copy of stage 6-2-0: its first mission cleared, the second
    // not; the third row has no mission.
    StageReadyViewServices services;
    services.eventWorldStage = [](const std::string& mapId) -> std::optional<proto::Stage> {
        // The stub knows one map. A popup that asked with a different id would get no stage, and
        // its rows would not match the expected looks.
        if (mapId != "6-2-0") return std::nullopt;
        proto::Stage stage;
        stage.set_mapid(mapId);
        stage.add_missionlist()->set_cleared(true);
        stage.add_missionlist()->set_cleared(false);
        return stage;
    };
    StageReadyViewServices::Set(services);
    auto map = std::make_shared<MapInfo>();
    map->id = "6-2-0";
    map->mapType = proto::GAME_MAP_TYPE_EVENT_WORLD;
    // Reads each row as one word. Cleared is tested first, then normal, and a row with neither
    // object active is "none". Without a setter the list is empty, which fails the comparison
    // instead of crashing.
    const auto rowsOf = [](const PopupBase& popup) {
        std::vector<std::string> looks;
        const auto* setter = popup.GetComponentInChildren<StarPieceSetter>(true);
        if (!setter) return looks;
        for (const auto& row : setter->_desc) {
            looks.push_back(row->_cleared->activeSelf() ? "cleared" : row->_normal->activeSelf() ? "normal" : "none");
        }
        return looks;
    };
    // The first mission is cleared, the second is not, and the third row has no entry in the
    // stage's list, which gives these three words.
    const std::vector<std::string> expected = {"cleared", "normal", "none"};

    stack->Open("PopupPauseMenu_AstrineEventWorld", PopupPauseMenu::Args{{}, map}, {}, false);
    Frame();
    auto* menu = dynamic_cast<PopupPauseMenu_AstrineEventWorld*>(stack->GetActivePopup("PopupPauseMenu_AstrineEventWorld"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(rowsOf(*menu), expected);
    // The setter remembers which screen it was set up for, and here that must be the pause menu.
    EXPECT_EQ(menu->GetComponentInChildren<StarPieceSetter>(true)->KeptLocation(),
              StarPieceSetter::Location::POPUP_PAUSE_MENU);

    stack->Open("PopupGameMissionNotice_AstrineEventWorld", PopupGameMissionNotice::Args{map}, {}, false);
    Frame();
    auto* notice = dynamic_cast<PopupGameMissionNotice_AstrineEventWorld*>(
        stack->GetActivePopup("PopupGameMissionNotice_AstrineEventWorld"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(rowsOf(*notice), expected);
    // Set is static, so the stub would otherwise stay in place for tests that run later.
    StageReadyViewServices::Set({});
}

TEST_F(InGamePopupTemplatesTest, TheBoardsItemDoorsAnswerThroughTheOpenScreen) {
    PuxsBoardDoors doors;
    FillInGameItemDoors(doors);
    // Both doors are called below and so must be filled first.
    ASSERT_TRUE(doors.isActiveItemPick && doors.setActiveItemTarget);
    // With no item screen open there is no pick in progress, and the door answers false instead of
    // failing.
    EXPECT_FALSE(doors.isActiveItemPick());
    doors.setActiveItemTarget(nullptr);  // no screen: nothing to hand it to
}

}  // namespace
}  // namespace tavor::test
