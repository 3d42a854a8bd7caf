// The shop popup's tabs over a scripted game server: the diamond packs and
// their rows, the law and web-store rows, the list's failures and the
// re-login before it, and the heart tab's refusals, confirmation and
// purchase.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/tasks/Observable.h"
#include "shop/screens/PopupShop.h"
#include "shop/screens/ShopScreenServices.h"
#include "support/FakeGameServer.h"
#include "support/ForwardingRoles.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using Reply = test::FakeGameServer::Reply;

// Gives each child a RectTransform, which holds the size of an interface object. The height check
// reads rootTransform, which MakeShop does not assign, so the list has to find it by itself.
engine::GameObject* Child(engine::GameObject& parent, const char* name) {
    auto* go = engine::GameObject::Create(name, &parent.transform());
    go->AddComponent<engine::RectTransform>();
    return go;
}
engine::Text* RectLabel(engine::GameObject& parent, const char* name) {
    return Child(parent, name)->AddComponent<engine::Text>();
}
engine::Button* ButtonOf(engine::GameObject& parent, const char* name) {
    return Child(parent, name)->AddComponent<engine::Button>();
}

// The shop as the client's template lays it out, without the offer panel
// (its rows load from bundles): the content shows with the list.
PopupShop* MakeShop() {
    auto* root = engine::GameObject::Create("PopupShop");
    // Stays inactive until the end, when the references below are filled in, so no component
    // becomes active in a half-built shop.
    root->SetActive(false);
    auto* shop = root->AddComponent<PopupShop>();

    engine::GameObject* diamondTab = Child(*root, "Diamond");
    auto* diamond = diamondTab->AddComponent<PopupDiamondShop>();
    diamond->objShop = Child(*diamondTab, "Shop");
    diamond->bonusStage = Child(*diamond->objShop, "BonusStage")->AddComponent<ShopBonusStageBanner>();
    diamond->btnClose = ButtonOf(*diamondTab, "Close");
    engine::GameObject* packs = Child(*diamond->objShop, "Packs");
    auto* list = packs->AddComponent<DiamondShop>();
    list->itemParent = &Child(*packs, "Items")->transform();
    // The row templates hang under Packs, not under Items, so the number of children read from
    // Items later covers made rows alone.
    engine::GameObject* row = Child(*packs, "RowTemplate");
    row->SetActive(false);
    auto* item = row->AddComponent<ShopDiamondItem>();
    // Six pictures for the first six rows; a seventh row has no index left and shows none.
    for (int i = 0; i < 6; ++i) item->diamonds.emplace_back(Child(*row, "Pile"));
    item->txtPrice = RectLabel(*row, "Price");
    item->txtQuantity = RectLabel(*row, "Quantity");
    item->btnBuy = ButtonOf(*row, "Buy");
    item->objBonus = Child(*row, "Bonus");
    item->txtBonusQuantity = RectLabel(*item->objBonus, "Text");
    list->diamondRow = row;
    engine::GameObject* notice = Child(*packs, "Notice");
    // The notice and the law row are templates too, switched off so that they do not show as
    // content themselves.
    notice->SetActive(false);
    list->diamondNoticeRow = notice;
    engine::GameObject* law = Child(*packs, "Law");
    law->SetActive(false);
    auto* lawRow = law->AddComponent<ShopDiamondLaw>();
    lawRow->btnSingleLineFundingAct = ButtonOf(*law, "FundingAct");
    lawRow->btnSingleLineSpecificCommercialLaw = ButtonOf(*law, "CommercialLaw");
    // The text sits under its button, so hiding the button hides it as well.
    lawRow->txtSpecificCommercialLaw = RectLabel(lawRow->btnSingleLineSpecificCommercialLaw->gameObject(), "Text");
    list->diamondLawRow = law;
    diamond->diamondShop = list;
    diamond->halvernShop = Child(*diamond->objShop, "WebStore")->AddComponent<HalvernShop>();

    engine::GameObject* heartTab = Child(*root, "Heart");
    auto* heart = heartTab->AddComponent<PopupHeartShop>();
    heart->objItem = Child(*heartTab, "Items");
    // Both heart rows have the same parts, so the loop builds them through pointers to the two
    // fields and stores each row where the tab expects it.
    for (auto* slot : {&heart->btnHeart, &heart->btnUnlimitedHeart}) {
        engine::GameObject* go = Child(*heart->objItem, "Row");
        auto* r = go->AddComponent<ShopHeartItem>();
        r->txtItemQuantity = RectLabel(*go, "Quantity");
        r->txtItemUnlimited = RectLabel(*go, "Unlimited");
        r->txtNormalCost = RectLabel(*go, "Cost");
        r->txtOriginalCost = RectLabel(*go, "Original");
        r->txtSaleCost = RectLabel(*go, "Sale");
        r->objSaleUnderline = Child(*go, "Underline");
        r->btnBuy = ButtonOf(*go, "Buy");
        r->objNormal = Child(*go, "Normal");
        r->objDisable = Child(*go, "Disable");
        r->objDisableSale = Child(*go, "DisableSale");
        r->reddot = Child(*go, "Reddot")->AddComponent<ReddotBalloon>();
        *slot = r;
    }
    heart->btnClose = ButtonOf(*heartTab, "Close");
    heart->btnGiveMeHeart = ButtonOf(*heartTab, "GiveMeHeart");
    shop->popupDiamond = diamond;
    shop->popupHeart = heart;
    root->SetActive(true);
    return shop;
}

// A price below the original makes a sale and a bonus above 0 a bonus, so the arguments choose the
// look of a row. The currency is left at its default of 0, which means diamonds.
proto::SingleItemProductData Product(const std::string& id, std::int32_t price, std::int32_t original,
                                     std::int32_t quantity, std::int32_t bonus) {
    proto::SingleItemProductData p;
    p.set_productid(id);
    p.set_price(price);
    p.set_originalprice(original);
    p.mutable_item()->set_quantity(quantity);
    p.mutable_item()->set_bonusquantity(bonus);
    return p;
}

// Runs the shop popup against fields of the fixture: a scripted server, the wallet, the clock and
// the account. Boxes, confirmations and wallet changes are written to log, so a test can compare
// what happened and in which order.
class ShopScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        // The services hold references and lambdas over the fixture's fields, so a test may change
        // hearts or the country after this and the shop reads the new value. They are cleared in
        // TearDown, before the fields are gone.
        ShopScreenServices::Set(Services());
    }
    void TearDown() override {
        ShopScreenServices::Clear();
        engine::Engine::ResetForTests();
    }

    ShopScreenServices Services() {
        // The half second puts the clock between 100 and 101, so an end at 100 is past and one at
        // 101 is still ahead.
        clock.unscaled = 100.5;
        ShopScreenServices s{
            .sounds = NoSounds(), .indicator = indicator, .connection = connection, .player = player, .clock = clock,
            .account = account,
            .items = NoItems(), .texts = texts, .boxes = boxes};
        // Kept as an address, which is why a test can assign a new server into the same field and
        // the shop goes on using it.
        s.server = &server;
        s.hearts = [this] { return hearts; };
        s.heartUnlimitedUntil = [this] { return unlimitedUntil; };
        s.userHeartLimit = [this] { return heartLimit; };
        s.isHeartFree = [this] { return heartFree; };
        // Only the hearts are taken over; the diamonds stay at the test's value even after a
        // purchase that succeeded.
        s.applyPropertyData = [this](const proto::UserPropertyData& d) {
            log.push_back("wallet hearts " + std::to_string(d.heartsdata().hearts()));
            hearts = d.heartsdata().hearts();
        };
        s.setShopLocation = [this](bool in) { location.push_back(in); };
        // A SKU can be in the server's list without being known to the store. existProduct and
        // product read the same map, so they agree on that.
        s.existProduct = [this](const std::string& sku) { return products.contains(sku); };
        s.product = [this](const std::string& sku) -> std::optional<VCMItemProduct> {
            const auto it = products.find(sku);
            if (it == products.end()) return std::nullopt;
            return it->second;
        };
        s.marketCurrencyCode = [this] { return currency; };
        s.country = [this] { return country; };
        s.resetPendingPurchase = [this] { ++phaseResets; };
        // Answers at once with success and the flag, so the check is over before the call returns.
        s.checkUnprocessedPurchase = [this](auto onDone) { onDone(proto::NONE, unprocessed); };
        s.clearUnprocessedPurchaseCallback = [] {};
        // No box is opened. The close callback is kept in lastClose, and the test plays the user
        // by calling it with a result of its choice; a later box replaces it.
        s.showErrorBox = [this](const Error& e, ShopScreenServices::Closed onClose) {
            log.push_back("error " + std::to_string(e.Code()));
            lastClose = std::move(onClose);
        };
        s.openHeartPurchase = [this](const HeartPurchaseArgs& args, ShopScreenServices::Closed onClose) {
            // The entry reads price, balance before, balance after: confirm 50 500 -> 450.
            log.push_back("confirm " + std::to_string(args.price) + " " + std::to_string(args.beforeBalance) + " -> " +
                          std::to_string(args.afterBalance));
            lastClose = std::move(onClose);
        };
        s.closeAllShops = [this] { log.push_back("shops closed"); };
        s.localizedNumber = [](std::int32_t v) { return std::to_string(v); };
        s.isVisibleCommercialLaw = [](const std::string& c) { return c == "JPY" || c == "TWD"; };
        s.isHeartIntervalEventOpen = [this] { return heartEvent; };
        s.openHeartRequest = [this] { log.push_back("heart request"); };
        s.openLoginSns = [this](ShopScreenServices::Closed onClose) {
            log.push_back("link step");
            lastClose = std::move(onClose);
        };
        return s;
    }

    // Pack i has 100 * (i + 1) diamonds and costs 120 * (i + 1) yen. Pack 1 alone has a bonus, 10,
    // so rows with and without one are seen in the same list.
    void AddPacks(int n) {
        for (int i = 0; i < n; ++i) {
            VCMItemProduct p;
            p.SKU = "pack." + std::to_string(i);
            p.Amount = 100 * (i + 1);
            p.ExtraAmount = i == 1 ? 10 : 0;
            p.DisplayPrice = "JPY " + std::to_string(120 * (i + 1));
            products[p.SKU] = p;
        }
    }
    // Names the packs without adding them to products. A test that skips AddPacks gets a list
    // whose SKUs are all unknown, which is enough where the rows do not matter.
    proto::DiamondShopRes ShopList(int n, bool webStore = false) {
        proto::DiamondShopRes res;
        for (int i = 0; i < n; ++i) res.mutable_diamondshop()->add_productidlist("pack." + std::to_string(i));
        res.set_halvernstoreurl("https://store.example/");
        res.set_enablehalvernstore(webStore);
        return res;
    }
    // Returns with the list request still waiting, so the test can look at the loading state
    // before it calls AnswerNext.
    PopupShop* OpenShop(ShopType landing) {
        PopupShop* shop = MakeShop();
        shop->OnShow(PopupShop::Args{landing});
        engine::Engine::Instance().RunFrames(1);
        return shop;
    }
    // The default of 90 minutes does not divide evenly into hours, so the row shows whether the
    // rest is dropped.
    proto::HeartShopRes HeartList(proto::SingleItemProductData single, proto::SingleItemProductData unlimited,
                                  std::int32_t minutes = 90) {
        proto::HeartShopRes res;
        *res.mutable_heartshop()->mutable_heartproduct() = single;
        *res.mutable_heartshop()->mutable_unlimitedheartproduct() = unlimited;
        res.mutable_heartshop()->set_unlimitedduration(minutes);
        return res;
    }

    test::FakeGameServer server;
    std::map<std::string, VCMItemProduct> products;
    std::vector<std::string> log;
    std::vector<bool> location;
    ShopScreenServices::Closed lastClose;
    // Labels with arguments get short patterns; every other label comes back as it is. That is why
    // boxes appear in the log under their label, as in box FullHeart.
    test::TextsByRule texts{[](MS_FILE_TYPE, std::string_view label) {
        if (label == "Heart_Quantity") return std::string("x{0}");
        if (label == "Heart_Quantity_Bonus") return std::string("x{0}+{1}");
        if (label == "Heart_UnlimitedHeart_New") return std::string("{0} h");
        if (label == "LimitPurchaseHeart") return std::string("limit {0}");
        if (label == "Bonus_1") return std::string("{0} and {1}");
        return std::string(label);
    }};
    test::MessageBoxesTo boxes{[this](const PopupMsgBox::Args& box, ShopScreenServices::Closed onClose) {
        log.push_back("box " + box.Message.value_or(""));
        lastClose = std::move(onClose);
    }};
    std::string currency = "JPY";
    std::string country = "JP";
    std::int32_t hearts = 5;
    RecordingPlayerData player = [] {
        RecordingPlayerData me;
        me.diamonds = 500;
        return me;
    }();
    // A short name for the player's own field, not a copy: writing it changes what the shop reads.
    // It has to follow player, which is initialised first.
    std::int32_t& diamonds = player.diamonds;
    std::int32_t heartLimit = 99;
    std::int64_t unlimitedUntil = 0;
    bool heartFree = false;
    bool heartEvent = false;
    RecordingBusyIndicator indicator;
    RecordingConnection connection;
    RecordingClock clock;
    bool unprocessed = false;
    int phaseResets = 0;
    RecordingAccount account;
    // Sets both networks each time, so a network missing from the set is logged out again.
    void LogInTo(const std::set<SnsType>& networks) {
        account.zinnetLoggedIn = networks.contains(SnsType::ZINNET);
        account.facebookLoggedIn = networks.contains(SnsType::FACEBOOK);
    }
};

TEST_F(ShopScreensTest, EightKnownPacksMakeEightRowsAndTheHeightsAddUpPerStore) {
    struct Case {
        std::string currency;
        float height;
        bool lawRow;
        bool fundingAct;
    };
    // With the same eight packs, the law row is the whole difference between 1470 and 1390, so it
    // takes 80. TWD has that row too, but without the funding act button.
    for (const Case& c : {Case{"JPY", 1470, true, true}, Case{"TWD", 1470, true, false}, Case{"USD", 1390, false, false}}) {
        SCOPED_TRACE(c.currency);
        // Each store starts from an empty engine; otherwise the shop of the previous round would
        // still be there.
        engine::Engine::ResetForTests();
        products.clear();
        AddPacks(8);
        currency = c.currency;
        proto::DiamondShopRes res = ShopList(8);
        // A ninth id that the store does not know; it must be skipped without leaving a gap or
        // counting as a made row.
        res.mutable_diamondshop()->add_productidlist("pack.unknown");
        server.ScriptReply(Reply::Of(res));
        PopupShop* shop = OpenShop(ShopType::Diamond);
        ASSERT_TRUE(server.AnswerNext());
        engine::Engine::Instance().RunFrames(1);
        DiamondShop& list = *shop->popupDiamond->diamondShop;
        const auto rows = list.Rows();
        ASSERT_EQ(rows.size(), 8u) << "the unknown SKU has no row";
        EXPECT_EQ(list.makedRowCount, 8);
        EXPECT_EQ(rows[0]->ProductId(), "pack.0");
        EXPECT_EQ(rows[5]->ShownIcon(), 5);
        EXPECT_EQ(rows[6]->ShownIcon(), -1) << "rows from the seventh on show no picture";
        EXPECT_EQ(rows[7]->ShownIcon(), -1);
        EXPECT_EQ(rows[0]->txtQuantity->text, "x100");
        EXPECT_FALSE(rows[0]->objBonus->activeSelf());
        // Pack 1 has 200 + 10 = 210. The bonus label splits the same sum into its parts.
        EXPECT_EQ(rows[1]->txtQuantity->text, "x210") << "quantity plus bonus";
        EXPECT_EQ(rows[1]->txtBonusQuantity->text, "200 and 10");
        EXPECT_EQ(rows[2]->txtPrice->text, "JPY 360");
        EXPECT_FLOAT_EQ(list.rootTransform->sizeDelta.y, c.height);
        // Eight rows and the notice make 9; with the law row it is 10, which puts the law row
        // last, at index 9.
        const int children = list.itemParent->childCount();
        EXPECT_EQ(children, c.lawRow ? 10 : 9) << "rows, the notice and the law row";
        if (c.lawRow) {
            auto* law = list.itemParent->GetChild(9)->gameObject().GetComponent<ShopDiamondLaw>();
            ASSERT_NE(law, nullptr);
            EXPECT_EQ(law->btnSingleLineFundingAct->gameObject().activeSelf(), c.fundingAct);
            EXPECT_TRUE(law->btnSingleLineSpecificCommercialLaw->gameObject().activeSelf());
        }
        EXPECT_TRUE(shop->popupDiamond->objShop->activeSelf());
        EXPECT_FALSE(shop->popupHeart->gameObject().activeSelf());
        EXPECT_TRUE(shop->IsShowPropertyBar());
        ASSERT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(server.Requests()[0].type, proto::DiamondShopReq::descriptor()->full_name());
        // Drops the recorded requests, so that the count of one holds in the next round too.
        server = test::FakeGameServer();
    }
}

TEST_F(ShopScreensTest, TheWebStoreLinkNeedsItsSwitchAndAJapaneseAccount) {
    struct Case {
        bool enabled;
        std::string country;
        bool shown;
    };
    // The country decides, not the currency, which stays JPY in all four cases. An account with no
    // country is treated like one abroad.
    for (const Case& c : {Case{true, "JP", true}, Case{true, "KR", false}, Case{true, "", false},
                          Case{false, "JP", false}}) {
        SCOPED_TRACE(c.country + (c.enabled ? " on" : " off"));
        country = c.country;
        server.ScriptReply(Reply::Of(ShopList(1, c.enabled)));
        PopupShop* shop = OpenShop(ShopType::Diamond);
        ASSERT_TRUE(server.AnswerNext());
        EXPECT_EQ(shop->popupDiamond->halvernShop->gameObject().activeSelf(), c.shown);
    }
}

TEST_F(ShopScreensTest, AFailedListShowsItsErrorAndKeepsTheContentHidden) {
    proto::DiamondShopRes refused;
    refused.set_error(proto::ErrorCode(5001));
    server.ScriptReply(Reply::Of(refused));
    // The second reply is no answer at all. It is shown as error 3, while the refusal before it
    // passes on the server's own 5001.
    server.ScriptReply(Reply::None());
    PopupShop* shop = OpenShop(ShopType::Diamond);
    EXPECT_TRUE(indicator.shown);
    EXPECT_THAT(indicator.shows, ElementsAre(INDICATOR_TYPE::MINI));
    ASSERT_TRUE(server.AnswerNext());
    EXPECT_FALSE(indicator.shown);
    EXPECT_FALSE(shop->popupDiamond->objShop->activeSelf());
    // Asks for the list again on the same popup, which uses up the second scripted reply.
    shop->popupDiamond->ResetUI(false);
    ASSERT_TRUE(server.AnswerNext());
    EXPECT_THAT(log, ElementsAre("error 5001", "error 3"));
    EXPECT_FALSE(shop->popupDiamond->objShop->activeSelf());
}

TEST_F(ShopScreensTest, AReloginBeforeTheListShowsTheNetworkErrorWhoseCloseClosesEveryShop) {
    PopupShop* shop = OpenShop(ShopType::Diamond);
    // No list has arrived yet, so the change to true is reported once as error 9; going back to
    // false adds nothing.
    connection.relogin.SetValue(true);
    connection.relogin.SetValue(false);
    ASSERT_THAT(log, ElementsAre("error 9"));
    ASSERT_TRUE(lastClose);
    lastClose(POPUP_RESULT_ID::NONE);
    EXPECT_THAT(log, ElementsAre("error 9")) << "a close without a result keeps the shop";
    lastClose(POPUP_RESULT_ID::OK);
    EXPECT_THAT(log, ElementsAre("error 9", "shops closed"));

    log.clear();
    // The reply is scripted after the request went out, which works because it is picked when
    // AnswerNext runs.
    server.ScriptReply(Reply::Of(ShopList(1)));
    ASSERT_TRUE(server.AnswerNext());
    EXPECT_TRUE(shop->popupDiamond->bReceivedShopRequest());
    // The value was set back to false above, so this is a real change to true and would show a box
    // if the shop still listened.
    connection.relogin.SetValue(true);
    EXPECT_TRUE(log.empty()) << "after the list a re-login shows nothing";
}

TEST_F(ShopScreensTest, ResetsBeforeTheListStillShowOneBoxForOneRelogin) {
    PopupShop* shop = OpenShop(ShopType::Diamond);
    // Each reset starts the list over while the old request is open. If each also added a
    // listener, one re-login would give three boxes.
    shop->popupDiamond->ResetUI(false);
    shop->popupDiamond->ResetUI(false);
    connection.relogin.SetValue(true);
    EXPECT_THAT(log, ElementsAre("error 9"));
}

TEST_F(ShopScreensTest, AnUnprocessedPurchaseWarnsAndTheBackKeyWaitsForTheIndicator) {
    unprocessed = true;
    server.ScriptReply(Reply::Of(ShopList(2)));
    PopupShop* shop = OpenShop(ShopType::Diamond);
    EXPECT_TRUE(shop->OnBackButtonClicked()) << "consumed while loading";
    EXPECT_TRUE(shop->gameObject().activeSelf());
    ASSERT_TRUE(server.AnswerNext());
    EXPECT_THAT(log, ElementsAre("error 9098"));
    EXPECT_TRUE(shop->popupDiamond->objShop->activeSelf()) << "the shop stays usable";
    EXPECT_GE(phaseResets, 1) << "the purchase phase is reset";
    // The shop reports entering its location once, and no leaving while it is open.
    EXPECT_THAT(location, ElementsAre(true));
}

TEST_F(ShopScreensTest, LandingNoneShowsTheHeartTabAndTooFewDiamondsLeadToTheDiamondTab) {
    server.ScriptReply(Reply::Of(HeartList(Product("heart.5", 600, 600, 5, 0), Product("heart.unl", 300, 300, 0, 0))));
    // 100 diamonds against a price of 600, so the buy click ends in the box instead of a
    // confirmation.
    diamonds = 100;
    PopupShop* shop = OpenShop(ShopType::None);
    EXPECT_TRUE(shop->popupHeart->gameObject().activeSelf());
    EXPECT_FALSE(shop->popupDiamond->gameObject().activeSelf());
    ASSERT_TRUE(server.AnswerNext());
    EXPECT_TRUE(shop->popupHeart->objItem->activeSelf());
    EXPECT_EQ(shop->popupHeart->btnUnlimitedHeart->txtItemUnlimited->text, "1 h") << "90 minutes are 1 hour";
    ASSERT_TRUE(shop->popupHeart->btnHeart->btnBuy->Click());
    EXPECT_THAT(log, ElementsAre("box NotEnoughDiamonds"));
    server.ScriptReply(Reply::Of(ShopList(1)));
    // OK on that box moves the user to the diamond tab, and prevShopType follows the tab now
    // shown.
    lastClose(POPUP_RESULT_ID::OK);
    EXPECT_EQ(shop->prevShopType, ShopType::Diamond);
    EXPECT_TRUE(shop->popupDiamond->gameObject().activeSelf());
    EXPECT_FALSE(shop->popupHeart->gameObject().activeSelf());
}

// Only the main social account's link counts; without it the link step
// comes first, and the list follows only a step that closed with a result
// and left the main account linked.
TEST_F(ShopScreensTest, AskingForHeartsNeedsTheMainSocialAccountLinkedElseTheLinkStepComesFirst) {
    struct Case {
        const char* name;
        SnsType main;
        std::set<SnsType> loggedIn;
        // The step's close, and the links then; none: no step.
        std::optional<POPUP_RESULT_ID> stepResult;
        std::set<SnsType> loggedInAfter;
        std::vector<std::string> log;
    };
    // The last two cases fail for one reason each. CANCEL is a result, so there the missing link
    // alone stops the request; NONE comes with the account linked, so there the lack of a result
    // does.
    const Case cases[] = {
        {"messenger linked", SnsType::ZINNET, {SnsType::ZINNET}, std::nullopt, {}, {"heart request"}},
        {"facebook linked", SnsType::FACEBOOK, {SnsType::FACEBOOK}, std::nullopt, {}, {"heart request"}},
        {"only the other account linked", SnsType::FACEBOOK, {SnsType::ZINNET}, POPUP_RESULT_ID::OK,
         {SnsType::ZINNET, SnsType::FACEBOOK}, {"link step", "heart request"}},
        {"linked in the step", SnsType::ZINNET, {}, POPUP_RESULT_ID::OK, {SnsType::ZINNET},
         {"link step", "heart request"}},
        {"the step left unlinked", SnsType::ZINNET, {}, POPUP_RESULT_ID::CANCEL, {}, {"link step"}},
        {"the step closed with no result", SnsType::ZINNET, {}, POPUP_RESULT_ID::NONE, {SnsType::ZINNET},
         {"link step"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Emptied so that the assertion below cannot pass with the callback of the case before.
        lastClose = {};
        account.mainSns = c.main;
        LogInTo(c.loggedIn);
        server.ScriptReply(Reply::Of(HeartList(Product("heart.5", 600, 600, 5, 0), Product("heart.unl", 300, 300, 0, 0))));
        PopupShop* shop = OpenShop(ShopType::Heart);
        ASSERT_TRUE(server.AnswerNext());
        ASSERT_TRUE(shop->popupHeart->btnGiveMeHeart->Click());
        if (c.stepResult) {
            ASSERT_TRUE(lastClose);
            // The links change before the close is reported, because the shop looks at them again
            // in the callback.
            LogInTo(c.loggedInAfter);
            lastClose(*c.stepResult);
        }
        EXPECT_EQ(log, c.log);
        engine::Engine::Instance().DestroyImmediate(&shop->gameObject());
    }
}

TEST_F(ShopScreensTest, SingleHeartsAreRefusedAboveTheLimitAndWhileUnlimitedHeartsRun) {
    struct Case {
        std::int32_t limit;
        std::int64_t unlimitedUntil;
        std::string expected;
    };
    // 98 hearts plus 3 and a bonus of 2 make 103, so a limit of 102 refuses and 103 still allows.
    // The clock stands at 100.5: unlimited hearts until 101 are running, until 100 they are over.
    for (const Case& c : {Case{102, 0, "box limit 102"}, Case{103, 0, "confirm 50 50 -> 0"},
                          Case{103, 101, "box FullHeart"}, Case{103, 100, "confirm 50 50 -> 0"}}) {
        SCOPED_TRACE(c.expected + " " + std::to_string(c.unlimitedUntil));
        log.clear();
        hearts = 98;
        // Exactly the price, so the balance goes to 0; equal is enough to buy.
        diamonds = 50;
        heartLimit = c.limit;
        unlimitedUntil = c.unlimitedUntil;
        server.ScriptReply(Reply::Of(HeartList(Product("heart.3", 50, 50, 3, 2), Product("heart.unl", 300, 300, 0, 0))));
        PopupShop* shop = OpenShop(ShopType::Heart);
        ASSERT_TRUE(server.AnswerNext());
        // Called directly, because the button of the single row is not interactable while
        // unlimited hearts run and a click might not reach the check.
        shop->popupHeart->OnClickBuyHeart();
        EXPECT_THAT(log, ElementsAre(c.expected));
    }
}

TEST_F(ShopScreensTest, TheRedDotTagsSaleBeforeBonusBeforeTheEventAndNoneWhileHeartsAreFree) {
    struct Case {
        proto::SingleItemProductData product;
        bool unlimited;
        bool event;
        bool free;
        std::optional<ReddotBase::TAG_TYPE> tag;
    };
    // Row a has a sale and a bonus and shows the sale; b has just the bonus. The event gives a tag
    // to the unlimited row c but not to the single row d. Row e would be a sale, but free hearts
    // remove the tag.
    const std::vector<Case> cases = {
        {Product("a", 40, 50, 5, 2), false, false, false, ReddotBase::TAG_TYPE::Sale},
        {Product("b", 50, 50, 5, 2), false, false, false, ReddotBase::TAG_TYPE::Bonus},
        {Product("c", 50, 50, 0, 0), true, true, false, ReddotBase::TAG_TYPE::Event},
        {Product("d", 50, 50, 5, 0), false, true, false, std::nullopt},
        {Product("e", 40, 50, 5, 2), false, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product.productid());
        // Set before SetData, so that the row finds them through the services when it is filled.
        heartEvent = c.event;
        heartFree = c.free;
        // The row stands alone without a shop, and its cost labels and disabled looks stay unset,
        // so SetData has to cope with missing parts.
        auto* row = engine::GameObject::Create("row")->AddComponent<ShopHeartItem>();
        row->reddot = engine::GameObject::Create("dot")->AddComponent<ReddotBalloon>();
        row->btnBuy = engine::GameObject::Create("buy")->AddComponent<engine::Button>();
        row->objNormal = engine::GameObject::Create("normal");
        row->SetData(SingleItemProduct(c.product, c.unlimited ? HeartShopItemType::Unlimited : HeartShopItemType::Single),
                     1);
        EXPECT_EQ(row->Tag(), c.tag);
        EXPECT_EQ(row->reddot->gameObject().activeSelf(), c.tag.has_value());
        EXPECT_EQ(row->btnBuy->interactable, !c.free) << "rows are disabled while hearts are free";
    }
}

TEST_F(ShopScreensTest, WhileUnlimitedHeartsRunOnlyTheSingleRowIsDisabledInItsSaleLook) {
    // Ahead of the clock's 100.5, so unlimited hearts are running.
    unlimitedUntil = 200;
    server.ScriptReply(Reply::Of(HeartList(Product("heart.5", 40, 50, 5, 0), Product("heart.unl", 300, 300, 0, 0))));
    PopupShop* shop = OpenShop(ShopType::Heart);
    ASSERT_TRUE(server.AnswerNext());
    const ShopHeartItem& single = *shop->popupHeart->btnHeart;
    EXPECT_FALSE(single.btnBuy->interactable);
    EXPECT_FALSE(single.objNormal->activeSelf());
    // The row is on sale, 40 instead of 50, so the plain disabled look stays off and the one for a
    // sale is shown, still with both prices.
    EXPECT_FALSE(single.objDisable->activeSelf());
    EXPECT_TRUE(single.objDisableSale->activeSelf());
    EXPECT_EQ(single.txtOriginalCost->text, "50");
    EXPECT_EQ(single.txtSaleCost->text, "40");
    EXPECT_TRUE(shop->popupHeart->btnUnlimitedHeart->btnBuy->interactable);
}

TEST_F(ShopScreensTest, AConfirmedPurchaseSendsItsProductAndAppliesTheWallet) {
    server.ScriptReply(Reply::Of(HeartList(Product("heart.5", 50, 50, 5, 0), Product("heart.unl", 300, 300, 0, 0))));
    PopupShop* shop = OpenShop(ShopType::Heart);
    ASSERT_TRUE(server.AnswerNext());
    ASSERT_TRUE(shop->popupHeart->btnHeart->btnBuy->Click());
    ASSERT_THAT(log, ElementsAre("confirm 50 500 -> 450"));
    // lastClose can be called twice, as the hook only stores it. EXIT sends nothing, so the one
    // request is still that of the list.
    lastClose(POPUP_RESULT_ID::EXIT);
    EXPECT_EQ(server.Requests().size(), 1u) << "no purchase without OK";
    lastClose(POPUP_RESULT_ID::OK);
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[1].As<proto::PurchaseReq>()->productid(), "heart.5");
    proto::PurchaseRes bought;
    bought.mutable_propertydata()->mutable_heartsdata()->set_hearts(10);
    // The wallet in the answer is applied before the success box, so the balance is already new
    // when the box appears.
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(bought)));
    EXPECT_THAT(log, ElementsAre("confirm 50 500 -> 450", "wallet hearts 10", "box HeartPurchaseSuccess"));

    log.clear();
    // 500 - 300 gives 200: the balance before is still 500 because the wallet hook leaves diamonds
    // alone.
    shop->popupHeart->OnClickBuyUnlimitedHeart();
    lastClose(POPUP_RESULT_ID::OK);
    proto::PurchaseRes refused;
    refused.set_error(proto::ErrorCode(5002));
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(refused)));
    EXPECT_THAT(log, ElementsAre("confirm 300 500 -> 200", "error 5002"));
    EXPECT_EQ(hearts, 10) << "the wallet stays";
}

TEST_F(ShopScreensTest, TheConfirmationAsksAgainForUnlimitedHeartsBeforeMaintenance) {
    auto* go = engine::GameObject::Create("PopupHeartPurchase");
    auto* popup = go->AddComponent<PopupHeartPurchase>();
    popup->txtAfterBalance = RectLabel(*go, "After");
    popup->txtItemQuantity = RectLabel(*go, "Quantity");
    // The numbers after the two quantities are the price 300, the balance before 300 and the
    // balance after 0; the last is shown as it was passed.
    popup->OnShow(PopupParam(HeartPurchaseArgs{HeartShopItemType::Unlimited, 0, 0, 300, 300, 0, true}));
    EXPECT_EQ(popup->txtAfterBalance->text, "0");
    popup->OnClickPurchase();
    EXPECT_THAT(log, ElementsAre("box Shop_Maintenance"));
    // A bonus of 2 switches the quantity to the pattern with two values; 60 - 50 gives the 10
    // left.
    popup->OnShow(PopupParam(HeartPurchaseArgs{HeartShopItemType::Single, 3, 2, 50, 60, 10, true}));
    EXPECT_EQ(popup->txtItemQuantity->text, "x3+2");
}

TEST_F(ShopScreensTest, OnlyTheEuropeanRegionGetsTheEuropeanConfirmationTexts) {
    const std::pair<EulaRegionType, std::string> cases[] = {
        {EulaRegionType::European, "HeartPurchase_Title_EU_ENG"},
        {EulaRegionType::General, "HeartPurchase_Title"},
        {EulaRegionType::Japanese, "HeartPurchase_Title"},
    };
    // One popup serves all three regions, so the title must be chosen on each OnShow and not once.
    // European comes first, which would expose a title left over from it.
    auto* go = engine::GameObject::Create("PopupHeartPurchase");
    auto* popup = go->AddComponent<PopupHeartPurchase>();
    popup->txtTitle = RectLabel(*go, "Title");
    for (const auto& [region, title] : cases) {
        account.eulaRegion = region;
        popup->OnShow(PopupParam(HeartPurchaseArgs{HeartShopItemType::Single, 3, 0, 50, 60, 10, false}));
        EXPECT_EQ(popup->txtTitle->text, title);
    }
}

TEST_F(ShopScreensTest, AChildsAccountHasNoAskForHeartsButton) {
    for (const bool child : {false, true}) {
        // Changed before the shop opens; the products are the same both times, so the flag alone
        // decides whether the button shows.
        account.legalRequestUser = child;
        server.ScriptReply(Reply::Of(HeartList(Product("heart.5", 600, 600, 5, 0), Product("heart.unl", 300, 300, 0, 0))));
        PopupShop* shop = OpenShop(ShopType::Heart);
        ASSERT_TRUE(server.AnswerNext());
        EXPECT_EQ(shop->popupHeart->btnGiveMeHeart->gameObject().activeSelf(), !child) << child;
        engine::Engine::Instance().DestroyImmediate(&shop->gameObject());
    }
}

}  // namespace
}  // namespace tavor
