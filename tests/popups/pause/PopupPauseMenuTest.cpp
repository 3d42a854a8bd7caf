// The pause menu over the real single-player board: the remembered state,
// resume, restart and main with their give-up and room leave, the bonus
// stage's variant and the sound switches.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "assets/sound/SoundSettings.h"
#include "popups/items/ItemSceneFixture.h"
#include "popups/stage/pause/PopupConfirmQuitBonusStage.h"
#include "popups/stage/pause/PopupPauseMenu.h"
#include "roles/BusyIndicator.h"
#include "roles/Scenes.h"
#include "roles/Sounds.h"
#include "stage/field/PuxsGameField.h"
#include "ui/util/GamePopupHelper.h"

namespace tavor::testing {
namespace {

// Opens the pause menu over a readied single-player board, clicks its buttons and checks game
// state, sent signals and recorded calls. ReadyMap comes first, since opening the menu needs the
// map in playInfo. Giving up runs in stages: the click locks the buttons and sets the end type,
// FinishGameEnd runs frames until the menu asks to leave the room, and the test then answers the
// stored callback with success or failure. Recorders such as leaves, busy and scenes keep their
// entries until cleared, so tests that loop over several rounds reset what they compare.
class PauseMenuTest : public ItemSceneTest {
protected:
    void SetUp() override {
        // The base fixture goes first: the text table, engine and board used below come from it.
        ItemSceneTest::SetUp();
        // The placeholder takes the stage name, so index 12 gives "Stop stage 12". Titles without
        // an entry here are expected as their bare keys.
        texts.table["Scene_Game_Single.Single_Stage_Stop"] = "Stop {0}";
        auto* fieldObj = engine().CreateObject("StageField");
        // The field is only wired here for the menu to refer to; unlike the popups below, its
        // object isn't activated in this method.
        fieldObj->SetActive(false);
        stageField = fieldObj->AddComponent<PuxsGameField>();
        stageField->gameBoard = engine::Ref<PuxGameBoard>(board);
        PuxsGameFieldServices fs{.sounds = fieldDoors.sounds, .shops = fieldDoors.shops};
        fs.doors = fieldDoors.Doors();
        stageField->SetServices(std::move(fs));
        // The template runs for each menu opened, so every opening gets new buttons and a new set
        // of services that report to the same recorders.
        engine().resources().RegisterTemplate("Prefabs/Common/PopupPauseMenu", [this](engine::Transform* parent) {
            auto* go = engine::GameObject::Create("PopupPauseMenu", parent);
            go->SetActive(false);
            auto* menu = go->AddComponent<PopupPauseMenu>();
            const auto button = [go](const char* name) {
                return engine::GameObject::Create(name, &go->transform())->AddComponent<engine::Button>();
            };
            menu->exitButton = button("exit");
            menu->btnRestart = button("Restart");
            menu->btnMain = button("Main");
            menu->btnBgmOff = button("BgmOff");
            menu->btnBgmOn = button("BgmOn");
            menu->btnSfxOff = button("SfxOff");
            menu->btnSfxOn = button("SfxOn");
            menu->objRestartDisabled = engine::GameObject::Create("RestartDisabled", &go->transform());
            menu->objDebugInfo = engine::GameObject::Create("Debug", &go->transform());
            menu->textStage = engine::GameObject::Create("Stage", &go->transform())->AddComponent<engine::Text>();
            menu->SetServices(MenuServices());
            go->SetActive(true);
            return go;
        });
        engine().resources().RegisterTemplate("Prefabs/Common/PopupConfirmQuit_BonusStage",
                                              [this](engine::Transform* parent) {
                                                  auto* go = engine::GameObject::Create("PopupConfirmQuit_BonusStage",
                                                                                        parent);
                                                  go->SetActive(false);
                                                  auto* quit = go->AddComponent<PopupConfirmQuit_BonusStage>();
                                                  quit->okButton = engine::GameObject::Create("OK", &go->transform())
                                                                       ->AddComponent<engine::Button>();
                                                  // The confirmation gets playInfo as well as the
                                                  // stack, because its OK button acts differently
                                                  // outside single play.
                                                  quit->SetServices({playInfo.get(), stack});
                                                  go->SetActive(true);
                                                  return go;
                                              });
    }

    PopupPauseMenu::Services MenuServices() {
        PopupPauseMenu::Services s{
            .sounds = menuSounds, .indicator = busy, .connection = connection, .texts = texts, .scenes = scenes};
        s.playInfo = playInfo.get();
        s.server = &server;
        // Only stores the callback. The room counts as left, or the leave as failed, when the test
        // calls it with true or false, which lets it check the state in between.
        s.leaveRoom = [this](std::function<void(bool)> onLeft) { leaves.push_back(std::move(onLeft)); };
        // Index 12, as set by ReadyMap, becomes "stage 12".
        s.stageName = [](const MapInfo& map) { return "stage " + std::to_string(map.mainIndex); };
        s.openEventStagePopup = [this](bool next) { eventStagePopups.push_back(next); };
        s.loadLastWorld = [this] { ++lastWorlds; };
        s.stack = stack;
        return s;
    }

    PopupPauseMenu* OpenMenu() {
        const MapInfo& map = *playInfo->PuxMapData;
        GamePopupHelper::OpenPauseMenu(map, PopupPauseMenu::Args{engine::Ref<PuxsGameField>(stageField),
                                                                 playInfo->PuxMapData});
        // The outcome of the wait isn't checked here. If the menu doesn't appear, the cast of a
        // null popup gives null, so callers must assert on the result before using it.
        FramesUntil([this] { return stack->GetActivePopup("PopupPauseMenu") != nullptr; }, 1.0);
        return dynamic_cast<PopupPauseMenu*>(stack->GetActivePopup("PopupPauseMenu"));
    }
    void ReadyMap(proto::GameMapType type) {
        test::StageMapBuilder b(6, 8);
        // The 12 is the index that later shows up in the menu's title.
        b.Type(type, 12);
        b.Rows({"......", "......", "......", "......", "......", "......", "......", "RBYRBY"});
        b.Rule().playType = 1;
        b.Rule().gameTimeLimit = 60;
        Ready(b.Build());
        // Taken after the map is ready, so signals sent while setting up fall before the mark the
        // tests count from.
        sentFrom = server.Sent().size();
    }
    std::vector<proto::GameEndType> GameEnds() const {
        // Keeps the order of sending, so comparing with a one-element list also proves that no
        // second game end was sent.
        std::vector<proto::GameEndType> out;
        for (const auto& sig : SentOf<proto::GameEndSig>()) out.push_back(sig.gameendtype());
        return out;
    }
    // On asks whether a button can be used, Shown whether it is visible. A locked button is still
    // shown, so the two aren't interchangeable.
    static bool On(const engine::Ref<engine::Button>& b) { return b->interactable; }
    static bool Shown(const engine::Ref<engine::Button>& b) { return b->gameObject().activeSelf(); }
    // Runs the give-up's send to its end (the server's result is in).
    void FinishGameEnd() {
        // The result must be in before the frames run, as the leave request follows it. leaves
        // must be empty on entry, or the wait's condition is already met by an old callback. A
        // timeout isn't reported, so callers check the size of leaves.
        stage.gameEndResult = true;
        FramesUntil([this] { return !leaves.empty(); }, 6.0);
    }

    // Not owned: the component belongs to the engine object created in SetUp.
    PuxsGameField* stageField = nullptr;
    RecordingFieldDoors fieldDoors;
    std::vector<std::function<void(bool)>> leaves;
    RecordingScenes scenes;
    int lastWorlds = 0;
    // Separate from the field's own sound recorder, so only the menu's sounds are counted here.
    RecordingSounds menuSounds;
    RecordingBusyIndicator busy;
    std::vector<bool> eventStagePopups;
};

TEST_F(PauseMenuTest, OpeningPausesAndResumeRestoresTheRememberedState) {
    ReadyMap(proto::GAME_MAP_TYPE_STAGE);
    // Starting from Pause must also remember Play; otherwise resuming would put the game straight
    // back into a pause.
    for (const GameState before : {GameState::Play, GameState::Pause}) {
        SCOPED_TRACE(static_cast<int>(before));
        playInfo->SetGameState(before);
        // Moves the mark past the first round's signals, so the second round counts only its own.
        sentFrom = server.Sent().size();
        PopupPauseMenu* menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(playInfo->gameState.Value(), GameState::Pause);
        EXPECT_EQ(menu->PrevState(), GameState::Play);
        EXPECT_FALSE(menu->objDebugInfo->activeSelf());
        EXPECT_EQ(menu->textStage->text, "Stop stage 12");

        // Resume waits for the connection.
        connection.connected = false;
        // Without a connection the click has no effect: the menu stays and no pause signal goes
        // out.
        menu->exitButton->Click();
        Frame();
        EXPECT_NE(stack->GetActivePopup("PopupPauseMenu"), nullptr);
        EXPECT_TRUE(Pauses().empty());

        connection.connected = true;
        menu->exitButton->Click();
        Frames(2);
        EXPECT_EQ(stack->GetActivePopup("PopupPauseMenu"), nullptr);
        // Exactly one signal, the unpause, after the click that went through.
        EXPECT_EQ(Pauses(), std::vector<bool>{false});
        EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
        // Gives the closed menu some frames before the next round opens another under the same
        // name.
        Frames(3);
    }
}

TEST_F(PauseMenuTest, RestartGivesUpLeavesTheRoomAndReopensTheReadyPopupForTheMap) {
    ReadyMap(proto::GAME_MAP_TYPE_STAGE);
    PopupPauseMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    menu->btnRestart->Click();
    // Checked before any frame runs: the click itself locks all three buttons, so no second choice
    // can be made while the give-up is under way.
    EXPECT_FALSE(On(menu->btnRestart) || On(menu->btnMain) || On(menu->exitButton));
    // The end type is set at once, before the server has answered.
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_GIVEUP);
    FinishGameEnd();
    EXPECT_EQ(GameEnds(), std::vector<proto::GameEndType>{proto::GAME_END_TYPE_GIVEUP});
    ASSERT_EQ(leaves.size(), 1u);
    // The ready popup must wait for the leave to succeed, not just for the game end.
    EXPECT_TRUE(fieldDoors.readyPopups.empty());
    leaves[0](true);
    Frame();
    EXPECT_EQ(stack->GetActivePopup("PopupPauseMenu"), nullptr);
    ASSERT_EQ(fieldDoors.readyPopups.size(), 1u);
    // The same map object is passed on, not merely an equal one.
    EXPECT_EQ(fieldDoors.readyPopups[0].map, playInfo->PuxMapData);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::GameEnd);
    EXPECT_EQ(menuSounds.stops, std::vector<SOUND_DATA_TYPE>{SOUND_DATA_TYPE::BGM});
    // Restarting stays in the current scene.
    EXPECT_TRUE(scenes.moves.empty());
}

TEST_F(PauseMenuTest, MainGivesUpLeavesAndGoesWhereTheStageBelongs) {
    // One row per kind of stage: the indicator shown on the click, then the one destination
    // expected. In the last column {false} means one opening with next false, and {} means none.
    struct Case {
        proto::GameMapType type;
        INDICATOR_TYPE indicator;
        std::vector<SCENE_TYPE> moves;
        int lastWorlds;
        std::vector<bool> eventStagePopups;
    } cases[] = {
        {proto::GAME_MAP_TYPE_STAGE, INDICATOR_TYPE::FULL, {SCENE_TYPE::LobbyScene}, 0, {}},
        {proto::GAME_MAP_TYPE_EVENT_STAGE, INDICATOR_TYPE::MINI, {}, 0, {false}},
        {proto::GAME_MAP_TYPE_EVENT_WORLD, INDICATOR_TYPE::FULL, {}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ReadyMap(c.type);
        // The recorders live as long as the fixture, so each case starts by emptying them. A
        // leftover callback in leaves would also end FinishGameEnd too early.
        leaves.clear();
        busy.shows.clear();
        scenes.moves.clear();
        lastWorlds = 0;
        eventStagePopups.clear();
        // The previous case left this true, which would let the give-up finish before
        // FinishGameEnd is called.
        stage.gameEndResult = false;
        // The event world's menu carries the world's name; the base class opens under it here.
        const engine::Subscription world = GamePopupHelper::worldId.Install([] { return std::string("7"); });
        // With world id "7" the helper asks for "PopupPauseMenu_7". This template passes on to the
        // plain one, so the lookup below can use the same name in all three cases.
        if (c.type == proto::GAME_MAP_TYPE_EVENT_WORLD) {
            engine().resources().RegisterTemplate("Prefabs/Common/PopupPauseMenu_7", [](engine::Transform* p) {
                return engine().resources().Instantiate("Prefabs/Common/PopupPauseMenu", p);
            });
        }
        GamePopupHelper::OpenPauseMenu(*playInfo->PuxMapData,
                                       PopupPauseMenu::Args{engine::Ref<PuxsGameField>(stageField),
                                                            playInfo->PuxMapData});
        ASSERT_TRUE(FramesUntil([this] { return stack->GetActivePopup("PopupPauseMenu") != nullptr; }, 1.0));
        auto* menu = dynamic_cast<PopupPauseMenu*>(stack->GetActivePopup("PopupPauseMenu"));
        menu->btnMain->Click();
        EXPECT_FALSE(On(menu->btnRestart) || On(menu->btnMain) || On(menu->exitButton));
        // The indicator appears with the click, before the room is left. The full one goes with
        // the two cases that load something else, the small one with the event stage popup.
        EXPECT_EQ(busy.shows, std::vector<INDICATOR_TYPE>{c.indicator});
        FinishGameEnd();
        ASSERT_EQ(leaves.size(), 1u);
        leaves[0](true);
        // No frame runs after the callback, so the move has to happen inside it.
        EXPECT_EQ(scenes.moves, c.moves);
        EXPECT_EQ(lastWorlds, c.lastWorlds);
        EXPECT_EQ(eventStagePopups, c.eventStagePopups);
        stack->CloseAllPopups();
        Frames(3);
    }
}

TEST_F(PauseMenuTest, AFailedLeaveEnablesTheButtonsAgainAndMovesNowhere) {
    ReadyMap(proto::GAME_MAP_TYPE_STAGE);
    for (const bool viaMain : {false, true}) {
        SCOPED_TRACE(viaMain ? "main" : "restart");
        // The second round must not find the callback of the first.
        leaves.clear();
        PopupPauseMenu* menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        (viaMain ? menu->btnMain : menu->btnRestart)->Click();
        FinishGameEnd();
        ASSERT_EQ(leaves.size(), 1u);
        leaves[0](false);
        EXPECT_TRUE(On(menu->btnRestart) && On(menu->btnMain) && On(menu->exitButton));
        // The menu stays open after a failed leave, so the player can try again or resume.
        EXPECT_NE(stack->GetActivePopup("PopupPauseMenu"), nullptr);
        EXPECT_TRUE(scenes.moves.empty());
        EXPECT_TRUE(fieldDoors.readyPopups.empty());
        // This counter isn't reset between rounds: it is 1 after restart and 1 + 1 = 2 after main,
        // so each failed leave hides the indicator once.
        EXPECT_EQ(busy.hides, 1 + (viaMain ? 1 : 0));
        // The menu is still open at this point and has to go before the next round opens one.
        stack->CloseAllPopups();
        Frames(3);
    }
}

TEST_F(PauseMenuTest, OnABonusStageRestartLooksDisabledAndMainAsksFirst) {
    ReadyMap(proto::GAME_MAP_TYPE_BONUS_STAGE);
    PopupPauseMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->textStage->text, "Popup_BonusStage.BonusStage_Pause_Title");
    // The button is hidden rather than locked, and a separate object takes its place.
    EXPECT_FALSE(Shown(menu->btnRestart));
    EXPECT_TRUE(menu->objRestartDisabled->activeSelf());
    menu->btnMain->Click();
    // Main only asks a question here, so unlike on other stages the buttons stay usable.
    EXPECT_TRUE(On(menu->btnMain) && On(menu->exitButton));
    ASSERT_TRUE(FramesUntil([this] { return stack->GetActivePopup("PopupConfirmQuit_BonusStage") != nullptr; }, 1.0));
    // Leaves time for a give-up that must not come; the checks below would pass too easily right
    // after the click.
    Frames(10);
    EXPECT_TRUE(GameEnds().empty());
    EXPECT_TRUE(leaves.empty());
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_NONE);
    EXPECT_EQ(fieldDoors.Count("forceToClearAllMission"), 0);

    // OK ends the stage as a clear: the missions cleared, no give-up, the
    // confirmation and the menu closed.
    auto* quit = stack->GetActivePopup<PopupConfirmQuit_BonusStage>();
    ASSERT_NE(quit, nullptr);
    ASSERT_TRUE(quit->okButton->Click());
    Frames(3);
    // The clear goes through the field's doors, so it is counted there and not among the menu's
    // services.
    EXPECT_EQ(fieldDoors.Count("forceToClearAllMission"), 1);
    EXPECT_EQ(stack->GetActivePopup("PopupConfirmQuit_BonusStage"), nullptr);
    EXPECT_EQ(stack->GetActivePopup("PopupPauseMenu"), nullptr);
    // Still none, because the stage ends through its missions and not by giving up.
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_NONE);
    EXPECT_TRUE(leaves.empty());
}

TEST_F(PauseMenuTest, OutsideASinglePlayTheBonusQuitOnlyClosesItself) {
    ReadyMap(proto::GAME_MAP_TYPE_BONUS_STAGE);
    PopupPauseMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    menu->btnMain->Click();
    ASSERT_TRUE(FramesUntil([this] { return stack->GetActivePopup("PopupConfirmQuit_BonusStage") != nullptr; }, 1.0));
    // Changed while the confirmation is already open, so the mode must be read when OK is clicked,
    // not when the popup is opened.
    playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
    ASSERT_TRUE(stack->GetActivePopup<PopupConfirmQuit_BonusStage>()->okButton->Click());
    Frames(3);
    EXPECT_EQ(stack->GetActivePopup("PopupConfirmQuit_BonusStage"), nullptr);
    // The menu stays, and the missions below stay uncleared: outside single play, OK does no more
    // than close the question.
    EXPECT_NE(stack->GetActivePopup("PopupPauseMenu"), nullptr);
    EXPECT_EQ(fieldDoors.Count("forceToClearAllMission"), 0);
}

TEST_F(PauseMenuTest, TheSoundSwitchesShowTheirStateAndStoreIt) {
    ReadyMap(proto::GAME_MAP_TYPE_HIDDEN_STAGE);
    // The settings are reached through static functions, not the fixture, so both are set before
    // the menu opens and reads them. One on and one off covers both starting states.
    SoundSettings::BGM::SetIsOn(true);
    SoundSettings::Effect::SetIsOn(false);
    PopupPauseMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    // Drops anything played while opening, so only the two switch clicks are compared.
    menuSounds.played.clear();
    EXPECT_EQ(menu->textStage->text, "Scene_Game_Single.Single_HiddenStage");
    EXPECT_TRUE(Shown(menu->btnBgmOn));
    EXPECT_FALSE(Shown(menu->btnBgmOff));
    EXPECT_FALSE(Shown(menu->btnSfxOn));
    EXPECT_TRUE(Shown(menu->btnSfxOff));
    // The visible button names the current state, and clicking it switches to the other: BgmOn
    // turns the music off, SfxOff turns the effects on.
    menu->btnBgmOn->Click();
    menu->btnSfxOff->Click();
    EXPECT_FALSE(SoundSettings::BGM::IsOn());
    EXPECT_TRUE(SoundSettings::Effect::IsOn());
    EXPECT_TRUE(Shown(menu->btnBgmOff));
    EXPECT_FALSE(Shown(menu->btnBgmOn));
    EXPECT_TRUE(Shown(menu->btnSfxOn));
    EXPECT_FALSE(Shown(menu->btnSfxOff));
    // Each switch clicks once on the effect channel.
    const RecordingSounds::Played click{SoundKeyText(SOUND_COMMON::Click_1), SOUND_DATA_TYPE::Effect,
                                        SOUND_PLAY_TYPE::Once};
    // The first click comes while effects are still off and is listed all the same, so the menu
    // asks for the sound whatever the setting.
    EXPECT_EQ(menuSounds.played, (std::vector<RecordingSounds::Played>{click, click}));
}

}  // namespace
}  // namespace tavor::testing
