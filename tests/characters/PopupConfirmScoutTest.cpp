// The stand-alone scout confirmation: the balance now and after the draw
// per currency, the sale look, its texts by agreement region, and OK only
// past the service gate.
#include "characters/scout/PopupConfirmScout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "shop/screens/PopupConfirmPurchase.h"
#include "shop/screens/ShopScreenServices.h"
#include "support/ForwardingRoles.h"
#include "ui/popup/PopupFixture.h"

namespace tavor {
namespace {

// Shared by the seven labels the popup writes into; the text component is returned because the
// tests read both its text and its colour.
engine::Text* ConfirmScoutLabel(engine::GameObject& parent, const std::string& name) {
    return engine::GameObject::Create(name, &parent.transform())->AddComponent<engine::Text>();
}

// Holds the wallet, the items, the connection and the texts that the popup reaches through the
// shop services. Tests change these members between steps, for example to shut the service gate,
// and the popup sees the change.
class PopupConfirmScoutTest : public test::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        player.coins = 1000;
        player.diamonds = 25;
        ShopScreenServices shop{
            .sounds = NoSounds(), .indicator = NoBusyIndicator(), .connection = connection, .player = player, .clock = NoClock(),
            .account = account,
            .items = items, .texts = texts, .boxes = NoBoxes()};
        // The "#" marks a number that went through the localised formatter; a price written
        // straight into a label would lack it and fail the check.
        shop.localizedNumber = [](std::int32_t v) { return "#" + std::to_string(v); };
        // Deliberately not zero: the doctor-medal case expects "#0", which shows that the popup
        // does not display this balance.
        shop.doctorMedals = [] { return 40; };
        // Only the normal ticket is held. The rare ticket has no entry, which makes it the "not
        // held" case.
        items.held[proto::ITEM_CODE_GACHA_TICKET_NORMAL] = 3;
        ShopScreenServices::Set(std::move(shop));
        // The callback fills the popup's own parts but not okButton and exitButton, which the
        // tests also click; those two are requested by name in the list.
        RegisterPopup<PopupConfirmScout>({"ok", "exit"}, [](PopupConfirmScout& p) {
            engine::GameObject& go = p.gameObject();
            p.saleReddot = engine::GameObject::Create("Sale", &go.transform())->AddComponent<ReddotBalloon>();
            p.objFixedPrice = engine::GameObject::Create("Fixed", &go.transform());
            p.objDiscountPrice = engine::GameObject::Create("Discount", &go.transform());
            p.textDesc = ConfirmScoutLabel(go, "Desc");
            p.textPay = ConfirmScoutLabel(go, "Pay");
            p.textPayAfterPurchase = ConfirmScoutLabel(go, "After");
            p.textPriceValue = ConfirmScoutLabel(go, "Price");
            p.textFixedPriceValue = ConfirmScoutLabel(go, "FixedValue");
            p.textDiscountPriceValue = ConfirmScoutLabel(go, "DiscountValue");
            p.textPurchaseBtn = ConfirmScoutLabel(go, "Buy");
        });
    }
    void TearDown() override {
        // Cleared before the base class takes the popups down, because the services were built
        // from members of this fixture.
        ShopScreenServices::Clear();
        PopupFixture::TearDown();
    }
    // Opens by name, as a caller without the popup's type would, and runs a frame before the
    // lookup. Each close appends one entry, so the length of the list tells how many popups have
    // closed.
    PopupConfirmScout* Open(PopupConfirmScout::ProductData data) {
        stack->Open(PopupNameOf<PopupConfirmScout>(), PopupConfirmScout::Args{data},
                    [this](PopupHandle& h) { results.push_back(h.ResultId().value_or(POPUP_RESULT_ID::NONE)); });
        Frame();
        return Active<PopupConfirmScout>();
    }

    RecordingAccount account;
    RecordingItems items;
    RecordingConnection connection;
    // Returns the label itself behind a prefix, so the checks name the label that was asked for
    // and need no text table.
    test::TextsByRule texts{[](MS_FILE_TYPE, std::string_view label) { return "text:" + std::string(label); }};
    RecordingPlayerData player;
    std::vector<POPUP_RESULT_ID> results;
};

TEST_F(PopupConfirmScoutTest, TheBalancesFollowTheCurrencyAndTheChargedPrice) {
    struct Case {
        const char* name;
        PopupConfirmScout::ProductData data;
        std::string now;
        std::string after;
        bool red;
    };
    // The balance after the draw uses the charged price: 1000 coins less 300 is 700, but 800 when
    // the sale price of 200 applies. 25 diamonds less 30 gives -5 and the negative colour. A
    // ticket draw takes one ticket whatever the price says, so 3 becomes 2; with none held the
    // result stays at 0 and does not turn negative.
    const std::vector<Case> cases = {
        {"coins at the regular price", {proto::ITEM_TYPE_COIN, proto::ITEM_CODE_NONE, 300, 200, false}, "#1000", "#700",
         false},
        {"coins at the sale price", {proto::ITEM_TYPE_COIN, proto::ITEM_CODE_NONE, 300, 200, true}, "#1000", "#800",
         false},
        {"diamonds short", {proto::ITEM_TYPE_DIAMOND, proto::ITEM_CODE_NONE, 30, 20, false}, "#25", "#-5", true},
        {"diamonds on sale, enough", {proto::ITEM_TYPE_DIAMOND, proto::ITEM_CODE_NONE, 30, 20, true}, "#25", "#5",
         false},
        {"a held ticket counts one", {proto::ITEM_TYPE_GAME_ITEM, proto::ITEM_CODE_GACHA_TICKET_NORMAL, 5, 5, false},
         "#3", "#2", false},
        {"an item not held", {proto::ITEM_TYPE_GAME_ITEM, proto::ITEM_CODE_GACHA_RARE_TICKET, 1, 1, false}, "#0", "#0",
         false},
        {"doctor medals show nothing", {proto::ITEM_TYPE_DOCTOR_MEDAL, proto::ITEM_CODE_NONE, 5, 3, true}, "#0", "#0",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupConfirmScout* popup = Open(c.data);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->textPay->text, c.now);
        EXPECT_EQ(popup->textPayAfterPurchase->text, c.after);
        EXPECT_EQ(popup->textPayAfterPurchase->color,
                  c.red ? PopupConfirmPurchase::kNegativeColor : engine::Color::white());
        EXPECT_EQ(popup->textFixedPriceValue->text, "#" + std::to_string(c.data.fixedPrice));
        // The plain price label keeps the regular price even during a sale; the reduced one
        // appears only in the discount label.
        EXPECT_EQ(popup->textPriceValue->text, "#" + std::to_string(c.data.fixedPrice));
        EXPECT_EQ(popup->textDiscountPriceValue->text, "#" + std::to_string(c.data.discountPrice));
        EXPECT_EQ(popup->OnSale(), c.data.onSale);
        EXPECT_EQ(popup->objDiscountPrice->activeSelf(), c.data.onSale);
        EXPECT_EQ(popup->objFixedPrice->activeSelf(), !c.data.onSale);
        EXPECT_EQ(popup->saleReddot->gameObject().activeSelf(), c.data.onSale);
        EXPECT_EQ(popup->PayType(), c.data.payType);
        // Closed and given frames to finish before the next round, so that the lookup cannot
        // return the popup of the previous case.
        stack->Close(popup, POPUP_RESULT_ID::EXIT);
        Frame(10);
    }
}

TEST_F(PopupConfirmScoutTest, ItsTextsFollowTheRegionAndItsTagIsTheSaleTag) {
    PopupConfirmScout* popup = Open({proto::ITEM_TYPE_DIAMOND, proto::ITEM_CODE_NONE, 30, 30, false});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->textDesc->text, "text:Scout_PurchaseMsg");
    EXPECT_EQ(popup->textPurchaseBtn->text, "text:Scout_PurchaseBtn");
    // The cast is to a reference, so a part of another type would throw here instead of comparing
    // a wrong tag.
    EXPECT_EQ(dynamic_cast<ReddotBalloon&>(*popup->saleReddot).tag(), ReddotBase::TAG_TYPE::Sale);
}

TEST_F(PopupConfirmScoutTest, TheEuropeanRegionTakesTheEuropeanTexts) {
    // Set before the popup opens, since the texts are read from it right afterwards. Description
    // and button both change to the European labels.
    account.eulaRegion = EulaRegionType::European;
    PopupConfirmScout* popup = Open({proto::ITEM_TYPE_DIAMOND, proto::ITEM_CODE_NONE, 30, 30, false});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->textDesc->text, "text:Scout_PurchaseMsg_EU_ENG");
    EXPECT_EQ(popup->textPurchaseBtn->text, "text:Scout_PurchaseBtn_EU_ENG");
}

TEST_F(PopupConfirmScoutTest, OkClosesOnlyPastTheServiceGateAndExitClosesWithExit) {
    connection.serviceOpen = false;
    PopupConfirmScout* popup = Open({proto::ITEM_TYPE_COIN, proto::ITEM_CODE_NONE, 300, 300, false});
    ASSERT_NE(popup, nullptr);
    // The press itself is accepted even with the gate shut; what must not happen is the close, so
    // the result list stays empty and the same popup is still active.
    ASSERT_TRUE(popup->okButton->Click());
    Frame(10);
    EXPECT_TRUE(results.empty()) << "the gate is shut: the popup stays";
    EXPECT_EQ(Active<PopupConfirmScout>(), popup);

    connection.serviceOpen = true;
    // The same popup is pressed again, which shows that the gate is asked at each press and not
    // once at opening.
    ASSERT_TRUE(popup->okButton->Click());
    Frame(10);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], POPUP_RESULT_ID::OK);

    popup = Open({proto::ITEM_TYPE_COIN, proto::ITEM_CODE_NONE, 300, 300, false});
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->exitButton->Click());
    Frame(10);
    ASSERT_EQ(results.size(), 2u);
    // Index 1 belongs to the second popup, as the list still holds the OK of the first. Leaving by
    // the exit button needs no draw and has its own result id.
    EXPECT_EQ(results[1], POPUP_RESULT_ID::EXIT);
}

}  // namespace
}  // namespace tavor
