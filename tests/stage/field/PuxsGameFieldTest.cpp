// The single-player field's session with the game server: the ready
// handshake over scripted rooms, the stored answer of an already-joined
// room over the fake game server, the accepted answer, the start push, the
// session-failure boxes and the back key.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Shop.pb.h"
#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "session/shop/PurchaseManager.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "stage/field/PuxsGameField.h"
#include "support/FakeGameServer.h"
#include "support/StageMapBuilder.h"

namespace tavor::test {
namespace {

using CreateRoom = PuxsStageLink::CreateRoomResult;
using LeaveRoom = PuxsStageLink::LeaveRoomResult;

// The drawn rows must fit the builder's size of three columns and two rows. The type defaults to a
// normal stage, and the event-stage test passes its own. The id matters most here, because the
// field compares it when the server holds an earlier answer.
MapInfo StageMap(const std::string& id, proto::GameMapType type = proto::GAME_MAP_TYPE_STAGE) {
    StageMapBuilder builder(3, 2);
    builder.Rows({"R.B", "..Y"}).Id(id);
    builder.Map().mapType = type;
    return builder.Build();
}

// Goes through the parser's own writer, so an accepted answer carries bytes the field can read
// back into a map. The vector is copied by its iterators into a string, the C++ type of a protobuf
// bytes field, so zero bytes inside the map survive.
std::string MapBytes(const MapInfo& map) {
    const auto bytes = MapInfoParser::WriteMapToBytes(map);
    return std::string(bytes.begin(), bytes.end());
}

// Leaves the error unset, so the field sees the default value, and fills nothing but the map.
// Items, wallet, transaction ids and play count stay empty unless a test adds them.
proto::StageReadyRes Accepted(const std::string& id) {
    proto::StageReadyRes res;
    res.set_mapdata(MapBytes(StageMap(id)));
    return res;
}

// Carries an error and no map bytes, so a test that expects the error's own box also shows that
// the error is looked at before the missing map could matter.
proto::StageReadyRes Refused(proto::ErrorCode code) {
    proto::StageReadyRes res;
    res.set_error(code);
    return res;
}

class PuxsGameFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Engine and debug log are global to the process, so each test starts by clearing what an
        // earlier one left there.
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_SINGLE);
        // The chosen stage is 1-1-0. The room request, the comparison with a stored answer and the
        // way back to the ready popup all start from this map, so tests that need no stage reset
        // this pointer.
        playInfo->PuxMapData = std::make_shared<MapInfo>(StageMap("1-1-0"));
        // The handshake starts from WaitingRoom. Tests rely on this value to show that a refused
        // answer changes no play state and that an accepted one moves on to MissionCheck only at
        // the end of the ready sequence.
        playInfo->SetGameState(GameState::WaitingRoom);
    }
    void TearDown() override {
        // The engine made the component, so the fixture holds a plain pointer and drops it before
        // the reset. The reset runs here, not in a destructor, because the field was given
        // pointers to the link, boxes and play info, which live until the fixture itself is
        // destroyed.
        field = nullptr;
        engine::Engine::ResetForTests();
    }

    // Makes the field; its scene start runs at the first frame.
    void Make() {
        auto* object = engine::Engine::Instance().CreateObject("PuxsGameField");
        dim = engine::Engine::Instance().CreateObject("loadingDimmed");
        // Starts switched off, so a test that finds it active knows the field switched it on.
        dim->SetActive(false);
        field = object->AddComponent<PuxsGameField>();
        field->SetPlayInfo(playInfo.get());
        field->SetEventRoundOne([] { return false; });
        field->loadingDimmed = dim;
        // The field gets the fixture's recorders and scripts by address or through the doors, so a
        // test can change a script value such as doors.coins after this point and the field will
        // meet the new value.
        PuxsGameFieldServices s{.sounds = doors.sounds, .shops = doors.shops};
        s.link = &link;
        s.boxes = &boxes;
        s.scenes = &scenes;
        s.indicator = &indicator;
        s.doors = doors.Doors();
        field->SetServices(std::move(s));
    }
    // Puts the field through its first frame, in which it asks for a room if the link is connected
    // and logged in. Whatever the request reads, such as the equipped items or the chosen map, has
    // to be set before this call.
    void Start() {
        Make();
        Frames(1);
    }

    // Frames last 0.02 s, so 50 of them make one second of game time. No real time passes.
    void Frames(int n) { engine::Engine::Instance().RunFrames(n, 0.02); }
    // The added half rounds to the nearest frame: 4.9 s gives 245 frames and 5.1 s gives 255. A
    // bare cast would lose a frame whenever the product lands just under a whole number.
    void Seconds(double s) { Frames(static_cast<int>(s * 50.0 + 0.5)); }

    // Takes an accepted answer on the first room and runs the game-ready
    // sequence to its end.
    void ReadyPlay(proto::StageReadyRes res = Accepted("1-1-0")) {
        Start();
        // A failed ASSERT returns from this helper alone, not from the test that called it, but it
        // does keep the next line from answering a room that was not asked for.
        ASSERT_EQ(link.rooms.size(), 1u);
        link.AnswerRoom(0, CreateRoom::CREATE_ROOM_SUCCESS, res);
        // The sequence waits for the HUD's step, which takes hudReadyFrames frames. The two extra
        // frames let the steps around it finish, so the state is MissionCheck on return.
        Frames(doors.hudReadyFrames + 2);
    }

    std::vector<RecordingBoardBoxes::Box> OpenBoxes() const {
        std::vector<RecordingBoardBoxes::Box> out;
        for (const auto& box : boxes.boxes)
            if (box.open) out.push_back(box);
        return out;
    }

    // The text under which the shop recorder lists an opened heart shop, built from the enum's
    // number so that it follows a change of the enum.
    static std::vector<std::string> HeartShopPopup() {
        return {"popup " + std::to_string(static_cast<int>(ShopType::Heart))};
    }

    // Declared first because the link and the play info are both built over it. Members are
    // destroyed in reverse order, so the server outlives them.
    FakeGameServer server;
    ScriptedStageLink link{server};
    RecordingBoardBoxes boxes;
    RecordingBoardScenes scenes;
    RecordingIndicator indicator;
    RecordingFieldDoors doors;
    // Built in SetUp and not in place, since it needs the engine reset before it and gets its
    // mode, map and state there.
    std::unique_ptr<GlobalPlayInfo> playInfo;
    engine::GameObject* dim = nullptr;
    PuxsGameField* field = nullptr;
};

// ---- The stage-ready request ----

struct ItemRow {
    const char* name;
    bool isFree;
    proto::PropertyType paidWith;
    proto::ItemType expected;
    // GoogleTest finds this by argument lookup and prints the row's name in a failure message
    // where it would otherwise dump the struct's raw bytes.
    friend void PrintTo(const ItemRow& row, std::ostream* os) { *os << row.name; }
};

class ReadyItemTypeTest : public ::testing::TestWithParam<ItemRow> {};

// Free wins over the currency: a free item is a game item whether its property is diamonds or
// coins. For a paid one, diamonds give the diamond type and everything else in the table, hearts
// included, falls back to coins. The item code stays the same in all rows, as it plays no part in
// the expected type.
TEST_P(ReadyItemTypeTest, EquippedItemSendsItsItemType) {
    GlobalPlayInfo::ItemData item;
    item.itemCode = proto::ITEM_CODE_TIMEPLUS;
    item.isFree = GetParam().isFree;
    item.propertyType = GetParam().paidWith;
    EXPECT_EQ(ReadyItemType(item), GetParam().expected);
}

// The last argument turns a row's name into the test's suffix. GoogleTest accepts only letters,
// digits and underscores there and needs the names to be unique, so a new row has to follow both
// rules.
INSTANTIATE_TEST_SUITE_P(Items, ReadyItemTypeTest,
                         ::testing::Values(ItemRow{"FreeDiamondItem", true, proto::DIAMOND, proto::ITEM_TYPE_GAME_ITEM},
                                           ItemRow{"FreeCoinItem", true, proto::COIN, proto::ITEM_TYPE_GAME_ITEM},
                                           ItemRow{"PaidDiamonds", false, proto::DIAMOND, proto::ITEM_TYPE_DIAMOND},
                                           ItemRow{"PaidCoins", false, proto::COIN, proto::ITEM_TYPE_COIN},
                                           ItemRow{"PaidOther", false, proto::HEART, proto::ITEM_TYPE_COIN}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PuxsGameFieldTest, SceneStartAsksOneRoomForTheChosenStageWithTheItemsInOrder) {
    // The fields are code, property, price and whether the item is free. The third item is free
    // but still marked as a coin item, so it must be sent as a game item and not as a coin
    // purchase.
    playInfo->equippedItem = {{proto::ITEM_CODE_TIMEPLUS, proto::COIN, 300, false},
                              {proto::ITEM_CODE_SHELL, proto::DIAMOND, 5, false},
                              {proto::ITEM_CODE_MUSHROOM, proto::COIN, 0, true}};
    Start();
    ASSERT_EQ(link.rooms.size(), 1u);
    EXPECT_EQ(link.rooms[0].stage, "1-1-0");
    // ASSERT, because the lines below index three elements and would read past the end of a
    // shorter list.
    ASSERT_EQ(link.rooms[0].items.size(), 3u);
    EXPECT_EQ(link.rooms[0].items[0].itemcode(), proto::ITEM_CODE_TIMEPLUS);
    EXPECT_EQ(link.rooms[0].items[0].itemtype(), proto::ITEM_TYPE_COIN);
    EXPECT_EQ(link.rooms[0].items[1].itemcode(), proto::ITEM_CODE_SHELL);
    EXPECT_EQ(link.rooms[0].items[1].itemtype(), proto::ITEM_TYPE_DIAMOND);
    EXPECT_EQ(link.rooms[0].items[2].itemcode(), proto::ITEM_CODE_MUSHROOM);
    EXPECT_EQ(link.rooms[0].items[2].itemtype(), proto::ITEM_TYPE_GAME_ITEM);
    // Asking for a room also puts up the full loading indicator and the dimmed layer. They stay up
    // until the ready sequence ends or a box takes over.
    EXPECT_TRUE(indicator.shown);
    EXPECT_EQ(indicator.last, INDICATOR_TYPE::FULL);
    EXPECT_TRUE(dim->activeSelf());
}

TEST_F(PuxsGameFieldTest, NoEquippedItemsSendAnEmptyList) {
    Start();
    ASSERT_EQ(link.rooms.size(), 1u);
    EXPECT_TRUE(link.rooms[0].items.empty());
}

// ---- At most three rooms ----

TEST_F(PuxsGameFieldTest, ThreeRoomsFiveSecondsApartCountedOnlyOnceLinkedThenTheTimeOutBox) {
    // Waits with the connection down for longer than three full waits of 5 s. If the field counted
    // attempts while offline, the time-out box would already be due when the link returns.
    link.connected = false;
    Start();
    Seconds(20);
    EXPECT_TRUE(link.rooms.empty()) << "no room while the connection is down";
    link.connected = true;
    link.loggedIn = false;
    Seconds(1);
    EXPECT_TRUE(link.rooms.empty()) << "no room while logged out";
    link.loggedIn = true;
    // With both conditions met, one frame is enough for the first room, so the loop checks the
    // link per frame and does not sit out a 5 s wait first.
    Frames(1);
    ASSERT_EQ(link.rooms.size(), 1u);
    // Brackets the 5 s wait: 245 frames after the first room there is still one, and 10 frames
    // later the 250-frame mark is passed and the second is out.
    Seconds(4.9);
    EXPECT_EQ(link.rooms.size(), 1u);
    Seconds(0.2);
    EXPECT_EQ(link.rooms.size(), 2u);
    // A drop between rooms is waited out and not counted.
    link.connected = false;
    // The second wait runs out during this drop, so the third room is due but held back. It goes
    // out one frame after the link returns, which shows that the drop used up no attempt.
    Seconds(5);
    EXPECT_EQ(link.rooms.size(), 2u);
    link.connected = true;
    Frames(1);
    EXPECT_EQ(link.rooms.size(), 3u);
    Seconds(4.9);
    EXPECT_TRUE(boxes.boxes.empty()) << "no time-out before the third wait ends";
    // The third room gets its full 5 s as well. The time-out comes at about 5.1 s after it and not
    // at the moment it is sent.
    Seconds(0.2);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].code, proto::TIMEOUT);
    EXPECT_EQ(boxes.boxes[0].depth, OVER_THE_TUTORIAL);
    EXPECT_TRUE(boxes.boxes[0].dimmed);
    // Long enough for two more rounds, so a loop that started again after its time-out would show
    // up as extra rooms or a second box.
    Seconds(30);
    EXPECT_EQ(link.rooms.size(), 3u);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(PuxsGameFieldTest, ClosingTheTimeOutBoxLeadsToTheLobbyUnlessClosedWithoutAResult) {
    Start();
    // Three waits of 5 s and a margin of 0.1 s, the shortest round figure after which the time-out
    // box must be open.
    Seconds(15.1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // NONE stands for a box that went away without a choice by the player, so the field must not
    // change the scene for it.
    boxes.Close(PopupResult::NONE);
    EXPECT_TRUE(scenes.requested.empty());

    // A second round inside one test. SetUp does not run again, so the engine is reset by hand and
    // the old boxes and rooms are cleared to make the counts start at zero. The play info keeps
    // its map and state.
    engine::Engine::ResetForTests();
    boxes.boxes.clear();
    link.rooms.clear();
    Start();
    Seconds(15.1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    boxes.Close(PopupResult::OK);
    EXPECT_EQ(scenes.requested, std::vector<SCENE_TYPE>{SCENE_TYPE::LobbyScene});
    // Leaving for the lobby also clears the game state, so nothing there can take the play for a
    // running one.
    EXPECT_EQ(playInfo->gameState.Value(), GameState::None);
}

TEST_F(PuxsGameFieldTest, AnAnswerToAnEarlierRoomBeforeTheSecondWaitEndsIsTakenAndEndsTheLoop) {
    Start();
    Seconds(5.1);
    ASSERT_EQ(link.rooms.size(), 2u);
    // Index 0 is the first room although the second is already out. Answers are taken by handshake
    // and not by the latest room, so a slow reply is still good.
    link.AnswerRoom(0, CreateRoom::CREATE_ROOM_SUCCESS, Accepted("1-1-0"));
    // Runs well past the point where the third room and the time-out would have come, which shows
    // that the accepted answer ended the loop.
    Seconds(20);
    EXPECT_EQ(link.rooms.size(), 2u);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(playInfo->gameState.Value(), GameState::MissionCheck);
    // A later answer of the same handshake is ignored.
    link.AnswerRoom(1, CreateRoom::CREATE_ROOM_SUCCESS, Accepted("1-1-0"));
    // One run of the ready sequence for two accepted answers. A second run would reset the scores
    // and flags of a play already under way.
    EXPECT_EQ(doors.Count("hudOnGameReady"), 1);
}

TEST_F(PuxsGameFieldTest, RoomsRefusedForOtherReasonsOrWithoutAnAnswerAreLeftToTheResendLoop) {
    Start();
    // A good map is passed along on purpose: the room result decides, so the map of a failed room
    // must be left alone.
    link.AnswerRoom(0, CreateRoom::CREATE_ROOM_FAIL_CONTENT, Accepted("1-1-0"));
    Seconds(5.1);
    // The opposite case, a successful room with no answer in it. There is nothing to apply, so the
    // loop carries on and the third room goes out at about 10 s.
    link.AnswerRoom(1, CreateRoom::CREATE_ROOM_SUCCESS, std::nullopt);
    Seconds(5);
    EXPECT_EQ(link.rooms.size(), 3u);
    EXPECT_EQ(doors.Count("hudOnGameReady"), 0);
}

// ---- Already joined ----

TEST_F(PuxsGameFieldTest, AlreadyJoinedWithTheSameStageAppliesTheStoredAnswer) {
    Start();
    // The server still holds a room from before and so gives no new answer. The field then fetches
    // the stored one with a blocking request to the game server, which is where the next lines
    // look for it.
    link.AnswerRoom(0, CreateRoom::CREATE_ROOM_FAIL_ALREADY_JOINED_ROOM, std::nullopt);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(server.Requests()[0].As<proto::SingleStageResReq>());
    EXPECT_TRUE(server.Requests()[0].blocking);
    // Answers the request that is already waiting, so it has to come after the room's answer has
    // made the field send it.
    server.AnswerNextWith(FakeGameServer::Reply::Of(Accepted("1-1-0")));
    Frames(doors.hudReadyFrames + 2);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::MissionCheck);
    // The stored map has the id 1-1-0, equal to the chosen stage, so the room is kept and its
    // answer is used like a fresh one.
    EXPECT_TRUE(link.leaves.empty());
    Seconds(20);
    EXPECT_EQ(link.rooms.size(), 1u);
}

TEST_F(PuxsGameFieldTest, AlreadyJoinedWithAnErrorOrNoAnswerLetsTheLoopGoOn) {
    Start();
    link.AnswerRoom(0, CreateRoom::CREATE_ROOM_FAIL_ALREADY_JOINED_ROOM, std::nullopt);
    // The same refusal in a direct answer ends the handshake with a box. Coming from the stored
    // answer it opens none, because the next room may still succeed.
    server.AnswerNextWith(FakeGameServer::Reply::Of(Refused(proto::STAGE_NOT_FOUND)));
    Seconds(5.1);
    link.AnswerRoom(1, CreateRoom::CREATE_ROOM_FAIL_ALREADY_JOINED_ROOM, std::nullopt);
    server.AnswerNextWith(FakeGameServer::Reply::None());
    // About 10.1 s have passed here. That is enough for the third room but short of the 15 s at
    // which the time-out box would open.
    Seconds(5);
    EXPECT_EQ(link.rooms.size(), 3u);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PuxsGameFieldTest, AlreadyJoinedWithAnotherStageLeavesAndStartsAFreshHandshake) {
    Start();
    Seconds(5.1);
    ASSERT_EQ(link.rooms.size(), 2u);
    link.AnswerRoom(1, CreateRoom::CREATE_ROOM_FAIL_ALREADY_JOINED_ROOM, std::nullopt);
    // The stored map is 1-2-0 while the player chose 1-1-0. Applying it would start the wrong
    // stage, so the field asks to leave the room first.
    server.AnswerNextWith(FakeGameServer::Reply::Of(Accepted("1-2-0")));
    ASSERT_EQ(link.leaves.size(), 1u);
    // The flag counts as answered while the room is being left. That is what stops the old loop
    // from sending its third room in the 6 s below.
    EXPECT_TRUE(field->OnReadySingleStageRes());
    Seconds(6);
    EXPECT_EQ(link.rooms.size(), 2u) << "the old loop ends while the room is left";
    link.AnswerLeave(LeaveRoom::LEAVE_ROOM_SUCCESS);
    Frames(1);
    EXPECT_EQ(link.rooms.size(), 3u);
    // Asks again for the player's own stage and not for the one found in the stale room.
    EXPECT_EQ(link.rooms[2].stage, "1-1-0");
    // A fresh count of three.
    Seconds(10.1);
    EXPECT_EQ(link.rooms.size(), 5u);
    EXPECT_TRUE(boxes.boxes.empty());
    // The new handshake began with the third room, so its rooms are numbers three, four and five.
    // Together with 10.1 s above, these 5 s complete its three waits, and the time-out is due now,
    // not at the third room overall.
    Seconds(5);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].code, proto::TIMEOUT);
}

TEST_F(PuxsGameFieldTest, AStaleRoomThatCannotBeLeftOpensTheInternalErrorBox) {
    Start();
    link.AnswerRoom(0, CreateRoom::CREATE_ROOM_FAIL_ALREADY_JOINED_ROOM, std::nullopt);
    server.AnswerNextWith(FakeGameServer::Reply::Of(Accepted("1-2-0")));
    // Without leaving the old room a new handshake could not get its own stage, so the field gives
    // up with an error box that leads to the lobby.
    link.AnswerLeave(LeaveRoom::LEAVE_ROOM_FAIL_CONTENT);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].code, proto::INTERNAL_SERVER_ERROR);
    EXPECT_EQ(boxes.boxes[0].depth, OVER_THE_TUTORIAL);
    boxes.Close(PopupResult::OK);
    EXPECT_EQ(scenes.requested, std::vector<SCENE_TYPE>{SCENE_TYPE::LobbyScene});
    // Passes the 15 s mark to show that the resend loop is dead, since its time-out would
    // otherwise open over the lobby change.
    Seconds(20);
    EXPECT_EQ(boxes.boxes.size(), 1u) << "no time-out box behind it";
}

// ---- An accepted answer ----

TEST_F(PuxsGameFieldTest, AnAcceptedAnswerSetsThePlayAndRunsTheGameReadySequence) {
    playInfo->equippedItem = {{proto::ITEM_CODE_TIMEPLUS, proto::COIN, 300, false}};
    // An item left over from an earlier play. The answer must replace the list and not add to it,
    // so this code has to be gone afterwards.
    playInfo->inGameApplyItem = {proto::ITEM_CODE_SKILL_MAX};
    proto::StageReadyRes res = Accepted("1-1-0");
    res.add_itemuselist()->set_itemcode(proto::ITEM_CODE_TIMEPLUS);
    // Used by the server but not among the equipped items. It is applied to the play, yet it does
    // not appear in the analytics at the end, which cover items found in both lists.
    res.add_itemuselist()->set_itemcode(proto::ITEM_CODE_SHELL);
    res.mutable_propertydata()->set_coins(700);
    res.set_numplayed(4);
    res.mutable_randomboxitem()->set_itemid(proto::ITEM_CODE_MUSHROOM);
    auto* pos = res.add_itemblockpositionlist();
    pos->set_posx(2);
    pos->set_posy(1);
    res.add_transactionids("t-1");
    res.add_transactionids("t-2");
    // Stretches the HUD's step to 10 frames so that the test can look at the field in the middle
    // of the sequence.
    doors.hudReadyFrames = 10;
    // Values from an earlier play that the ready sequence has to bring back to zero.
    playInfo->User[0].score.SetValue(55.0f);
    playInfo->User[0].characterInfo[0].sp.SetValue(40.0f);
    Start();
    link.AnswerRoom(0, CreateRoom::CREATE_ROOM_SUCCESS, res);

    // No frame has run since the answer. All that is checked down to the transactions is therefore
    // done inside the answer's callback, while the state waits for the sequence.
    EXPECT_EQ(playInfo->gameState.Value(), GameState::WaitingRoom);
    EXPECT_EQ(playInfo->gameEndType.Value(), proto::GAME_END_TYPE_NONE);
    ASSERT_TRUE(playInfo->PuxMapData);
    EXPECT_EQ(playInfo->PuxMapData->id, "1-1-0");
    EXPECT_EQ(playInfo->inGameApplyItem,
              (std::vector<proto::ItemCode>{proto::ITEM_CODE_TIMEPLUS, proto::ITEM_CODE_SHELL}));
    ASSERT_EQ(playInfo->itemBlockPositionList.size(), 1u);
    EXPECT_EQ(playInfo->itemBlockPositionList[0].posx(), 2);
    EXPECT_EQ(playInfo->randomBoxItem.itemid(), proto::ITEM_CODE_MUSHROOM);
    EXPECT_EQ(playInfo->numPlayed, 4);
    ASSERT_EQ(doors.wallets.size(), 1u);
    EXPECT_EQ(doors.wallets[0].coins(), 700);
    ASSERT_EQ(doors.selectedMaps.size(), 1u);
    // For a normal stage the map goes to the progress model through this door. The event-stage
    // test covers the other way.
    EXPECT_FALSE(doors.selectedMaps[0].second);
    EXPECT_EQ(doors.Count("forceCloseStageReadyPopup"), 1);
    EXPECT_EQ(doors.Count("hideMainCharacterModel"), 1);
    EXPECT_EQ(playInfo->User[0].score.Value(), 0.0f);
    EXPECT_EQ(playInfo->User[0].characterInfo[0].sp.Value(), 0.0f);
    EXPECT_TRUE(indicator.shown) << "the loading stays up until the sequence ends";

    // One confirmation with every id; analytics wait for it.
    ASSERT_EQ(doors.transactions.size(), 1u);
    EXPECT_EQ(doors.transactions[0].ids, (std::vector<std::string>{"t-1", "t-2"}));
    EXPECT_TRUE(doors.analytics.empty());

    // Five frames in, the HUD's 10 are not over. The seven further on make 12, which is the step's
    // length and the two frames of margin.
    Frames(5);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::WaitingRoom) << "the HUD's step is still running";
    Frames(7);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::MissionCheck);
    EXPECT_FALSE(indicator.shown);
    EXPECT_FALSE(dim->activeSelf());
    EXPECT_EQ(doors.Count("resultPanelOnGameReady"), 1);

    // Set before the confirmation comes in, because the coin report reads the balance at that
    // moment: 300 in the expected text is the item's price and 1000 is this balance.
    doors.coins = 1000;
    // The result NONE means success. The two numbers go on to the diamond display as they are, in
    // the same order.
    doors.transactions[0].onDone(Error(proto::NONE), 50, 20);
    EXPECT_EQ(doors.diamonds, (std::vector<std::pair<std::int32_t, std::int32_t>>{{50, 20}}));
    EXPECT_EQ(doors.analytics,
              (std::vector<std::string>{"item G_BUY_ITEM ITEM_CODE_TIMEPLUS 1 0 0 1",
                                        "property COIN U_BUY_READY_ITEM 300 1000 ITEM_CODE_TIMEPLUS", "flush"}));
}

// The confirmation door as the assembly fills it: the purchase manager over
// the game server, one blocking CompleteTransactionReq with every id.
TEST_F(PuxsGameFieldTest, ThePurchaseManagerConfirmsEveryIdInOneRequestBeforeTheAnalytics) {
    auto prefs = std::make_shared<platform::MemoryPreferenceStore>();
    // The preference store is a global, so it is put in place for the purchase and player objects
    // of this test and taken out again at the end.
    platform::SetPreferences(prefs);
    GlobalMaster master{"/nonexistent/tavor-stage-field-test", [] { return std::optional<std::string>(); }};
    GlobalMyInfo::Services myServices;
    myServices.unscaledTime = [] { return 10.0; };
    GlobalMyInfo myInfo{master, myServices};
    PurchaseManager purchases(server, myInfo);
    playInfo->equippedItem = {{proto::ITEM_CODE_SHELL, proto::DIAMOND, 5, false}};
    proto::StageReadyRes res = Accepted("1-1-0");
    res.add_itemuselist()->set_itemcode(proto::ITEM_CODE_SHELL);
    res.add_transactionids("t-1");
    res.add_transactionids("t-2");
    Make();
    // Takes the services Make has set, swaps one door and hands them back before the first frame,
    // so the real purchase manager is in place before an answer can reach the door.
    PuxsGameFieldServices s = field->Services();
    // The manager is a local captured by reference, so this door may be called no later than the
    // end of the test body.
    s.doors.completeTransaction = [&purchases](const std::vector<std::string>& ids,
                                               PuxsGameFieldDoors::OnTransaction onDone) {
        purchases.CompleteTransaction(ids, std::move(onDone));
    };
    field->SetServices(std::move(s));
    Frames(1);
    link.AnswerRoom(0, CreateRoom::CREATE_ROOM_SUCCESS, res);

    // Rooms go through the scripted link and are not counted here. The one request is the
    // confirmation, sent once for both ids.
    ASSERT_EQ(server.Requests().size(), 1u);
    const auto sent = server.Requests()[0].As<proto::CompleteTransactionReq>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(std::vector<std::string>(sent->transactionids().begin(), sent->transactionids().end()),
              (std::vector<std::string>{"t-1", "t-2"}));
    EXPECT_TRUE(server.Requests()[0].blocking);
    // The request is out but not answered, and the reports have to wait, since an unconfirmed
    // purchase must not be counted as one.
    EXPECT_TRUE(doors.analytics.empty());
    proto::CompleteTransactionRes confirmed;
    confirmed.set_totaldiamonds(40);
    confirmed.set_freediamonds(10);
    ASSERT_TRUE(server.AnswerNextWith(FakeGameServer::Reply::Of(confirmed)));
    // The total comes first and the free part second, so 40 and 10 arrive in the order of the
    // response's two fields.
    EXPECT_EQ(doors.diamonds, (std::vector<std::pair<std::int32_t, std::int32_t>>{{40, 10}}));
    EXPECT_EQ(doors.analytics, (std::vector<std::string>{"item G_BUY_ITEM ITEM_CODE_SHELL 1 0 0 1",
                                                         "diamonds U_BUY_READY_ITEM ITEM_CODE_SHELL", "flush"}));
    platform::SetPreferences(nullptr);
}

TEST_F(PuxsGameFieldTest, AFailedConfirmationLeavesTheWalletAndSendsNoAnalytics) {
    playInfo->equippedItem = {{proto::ITEM_CODE_SHELL, proto::DIAMOND, 5, false}};
    proto::StageReadyRes res = Accepted("1-1-0");
    res.add_itemuselist()->set_itemcode(proto::ITEM_CODE_SHELL);
    res.add_transactionids("t-9");
    ReadyPlay(res);
    ASSERT_EQ(doors.transactions.size(), 1u);
    // The zeros that come with an error are no balance. Passing them on would show the player an
    // empty wallet, so the diamond door must stay unused.
    doors.transactions[0].onDone(Error(proto::INTERNAL_SERVER_ERROR), 0, 0);
    EXPECT_TRUE(doors.diamonds.empty());
    EXPECT_TRUE(doors.analytics.empty());
    EXPECT_EQ(playInfo->gameState.Value(), GameState::MissionCheck) << "the play goes on";
}

TEST_F(PuxsGameFieldTest, WithoutTransactionsTheReadyItemsAreReportedAtOnce) {
    playInfo->equippedItem = {{proto::ITEM_CODE_SHELL, proto::DIAMOND, 5, false},
                              {proto::ITEM_CODE_TIMEPLUS, proto::COIN, 300, false},
                              {proto::ITEM_CODE_MUSHROOM, proto::COIN, 0, true}};
    proto::StageReadyRes res = Accepted("1-1-0");
    // The answer uses two of the three equipped items. The shell is paid for and applied, so it is
    // the one item reported, followed by a single flush.
    res.add_itemuselist()->set_itemcode(proto::ITEM_CODE_SHELL);
    res.add_itemuselist()->set_itemcode(proto::ITEM_CODE_MUSHROOM);
    ReadyPlay(res);
    EXPECT_TRUE(doors.transactions.empty());
    // The coin item was not applied, the free one is never reported.
    EXPECT_EQ(doors.analytics, (std::vector<std::string>{"item G_BUY_ITEM ITEM_CODE_SHELL 1 0 0 1",
                                                         "diamonds U_BUY_READY_ITEM ITEM_CODE_SHELL", "flush"}));
}

TEST_F(PuxsGameFieldTest, AnEventStageSelectsTheWorldStageInPlaceOfTheProgressModel) {
    proto::StageReadyRes res;
    // The chosen map is a normal stage with another id. The field follows the type in the answer's
    // map, and it does not compare ids here as it does for a stored answer.
    res.set_mapdata(MapBytes(StageMap("5-3-0", proto::GAME_MAP_TYPE_EVENT_STAGE)));
    ReadyPlay(res);
    EXPECT_EQ(doors.worldStages, std::vector<std::string>{"5-3-0"});
    EXPECT_EQ(doors.Count("markEventContextPlayed"), 1);
    EXPECT_TRUE(doors.selectedMaps.empty());
}

// ---- Mends: a refused answer and an unreadable map end the handshake ----

TEST_F(PuxsGameFieldTest, ARefusedAnswerEndsTheHandshakeAndItsBoxLeadsBackToTheReadyPopup) {
    Start();
    link.AnswerRoom(0, CreateRoom::CREATE_ROOM_SUCCESS, Refused(proto::STAGE_NOT_FOUND));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].code, proto::STAGE_NOT_FOUND);
    // A plain depth, unlike the time-out and internal-error boxes, which lie over the tutorial.
    EXPECT_EQ(boxes.boxes[0].depth, 20);
    EXPECT_FALSE(indicator.shown);
    EXPECT_FALSE(field->IsReadyTaskRunning());
    // Twice the time of a whole handshake, so both a further room and a late time-out box would
    // have shown.
    Seconds(30);
    EXPECT_EQ(link.rooms.size(), 1u) << "no more rooms";
    EXPECT_EQ(boxes.boxes.size(), 1u) << "no time-out box";
    EXPECT_EQ(playInfo->gameState.Value(), GameState::WaitingRoom) << "play state unchanged";
    boxes.Close(PopupResult::OK);
    // The refusal left the chosen map in place, so the ready popup can open again on the same
    // stage with its own music.
    ASSERT_EQ(doors.readyPopups.size(), 1u);
    EXPECT_EQ(doors.readyPopups[0].map->id, "1-1-0");
    // ASSERT, because back() on an empty list is undefined.
    ASSERT_FALSE(doors.sounds.played.empty());
    EXPECT_EQ(doors.sounds.Keys().back(), "SOUND_GAME_PUXS.POPUP_READY_BGM");
}

TEST_F(PuxsGameFieldTest, NotEnoughHeartOpensOneHeartShopWhoseCloseLeadsBackToTheReadyPopup) {
    Start();
    link.AnswerRoom(0, CreateRoom::CREATE_ROOM_SUCCESS, Refused(proto::NOT_ENOUGH_HEART));
    // Past the first wait, to show that this refusal ends the loop too, although it opens a shop
    // and no box.
    Seconds(5.1);
    EXPECT_EQ(link.rooms.size(), 1u);
    EXPECT_EQ(doors.shops.Pages(), HeartShopPopup());
    EXPECT_TRUE(boxes.boxes.empty());
    // A repeat of the refusal (an earlier room's) opens nothing more.
    field->OnReadyStage(Refused(proto::NOT_ENOUGH_HEART));
    EXPECT_EQ(doors.shops.Pages(), HeartShopPopup());
    EXPECT_TRUE(doors.readyPopups.empty()) << "not before the shop closes";
    // The closing of the shop, with whatever result, is what brings the ready popup back. The
    // handler is used up by it, so the second close finds nothing to call and no second popup
    // opens.
    EXPECT_TRUE(doors.CloseHeartShop(PopupResult::CANCEL));
    EXPECT_EQ(doors.readyPopups.size(), 1u);
    EXPECT_FALSE(doors.CloseHeartShop(PopupResult::CANCEL)) << "closed once";
}

TEST_F(PuxsGameFieldTest, UnreadableMapBytesOpenTheStageNotFoundBoxThenTheReadyPopup) {
    // Two ways to be unreadable: no bytes at all, and three bytes that are no map. The trace
    // prints the length, so a failure names its case as 0 or 3.
    for (const std::string& bytes : std::vector<std::string>{std::string(), std::string("\x01\x02\x03", 3)}) {
        SCOPED_TRACE(bytes.size());
        // The second pass needs a fresh engine and empty lists, as each pass counts one room, one
        // box and one popup.
        engine::Engine::ResetForTests();
        boxes.boxes.clear();
        link.rooms.clear();
        doors.readyPopups.clear();
        Start();
        proto::StageReadyRes res;
        res.set_mapdata(bytes);
        // The room succeeds and no error is set, so the map itself is what fails. It is reported
        // with the same code as a stage the server does not know.
        link.AnswerRoom(0, CreateRoom::CREATE_ROOM_SUCCESS, res);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].code, proto::STAGE_NOT_FOUND);
        EXPECT_EQ(boxes.boxes[0].depth, 20);
        Seconds(20);
        EXPECT_EQ(link.rooms.size(), 1u);
        EXPECT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(doors.Count("hudOnGameReady"), 0);
        boxes.Close(PopupResult::OK);
        EXPECT_EQ(doors.readyPopups.size(), 1u);
    }
}

TEST_F(PuxsGameFieldTest, UnreadableStoredMapWhenAlreadyJoinedLeavesTheRoomAndOpensTheSameBox) {
    Start();
    link.AnswerRoom(0, CreateRoom::CREATE_ROOM_FAIL_ALREADY_JOINED_ROOM, std::nullopt);
    proto::StageReadyRes stored;
    stored.set_mapdata(std::string("garbage"));
    server.AnswerNextWith(FakeGameServer::Reply::Of(stored));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].code, proto::STAGE_NOT_FOUND);
    // The room on the server is of no use without a readable map, so the field leaves it. The
    // leave is not answered in this test, which shows that the box does not wait for it.
    EXPECT_EQ(link.leaves.size(), 1u);
    Seconds(20);
    EXPECT_EQ(link.rooms.size(), 1u);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    boxes.Close(PopupResult::OK);
    EXPECT_EQ(doors.readyPopups.size(), 1u);
}

TEST_F(PuxsGameFieldTest, AFieldStartedWithoutAStageLiftsTheLoadingAndOpensTheStageNotFoundBox) {
    // Taken away before the first frame, so the field has no stage to ask for and must not start
    // the handshake at all.
    playInfo->PuxMapData.reset();
    Start();
    EXPECT_TRUE(link.rooms.empty());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].code, proto::STAGE_NOT_FOUND);
    EXPECT_FALSE(indicator.shown) << "nothing would lift it";
    EXPECT_FALSE(dim->activeSelf());
}

TEST_F(PuxsGameFieldTest, WithoutAStageTheWayBackIsTheLobby) {
    Start();
    // Taken away after the room was asked for. When the refusal's box closes there is no map to
    // open the ready popup with, so the field falls back to the lobby.
    playInfo->PuxMapData.reset();
    link.AnswerRoom(0, CreateRoom::CREATE_ROOM_SUCCESS, Refused(proto::STAGE_NOT_FOUND));
    boxes.Close(PopupResult::OK);
    EXPECT_TRUE(doors.readyPopups.empty());
    EXPECT_EQ(scenes.requested, std::vector<SCENE_TYPE>{SCENE_TYPE::LobbyScene});
}

// ---- The start push and the result push ----

TEST_F(PuxsGameFieldTest, TheFirstStartPushSetsPlayRaisesTheEventAndStartsTheMusic) {
    std::vector<std::string> started;
    // The event is static and outlives the field, so the subscription is held in a local. It is
    // declared after the list it writes to and is therefore ended first.
    auto sub = PuxsGameField::OnGameStarted().Subscribe(
        [&](const PuxsGameField::GameStarted& e) { started.push_back(e.map ? e.map->id : "none"); });
    // Makes the supporter sound part of the expected list, ahead of the music. The continue test
    // leaves this at its default and hears the music alone.
    doors.samePills = 2;
    ReadyPlay();
    playInfo->SetGameState(GameState::CountDown);
    EXPECT_FALSE(field->OnGameReadyRes());
    // Push returns the number of subscribers it reached, so 1 also shows that the field is
    // subscribed once.
    EXPECT_EQ(server.Push(proto::GameStartMsg()), 1u);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    EXPECT_TRUE(field->OnGameReadyRes());
    EXPECT_EQ(started, std::vector<std::string>{"1-1-0"});
    EXPECT_EQ(doors.sounds.played,
              (std::vector<RecordingSounds::Played>{
                  {"SOUND_GAME_PUX.Skill_Supporter_Active", SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once},
                  {"SOUND_GAME_PUXS.Game_BGM_Pill", SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop}}));
    // A state that a second start would visibly overwrite with Play.
    playInfo->SetGameState(GameState::Pause);
    server.Push(proto::GameStartMsg());
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Pause) << "a second push is ignored";
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(PuxsGameFieldTest, AStartPushDuringAContinueKeepsTheStateButStartsTheMusic) {
    ReadyPlay();
    // During a continue the state belongs to the continue's own course, so the push sets the ready
    // flag and the music but leaves the state alone.
    playInfo->SetGameState(GameState::Continue);
    server.Push(proto::GameStartMsg());
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Continue);
    EXPECT_TRUE(field->OnGameReadyRes());
    EXPECT_EQ(doors.sounds.Keys(), std::vector<std::string>{"SOUND_GAME_PUXS.Game_BGM_Pill"});
}

TEST_F(PuxsGameFieldTest, TheFirstResultOfAPlayIsTakenOnceAndALateCopyAfterAContinueIsDropped) {
    int ended = 0;
    auto sub = PuxsGameField::OnGameEnded().Subscribe([&](const PuxsGameField::GameEnded&) { ++ended; });
    ReadyPlay();
    server.Push(proto::GameResult());
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(field->OnGameEndRes());
    EXPECT_EQ(doors.results.size(), 1u) << "the result goes to the result handling";
    server.Push(proto::GameResult());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(doors.results.size(), 1u) << "a second result of the play is dropped";
    // Clears the end flag, but that alone does not let a result in: the copy pushed next belongs
    // to the play before the continue and must not end the new one.
    field->OnContinue();
    EXPECT_FALSE(field->OnGameEndRes());
    server.Push(proto::GameResult());
    EXPECT_EQ(ended, 1) << "no end of the continued play is out yet";
    EXPECT_EQ(doors.results.size(), 1u);
}

TEST_F(PuxsGameFieldTest, ARetryClearsBothFlagsThroughTheGameReadySequence) {
    ReadyPlay();
    server.Push(proto::GameStartMsg());
    server.Push(proto::GameResult());
    ASSERT_TRUE(field->OnGameEndRes());
    // A retry skips the scene start and asks for a room directly, so its room is the second one
    // and has index 1.
    field->SendReadySingleStage("1-1-0", {});
    ASSERT_EQ(link.rooms.size(), 2u);
    link.AnswerRoom(1, CreateRoom::CREATE_ROOM_SUCCESS, Accepted("1-1-0"));
    // Both flags are already down when the answer has been handled, before the sequence runs a
    // frame. If the ready flag stayed up, the start push at the end would be ignored as a repeat
    // and the retry would not begin.
    EXPECT_FALSE(field->OnGameReadyRes());
    EXPECT_FALSE(field->OnGameEndRes());
    playInfo->SetGameState(GameState::CountDown);
    Frames(doors.hudReadyFrames + 2);
    server.Push(proto::GameStartMsg());
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
}

// ---- Subscriptions ----

TEST_F(PuxsGameFieldTest, PushesAreFiledWithoutALoggedInUserAndEndWhenTheFieldIsInactive) {
    link.connected = false;
    link.loggedIn = false;
    // Make alone, without a frame. The pushes must be subscribed to before the scene start and
    // whatever the link's state, so that none is missed.
    Make();
    EXPECT_EQ(server.SubscriberCount(proto::GameStartMsg::descriptor()->full_name()), 1u);
    EXPECT_EQ(server.SubscriberCount(proto::GameResult::descriptor()->full_name()), 1u);
    EXPECT_EQ(server.SubscriberCount(proto::GameNewLineSig::descriptor()->full_name()), 1u);
    field->gameObject().SetActive(false);
    EXPECT_EQ(server.SubscriberCount(proto::GameStartMsg::descriptor()->full_name()), 0u);
    // Zero receivers, so a result that comes while the field is inactive is not handled.
    EXPECT_EQ(server.Push(proto::GameResult()), 0u);
    field->gameObject().SetActive(true);
    // Exactly one again: switching the field back on subscribes anew without doubling.
    EXPECT_EQ(server.SubscriberCount(proto::GameStartMsg::descriptor()->full_name()), 1u);
}

TEST_F(PuxsGameFieldTest, TheRemainingTimeGoesToTheResultHandlingWhileActive) {
    Make();
    // Time is added in milliseconds and handed on in seconds, so 3000 arrives as 3.
    playInfo->AddGameTime(3000);
    EXPECT_EQ(doors.remainSeconds, std::vector<std::int32_t>{3});
    field->gameObject().SetActive(false);
    playInfo->AddGameTime(1000);
    EXPECT_EQ(doors.remainSeconds.size(), 1u);
}

// ---- Popups and the back key ----

TEST_F(PuxsGameFieldTest, TheReadyPopupClosedByForceOrExitRestoresTheTimeScale) {
    Make();
    // Stops the game's time, as a pause would, so the test can tell which way of closing starts it
    // again. OK leaves it at 0 and EXIT brings it back to 1.
    engine::Engine::Instance().time().SetTimeScale(0.0);
    field->OpenStageReadyPopup(playInfo->PuxMapData);
    doors.CloseReadyPopup(PopupResult::OK);
    EXPECT_EQ(engine::Engine::Instance().time().timeScale(), 0.0);
    EXPECT_EQ(doors.Count("closeAllPopupsButEventStage"), 1);
    field->OpenStageReadyPopup(playInfo->PuxMapData);
    doors.CloseReadyPopup(PopupResult::EXIT);
    EXPECT_EQ(engine::Engine::Instance().time().timeScale(), 1.0);
}

struct BackKeyRow {
    const char* name;
    bool tutorial;
    bool messageBox;
    bool bubble;
    bool simpleResult;
    bool linked;
    // The door calls in the order they must happen. An empty list means that the key does nothing.
    std::vector<std::string> expected;
    friend void PrintTo(const BackKeyRow& row, std::ostream* os) { *os << row.name; }
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class PuxsGameFieldBackKeyTest : public PuxsGameFieldTest, public ::testing::WithParamInterface<BackKeyRow> {};

TEST_P(PuxsGameFieldBackKeyTest, BackKeyActsInOrder) {
    const BackKeyRow& row = GetParam();
    doors.tutorial = row.tutorial;
    doors.topIsMessageBox = row.messageBox;
    doors.bubbleShown = row.bubble;
    doors.simpleResultShown = row.simpleResult;
    link.connected = row.linked;
    Make();
    // Drops whatever Make has called, so the comparison covers the key press alone.
    doors.calls.clear();
    field->EventPrevKey();
    EXPECT_EQ(doors.calls, row.expected);
}

// The rows fix the order of the checks. A tutorial with the link up comes first: a message box is
// closed and the key goes on to the pause menu, while a bubble press or a popup close ends there,
// even with the simple result shown. Without a tutorial the simple result swallows the key. With
// the link down the tutorial steps are skipped, so the bubble row ends in the pause menu.
INSTANTIATE_TEST_SUITE_P(
    Keys, PuxsGameFieldBackKeyTest,
    ::testing::Values(BackKeyRow{"PlayOpensPause", false, false, false, false, true, {"showPauseMenu"}},
                      BackKeyRow{"SimpleResultStops", false, false, false, true, true, {}},
                      BackKeyRow{"TutorialBoxClosedThenPause", true, true, false, false, true,
                                 {"closeTopMessageBox", "showPauseMenu"}},
                      BackKeyRow{"TutorialBubblePressed", true, false, true, true, true, {"pressTutorialBubble"}},
                      BackKeyRow{"TutorialPopupClosed", true, false, false, true, true, {"closeTopTutorialPopup"}},
                      BackKeyRow{"TutorialOfflineOnlyPause", true, false, true, false, false, {"showPauseMenu"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PuxsGameFieldTest, TheFieldDeclaresItsRequiredHooks) {
    Make();
    RequiredHooks full(field->HookOwnerName());
    field->DeclareRequired(full);
    EXPECT_TRUE(full.Missing().empty());
    // A field that was given nothing, so its missing list is the full list of required hooks in
    // the order of declaration. A new required hook has to be added here at its place.
    auto* bare = engine::Engine::Instance().CreateObject("Bare")->AddComponent<PuxsGameField>();
    RequiredHooks missing(bare->HookOwnerName());
    bare->DeclareRequired(missing);
    // Doors left out of this list may stay empty, for instance hideMainCharacterModel and
    // markEventContextPlayed.
    EXPECT_EQ(missing.Missing(),
              (std::vector<std::string>{"playInfo", "eventRoundOne", "link", "boxes", "scenes", "indicator",
                                        "hudOnGameReady", "initSkillManager", "initEffect", "openStageReadyPopup",
                                        "forceCloseStageReadyPopup", "selectMapInfo",
                                        "selectWorldStage", "updatePropertyInfo", "updateDiamonadInfo",
                                        "completeTransaction", "onGameResult"}));
}

}  // namespace
}  // namespace tavor::test
