/*
 * Checks an item slot of the stage-ready popup through its public calls, its widgets and a fake
 * popup. A fill picks currency and price from the popup's working balances. A tap then books the
 * item, changing those balances and the equipped list in the play info, or raises a message box
 * when the money falls short. Since one purchase can make another slot unaffordable, the fake
 * popup passes price refreshes on to its registered slots. The discount tests add an event, a
 * clock and a scripted server, whose answers reach slots that are already filled.
 */
#include "stage/items/PuxsGameItemSlot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/sound/SoundKeys.h"
#include "roles/Sounds.h"
#include "stage/items/ItemsFixture.h"
#include "ui/widgets/render/TextEffects.h"

namespace tavor::test {
namespace {

// The stage-ready popup as its slots see it: working balances, the shop it
// was asked to open, and the price refresh of its slots.
class FakeReadyPopup final : public StageReadySlotPopup {
public:
    std::int32_t Coin() const override { return coin; }
    void Coin(std::int32_t value) override { coin = value; }
    std::int32_t Diamond() const override { return diamond; }
    void Diamond(std::int32_t value) override { diamond = value; }
    void OpenShop(ShopType type) override { shops.push_back(type); }
    void UpdateItemDesc() override { ++descs; }
    // The way one slot's purchase reaches the others: each registered slot looks at the changed
    // balance again and may switch currency. MakeSlot() fills the list, and the pointers in it do
    // not own the slots.
    void ResetItemPrice() override {
        for (PuxsGameItemSlot* slot : slots) slot->RefreshItemPrice();
    }

    // Both balances start at zero, so a test that needs money sets it before filling a slot; the
    // fill already compares the balance with the price.
    std::int32_t coin = 0;
    std::int32_t diamond = 0;
    std::vector<ShopType> shops;
    int descs = 0;
    std::vector<PuxsGameItemSlot*> slots;
};

class PuxsGameItemSlotTest : public ItemsFixture {
protected:
    // Builds a slot by hand with its widgets under one root, gives it its services, starts it with
    // the owner and registers it there. The owner may be null, for a slot outside the popup; such
    // a slot is not registered and gets no price refresh from the fake.
    PuxsGameItemSlot* MakeSlot(FakeReadyPopup* owner) {
        engine::GameObject* root = engine().CreateObject("ItemSlot");
        auto* slot = root->AddComponent<PuxsGameItemSlot>();
        const auto child = [root](const char* name) { return engine().CreateObject(name, &root->transform()); };
        const auto text = [&child](const char* name) { return child(name)->AddComponent<engine::Text>(); };
        slot->imgIcon = child("Icon")->AddComponent<engine::Image>();
        slot->objLockItem = child("Lock");
        slot->imgFrame = child("Frame")->AddComponent<engine::Image>();
        slot->imgSelect = child("Select")->AddComponent<engine::Image>();
        // Index 0 is the normal name colour, index 1 that of a selected slot; the tests compare
        // against these two values.
        slot->textNameColor = {engine::Color(1, 1, 1, 1), engine::Color(1, 1, 0, 1)};
        slot->textItemName = text("Name");
        slot->textItemName->gameObject().AddComponent<Outline>();
        slot->textItemCount = text("Count");
        slot->textItemPrice = text("Price");
        slot->textItemFixedPrice = text("FixedPrice");
        slot->textItemDiscountPrice = text("DiscountPrice");
        slot->btnItemSlot = root->AddComponent<engine::Button>();
        slot->saleReddot = child("Sale")->AddComponent<ReddotBase>();
        slot->objFree = child("Free");
        slot->objGoods = child("Goods");
        slot->objRuby = child("Ruby");
        slot->objGold = child("Gold");
        PuxsGameItemSlot::Services s{.sounds = sounds, .texts = texts, .items = items};
        s.playInfo = playInfo.get();
        // Counts openings of the diamond shop that do not go through a popup, the route of a slot
        // without an owner.
        s.openDiamondShop = [this] { ++barShops; };
        // The event and the server are handed over by address, so what a test changes in them
        // after the slot is built still reaches it.
        s.discount.emplace(ItemDiscountDoors{
            .clock = clock, .event = [this]() -> PuxEventItemDiscountBase* { return &event; }, .server = &server});
        s.stack = stack;
        slot->SetServices(std::move(s));
        slot->OnStart(owner);
        if (owner) owner->slots.push_back(slot);
        return slot;
    }
    PuxsGameItemSlot* Filled(const proto::InReadyGameItemBaseData& row, std::int32_t count = 0) {
        PuxsGameItemSlot* slot = MakeSlot(&popup);
        slot->SetItemSlot(&row, count);
        return slot;
    }
    // Runs one frame after the click, so the checks that follow a tap see the state one frame
    // later.
    void Tap(PuxsGameItemSlot* slot) {
        slot->btnItemSlot->Click();
        Frame();
    }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o->activeSelf(); }
    // Puts the clock at 5000 ms, halfway through an event that runs from 0 to 10000 ms.
    void OpenEvent() {
        event.StartTime(0);
        event.EndTime(10000);
        event.CloseTime(10000);
        clock.now = ServerTimeFromEpochMilliseconds(5000);
    }
    // Adds one for a recorded request that parses as a discount query and zero for the rest, so
    // other traffic does not disturb the count.
    std::size_t DiscountRequests() const {
        std::size_t n = 0;
        for (const auto& r : server.Requests()) n += r.As<proto::EventItemDiscountInfoReq>().has_value();
        return n;
    }

    FakeReadyPopup popup;
    PuxEventReadyItemDiscount event;
    RecordingClock clock;
    RecordingSounds sounds;
    RecordingTexts texts;
    RecordingItems items;
    int barShops = 0;
};

// The coin price stands while the coins reach it; a shortfall moves the slot to its diamond price,
// provided the row has one. The price text and the two currency icons must agree with that choice.
TEST_F(PuxsGameItemSlotTest, TheCurrencyFallsBackToDiamondsWhenCoinsFallShort) {
    struct Case {
        std::int32_t coins;
        std::int32_t ruby;
        proto::PropertyType currency;
        std::int32_t price;
        bool sub;
    };
    // 300 coins just meet the price of 300. With 299 the slot asks 5 diamonds instead, and with a
    // diamond price of 0 it stays at 300 coins although they cannot be paid.
    const Case cases[] = {
        {300, 5, proto::COIN, 300, false},
        {299, 5, proto::DIAMOND, 5, true},
        {299, 0, proto::COIN, 300, false},
    };
    for (const Case& c : cases) {
        // Gives each case its own number in a failure message: 30005, 29905 and 29900.
        SCOPED_TRACE(c.coins * 100 + c.ruby);
        popup.coin = c.coins;
        PuxsGameItemSlot* slot = Filled(Row(proto::ITEM_CODE_TIMEPLUS, proto::COIN, 300, c.ruby));
        EXPECT_EQ(slot->PropertyType(), c.currency);
        EXPECT_EQ(slot->Price(), c.price);
        EXPECT_EQ(slot->OnSubProperty(), c.sub);
        EXPECT_EQ(slot->textItemPrice->text, std::to_string(c.price));
        EXPECT_EQ(Shown(slot->objRuby), c.currency == proto::DIAMOND);
        EXPECT_EQ(Shown(slot->objGold), c.currency == proto::COIN);
    }
}

// One coin short, the tap is refused: a box and the failure sound, with the balance and the
// equipped list left as they were.
TEST_F(PuxsGameItemSlotTest, TooFewCoinsWithoutADiamondPriceShowsNotEnoughCoins) {
    popup.coin = 299;
    PuxsGameItemSlot* slot = Filled(Row(proto::ITEM_CODE_TIMEPLUS, proto::COIN, 300, 0));
    Tap(slot);
    EXPECT_EQ(BoxMessage(), "Not enough coins");
    EXPECT_FALSE(Active<PopupMsgBox>()->cancelButton->gameObject().activeSelf());
    EXPECT_EQ(sounds.Keys(), (std::vector<std::string>{SoundKeyText(SOUND_COMMON::SFX_Button_Pay_Fail01)}));
    EXPECT_FALSE(slot->IsSelect());
    EXPECT_EQ(popup.coin, 299);
    EXPECT_TRUE(playInfo->equippedItem.empty());
    // Confirming this box must not lead to a shop, unlike the box for missing diamonds.
    CloseTop(POPUP_RESULT_ID::OK);
    EXPECT_TRUE(popup.shops.empty());
}

// 500 coins pay for either item but not for both. Taking the first leaves 200, below the 300 of
// the second, so the second must move to its 4 diamonds without being tapped itself.
TEST_F(PuxsGameItemSlotTest, SelectingOneItemMovesTheOtherToItsDiamondPrice) {
    popup.coin = 500;
    PuxsGameItemSlot* first = Filled(Row(proto::ITEM_CODE_TIMEPLUS, proto::COIN, 300, 3));
    PuxsGameItemSlot* second = Filled(Row(proto::ITEM_CODE_BONUS_SCORE, proto::COIN, 300, 4));
    EXPECT_EQ(second->textItemPrice->text, "300");
    Tap(first);
    EXPECT_TRUE(first->IsSelect());
    EXPECT_EQ(popup.coin, 200);
    // The booking keeps the currency and price of the moment of the tap, apart from the slot's
    // current price.
    EXPECT_EQ(first->SelectedProperty(), proto::COIN);
    EXPECT_EQ(first->PricePaid(), 300);
    EXPECT_EQ(second->PropertyType(), proto::DIAMOND);
    EXPECT_EQ(second->textItemPrice->text, "4");
    EXPECT_TRUE(Shown(second->objRuby));
    // The selected look: the select image becomes the button's graphic, and the name takes the
    // second colour and loses its outline.
    EXPECT_EQ(first->TargetGraphic(), first->imgSelect.Get());
    EXPECT_EQ(first->textItemName->color, engine::Color(1, 1, 0, 1));
    EXPECT_FALSE(first->textItemName->gameObject().GetComponent<Outline>()->enabled());
    // ASSERT ends the test when the list is empty, as the lines below index its first entry.
    ASSERT_EQ(playInfo->equippedItem.size(), 1u);
    EXPECT_EQ(playInfo->equippedItem[0].itemCode, proto::ITEM_CODE_TIMEPLUS);
    EXPECT_EQ(playInfo->equippedItem[0].propertyType, proto::COIN);
    EXPECT_EQ(playInfo->equippedItem[0].price, 300);
    EXPECT_FALSE(playInfo->equippedItem[0].isFree);
}

// A stock of 2 makes the slot free: the tap lowers the count to 1 and books price 0 with no
// currency, so the 1000 coins stay. The second tap puts the item back and the count returns to 2.
TEST_F(PuxsGameItemSlotTest, AnOwnedItemIsFreeAndTakesOneFromTheStock) {
    popup.coin = 1000;
    PuxsGameItemSlot* slot = Filled(Row(proto::ITEM_CODE_TIMEPLUS, proto::COIN, 300, 3), 2);
    EXPECT_TRUE(slot->IsFree());
    EXPECT_TRUE(Shown(slot->objFree));
    EXPECT_FALSE(Shown(slot->objGoods));
    Tap(slot);
    EXPECT_EQ(slot->textItemCount->text, "1");
    EXPECT_EQ(popup.coin, 1000);
    EXPECT_EQ(slot->SelectedProperty(), proto::PROPERTY_TYPE_NONE);
    EXPECT_EQ(slot->PricePaid(), 0);
    ASSERT_EQ(playInfo->equippedItem.size(), 1u);
    EXPECT_TRUE(playInfo->equippedItem[0].isFree);
    Tap(slot);
    EXPECT_EQ(slot->textItemCount->text, "2");
    EXPECT_FALSE(slot->IsSelect());
    EXPECT_TRUE(playInfo->equippedItem.empty());
    EXPECT_EQ(sounds.Keys(), (std::vector<std::string>(2, SoundKeyText(SOUND_COMMON::Click_2))));
}

// With 299 coins against a price of 300, the tap books 5 diamonds and 20 become 15. The deselect
// must return those 5 diamonds, not 300 coins, although coins would pay by then.
TEST_F(PuxsGameItemSlotTest, DeselectingReturnsExactlyWhatWasBooked) {
    popup.coin = 299;
    popup.diamond = 20;
    PuxsGameItemSlot* slot = Filled(Row(proto::ITEM_CODE_TIMEPLUS, proto::COIN, 300, 5));
    Tap(slot);
    EXPECT_EQ(popup.diamond, 15);
    EXPECT_EQ(slot->SelectedProperty(), proto::DIAMOND);
    // The coins now reach the coin price: the slot's currency has changed,
    // the booking has not.
    popup.coin = 5000;
    Tap(slot);
    EXPECT_EQ(popup.diamond, 20);
    EXPECT_EQ(popup.coin, 5000);
    EXPECT_TRUE(playInfo->equippedItem.empty());
    // The closing popup's deselect of a slot not selected books nothing.
    slot->Select_Item(false, true, true, false);
    // A refund paid a second time would show 25 here.
    EXPECT_EQ(popup.diamond, 20);
}

// Which shop opens depends on the owner: with a popup, OK asks that popup for its diamond shop;
// without one, the slot uses its own service, counted in barShops. Cancel opens neither.
TEST_F(PuxsGameItemSlotTest, AnUnaffordableDiamondItemOffersTheDiamondShop) {
    struct Case {
        const char* name;
        bool withPopup;
        POPUP_RESULT_ID answer;
        std::size_t popupShops;
        int barShopCount;
    };
    const Case cases[] = {
        {"ok", true, POPUP_RESULT_ID::OK, 1, 0},
        {"cancel", true, POPUP_RESULT_ID::CANCEL, 0, 0},
        {"ok without a popup", false, POPUP_RESULT_ID::OK, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake popup and the counter live on from case to case, so the last case's openings
        // are cleared first.
        popup.shops.clear();
        barShops = 0;
        PuxsGameItemSlot* slot = MakeSlot(c.withPopup ? &popup : nullptr);
        const auto row = Row(proto::ITEM_CODE_TIMEPLUS, proto::DIAMOND, 10, 0);
        slot->SetItemSlot(&row, 0);
        Tap(slot);
        EXPECT_EQ(BoxMessage(), "Not enough diamonds");
        CloseTop(c.answer);
        EXPECT_EQ(popup.shops.size(), c.popupShops);
        if (c.popupShops) {
            EXPECT_EQ(popup.shops[0], ShopType::Diamond);
        }
        EXPECT_EQ(barShops, c.barShopCount);
        EXPECT_FALSE(slot->IsSelect());
    }
}

// A fill while the discount data is missing sends a request, and requests are not merged: two
// fills before the reply make two. Once the answer is in, a third fill uses it and the count stays
// at 2.
TEST_F(PuxsGameItemSlotTest, AnUnfetchedDiscountIsAskedOncePerSlotFilledBeforeTheAnswer) {
    OpenEvent();
    popup.coin = 1000;
    PuxsGameItemSlot* a = Filled(Row(proto::ITEM_CODE_TIMEPLUS, proto::COIN, 300, 3));
    PuxsGameItemSlot* b = Filled(Row(proto::ITEM_CODE_BONUS_SCORE, proto::COIN, 400, 4));
    EXPECT_EQ(DiscountRequests(), 2u);
    // The answer holds one row, the first slot's item at 150 coins. The second slot's item is not
    // in it, so that slot stays off sale although the event is open.
    proto::EventItemDiscountInfoRes res;
    (*res.mutable_inreadygameitembasedata())[7] = Row(proto::ITEM_CODE_TIMEPLUS, proto::COIN, 150, 2);
    server.ScriptReply(FakeGameServer::Reply::Of(res));
    server.ScriptReply(FakeGameServer::Reply::Of(res));
    server.AnswerAll();
    // Nobody fills the slots again; the arriving answer updates them. On sale, the old price and
    // the discount price replace the single price text.
    EXPECT_TRUE(a->OnSale());
    EXPECT_TRUE(a->saleReddot->gameObject().activeSelf());
    EXPECT_EQ(a->textItemDiscountPrice->text, "150");
    EXPECT_EQ(a->textItemFixedPrice->text, "300");
    EXPECT_FALSE(a->textItemPrice->gameObject().activeSelf());
    EXPECT_EQ(a->Price(), 150);
    EXPECT_FALSE(b->OnSale());
    // Fetched now: a new fill asks nothing.
    Filled(Row(proto::ITEM_CODE_TIMEPLUS, proto::COIN, 300, 3));
    EXPECT_EQ(DiscountRequests(), 2u);
}

TEST_F(PuxsGameItemSlotTest, NoSaleBeforeTheServerClockOrWithoutAnAnswer) {
    OpenEvent();
    // With no server time the slot is not on sale and sends no request, even though the event's
    // dates are set.
    clock.now.reset();
    PuxsGameItemSlot* slot = Filled(Row(proto::ITEM_CODE_TIMEPLUS, proto::COIN, 300, 3));
    EXPECT_FALSE(slot->OnSale());
    EXPECT_EQ(DiscountRequests(), 0u);
    OpenEvent();
    slot = Filled(Row(proto::ITEM_CODE_TIMEPLUS, proto::COIN, 300, 3));
    // This time the request goes out but gets no answer, so the slot stays off sale and the event
    // stays uninitialised.
    server.AnswerNextWith(FakeGameServer::Reply::None());
    EXPECT_FALSE(slot->OnSale());
    EXPECT_FALSE(event.OnInit());
}

TEST_F(PuxsGameItemSlotTest, AnEmptySlotIsLockedAndIgnoresTaps) {
    PuxsGameItemSlot* slot = MakeSlot(&popup);
    slot->SetItemSlot(nullptr, 0);
    EXPECT_TRUE(Shown(slot->objLockItem));
    EXPECT_FALSE(slot->btnItemSlot->interactable);
    EXPECT_EQ(slot->ItemType(), proto::ITEM_CODE_NONE);
    // Calls the handler directly, past the disabled button, to show that the slot itself refuses a
    // tap without an item.
    slot->OnClickSlot();
    Frame();
    EXPECT_TRUE(stack->Handles().empty());
    EXPECT_TRUE(playInfo->equippedItem.empty());
}

// ItemType() reports NONE for a code without an enum member, so name, icon and price have to come
// from the raw 19999 of the row. The purchase still works: 1000 coins less 250 leave 750.
TEST_F(PuxsGameItemSlotTest, AnUndefinedItemCodeIsShownAndPricedFromItsRecord) {
    popup.coin = 1000;
    items.icons[{19999, proto::ITEM_TYPE_GAME_ITEM}] = engine::Sprite::Create("icon 19999");
    PuxsGameItemSlot* slot = Filled(Row(19999, proto::COIN, 250, 0));
    EXPECT_EQ(slot->ItemType(), proto::ITEM_CODE_NONE);
    EXPECT_EQ(slot->textItemName->text, "Scene_Game_Single.Single_Item_19999");
    EXPECT_EQ(slot->imgIcon->sprite.name(), "icon 19999");
    EXPECT_EQ(slot->Price(), 250);
    Tap(slot);
    EXPECT_EQ(popup.coin, 750);
}

// For a code with an enum member the text key ends in that member's name, Timeplus, where an
// undefined code ends in its number.
TEST_F(PuxsGameItemSlotTest, TheNameComesFromTheItemCodeMember) {
    PuxsGameItemSlot* slot = Filled(Row(proto::ITEM_CODE_TIMEPLUS, proto::COIN, 300, 3));
    EXPECT_EQ(slot->textItemName->text, "Scene_Game_Single.Single_Item_Timeplus");
    EXPECT_EQ(slot->textItemName->color, engine::Color(1, 1, 1, 1));
    EXPECT_TRUE(slot->textItemName->gameObject().GetComponent<Outline>()->enabled());
}

}  // namespace
}  // namespace tavor::test

namespace tavor::test {
namespace {

// The popup makes its four slots from one template: each copy drives its
// own widgets and keeps the services.
TEST_F(PuxsGameItemSlotTest, ACopyDrivesItsOwnWidgets) {
    PuxsGameItemSlot* original = MakeSlot(nullptr);
    engine::GameObject* copyObject = engine::Instantiate(original->gameObject());
    auto* copy = copyObject->GetComponent<PuxsGameItemSlot>();
    ASSERT_NE(copy, nullptr);
    // The copy is started with the popup but gets no SetServices() call, so the tap below works on
    // the services it took from the original.
    copy->OnStart(&popup);
    popup.coin = 1000;
    const auto row = Row(proto::ITEM_CODE_TIMEPLUS, proto::COIN, 300, 3);
    copy->SetItemSlot(&row, 0);
    EXPECT_EQ(copy->textItemPrice->text, "300");
    // A copy still pointing at the original's widgets would have written its 300 here.
    EXPECT_EQ(original->textItemPrice->text, "");
    EXPECT_EQ(copy->textItemName->text, "Scene_Game_Single.Single_Item_Timeplus");
    EXPECT_TRUE(copy->textItemPrice->gameObject().transform().IsChildOf(copyObject->transform()));
    copy->btnItemSlot->Click();
    Frame();
    EXPECT_TRUE(copy->IsSelect());
    EXPECT_EQ(popup.coin, 700);
    EXPECT_FALSE(original->IsSelect());
}

}  // namespace
}  // namespace tavor::test
