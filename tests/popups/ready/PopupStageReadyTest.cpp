/*
 * Drives the stage-ready popup from opening to start or exit, checking what it leaves behind in
 * the play info, the wallet and the fixture's recorded calls. A test sets equipment and tutorials
 * first, since the popup fills its slots from them when it opens, then taps slots and presses
 * start or exit. Frames are stepped by hand, so each check sits at a known point of the start
 * sequence. Opening with a world stands for the map, where a start loads the game scene; opening
 * with a field stands for a retry inside the stage, where a request is sent instead. A second
 * fixture adds a character team and follows the cards into their popups.
 */
#include "popups/stage/ready/PopupStageReady.h"

#include <gtest/gtest.h>

#include "popups/ready/StageReadyFixture.h"
#include "proto/messages/EnumNames.h"
#include "skills/characters/PuxGameCharacterCard.h"

namespace tavor::test {
namespace {

using IC = proto::ItemCode;
// The balance checks below rest on these prices: one kShell takes 100 diamonds down to 90, and one
// kMush costs 100 coins.
constexpr IC kTime = proto::ITEM_CODE_TIMEPLUS;   // coins 300, diamonds 5
constexpr IC kMove = proto::ITEM_CODE_MOVECOUNT;  // coins 200
constexpr IC kShell = proto::ITEM_CODE_SHELL;     // diamonds 10
constexpr IC kMush = proto::ITEM_CODE_MUSHROOM;   // coins 100
// Serves as a fifth equipment entry, one more than the popup has slots for.
constexpr IC kScore = proto::ITEM_CODE_BONUS_SCORE;

// A field of the stage scene that does nothing of its own.
class FakeField final : public PuxGameField {
public:
    void OnCreate() override {}
    void OnStartField() override {}
};

class PopupStageReadyTest : public StageReadyFixture {
protected:
    // Replaces the whole cleared list rather than adding to it, so call it before Open and not
    // after setting other tutorial ids.
    void AllTutorials() {
        tutorials.clearedInLoginTable = {PopupStageReady::kFirstItemSlotTutorial, PopupStageReady::kAllItemSlotsTutorial};
    }
    // Lets two frames pass so the closing is done before the next Open, and clears popup so that a
    // later step cannot read the closed one by mistake.
    void CloseAll() {
        stack->CloseAllPopups();
        Frame(2);
        popup = nullptr;
    }
    // The game object owns the component, so the returned pointer is good for as long as that
    // object lives. Handing it to Open puts the popup inside a running stage.
    FakeField* MakeField() { return engine::GameObject::Create("Field")->AddComponent<FakeField>(); }
};

TEST_F(PopupStageReadyTest, SlotsOfferItemsByMapTypeAndTutorials) {
    // Both stages get the same equipment, so any difference in the locks comes from the map type
    // or the tutorials.
    SetEquipment({{kStage, {kMove, kShell}}, {kEventStage, {kMove, kShell}}});
    struct Case {
        const char* stage;
        std::vector<std::int32_t> tutorials;
        bool move;
        bool shell;
    };
    // On kStage the two ids work independently: 20220 opens slot 0 and 20230 opens slot 1. The
    // event stage opens both with no tutorial cleared.
    const Case cases[] = {
        {kStage, {}, false, false},
        {kStage, {20220}, true, false},
        {kStage, {20230}, false, true},
        {kStage, {20220, 20230}, true, true},
        {kEventStage, {}, true, true},
    };
    // The slots read the login's table: the manager's flags unlock nothing.
    tutorials.clearedByManager = {20220, 20230};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stage) + " tutorials " + std::to_string(c.tutorials.size()));
        tutorials.clearedInLoginTable = c.tutorials;
        ASSERT_NE(Open(Map(c.stage)), nullptr);
        EXPECT_EQ(Locked(0), !c.move);
        EXPECT_EQ(Locked(1), !c.shell);
        // Slots 2 and 3 have no equipment entry, so they stay locked in every row, whatever the
        // tutorials say.
        EXPECT_TRUE(Locked(2));
        EXPECT_TRUE(Locked(3));
        EXPECT_FALSE(Slot(2)->btnItemSlot->interactable);
        CloseAll();
    }
}

TEST_F(PopupStageReadyTest, AStageWithoutEquipmentShowsFourLockedSlotsAndNoDescription) {
    SetEquipment({{kStage, {}}});
    // With the tutorials cleared, the empty equipment list is the one reason left for the slots to
    // be locked.
    AllTutorials();
    ASSERT_NE(Open(Map(kStage)), nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Locked(i)) << i;
    EXPECT_FALSE(popup->textItemDesc->gameObject().activeSelf());
    EXPECT_EQ(tutorials.EventCondition(), PopupStageReady::kStageReadyOpen);
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
    // reported.
    ASSERT_FALSE(needConditions.empty());
    EXPECT_EQ(needConditions.back(), std::make_pair(PopupStageReady::kOpenedEquipItemCount, 0));
}

// Five entries go in and kScore, the fifth, is dropped. The reported count is 4 as well, so it
// follows the opened slots and not the length of the equipment list.
TEST_F(PopupStageReadyTest, EquipmentBeyondFourEntriesIsIgnored) {
    SetEquipment({{kStage, {kTime, kMove, kShell, kMush, kScore}}});
    AllTutorials();
    ASSERT_NE(Open(Map(kStage)), nullptr);
    const IC expected[] = {kTime, kMove, kShell, kMush};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(Locked(i)) << i;
        EXPECT_EQ(Slot(i)->ItemType(), expected[i]) << i;
    }
    EXPECT_EQ(needConditions.back(), std::make_pair(PopupStageReady::kOpenedEquipItemCount, 4));
}

TEST_F(PopupStageReadyTest, TheDescriptionNamesTheLastChosenItemWithItsValue) {
    SetEquipment({{kStage, {kTime, kShell}}});
    AllTutorials();
    ASSERT_NE(Open(Map(kStage)), nullptr);
    EXPECT_EQ(popup->textItemDesc->text, "Popup_StageReady.Select_Item");
    Tap(0);
    EXPECT_EQ(popup->textItemDesc->text, "+15 seconds");
    Tap(1);
    EXPECT_EQ(popup->textItemDesc->text, "Popup_StageReady." + EnumName(kShell));
    // A second tap on a slot takes its choice back. With both choices gone, the text returns to
    // the prompt shown at opening.
    Tap(1);
    Tap(0);
    EXPECT_EQ(popup->textItemDesc->text, "Popup_StageReady.Select_Item");
}

// Follows one start from the map in time order: the commit and the heart come at once, the scene
// load after a wait. One chosen item is owned and one is paid with coins, so both kinds of entry
// are seen in the committed list.
TEST_F(PopupStageReadyTest, AStartFromTheMapCommitsTheChosenSlotsTakesAHeartAndLoadsTheStage) {
    SetEquipment({{kStage, {kTime, kMove, kShell, kMush}}});
    AllTutorials();
    Own(kMove, 2);
    SetHighestMainIndex(25);
    FakeWorld world;
    ASSERT_NE(Open(Map(kStage), &world), nullptr);
    // Slot 3 is tapped before slot 1, yet the committed list below has kMove first: the order is
    // that of the slots, not of the taps.
    Tap(3);
    Tap(1);
    // Only kMush's 100 coins are taken off. The 200 for kMove are not charged, because two of them
    // are owned.
    EXPECT_EQ(popup->Coin(), 900);
    popup->OnStartButtonClicked();
    Frame();

    // An owned item is committed as free with no property type, a bought one with the currency and
    // price it was chosen at. The size is asserted first because the entries are then read by
    // index.
    ASSERT_EQ(playInfo->equippedItem.size(), 2u);
    const auto& move = playInfo->equippedItem[0];
    EXPECT_EQ(move.itemCode, kMove);
    EXPECT_EQ(move.propertyType, proto::PROPERTY_TYPE_NONE);
    EXPECT_TRUE(move.isFree);
    const auto& mush = playInfo->equippedItem[1];
    EXPECT_EQ(mush.itemCode, kMush);
    EXPECT_EQ(mush.propertyType, proto::COIN);
    EXPECT_EQ(mush.price, 100);
    EXPECT_FALSE(mush.isFree);
    EXPECT_TRUE(popup->IsGameStart());
    EXPECT_EQ(playInfo->gameState.Value(), GameState::WaitingRoom);
    EXPECT_EQ(myInfo->hearts.Value(), 4);
    // The heart (reason 20, U_GAME_PLAY) is flushed at once; the start's own flush comes after the wait.
    const std::string heart = "property " + std::to_string(proto::HEART) + " 20 1 4";
    EXPECT_EQ(analytics.events, (std::vector<std::string>{heart, "flush"}));
    // The start uses up one of the two owned kMove, unlike leaving the popup, which gives the
    // count back.
    EXPECT_EQ(Owned(kMove), 1);
    EXPECT_EQ(trails, 1);
    EXPECT_TRUE(Played(SOUND_COMMON::USE_HEART));
    EXPECT_FALSE(popup->exitButton->interactable);

    Frame(12);  // 1.3 s of the 1.5 s wait
    EXPECT_TRUE(scenes.empty());
    // Counting the single frame after the click, this makes 18 frames of 0.1 s, or 1.8 s, which is
    // past the 1.5 s wait.
    Frame(5);
    EXPECT_EQ(scenes, std::vector<SCENE_TYPE>{SCENE_TYPE::PuxsGameScene});
    EXPECT_EQ(analytics.events, (std::vector<std::string>{heart, "flush", "flush"}));
    EXPECT_EQ(world.clears, 1);
    EXPECT_TRUE(myInfo->singleGameInfo.stagePlayed);
    EXPECT_EQ(BgmStops(), 1);
    EXPECT_EQ(mainModel.back(), false);
    // From the map the scene load takes the place of the ready request, which is sent when the
    // popup was opened with a field.
    EXPECT_TRUE(readySends.empty());
}

// Runs one start per row, separating two questions: whether the start may go, and whether it costs
// a heart. Unlimited time allows a start with 0 hearts and keeps the count. A highest index of 10
// plays without paying, while 20 already pays, so 3 hearts become 2. The bonus stage starts with 0
// hearts.
TEST_F(PopupStageReadyTest, HeartsDecideWhetherAStartMayGoAndWhetherOneIsTaken) {
    SetEquipment({{kStage, {}}, {kBonusStage, {}}});
    struct Case {
        const char* name;
        const char* stage;
        int hearts;
        double unlimitedFor;  // seconds of unlimited hearts left
        int highest;
        bool starts;
        int heartsAfter;
    };
    const Case cases[] = {
        {"no heart", kStage, 0, 0, 25, false, 0},
        {"unlimited without hearts", kStage, 0, 60, 25, true, 0},
        {"unlimited keeps the heart", kStage, 1, 60, 25, true, 1},
        {"below the unlimited stage", kStage, 3, 0, 10, true, 3},
        {"at the unlimited stage", kStage, 3, 0, 20, true, 2},
        {"unlimited time just ended", kStage, 3, -1, 25, true, 2},
        {"bonus stage", kBonusStage, 0, 0, 25, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These records live in the fixture and outlast a row, so the previous row's scene and
        // trail would otherwise be counted again.
        scenes.clear();
        trails = 0;
        myInfo->hearts.SetValue(c.hearts);
        // The value is a point in time on the clock, not a duration: 60 means a minute from now
        // and -1 a second ago. The cast drops fractions of a second.
        myInfo->remainingHeartUnlimitedTime.SetValue(static_cast<std::int64_t>(clock.unscaled + c.unlimitedFor));
        SetHighestMainIndex(c.highest);
        FakeWorld world;
        ASSERT_NE(Open(Map(c.stage), &world), nullptr);
        popup->OnStartButtonClicked();
        const bool bonus = std::string(c.stage) == kBonusStage;
        Frame(2);
        if (!c.starts) {
            EXPECT_EQ(BoxMessage(), "Not enough hearts");
            EXPECT_TRUE(Played(SOUND_COMMON::SFX_Button_Pay_Fail01));
            // Confirming the message leads to the heart shop. The shops list is not cleared
            // between rows, so the one-entry check below relies on this being the single row that
            // cannot start.
            CloseTop(POPUP_RESULT_ID::OK);
            EXPECT_EQ(shops, std::vector<ShopType>{ShopType::Heart});
            EXPECT_FALSE(popup->IsGameStart());
        } else {
            // A bonus stage neither shows the trail nor waits.
            EXPECT_EQ(scenes.size(), bonus ? 1u : 0u);
            // The trail belongs to the start and not to the payment: it also shows in the rows
            // where unlimited time or a low stage leaves the hearts untouched.
            EXPECT_EQ(trails, bonus ? 0 : 1);
            Frame(20);
            EXPECT_EQ(scenes, std::vector<SCENE_TYPE>{SCENE_TYPE::PuxsGameScene});
        }
        EXPECT_EQ(myInfo->hearts.Value(), c.heartsAfter);
        CloseAll();
    }
}

// With no map the start ends in an error box before anything is committed, so the equipped list
// stays empty and the game does not count as started.
TEST_F(PopupStageReadyTest, AStartWithoutAMapShowsStageNotFound) {
    ASSERT_NE(Open(std::nullopt), nullptr);
    popup->OnStartButtonClicked();
    Frame(2);
    const auto* box = Active<PopupMsgErrorBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->errorCode(), ErrorCode::STAGE_NOT_FOUND);
    EXPECT_FALSE(popup->IsGameStart());
    EXPECT_TRUE(playInfo->equippedItem.empty());
}

// The mode is switched to single at opening, before any start, so leaving has to put back the mode
// found then. Multi is set first because a single mode would hide a missing restore.
TEST_F(PopupStageReadyTest, ABonusStagePlaysInSingleModeAndGivesTheModeBackOnExit) {
    SetEquipment({{kBonusStage, {}}});
    playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
    FakeWorld world;
    ASSERT_NE(Open(Map(kBonusStage), &world), nullptr);
    EXPECT_EQ(playInfo->gameMode.Value(), proto::GAME_MODE_SINGLE);
    popup->exitButton->Click();
    Frame(2);
    EXPECT_EQ(playInfo->gameMode.Value(), proto::GAME_MODE_MULTI);
    EXPECT_EQ(Active<PopupStageReady>(), nullptr);
    EXPECT_EQ(world.clears, 1);
    EXPECT_EQ(bonusRestores, 1);
}

// The two questions come one after the other: first the stage, then the diamond items, and the
// scene loads once both are accepted. The first box is already told the 10 diamonds that the
// chosen kShell uses.
TEST_F(PopupStageReadyTest, APaidBonusStageWithDiamondItemsAsksTwice) {
    SetEquipment({{kBonusStage, {kShell}}});
    AllTutorials();
    bonusStatus = BonusStageSatus::Paid;
    FakeWorld world;
    ASSERT_NE(Open(Map(kBonusStage), &world), nullptr);
    Tap(0);
    EXPECT_EQ(popup->Diamond(), 90);
    popup->OnStartButtonClicked();
    Frame(2);
    auto* bonus = Active<PopupConfirmPurchase_BonusStage>();
    ASSERT_NE(bonus, nullptr);
    ASSERT_TRUE(bonus->args);
    EXPECT_EQ(bonus->args->usedItemPrice, 10);
    // The input blocker has to be lifted while a box waits for an answer, or its buttons could not
    // be pressed.
    EXPECT_FALSE(stack->IsBlocking());
    bonus->okButton->Click();
    Frame(3);
    auto* items = Active<PopupConfirmItemPurchase>();
    ASSERT_NE(items, nullptr);
    ASSERT_TRUE(items->args);
    EXPECT_EQ(items->args->itemData.itemCodeList, std::vector<IC>{kShell});
    EXPECT_EQ(items->args->itemData.price, 10);
    items->okButton->Click();
    Frame(3);
    EXPECT_EQ(scenes, std::vector<SCENE_TYPE>{SCENE_TYPE::PuxsGameScene});
    EXPECT_EQ(playInfo->savedBonusStageStatus, BonusStageSatus::Paid);
}

// Declining at the first question stops the start before the item question and leaves the slot
// chosen. Declining the item question, as in the next test, clears the selections instead.
TEST_F(PopupStageReadyTest, DecliningThePaidBonusStageKeepsTheChoice) {
    SetEquipment({{kBonusStage, {kShell}}});
    AllTutorials();
    bonusStatus = BonusStageSatus::Paid;
    ASSERT_NE(Open(Map(kBonusStage)), nullptr);
    Tap(0);
    popup->OnStartButtonClicked();
    Frame(2);
    ASSERT_NE(Active<PopupConfirmPurchase_BonusStage>(), nullptr);
    CloseTop(POPUP_RESULT_ID::CANCEL);
    Frame(2);
    EXPECT_EQ(Active<PopupConfirmItemPurchase>(), nullptr);
    EXPECT_TRUE(Slot(0)->IsSelect());
    EXPECT_EQ(EquippedCodes(), std::vector<IC>{kShell});
    EXPECT_FALSE(popup->IsGameStart());
    EXPECT_TRUE(scenes.empty());
}

// The owned kTime is given back along with the paid kShell: its count goes from 0 to 1 again and
// the diamonds from 90 to 100. No heart has been taken at this point.
TEST_F(PopupStageReadyTest, DecliningTheDiamondItemsGivesEverySelectionBack) {
    SetEquipment({{kStage, {kTime, kShell}}});
    AllTutorials();
    Own(kTime, 1);
    ASSERT_NE(Open(Map(kStage)), nullptr);
    Tap(0);
    Tap(1);
    EXPECT_EQ(Slot(0)->ItemQuantity(), 0);
    EXPECT_EQ(popup->Diamond(), 90);
    popup->OnStartButtonClicked();
    Frame(2);
    ASSERT_NE(Active<PopupConfirmItemPurchase>(), nullptr);
    CloseTop(POPUP_RESULT_ID::CANCEL);
    Frame(2);
    EXPECT_FALSE(Slot(0)->IsSelect());
    EXPECT_FALSE(Slot(1)->IsSelect());
    EXPECT_EQ(Slot(0)->ItemQuantity(), 1);
    EXPECT_EQ(popup->Diamond(), 100);
    EXPECT_TRUE(playInfo->equippedItem.empty());
    EXPECT_EQ(popup->textItemDesc->text, "Popup_StageReady.Select_Item");
    EXPECT_FALSE(popup->IsGameStart());
    EXPECT_EQ(myInfo->hearts.Value(), 5);
}

// A closed gate stops the start before the purchase question. Both the stack's blocking and the
// popup's own hold on it must end, or the player could not press start again.
TEST_F(PopupStageReadyTest, AStartStoppedByTheServiceGateHidesTheBlockerAndKeepsTheChoice) {
    SetEquipment({{kStage, {kTime, kShell}}});
    AllTutorials();
    connection.serviceOpen = false;
    ASSERT_NE(Open(Map(kStage)), nullptr);
    Tap(1);
    popup->OnStartButtonClicked();
    Frame(2);
    EXPECT_EQ(Active<PopupConfirmItemPurchase>(), nullptr);
    EXPECT_FALSE(stack->IsBlocking());
    EXPECT_FALSE(popup->HoldsBlocker());
    EXPECT_TRUE(Slot(1)->IsSelect());
    EXPECT_EQ(popup->Diamond(), 90);
    EXPECT_EQ(EquippedCodes(), std::vector<IC>{kShell});
    EXPECT_FALSE(popup->IsGameStart());
    // Once the gate opens, the same choice starts.
    connection.serviceOpen = true;
    popup->OnStartButtonClicked();
    Frame(2);
    EXPECT_NE(Active<PopupConfirmItemPurchase>(), nullptr);
}

TEST_F(PopupStageReadyTest, OnlyOwnedChoicesAreChosenAgainAtTheNextOpening) {
    SetEquipment({{kStage, {kTime, kMove, kShell}}});
    AllTutorials();
    Own(kTime, 2);
    ASSERT_NE(Open(Map(kStage)), nullptr);
    Tap(0);
    Tap(2);
    // Start has not been pressed, so the taps alone are enough to fill the equipped list.
    EXPECT_EQ(EquippedCodes(), (std::vector<IC>{kTime, kShell}));
    CloseAll();

    ASSERT_NE(Open(Map(kStage)), nullptr);
    EXPECT_TRUE(Slot(0)->IsSelect());
    // Two were owned and choosing one again leaves 1, which also shows that closing gave back the
    // first choice. The kShell is not chosen again, so no diamonds are spent without a tap.
    EXPECT_EQ(Slot(0)->ItemQuantity(), 1);
    EXPECT_FALSE(Slot(2)->IsSelect());
    EXPECT_EQ(popup->Diamond(), 100);
    EXPECT_EQ(EquippedCodes(), std::vector<IC>{kTime});
    CloseAll();

    // The switch belongs to the class, not to one popup, so it can be set while none is open. It
    // holds for one opening and is back to true afterwards.
    PopupStageReady::SetAutoSelectItemInNextGame(false);
    ASSERT_NE(Open(Map(kStage)), nullptr);
    EXPECT_FALSE(Slot(0)->IsSelect());
    EXPECT_TRUE(playInfo->equippedItem.empty());
    EXPECT_TRUE(PopupStageReady::AutoSelectItemInNextGame());
}

TEST_F(PopupStageReadyTest, LeavingBeforeTheStartGivesBackOwnedCountsAndBalances) {
    SetEquipment({{kStage, {kTime, kShell}}});
    AllTutorials();
    Own(kTime, 1);
    ASSERT_NE(Open(Map(kStage)), nullptr);
    Tap(0);
    Tap(1);
    // Switching the object off without the exit button must also return what the taps reserved,
    // here one kTime and 10 diamonds.
    popup->gameObject().SetActive(false);
    EXPECT_FALSE(Slot(0)->IsSelect());
    EXPECT_EQ(Slot(0)->ItemQuantity(), 1);
    EXPECT_FALSE(Slot(1)->IsSelect());
    EXPECT_EQ(popup->Diamond(), 100);
}

// After an update the balance is the new 200 and not 190, because the paid kShell is dropped
// rather than charged again. The owned kTime costs nothing and stays chosen.
TEST_F(PopupStageReadyTest, AWalletUpdateRefillsTheSlotsAndDropsPaidChoices) {
    SetEquipment({{kStage, {kTime, kShell}}});
    AllTutorials();
    Own(kTime, 1);
    ASSERT_NE(Open(Map(kStage)), nullptr);
    Tap(0);
    Tap(1);
    myInfo->diamonds.SetValue(200);
    // The flag goes up and down before the checks, so they see the state after both changes.
    myInfo->updateProperty.SetValue(true);
    myInfo->updateProperty.SetValue(false);
    EXPECT_EQ(popup->Diamond(), 200);
    EXPECT_TRUE(Slot(0)->IsSelect());
    EXPECT_FALSE(Slot(1)->IsSelect());
    EXPECT_EQ(EquippedCodes(), std::vector<IC>{kTime});
}

// A start with a field sends one request for the stage and loads no scene. Slots are tapped from
// right to left, yet the items arrive in slot order, each typed by how it is paid: kMove is owned,
// kShell costs diamonds and kMush coins.
TEST_F(PopupStageReadyTest, ARetryInsideTheStageSendsTheReadyRequestThroughTheField) {
    SetEquipment({{kStage, {kTime, kMove, kShell, kMush}}});
    AllTutorials();
    Own(kMove, 1);
    SetHighestMainIndex(25);
    FakeField* field = MakeField();
    ASSERT_NE(Open(Map(kStage), nullptr, field), nullptr);
    Tap(3);
    Tap(2);
    Tap(1);
    popup->OnStartButtonClicked();
    Frame(2);
    // The kShell brings up this question. Coin items alone do not, as the start from the map
    // shows.
    ASSERT_NE(Active<PopupConfirmItemPurchase>(), nullptr);
    Active<PopupConfirmItemPurchase>()->okButton->Click();
    Frame(20);
    EXPECT_TRUE(scenes.empty());
    ASSERT_EQ(readySends.size(), 1u);
    EXPECT_EQ(readySends[0].first, kStage);
    const auto& items = readySends[0].second;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].itemcode(), kMove);
    EXPECT_EQ(items[0].itemtype(), proto::ITEM_TYPE_GAME_ITEM);
    EXPECT_EQ(items[1].itemcode(), kShell);
    EXPECT_EQ(items[1].itemtype(), proto::ITEM_TYPE_DIAMOND);
    EXPECT_EQ(items[2].itemcode(), kMush);
    EXPECT_EQ(items[2].itemtype(), proto::ITEM_TYPE_COIN);
}

// The leave request stays open until the test calls onEnd, so the time between click and answer
// can be checked. A refusal keeps the popup and frees the button for another try; a success goes
// to the lobby, or for the event stage to its own popup.
TEST_F(PopupStageReadyTest, LeavingFromInsideTheStageLeavesTheRoomFirst) {
    SetEquipment({{kStage, {}}, {kEventStage, {}}});
    FakeField* field = MakeField();
    ASSERT_NE(Open(Map(kStage), nullptr, field), nullptr);
    popup->exitButton->Click();
    ASSERT_EQ(leaves.size(), 1u);
    // The button is off while an answer is pending, which keeps a second click from sending
    // another leave.
    EXPECT_FALSE(popup->exitButton->interactable);
    leaves[0].onEnd(false);
    Frame(2);
    EXPECT_TRUE(popup->exitButton->interactable);
    EXPECT_NE(Active<PopupStageReady>(), nullptr);
    EXPECT_TRUE(scenes.empty());

    popup->exitButton->Click();
    ASSERT_EQ(leaves.size(), 2u);
    leaves[1].onEnd(true);
    Frame(2);
    EXPECT_EQ(scenes, std::vector<SCENE_TYPE>{SCENE_TYPE::LobbyScene});
    EXPECT_EQ(BgmStops(), 1);
    EXPECT_EQ(Active<PopupStageReady>(), nullptr);

    // Drops the lobby load so the event stage can be checked for loading nothing. The leaves list
    // keeps growing, which is why the next answer is at index 2.
    scenes.clear();
    ASSERT_NE(Open(Map(kEventStage), nullptr, field), nullptr);
    popup->exitButton->Click();
    ASSERT_EQ(leaves.size(), 3u);
    leaves[2].onEnd(true);
    Frame(2);
    EXPECT_EQ(eventStagePopups, 1);
    EXPECT_TRUE(scenes.empty());
    EXPECT_EQ(Active<PopupStageReady>(), nullptr);
}

TEST_F(PopupStageReadyTest, TheNetworkRetryIndicatorHandsTheButtonsBack) {
    SetEquipment({{kStage, {}}});
    SetHighestMainIndex(25);
    ASSERT_NE(Open(Map(kStage)), nullptr);
    popup->OnStartButtonClicked();
    Frame(2);
    EXPECT_TRUE(popup->HoldsBlocker());
    EXPECT_FALSE(popup->exitButton->interactable);
    // Two frames in, the start is still waiting and holds the blocker. No frame runs between this
    // change and the checks, so the release has to happen within the call.
    networkRetry.SetValue(true);
    EXPECT_FALSE(popup->HoldsBlocker());
    EXPECT_TRUE(popup->exitButton->interactable);
}

}  // namespace
}  // namespace tavor::test

namespace tavor::test {
namespace {

class PopupStageReadyCharactersTest : public StageReadyFixture {
protected:
    // Doctor 1 (rank 3) leads, assistant 1000 (rank 2) in the second slot,
    // the third empty.
    void EquipCharacters() {
        proto::OwnedCharactersData owned;
        for (const auto& [code, rank] : {std::pair{1, 3}, std::pair{1000, 2}}) {
            auto* c = owned.add_characterlist();
            c->set_charactercode(static_cast<proto::CharacterCode>(code));
            c->set_rank(rank);
        }
        // The reference matters: writing to a copy of the slot map would leave the message without
        // a team. Indexing the map creates the entry for the single mode.
        auto& single = *(*owned.mutable_equippedcharactermap())[proto::GAME_MODE_SINGLE].mutable_slotmap();
        single[0] = 1;
        single[1] = 1000;
        // Hands the data over once it is complete, with ranks and slots both filled in.
        myInfo->SetOwnedCharacters(owned);
    }
    // Counts the assistants without the leader, so Card(0) is the team's second slot and Card(1)
    // its third. It reads popup and therefore needs an opened one.
    PuxGameCharacterCard* Card(int i) const { return popup->SubCharacterCard(i); }
};

TEST_F(PopupStageReadyCharactersTest, ThePanelShowsTheTeamAndItsCardsOpenTheCharacterScreens) {
    SetEquipment({{kStage, {}}});
    EquipCharacters();
    ASSERT_NE(Open(Map(kStage)), nullptr);
    EXPECT_EQ(popup->textMainCharacterRank->text, "3");
    ASSERT_NE(Card(0), nullptr);
    ASSERT_NE(Card(1), nullptr);
    EXPECT_FALSE(Card(0)->IsEmptySlot());
    EXPECT_TRUE(Card(1)->IsEmptySlot());

    // The empty assistant slot opens the character choice at the assistants.
    Card(1)->OnClick_Card();
    Frame(2);
    auto* buddy = Active<BuddyPopup>();
    ASSERT_NE(buddy, nullptr);
    ASSERT_TRUE(buddy->args);
    EXPECT_TRUE(buddy->args->moveScrollSubCharacterArea);
    EXPECT_TRUE(Played(SOUND_COMMON::Click_1));
    // Already on top: a second tap opens nothing more.
    Card(1)->OnClick_Card();
    Frame(2);
    // The two handles are the ready popup and the character choice.
    EXPECT_EQ(stack->Handles().size(), 2u);
    CloseTop(POPUP_RESULT_ID::EXIT);

    popup->btnMainCharacter->Click();
    Frame(2);
    auto* info = Active<PopupCharInfo>();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->args);
    EXPECT_EQ(info->args->characterCode, 1);
    EXPECT_TRUE(info->args->isMain);
    EXPECT_EQ(info->args->rank, 3);
    CloseTop(POPUP_RESULT_ID::EXIT);

    // The assistant's info can take it off the team.
    Card(0)->OnClick_Card();
    Frame(2);
    info = Active<PopupCharInfo>();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->args);
    EXPECT_EQ(info->args->characterCode, 1000);
    EXPECT_FALSE(info->args->isMain);
    // Calls the action directly, as the info popup would. It must reach the request, the stored
    // team and the card: Card(0) stands for SLOT_TYPE_2, so that slot ends with no character.
    info->args->UnequipEvent();
    EXPECT_EQ(unequips, std::vector<proto::CharacterSlotType>{proto::SLOT_TYPE_2});
    EXPECT_EQ(myInfo->GetAllCharacter(proto::GAME_MODE_SINGLE)->code[proto::SLOT_TYPE_2].Value(),
              proto::CHARACTER_CODE_NONE);
    EXPECT_TRUE(Card(0)->IsEmptySlot());
}

}  // namespace
}  // namespace tavor::test
