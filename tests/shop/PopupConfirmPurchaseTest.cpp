// The spend confirmations: balances per currency, the font that shrinks
// with the digits, the sale look, and the item
// slots of the pre-stage purchase.
#include "shop/screens/PopupConfirmPurchase.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "shop/ShopTestObjects.h"
#include "shop/screens/ShopScreenServices.h"

namespace tavor {
namespace {

using test::Label;

// Gives each test a fresh engine, a popup with just the parts it reads, and fixed balances of 100
// diamonds, 1000000 coins, 123456789 medals and 3 of one item. Show then feeds one purchase to the
// popup, and the tests read its labels.
class PopupConfirmPurchaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        player.coins = 1000000;
        // The services point at the fixture's player and items, so TearDown must clear them before
        // those members go away with the fixture.
        ShopScreenServices s{
            .sounds = NoSounds(), .indicator = NoBusyIndicator(), .connection = NoConnection(), .player = player, .clock = NoClock(),
            .account = NoAccount(), .items = items, .texts = NoTexts(), .boxes = NoBoxes()};
        s.doctorMedals = [] { return 123456789; };
        // Item 100 is not held.
        items.held[static_cast<proto::ItemCode>(proto::ITEM_CODE_NONE + 1)] = 3;
        items.names[static_cast<proto::ItemCode>(11001)] = "item 11001";
        s.localizedNumber = [](std::int32_t v) { return std::to_string(v); };
        ShopScreenServices::Set(s);
        auto* go = engine::GameObject::Create("PopupConfirmPurchase");
        popup = go->AddComponent<PopupConfirmPurchase>();
        popup->textPay = Label(*go, "Pay");
        popup->textPayAfterPurchase = Label(*go, "After");
        popup->objFixedPrice = engine::GameObject::Create("Fixed", &go->transform());
        popup->objDiscountPrice = engine::GameObject::Create("Discount", &go->transform());
    }
    void TearDown() override {
        ShopScreenServices::Clear();
        engine::Engine::ResetForTests();
    }
    // The same popup is shown again and again, so each call has to overwrite what the previous one
    // left, including the colour and the active price object.
    void Show(std::int32_t payType, std::int32_t code, std::int32_t fixed, std::int32_t discount, bool sale) {
        PopupConfirmPurchase::Args args;
        args.productData = {payType, code, fixed, discount, sale};
        popup->OnShow(PopupParam(args));
    }

    PopupConfirmPurchase* popup = nullptr;
    RecordingItems items;
    RecordingPlayerData player = [] {
        RecordingPlayerData me;
        me.diamonds = 100;
        return me;
    }();
    std::int32_t& diamonds = player.diamonds;
};

// Up to six digits get 40, seven and eight get 30, nine and ten get 20. 999999 and 1000000 sit on
// either side of the first step, 99999999 and 123456789 on either side of the second; a minus sign
// leaves -1000000 at 30.
TEST_F(PopupConfirmPurchaseTest, TheFontShrinksByTwoDigitsAtATime) {
    struct Case {
        std::int64_t value;
        int size;
    };
    for (const Case& c : {Case{0, 40}, Case{100000, 40}, Case{999999, 40}, Case{1000000, 30}, Case{99999999, 30},
                          Case{123456789, 20}, Case{2147483647, 20}, Case{-1000000, 30}}) {
        EXPECT_EQ(PopupConfirmPurchase::GetPayValueFontSize(c.value, 5), c.size) << c.value;
    }
}

TEST_F(PopupConfirmPurchaseTest, BalancesFollowTheCurrencyAndTheChargedPrice) {
    // 100 held minus the fixed 80 leaves 20. The discount of 50 is passed too, so taking it
    // without the sale flag would give 50 instead.
    Show(PopupConfirmPurchase::kPayDiamond, proto::ITEM_CODE_NONE, 80, 50, false);
    EXPECT_EQ(popup->textPay->text, "100");
    EXPECT_EQ(popup->textPayAfterPurchase->text, "20") << "not on sale: the fixed price";
    EXPECT_TRUE(popup->objFixedPrice->activeSelf());
    EXPECT_FALSE(popup->objDiscountPrice->activeSelf());
    EXPECT_EQ(popup->textPayAfterPurchase->color, engine::Color::white());

    // With the sale flag the discount price counts: 100 - 150 is -50, while the fixed 180 would
    // give -80. The result is shown below zero rather than held at it.
    Show(PopupConfirmPurchase::kPayDiamond, proto::ITEM_CODE_NONE, 180, 150, true);
    EXPECT_EQ(popup->textPayAfterPurchase->text, "-50");
    EXPECT_EQ(popup->textPayAfterPurchase->color, PopupConfirmPurchase::kNegativeColor) << "below 0 in red";
    EXPECT_TRUE(popup->objDiscountPrice->activeSelf());
    EXPECT_FALSE(popup->objFixedPrice->activeSelf());

    // The price of 50 is ignored for an item payment: 3 held minus 1 is 2.
    Show(PopupConfirmPurchase::kPayGameItem, proto::ITEM_CODE_NONE + 1, 50, 50, false);
    EXPECT_EQ(popup->textPayAfterPurchase->text, "2") << "one item whatever the price";
    // None held stays at 0 after the purchase, so unlike diamonds this balance does not go to -1.
    Show(PopupConfirmPurchase::kPayGameItem, proto::ITEM_CODE_NONE + 100, 50, 50, false);
    EXPECT_EQ(popup->textPay->text, "0");
    EXPECT_EQ(popup->textPayAfterPurchase->text, "0");

    // 10 coins off 1000000 leave 999990, whose six digits alone would get 40. The expected 30 is
    // the size for the balance before, so both labels keep one size.
    Show(PopupConfirmPurchase::kPayCoin, proto::ITEM_CODE_NONE, 10, 10, false);
    EXPECT_EQ(popup->textPay->fontSize, 30) << "7 digits";
    EXPECT_EQ(popup->textPayAfterPurchase->fontSize, 30);
    Show(PopupConfirmPurchase::kPayDoctorMedal, proto::ITEM_CODE_NONE, 10, 10, false);
    EXPECT_EQ(popup->textPay->fontSize, 20) << "9 digits";
    Show(3, proto::ITEM_CODE_NONE, 10, 10, false);
    EXPECT_EQ(popup->textPay->text, "0") << "another currency shows 0";
}

// Three item codes meet two slots: the slots set how many are shown, so the last code, 11002, is
// dropped without reading past the slot list.
TEST_F(PopupConfirmPurchaseTest, ItemSlotsShowAsManyItemsAsThereAreSlots) {
    auto* go = engine::GameObject::Create("PopupConfirmItemPurchase");
    auto* items = go->AddComponent<PopupConfirmItemPurchase>();
    items->txtPrice = Label(*go, "Price");
    for (int i = 0; i < 2; ++i) {
        auto* slot = engine::GameObject::Create("Slot", &go->transform())->AddComponent<ConfirmItemPurchaseSlot>();
        slot->txtName = Label(slot->gameObject(), "Name");
        // A text set beforehand tells a slot that was skipped from one that was written with an
        // empty name.
        slot->txtName->text = "before";
        items->itemSlots.emplace_back(slot);
    }
    PopupConfirmItemPurchase::Args args;
    args.itemData.itemCodeList = {proto::ITEM_CODE_NONE, static_cast<proto::ItemCode>(11001),
                                  static_cast<proto::ItemCode>(11002)};
    args.itemData.price = 1500;
    items->OnShow(PopupParam(args));
    EXPECT_TRUE(items->itemSlots[0]->gameObject().activeSelf()) << "a None slot is still shown";
    EXPECT_EQ(items->itemSlots[0]->txtName->text, "before") << "and left as it was";
    EXPECT_EQ(items->itemSlots[1]->txtName->text, "item 11001");
    EXPECT_EQ(items->txtPrice->text, "1500");
    EXPECT_TRUE(items->IsShowPropertyBar());
}

}  // namespace
}  // namespace tavor
