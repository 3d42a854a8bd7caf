/*
 * Drives one item slot through its data calls and its button, then checks its widgets, the popups
 * it opens, its prices and its requests. The fixture gives the slot recording services whose
 * answers come from plain members, so a test changes `diamonds`, `allClear` or `eventOn` and the
 * next call sees it. A tap passes the button's check, then the slot's own checks, and then leads
 * either to the item popup or to a refusal with a shop offer. Fill has to come before a tap, since
 * it supplies field, item and count and unlocks the slot.
 */
#include "stage/items/PuxsGameActiveItemSlot.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "assets/sound/SoundKeys.h"
#include "board/field/PuxGameField.h"
#include "stage/items/ActiveItemSlotTemplate.h"
#include "stage/items/ItemsFixture.h"

namespace tavor::test {
namespace {

class PuxsGameActiveItemSlotTest : public ItemsFixture {
protected:
    void SetUp() override {
        ItemsFixture::SetUp();
        auto* fieldObject = engine().CreateObject("Field");
        fieldObject->SetActive(false);
        field = fieldObject->AddComponent<PuxGameField>();
        // Ten diamonds for the first item, with no second price. The second costs 300 coins, or 5
        // diamonds for a player who is short of coins.
        items.rows[proto::ITEM_CODE_ONE_BLOCK_DEL] = Row(proto::ITEM_CODE_ONE_BLOCK_DEL, proto::DIAMOND, 10, 0);
        items.rows[proto::ITEM_CODE_CAPSULE_DEL] = Row(proto::ITEM_CODE_CAPSULE_DEL, proto::COIN, 300, 5);
        // Four items have icons but only two have price rows, so the boomerang and the full skill
        // serve the icon test and not the tests that tap or price.
        for (const proto::ItemCode code : {proto::ITEM_CODE_ONE_BLOCK_DEL, proto::ITEM_CODE_CAPSULE_DEL,
                                           proto::ITEM_CODE_BOOMERANG, proto::ITEM_CODE_SKILL_FULL}) {
            items.icons[{code, proto::ITEM_TYPE_GAME_ITEM}] = engine::Sprite::Create("icon " + std::to_string(code));
        }
        slot = BuildActiveItemSlot();
        slot->SetServices(Services());
        Frame();
        SetState(GameState::Play);
    }
    // The hooks capture `this` and read the fixture's members at each call, so a test can change
    // them after the slot has been given its services.
    PuxsGameActiveItemSlot::Services Services() {
        PuxsGameActiveItemSlot::Services s{.sounds = sounds, .player = player, .items = items};
        s.playInfo = playInfo.get();
        // The stage's list holds a single item whatever stage is asked for; the refresh test
        // relies on the capsule item being absent from it.
        s.activeItemIds = [](const std::string&) {
            return std::optional<std::vector<std::int32_t>>(std::vector<std::int32_t>{proto::ITEM_CODE_ONE_BLOCK_DEL});
        };
        s.isMissionAllClear = [this] { return allClear; };
        s.openDiamondShop = [this] { ++shops; };
        // The event door returns null until `eventOn` is set, so no discount exists in the tests
        // that leave it alone.
        s.discount.emplace(ItemDiscountDoors{
            .clock = clock,
            .event = [this]() -> PuxEventItemDiscountBase* { return eventOn ? &event : nullptr; },
            .server = &server});
        s.tutorial = &tutorial;
        s.stack = stack;
        return s;
    }
    // An unlocked slot of `code` with `count` owned, ready to be tapped.
    void Fill(proto::ItemCode code, std::int32_t count) {
        slot->Init(*field);
        slot->SetData(code, count);
        slot->SetLock(false);
    }
    // The frame after the click lets the popup stack open what the click asked for.
    void Tap() {
        slot->useItemButton->Click();
        Frame();
    }
    // Also counts opens that are still queued, so a popup that would appear a frame later does not
    // go unnoticed.
    bool NothingOpened() const { return stack->Handles().empty() && stack->QueuedOpenCount() == 0; }

    PuxGameField* field = nullptr;
    PuxsGameActiveItemSlot* slot = nullptr;
    RecordingItems items;
    RecordingPlayerData player;
    // Short names for members of `player`, which has to stay declared before them because members
    // are initialised in the order of declaration. Assigning to them changes what the slot reads.
    std::int32_t& coins = player.coins;
    std::int32_t& diamonds = player.diamonds;
    bool allClear = false;
    RecordingSounds sounds;
    int shops = 0;
    bool eventOn = false;
    PuxEventInGameItemDiscount event;
    // The server time stands at 5000 ms, inside the event's span of 0 to 10000 used in the
    // discount test.
    RecordingClock clock{ServerTimeFromEpochMilliseconds(5000)};
    RecordingPanelTutorial tutorial;
};

TEST_F(PuxsGameActiveItemSlotTest, CountShowsPlusAndTheHighlightOnlyWhileOwned) {
    Fill(proto::ITEM_CODE_ONE_BLOCK_DEL, 0);
    ASSERT_NE(slot->SlotHighlightObj(), nullptr);
    EXPECT_EQ(slot->textItemCount->text, "+");
    EXPECT_FALSE(slot->SlotHighlightObj()->activeSelf());
    slot->SetItemCount(1);
    EXPECT_EQ(slot->textItemCount->text, "1");
    EXPECT_TRUE(slot->SlotHighlightObj()->activeSelf());
    // Using the last one takes the count from 1 to 0, which must bring back the plus sign and
    // switch the highlight off without a further SetItemCount.
    slot->UseItem();
    EXPECT_EQ(slot->ItemCount(), 0);
    EXPECT_EQ(slot->textItemCount->text, "+");
    EXPECT_FALSE(slot->SlotHighlightObj()->activeSelf());
    EXPECT_TRUE(slot->IsUse());
}

TEST_F(PuxsGameActiveItemSlotTest, IconPlaceAndHighlightEffectFollowTheItem) {
    struct Case {
        proto::ItemCode code;
        engine::Vector3 at;
        // Index into the slot's highlightTemplates; the order is not that of the cases, as the
        // last two are swapped.
        std::size_t effect;
    };
    const Case cases[] = {
        {proto::ITEM_CODE_ONE_BLOCK_DEL, {8.0f, 1.1f, 0.0f}, 0},
        {proto::ITEM_CODE_CAPSULE_DEL, {-0.82f, 2.8f, 0.0f}, 1},
        {proto::ITEM_CODE_BOOMERANG, {0.0f, 0.0f, 0.0f}, 3},
        {proto::ITEM_CODE_SKILL_FULL, {-1.41f, 2.8f, 0.0f}, 2},
    };
    // A Ref reads as empty once its object is destroyed, so the old highlight can be checked
    // without touching a dead object. It is also empty in the first round, where there is no
    // highlight before.
    engine::Ref<engine::GameObject> previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        slot->SetItemIcon(c.code);
        const engine::Vector3 at = slot->imgIcon->gameObject().transform().localPosition;
        EXPECT_FLOAT_EQ(at.x, c.at.x);
        EXPECT_FLOAT_EQ(at.y, c.at.y);
        EXPECT_FLOAT_EQ(at.z, 0.0f);
        engine::GameObject* highlight = slot->SlotHighlightObj();
        ASSERT_NE(highlight, nullptr);
        // The highlight is a copy made from a template, hence the suffix on its name.
        EXPECT_EQ(highlight->name(), slot->highlightTemplates[c.effect]->name() + "(Clone)");
        EXPECT_EQ(highlight->transform().parent(), &slot->imgIcon->gameObject().transform());
        EXPECT_EQ(slot->imgIcon->sprite.name(), "icon " + std::to_string(c.code));
        EXPECT_FALSE(slot->IsLocked());
        // The old highlight is removed by the end of a frame, so it is checked only after one has
        // run.
        Frame();
        // The effect of the item before is gone.
        EXPECT_FALSE(previous);
        previous = highlight;
    }
    // No item means no highlight, and the slot locks itself with its frames switched over; a real
    // item had unlocked it in each round above.
    slot->SetItemIcon(proto::ITEM_CODE_NONE);
    EXPECT_EQ(slot->SlotHighlightObj(), nullptr);
    EXPECT_TRUE(slot->IsLocked());
    EXPECT_TRUE(slot->lockFrame->activeSelf());
    EXPECT_FALSE(slot->activeFrame->activeSelf());
}

TEST_F(PuxsGameActiveItemSlotTest, TapsThatDoNothing) {
    struct Case {
        const char* name;
        // The lock is the button's check; the others are the action's own.
        bool byButton;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"locked", true, [this] { slot->SetLock(true); }},
        {"outside play", false, [this] { SetState(GameState::Pause); }},
        {"all clear", false, [this] { allClear = true; }},
        {"no field", false, [this] {
             // Init is called while the field is alive, and only SetData and SetLock follow its
             // destruction, because Fill would dereference the dead field. For the same reason
             // this case has to stay the last one.
             slot->Init(*field);
             engine().Destroy(&field->gameObject());
             Frame();
             slot->SetData(proto::ITEM_CODE_ONE_BLOCK_DEL, 0);
             slot->SetLock(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the case before changed; Fill takes the lock off again.
        SetState(GameState::Play);
        allClear = false;
        Fill(proto::ITEM_CODE_ONE_BLOCK_DEL, 0);
        c.arrange();
        if (c.byButton) {
            Tap();
        } else {
            slot->OpenUseItemPopup();
            Frame();
        }
        EXPECT_TRUE(NothingOpened());
        // A tap that got through would either open the item popup or refuse with a sound and a
        // box, so the two checks together cover both ways.
        EXPECT_TRUE(sounds.played.empty());
    }
}

TEST_F(PuxsGameActiveItemSlotTest, UnownedAndShortOfDiamondsRefusesWithTheShopOffer) {
    // One short of the price of 10.
    diamonds = 9;
    Fill(proto::ITEM_CODE_ONE_BLOCK_DEL, 0);
    Tap();
    EXPECT_EQ(sounds.played, (std::vector<RecordingSounds::Played>{{SoundKeyText(SOUND_COMMON::SFX_Button_Pay_Fail01),
                                                                    SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once}}));
    EXPECT_EQ(BoxMessage(), "Not enough diamonds");
    EXPECT_EQ(Active<PopupActiveItemScene>(), nullptr);
    const PopupMsgBox* box = Active<PopupMsgBox>();
    EXPECT_TRUE(box->cancelButton->gameObject().activeSelf());
    EXPECT_EQ(box->titleText->text, "Notice");
    EXPECT_TRUE(stack->GetCurrentPopupHandle()->Dimmed);
    // Cancel closes the box without going to the shop. The second tap brings the same offer again,
    // and only OK opens the shop.
    CloseTop(POPUP_RESULT_ID::CANCEL);
    EXPECT_EQ(shops, 0);
    Tap();
    CloseTop(POPUP_RESULT_ID::OK);
    EXPECT_EQ(shops, 1);
}

TEST_F(PuxsGameActiveItemSlotTest, OwnedOrAffordableOpensTheItemPopupUndimmed) {
    struct Case {
        const char* name;
        std::int32_t owned;
        std::int32_t diamonds;
    };
    // An owned item opens the popup even with no diamonds at all. The second case has exactly the
    // price, 10 of 10, so it also holds the boundary.
    const Case cases[] = {{"owned", 1, 0}, {"affordable", 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        diamonds = c.diamonds;
        Fill(proto::ITEM_CODE_ONE_BLOCK_DEL, c.owned);
        Tap();
        const PopupActiveItemScene* popup = Active<PopupActiveItemScene>();
        // Stops the test here if the popup is missing, as the next lines read through the pointer.
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->args.has_value());
        EXPECT_EQ(popup->args->gameField.Get(), field);
        EXPECT_EQ(popup->args->itemSlot.Get(), slot);
        const auto handle = stack->GetCurrentPopupHandle();
        EXPECT_FALSE(handle->Dimmed);
        EXPECT_EQ(handle->SortingOrder, POPUP_DEPTH::DEFAULT);
        EXPECT_TRUE(sounds.played.empty());
        // Leaves the stack empty for the next round, which would otherwise find this popup still
        // open.
        CloseTop(POPUP_RESULT_ID::EXIT);
    }
}

TEST_F(PuxsGameActiveItemSlotTest, PricesOnThePlayersCoinsAndTheRunningDiscount) {
    Fill(proto::ITEM_CODE_CAPSULE_DEL, 0);
    // Exactly 300 coins still pay the coin price; with 299 the slot switches to the 5 diamonds.
    coins = 300;
    EXPECT_EQ(slot->PropertyType(), proto::COIN);
    EXPECT_EQ(slot->Price(), 300);
    coins = 299;
    EXPECT_EQ(slot->PropertyType(), proto::DIAMOND);
    EXPECT_EQ(slot->Price(), 5);

    // An open event whose table is not fetched yet: one request, then the
    // answer's record prices the slot.
    eventOn = true;
    event.StartTime(0);
    event.EndTime(10000);
    event.CloseTime(10000);
    // Filling the slot is what notices the open event and sends the request. Until the answer
    // comes the slot is not on sale.
    Fill(proto::ITEM_CODE_CAPSULE_DEL, 0);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(server.Requests()[0].blocking);
    EXPECT_FALSE(slot->OnSale());
    proto::EventItemDiscountInfoRes res;
    (*res.mutable_inreadygameitembasedata())[1] = Row(proto::ITEM_CODE_CAPSULE_DEL, proto::COIN, 100, 2);
    // With the record in place, the 299 coins left from above cover the discounted 100, so the
    // price goes back to coins.
    server.AnswerNextWith(FakeGameServer::Reply::Of(res));
    EXPECT_TRUE(slot->OnSale());
    ASSERT_NE(slot->DiscountItemBaseData(), nullptr);
    EXPECT_EQ(slot->PropertyType(), proto::COIN);
    EXPECT_EQ(slot->Price(), 100);
    // Fetched: the next fill asks nothing.
    Fill(proto::ITEM_CODE_CAPSULE_DEL, 0);
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(slot->OnSale());
}

TEST_F(PuxsGameActiveItemSlotTest, TheButtonFollowsTheLatestStateOrTutorialChange) {
    Fill(proto::ITEM_CODE_ONE_BLOCK_DEL, 1);
    SetState(GameState::Pause);
    EXPECT_FALSE(slot->useItemButton->interactable);
    SetState(GameState::Play);
    EXPECT_TRUE(slot->useItemButton->interactable);
    // The state is still Play, yet the button goes off: the newest change decides. Ending the
    // tutorial turns it on again without a change of state.
    tutorial.onTutorial.SetValue(true);
    EXPECT_FALSE(slot->useItemButton->interactable);
    tutorial.onTutorial.SetValue(false);
    EXPECT_TRUE(slot->useItemButton->interactable);
}

TEST_F(PuxsGameActiveItemSlotTest, RefreshRereadsTheOwnedCountFromTheStageList) {
    // SetUp leaves the session without map data, so this test supplies an empty map before it
    // refreshes.
    playInfo->PuxMapData = std::make_shared<MapInfo>();
    Fill(proto::ITEM_CODE_ONE_BLOCK_DEL, 0);
    // Changes only the stock behind the slot; the slot keeps showing 0 until Refresh reads the new
    // count.
    items.held[proto::ITEM_CODE_ONE_BLOCK_DEL] = 3;
    slot->Refresh();
    EXPECT_EQ(slot->ItemCount(), 3);
    EXPECT_EQ(slot->textItemCount->text, "3");
    // An item outside the stage's list is left as it is.
    Fill(proto::ITEM_CODE_CAPSULE_DEL, 0);
    // Four are held, but the item is not in the stage's list, so the count stays at 0.
    items.held[proto::ITEM_CODE_CAPSULE_DEL] = 4;
    slot->Refresh();
    EXPECT_EQ(slot->ItemCount(), 0);
}

}  // namespace
}  // namespace tavor::test

namespace tavor::test {
namespace {

// A copy of the built-in slot drives its own widgets and makes its
// highlight from its own templates.
TEST_F(PuxsGameActiveItemSlotTest, ACopyOfTheTemplateDrivesItsOwnWidgets) {
    engine::GameObject* copyObject = engine::Instantiate(slot->gameObject());
    auto* copy = copyObject->GetComponent<PuxsGameActiveItemSlot>();
    ASSERT_NE(copy, nullptr);
    // True for the copy's root itself and for anything below it. A reference still pointing at the
    // original slot would fail.
    const auto inCopy = [copyObject](const engine::GameObject& o) {
        return &o == copyObject || o.transform().IsChildOf(copyObject->transform());
    };
    EXPECT_TRUE(inCopy(copy->useItemButton->gameObject()));
    EXPECT_TRUE(inCopy(*copy->lockFrame));
    EXPECT_TRUE(inCopy(*copy->activeFrame));
    EXPECT_TRUE(inCopy(copy->imgIcon->gameObject()));
    EXPECT_TRUE(inCopy(copy->textItemCount->gameObject()));
    for (const auto& tmpl : copy->highlightTemplates) EXPECT_TRUE(inCopy(*tmpl));
    // The copy gets a frame before its first use, as the original does in SetUp. It is given no
    // SetServices call of its own.
    Frame();
    copy->Init(*field);
    copy->SetData(proto::ITEM_CODE_ONE_BLOCK_DEL, 2);
    EXPECT_EQ(copy->textItemCount->text, "2");
    // SetUp never fills the original, so its text is still empty unless the copy wrote to the
    // wrong widget.
    EXPECT_EQ(slot->textItemCount->text, "");
    EXPECT_EQ(copy->SlotHighlightObj()->transform().parent(), &copy->imgIcon->gameObject().transform());
}

}  // namespace
}  // namespace tavor::test
