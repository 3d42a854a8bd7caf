// The special-offer views (banner and popup) and the diamond shop's offer
// panel, over the purchase road with its services faked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/BusMessages.h"
#include "app/PubSubSystem.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "roles/BusyIndicator.h"
#include "roles/Sounds.h"
#include "shop/ShopTestObjects.h"
#include "support/ForwardingRoles.h"
#include "shop/offers/BaseSpecialOfferView.h"
#include "shop/offers/SpecialOfferParts.h"
#include "shop/offers/SpecialOfferShop.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

// The base amount and the extra stay apart here and the view adds them up: ExtraPack("offer.a",
// 300, 50) is shown as "350" in the quantity and as "300+50" in the bonus line.
VCMItemProduct ExtraPack(const std::string& sku, std::int32_t amount, std::int32_t extra) {
    VCMItemProduct p;
    p.SKU = sku;
    p.Amount = amount;
    p.ExtraAmount = extra;
    p.DisplayPrice = "JPY 480";
    p.USDPrice = 3.99;
    return p;
}

// In these tests a limit of 0 stands for an offer without a limit, and an empty end for one that
// does not run out, since ReadOfferEnd gives nullopt for it. Title, banner title and description
// get different prefixes so that a test can tell which of them a view took: the banner prints
// "Banner_", the popup's remark "Desc_".
proto::SpecialOfferBundleProductData Offer(const std::string& sku, std::int32_t round, std::int32_t limit,
                                           std::int32_t bought, const std::string& end = "") {
    proto::SpecialOfferBundleProductData o;
    o.set_productid(sku);
    o.set_saleround(round);
    o.set_title("Title_" + sku);
    o.set_bannertitle("Banner_" + sku);
    o.set_description("Desc_" + sku);
    // SpecialOfferShopTest registers a banner template under this same name, so the two must stay
    // equal for the rows to find one.
    o.set_bannerimage("SpecialOffer_ValuePack");
    o.set_availablecount(limit);
    o.set_purchasedcount(bought);
    o.set_expiredat(end);
    return o;
}

using test::Label;

// A banner template as the bundle ships one.
engine::GameObject* BannerTemplate(const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    // The template itself stays off; View() makes a copy of it and turns that copy on.
    go->SetActive(false);
    auto* view = go->AddComponent<SpecialOfferBannerValuePack>();
    view->txtTitle = Label(*go, "Title");
    view->txtQuantity = Label(*go, "Quantity");
    view->txtBonusQuantity = Label(*go, "Bonus");
    view->objSaledDate = engine::GameObject::Create("SaledDate", &go->transform());
    view->txtSaledDate = Label(*view->objSaledDate, "Time");
    view->txtAvailableCount = Label(*go, "Count");
    view->txtPrice = Label(*go, "Price");
    view->btnBuy = engine::GameObject::Create("Buy", &go->transform())->AddComponent<engine::Button>();
    view->bonusParent = engine::GameObject::Create("BonusParent", &go->transform());
    auto* deco = engine::GameObject::Create("Deco", &go->transform())->AddComponent<SpecialOfferBannerDecoration>();
    // Six piles, because DecorationIndex gives indexes from 0 to 5 and the view looks the pile up
    // in this list.
    for (int i = 0; i < 6; ++i) {
        deco->decoDiamonds.emplace_back(engine::GameObject::Create("D" + std::to_string(i), &deco->transform()));
    }
    view->decoDiamonds = deco;
    return go;
}

// The fakes of all three service sets write into one log and park their callbacks, so a test plays
// a purchase step by step: a click reaches the store, storeAnswer() leads to the verification,
// credit() reports the goods as bought, and boxClose() ends the message box. Nothing moves on
// until the test calls the next one.
class SpecialOfferTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Engine, message bus and service sets are static and outlive a single test, so whatever
        // an earlier test left behind is dropped before anything is filled in.
        engine::Engine::ResetForTests();
        PubSubSystem::RemoveAllListeners();
        // This instant is 2027-01-15 08:00:00 UTC. The clock stands still until a test moves it,
        // so countdown texts come out exact.
        clock.now = ServerTimeFromEpochMilliseconds(1'800'000'000'000);
        products["offer.a"] = ExtraPack("offer.a", 300, 50);
        products["offer.b"] = ExtraPack("offer.b", 100, 0);
        products["spot.1"] = ExtraPack("spot.1", 60, 0);
        SetPurchaseServices();
        SetViewServices();
        SetShopServices();
        PubSubSystem::AddListener<SpecialOfferSoldoutMessage>(
            this, std::function<void(const SpecialOfferSoldoutMessage&)>([this](const SpecialOfferSoldoutMessage& m) {
                log.push_back("sold out " + m.productId + "/" + std::to_string(m.saleRound));
            }));
    }
    void TearDown() override {
        // The services hold lambdas that capture this fixture, so they have to go before the
        // fixture does.
        BasePurchaseItem::ClearServices();
        BaseSpecialOfferView::ClearServices();
        SpecialOfferShop::ClearServices();
        PubSubSystem::RemoveAllListeners();
        engine::Engine::ResetForTests();
    }

    void SetPurchaseServices() {
        BasePurchaseItem::Services s{
            .sounds = purchaseSounds,
            .indicator = purchaseIndicator,
            .connection = purchaseConnection,
            .clock = clock,
            .texts = NoTexts()};
        s.marketCurrencyCode = [] { return std::string("USD"); };
        s.isLoggedIn = [] { return true; };
        s.isAdultUser = [] { return true; };
        s.getThisMonthPurchasedAmount = [](auto) {};
        s.purchasePhase = [this] { return phase; };
        s.resetPendingPurchase = [] {};
        // The key is product and round joined by a dash, as in "offer.a-7", and has to match what
        // savePurchaseItem writes below. With the round in the key, a later round of the same
        // product is not taken for sold out.
        s.isSavedPurchaseItem = [this](std::string_view sku, std::int32_t round) {
            return saved.contains(std::string(sku) + "-" + std::to_string(round));
        };
        s.purchase = [this](const std::string& sku, std::function<void(ErrorCode)> onDone) {
            log.push_back("store " + sku);
            // The answer is only kept here. Until the test calls storeAnswer the purchase hangs as
            // if the store's own dialog were still open.
            storeAnswer = std::move(onDone);
        };
        s.verify = [this](const VCPurchase& p, PurchaseVerification::Bought onBought) {
            log.push_back("verify " + p.productId + "/" + std::to_string(p.saleRound) + (p.isPackageProduct ? " package" : ""));
            // The purchase and the callback are captured by value because p is a reference into
            // the caller, which has returned by the time the test calls credit().
            credit = [p, onBought = std::move(onBought)] {
                if (onBought) onBought(p);
            };
        };
        s.showErrorBox = [this](const Error& e) { log.push_back("error box " + std::to_string(e.Code())); };
        s.showNotice = [](const std::string&, const std::string&, const std::string&) {};
        s.forceCloseShop = [] {};
        s.openPaymentLimit = [](auto) {};
        s.market = [] { return std::string("GOOGLE"); };
        s.trackPurchase = [](const std::string&, const VCMItemProduct&, std::int64_t, bool) {};
        BasePurchaseItem::SetServices(std::move(s));
    }
    void SetViewServices() {
        // A device nine hours ahead of UTC, which is the zone that end dates without one are read
        // in.
        clock.offset = std::chrono::seconds(9 * 3600);
        BaseSpecialOfferView::Services s{.sounds = viewSounds, .clock = clock, .texts = viewTexts};
        // An unknown product comes back as nullopt and not as an empty product; the popup test
        // relies on this to reach the error box.
        s.product = [this](const std::string& sku) -> std::optional<VCMItemProduct> {
            const auto it = products.find(sku);
            return it == products.end() ? std::nullopt : std::optional(it->second);
        };

        s.savePurchaseItem = [this](const std::string& sku, std::int32_t round) {
            saved.insert(sku + "-" + std::to_string(round));
        };
        s.ownedCharacterRank = [this](std::int32_t code) -> std::optional<std::int32_t> {
            const auto it = ranks.find(code);
            return it == ranks.end() ? std::nullopt : std::optional(it->second);
        };
        s.showMessage = [this](const std::string& message, bool okCancel, std::function<void(POPUP_RESULT_ID)> onClose) {
            // The first word tells a question with OK and Cancel ("ask") from a plain message
            // ("box"), so Only() can pick out either kind.
            log.push_back(std::string(okCancel ? "ask " : "box ") + message);
            boxClose = std::move(onClose);
        };
        s.showErrorBox = [this](const Error& e, std::function<void()> onClose) {
            log.push_back("view error box " + std::to_string(e.Code()));
            errorClose = std::move(onClose);
        };
        s.forceCloseOfferPopup = [this] { log.push_back("offer popup closed"); };
        s.refreshBadges = [this] { log.push_back("badges"); };
        s.setPopupClose = [this](const std::string& sku, std::int32_t round) {
            log.push_back("popup close " + sku + "/" + std::to_string(round));
        };
        s.openDetail = [this](bool character, const std::string& title, std::vector<proto::ShopItemData> items) {
            log.push_back(std::string(character ? "character detail " : "detail ") + title + " " +
                          std::to_string(items.size()));
        };
        BaseSpecialOfferView::SetServices(std::move(s));
    }
    void SetShopServices() {
        SpecialOfferShop::Services s{.sounds = panelSounds, .indicator = panelIndicator, .texts = panelTexts};
        s.existProduct = [this](const std::string& sku) { return products.contains(sku); };
        s.isSavedPurchaseItem = [this](std::string_view sku, std::int32_t round) {
            return saved.contains(std::string(sku) + "-" + std::to_string(round));
        };
        // Each template loads two frames after it is asked for.
        s.loadTemplate = [this](const std::string& asset) -> SpecialOfferShop::TemplatePoll {
            log.push_back("load " + asset);
            // The counter is shared because a std::function may be copied, and all copies of one
            // poll have to count down together. Starting from 2, the first two polls answer "not
            // yet" and the third delivers.
            auto frames = std::make_shared<int>(2);
            return [this, asset, frames]() -> std::optional<engine::GameObject*> {
                if ((*frames)-- > 0) return std::nullopt;
                const auto it = templates.find(asset);
                // Two empty answers must be told apart: nullopt above means still loading, while
                // this nullptr sits inside a filled optional and means that loading ended without
                // finding a template.
                return it == templates.end() ? nullptr : it->second;
            };
        };
        s.purchasePhase = [this] { return phase; };
        s.deleteSpecialOffers = [this](const std::string& sku, std::int32_t round) {
            log.push_back("slot deleted " + sku + "/" + std::to_string(round));
        };
        s.setSpotDiamondSoldOut = [this](bool soldOut) { log.push_back(soldOut ? "spot sold out" : "spot open"); };
        SpecialOfferShop::SetServices(std::move(s));
    }

    // A banner view made from the template and filled with the offer.
    BaseSpecialOfferView* View(const proto::SpecialOfferBundleProductData& offer) {
        auto* go = engine::Instantiate(*BannerTemplate("banner"));
        go->SetActive(true);
        auto* view = go->GetComponent<BaseSpecialOfferView>();
        // The offer is set before the frame that runs Start, so Start already finds a filled view.
        // The copy belongs to the engine, and the returned pointer is good until the engine is
        // reset.
        view->SetData(BaseSpecialOfferView::EBannerType::Banner, SpeicalOfferProductData(offer), {});
        engine::Engine::Instance().RunFrames(1);  // Start
        return view;
    }
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> out;
        // rfind with position 0 can match at the start of the entry and nowhere else, so
        // Only("box") takes "box PurchaseComplete" but not "view error box 4001".
        for (const auto& e : log)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }

    RecordingClock clock;
    EPurchasePhase phase = EPurchasePhase::None;
    std::map<std::string, VCMItemProduct> products;
    std::map<std::string, engine::GameObject*> templates;
    std::map<std::int32_t, std::int32_t> ranks;
    // Sold-out sales remembered on the device, read by both the purchase item and the shop panel
    // through their own service.
    std::set<std::string> saved;
    std::vector<std::string> log;
    // Empty until a click gets through to the store, and calling an empty std::function throws. A
    // callback also stays set after use, so a new purchase shows in the log and not in whether
    // this one is filled.
    std::function<void(ErrorCode)> storeAnswer;
    std::function<void()> credit;
    std::function<void(POPUP_RESULT_ID)> boxClose;
    std::function<void()> errorClose;
    // The panel's spinners shown and not yet hidden.
    int OpenIndicators() const { return static_cast<int>(panelIndicator.shows.size()) - panelIndicator.hides; }

    // Panel, purchase road and views each get their own recorders, so a test can say which of them
    // played a click or showed a spinner.
    RecordingSounds panelSounds;
    RecordingBusyIndicator panelIndicator;
    RecordingTexts panelTexts;
    RecordingSounds purchaseSounds;
    RecordingSounds viewSounds;
    // The three patterns give the number texts that the tests compare, such as "1/3", "300+50" and
    // "02d 01:02:03". Any other label comes back unchanged, which is why the log shows label names
    // like "PurchaseComplete" in place of sentences.
    test::TextsByRule viewTexts{[](MS_FILE_TYPE, std::string_view label) {
        if (label == "Purchasable_Count") return std::string("{0}/{1}");
        if (label == "Bonus_Banner") return std::string("{0}+{1}");
        if (label == "TimeLimit") return std::string("{0}d {1}:{2}:{3}");
        return std::string(label);
    }};
    RecordingBusyIndicator purchaseIndicator;
    RecordingConnection purchaseConnection;
};

TEST_F(SpecialOfferTest, TheViewShowsTheOfferAndItsStorePrice) {
    auto offer = Offer("offer.a", 7, 3, 1, "2027-01-15T00:00:00Z");
    // One attached item is enough to turn the bonus group on; the offer without items further down
    // keeps it off.
    auto* bonus = offer.add_items();
    bonus->set_itemtype(proto::ITEM_TYPE_HEART);
    bonus->set_quantity(5);
    BaseSpecialOfferView* view = View(offer);
    EXPECT_EQ(view->txtTitle->text, "Banner_offer.a");
    // The total is 300 + 50, while the bonus line below keeps the two parts apart.
    EXPECT_EQ(view->txtQuantity->text, "350");
    EXPECT_EQ(view->txtBonusQuantity->text, "300+50");
    EXPECT_TRUE(view->txtBonusQuantity->gameObject().activeSelf());
    EXPECT_EQ(view->txtAvailableCount->text, "1/3");
    EXPECT_EQ(view->txtPrice->text, "JPY 480");
    EXPECT_TRUE(view->bonusParent->activeSelf());
    // 350 diamonds: the fourth pile.
    EXPECT_TRUE(view->decoDiamonds->decoDiamonds[3]->activeSelf());
    // The pile follows the total and not the base amount: 350 lies between 301, where index 3
    // begins, and 401, where index 4 does, whereas 300 is still below 301.
    EXPECT_FALSE(view->decoDiamonds->decoDiamonds[0]->activeSelf());
    EXPECT_TRUE(view->objSaledDate->activeSelf());
}

TEST_F(SpecialOfferTest, UsingUpTheLimitIsSavedAtTheStoreSuccessAndTheCreditShowsTheFullCount) {
    // Two of three are already bought, so this one purchase uses up the limit.
    BaseSpecialOfferView* view = View(Offer("offer.a", 7, 3, 2));
    view->btnBuy->Click();
    ASSERT_TRUE(storeAnswer);
    // The store's success already saves the sale as sold out and publishes the message, before the
    // credit arrives. The count on the view waits for the credit, so for a while the sale is saved
    // as sold out and still reads "2/3".
    storeAnswer(ErrorCode::NONE);
    EXPECT_TRUE(saved.contains("offer.a-7"));
    EXPECT_THAT(Only("sold out"), ElementsAre("sold out offer.a/7"));
    EXPECT_THAT(Only("verify"), ElementsAre("verify offer.a/7 package"));
    EXPECT_EQ(view->txtAvailableCount->text, "2/3");  // not counted before the credit
    ASSERT_TRUE(credit);
    credit();
    EXPECT_EQ(view->PurchaseCount(), 3);
    EXPECT_EQ(view->txtAvailableCount->text, "3/3");
    EXPECT_THAT(Only("box"), ElementsAre("box PurchaseComplete"));
    EXPECT_THAT(Only("popup close"), ElementsAre("popup close offer.a/7"));
    // Runs the close callback that showMessage kept, as if the user had pressed OK. The refresh of
    // the badges is checked after it.
    boxClose(POPUP_RESULT_ID::OK);
    EXPECT_THAT(Only("badges"), ElementsAre("badges"));

    // A saved sold-out sale is refused without a word.
    log.clear();
    // The refusal comes from the saved key "offer.a-7": the view asks through isSavedPurchaseItem,
    // and the press ends before the store is called.
    view->btnBuy->Click();
    EXPECT_THAT(Only("store"), IsEmpty());
}

TEST_F(SpecialOfferTest, AnOfferWithoutALimitKeepsItsCountHiddenAndAtZero) {
    BaseSpecialOfferView* view = View(Offer("offer.b", 1, 0, 0));
    // Here the label component itself is switched off, while the bonus group and the bonus text
    // are hidden through their objects.
    EXPECT_FALSE(view->txtAvailableCount->enabled());
    EXPECT_FALSE(view->bonusParent->activeSelf());
    EXPECT_FALSE(view->txtBonusQuantity->gameObject().activeSelf());
    // Two full purchases in a row show that the first does not block the second. With a limit the
    // count would have gone up by one each time; without one it stays at 0 and nothing is saved.
    for (int i = 0; i < 2; ++i) {
        view->btnBuy->Click();
        storeAnswer(ErrorCode::NONE);
        credit();
    }
    EXPECT_EQ(view->PurchaseCount(), 0);
    EXPECT_FALSE(view->txtAvailableCount->enabled());
    EXPECT_THAT(Only("sold out"), IsEmpty());
    EXPECT_THAT(saved, IsEmpty());
    EXPECT_THAT(Only("box"), ElementsAre("box PurchaseComplete", "box PurchaseComplete"));
}

TEST_F(SpecialOfferTest, AMaxedCharacterBonusAsksFirstAndCancelBuysNothing) {
    auto offer = Offer("offer.a", 2, 0, 0);
    auto* character = offer.add_items();
    character->set_itemtype(proto::ITEM_TYPE_CHARACTER);
    character->set_itemid(1003);
    character->set_quantity(1);
    // The key is the item id of the attached character. Rank 5 brings up the question, and rank 4
    // at the end of the test does not.
    ranks[1003] = 5;
    BaseSpecialOfferView* view = View(offer);
    view->btnBuy->Click();
    EXPECT_THAT(Only("ask"), ElementsAre("ask Shop_Character_Max_Notice"));
    EXPECT_THAT(Only("store"), IsEmpty());
    // The question clicks; the purchase's own click comes only with OK.
    EXPECT_THAT(viewSounds.Keys(), ElementsAre("SOUND_COMMON.Click_1"));
    boxClose(POPUP_RESULT_ID::CANCEL);
    EXPECT_THAT(Only("store"), IsEmpty());
    EXPECT_THAT(purchaseSounds.Keys(), IsEmpty());
    view->btnBuy->Click();
    // OK continues the purchase that the question held back, which brings the click sound, the
    // small spinner and the store call. The cancelled press before it left no trace of these.
    boxClose(POPUP_RESULT_ID::OK);
    EXPECT_THAT(Only("store"), ElementsAre("store offer.a"));
    EXPECT_THAT(purchaseSounds.Keys(), ElementsAre("SOUND_COMMON.Click_1"));
    EXPECT_THAT(purchaseIndicator.shows, ElementsAre(INDICATOR_TYPE::MINI));
    storeAnswer(ErrorCode::NONE);
    // The spinner goes with the store's answer and does not wait for the credit.
    EXPECT_FALSE(purchaseIndicator.shown);
    credit();
    // A bonus with a character ends in a message of its own, in place of the "PurchaseComplete"
    // that other offers show.
    EXPECT_THAT(Only("box"), ElementsAre("box Shop_Character_Package_Purchase"));

    // Rank 4 buys at once.
    log.clear();
    // The fake looks the rank up at each press, so the change counts for the same view without
    // filling it again.
    ranks[1003] = 4;
    view->btnBuy->Click();
    EXPECT_THAT(Only("ask"), IsEmpty());
    EXPECT_THAT(Only("store"), ElementsAre("store offer.a"));
}

TEST_F(SpecialOfferTest, TheCountdownReadsBothEndFormsAndTheViewEndsAfterItsLastSecond) {
    // The end is 2 days, 1 hour, 2 minutes and 3 seconds ahead and goes into the offer as epoch
    // milliseconds in text form. The view then prints "02d 01:02:03", with two digits in each
    // place.
    const auto end = *clock.now + 1h + 2min + 3s + std::chrono::hours(24 * 2);
    const auto endMs = std::chrono::duration_cast<std::chrono::milliseconds>(end.time_since_epoch()).count();
    BaseSpecialOfferView* view = View(Offer("offer.a", 1, 0, 0, std::to_string(endMs)));
    EXPECT_EQ(view->txtSaledDate->text, "02d 01:02:03");
    // At the end instant itself the countdown reads zero but the offer still counts as running. It
    // has expired once the clock is past the end, here by one second, and the next timer update
    // then hides the view.
    clock.now = end;
    view->UpdateExpiredTimer();
    EXPECT_EQ(view->txtSaledDate->text, "00d 00:00:00");
    EXPECT_FALSE(view->IsExpiredTimer());
    clock.now = end + 1s;
    EXPECT_TRUE(view->IsExpiredTimer());
    view->UpdateExpiredTimer();
    EXPECT_FALSE(view->gameObject().activeSelf());

    // A date text without a zone is device-local (UTC+9 here).
    EXPECT_EQ(ReadOfferEnd("2027-01-15 09:00:00", 9h), ReadOfferEnd("2027-01-15T00:00:00Z", 0s));
    // Epoch milliseconds are absolute, so the nine-hour offset passed along must not shift them.
    EXPECT_EQ(ReadOfferEnd("1800000000000", 9h), ServerTimeFromEpochMilliseconds(1'800'000'000'000));
    EXPECT_EQ(ReadOfferEnd("", 0s), std::nullopt);
}

TEST_F(SpecialOfferTest, DecorationAndQuantityBackingFollowTheirTables) {
    // The pairs sit on the edges of the steps: 100 is the last amount of index 0 and 101 the first
    // of index 1, and so on by hundreds. From 501 on the index stays at 5, the last pile there is,
    // so that 9000 does not run past the list.
    const std::vector<std::pair<std::int32_t, int>> piles{{100, 0}, {101, 1}, {201, 2}, {301, 3}, {401, 4}, {501, 5}, {9000, 5}};
    for (const auto& [amount, index] : piles) {
        EXPECT_EQ(SpecialOfferBannerDecoration::DecorationIndex(amount), index) << amount;
    }
    // Widths grow with the length up to 4. A length of 5 gets 32 again, the same as a length of 1,
    // and not a still wider backing.
    const std::vector<std::pair<std::size_t, float>> widths{{1, 32}, {2, 46}, {3, 60}, {4, 82}, {5, 32}};
    for (const auto& [length, width] : widths) {
        EXPECT_FLOAT_EQ(CommonSpecialOfferItemIcon::QuantityBackingWidth(length), width) << length;
    }
}

TEST_F(SpecialOfferTest, APopupViewOfAnUnknownProductShowsItsErrorAndClosesThePopup) {
    auto* go = engine::GameObject::Create("popup");
    auto* view = go->AddComponent<SpecialOfferPopupView>();
    // This popup gets just the two widgets the test reads; the test sets no others.
    view->txtRemarkMessage = Label(*go, "Remark");
    view->objDiamondBonusParent = engine::GameObject::Create("BonusGroup", &go->transform());
    view->SetData(BaseSpecialOfferView::EBannerType::Popup, SpeicalOfferProductData(Offer("offer.a", 1, 0, 0)), {});
    EXPECT_EQ(view->txtRemarkMessage->text, "Desc_offer.a");
    // The offer has no attached items, and the product's own extra of 50 does not turn the group
    // on.
    EXPECT_FALSE(view->objDiamondBonusParent->activeSelf());

    // "gone" is not in products, so the lookup gives nullopt and the view reports error 4001. The
    // popup stays open behind the box and closes from the box's close callback, which is why the
    // log is checked both before and after errorClose().
    view->SetData(BaseSpecialOfferView::EBannerType::Popup, SpeicalOfferProductData(Offer("gone", 1, 0, 0)), {});
    EXPECT_THAT(Only("view error box"), ElementsAre("view error box 4001"));
    EXPECT_THAT(Only("offer popup closed"), IsEmpty());
    errorClose();
    EXPECT_THAT(Only("offer popup closed"), ElementsAre("offer popup closed"));
}

// Adds the panel around the views. SetData starts a building that spreads over several frames,
// because each template has to be polled until it is loaded; Build() runs the engine until that is
// over, and the rows, height and fold button are read afterwards. An empty list skips all this and
// is finished when SetData returns.
class SpecialOfferShopTest : public SpecialOfferTest {
protected:
    void SetUp() override {
        SpecialOfferTest::SetUp();
        templates["SpecialOffer_ValuePack"] = BannerTemplate("SpecialOffer_ValuePack");
        templates["SpecialOffer_SpotDiamond"] = BannerTemplate("SpecialOffer_SpotDiamond");
        auto* go = engine::GameObject::Create("SpecialOfferShop");
        go->AddComponent<engine::RectTransform>();
        auto* open = engine::GameObject::Create("Open", &go->transform());
        auto* items = engine::GameObject::Create("Items", &go->transform());
        // The template of the empty state is kept outside the item parent, so Children() counts
        // the copy the panel makes and not the template.
        auto* empty = engine::GameObject::Create("Empty");
        empty->SetActive(false);
        shop = go->AddComponent<SpecialOfferShop>();
        shop->btnOpen = open->AddComponent<engine::Button>();
        shop->txtOpenState = Label(*open, "State");
        shop->imgArrow = engine::GameObject::Create("Arrow", &open->transform())->AddComponent<engine::Image>();
        shop->itemParent = &items->transform();
        shop->rootTransform = go->GetComponent<engine::RectTransform>();
        shop->emptyTemplate = empty;
        // Counts the reports of a finished first loading; each SetData that runs to its end adds
        // one, a rebuild after a purchase adds none.
        shop->onLoadingCompleted = [this] { ++loaded; };
    }
    bool Build() {
        // The limit keeps a building that does not finish from hanging the test: the call then
        // returns false and the ASSERT_TRUE around it fails.
        return engine::Engine::Instance().RunUntil([this] { return !shop->IsBuilding(); }, 60);
    }
    // The expected heights are 320 for the empty state, 340 for one row and 620 for two, so a
    // second row adds 280. A folded list has the height of one row.
    float Height() const { return shop->rootTransform->sizeDelta.y; }
    int Children() const { return shop->itemParent->childCount(); }
    bool FoldShown() const { return shop->btnOpen->gameObject().activeSelf(); }

    SpecialOfferShop* shop = nullptr;
    int loaded = 0;
};

TEST_F(SpecialOfferShopTest, ASpotDiamondTheStoreLacksIsLeftOutAndTwoOffersMakeTwoRows) {
    // existProduct now says no for the spot diamond, so its record is dropped although it could
    // still be bought once.
    products.erase("spot.1");
    proto::SpotDiamondData spot;
    spot.set_productid("spot.1");
    spot.set_eventid(40);
    spot.set_totalavailablecount(1);
    proto::SpecialOfferShopData list;
    *list.add_products() = Offer("offer.a", 1, 3, 0);
    *list.add_products() = Offer("offer.b", 1, 0, 0);
    shop->SetData(&list, &spot, true);
    // The spinner is up as soon as SetData returns, while the rows are still loading and nothing
    // has been reported as loaded.
    EXPECT_EQ(OpenIndicators(), 1);
    EXPECT_THAT(panelIndicator.shows, ElementsAre(INDICATOR_TYPE::MINI));
    EXPECT_EQ(loaded, 0);
    ASSERT_TRUE(Build());
    EXPECT_EQ(shop->Rows().size(), 2u);
    EXPECT_EQ(shop->Rows()[0]->ProductId(), "offer.a");
    EXPECT_EQ(shop->Rows()[1]->ProductId(), "offer.b");
    EXPECT_FLOAT_EQ(Height(), 620);
    EXPECT_TRUE(FoldShown());
    EXPECT_EQ(shop->txtOpenState->text, "Popup_Shop.SpecialOffer_List_Close_Btn");
    EXPECT_EQ(OpenIndicators(), 0);
    EXPECT_EQ(loaded, 1);

    shop->OnClickOpen();
    EXPECT_THAT(panelSounds.Keys(), ElementsAre("SOUND_COMMON.Click_Stage_Multi_Tap"));
    EXPECT_FLOAT_EQ(Height(), 340);
    // Folding hides the rows after the first but keeps them in Rows(). The button's text names the
    // next action, so a folded list offers "Open".
    EXPECT_FALSE(shop->Rows()[1]->gameObject().activeSelf());
    EXPECT_TRUE(shop->Rows()[0]->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(shop->imgArrow->transform().localEulerAngles.z, 180);
    EXPECT_EQ(shop->txtOpenState->text, "Popup_Shop.SpecialOffer_List_Open_Btn");
}

TEST_F(SpecialOfferShopTest, OneRowHidesTheFoldButtonAndNoOfferShowsTheEmptyStateAtOnce) {
    proto::SpotDiamondData spot;
    spot.set_productid("spot.1");
    spot.set_eventid(40);
    spot.set_totalavailablecount(2);
    proto::SpecialOfferShopData list;
    *list.add_products() = Offer("offer.a", 1, 1, 1);  // bought up in the reply
    *list.add_products() = Offer("offer.b", 1, 0, 0);
    saved.insert("offer.b-1");                       // bought up on this device
    shop->SetData(&list, &spot, true);
    ASSERT_TRUE(Build());
    ASSERT_EQ(shop->Rows().size(), 1u);
    EXPECT_EQ(shop->Rows()[0]->ProductId(), "spot.1");
    // The spot diamond has no sale round of its own; its event id takes that place and so also
    // ends up in the keys and messages.
    EXPECT_EQ(shop->Rows()[0]->SaleRound(), 40);
    // Both offers are sorted out before the loading starts, so the one template asked for is the
    // spot diamond's.
    EXPECT_THAT(Only("load"), ElementsAre("load SpecialOffer_SpotDiamond"));
    EXPECT_FALSE(FoldShown());
    EXPECT_FLOAT_EQ(Height(), 340);

    proto::SpecialOfferShopData none;
    shop->SetData(&none, nullptr, true);
    // No frame has run since this SetData, so the count of 2 shows that an empty list reports its
    // loading at once.
    EXPECT_EQ(loaded, 2);
    EXPECT_FLOAT_EQ(Height(), 320);
    EXPECT_TRUE(shop->Rows().empty());
    // The rows of the earlier filling may hang under the parent until the frame is over, so the
    // children are counted after one.
    engine::Engine::Instance().RunFrames(1);
    EXPECT_EQ(Children(), 1);  // the empty state
}

TEST_F(SpecialOfferShopTest, EndedRowsGoOnlyWhileNoPurchaseRuns) {
    // The ends lie 10 and 20 seconds after the fixture's clock. At 15 seconds the first offer is
    // over and the second is not; at 25 seconds both are.
    proto::SpecialOfferShopData list;
    *list.add_products() = Offer("offer.a", 1, 0, 0, "1800000010000");
    *list.add_products() = Offer("offer.b", 1, 0, 0, "1800000020000");
    shop->SetData(&list, nullptr, true);
    ASSERT_TRUE(Build());
    ASSERT_EQ(shop->Rows().size(), 2u);
    *clock.now += 15s;
    // While a purchase is under way the ended row stays, so the view that takes part in it is not
    // pulled away. The same call removes it once the phase is None again.
    phase = EPurchasePhase::KestraPurchase;
    shop->UpdateExpiredTimers();
    EXPECT_EQ(shop->Rows().size(), 2u);
    phase = EPurchasePhase::None;
    shop->UpdateExpiredTimers();
    ASSERT_EQ(shop->Rows().size(), 1u);
    EXPECT_EQ(shop->Rows()[0]->ProductId(), "offer.b");
    EXPECT_FLOAT_EQ(Height(), 340);
    EXPECT_FALSE(FoldShown());
    *clock.now += 10s;
    shop->UpdateExpiredTimers();
    EXPECT_TRUE(shop->Rows().empty());
    EXPECT_FLOAT_EQ(Height(), 320);
    EXPECT_EQ(shop->Offers().size(), 2u);  // the records stay
}

TEST_F(SpecialOfferShopTest, TheLastAllowedUnitRebuildsTheRowsAndLeavesTheStoreSlot) {
    proto::SpecialOfferShopData list;
    *list.add_products() = Offer("offer.a", 1, 2, 0);
    *list.add_products() = Offer("offer.b", 1, 0, 0);
    shop->SetData(&list, nullptr, true);
    ASSERT_TRUE(Build());
    ASSERT_EQ(shop->Rows().size(), 2u);
    // One frame lets the new rows run Start before a button is pressed.
    engine::Engine::Instance().RunFrames(1);

    // One of two: the row stays and counts.
    BaseSpecialOfferView* row = shop->Rows()[0].Get();
    row->btnBuy->Click();
    storeAnswer(ErrorCode::NONE);
    credit();
    EXPECT_EQ(shop->Rows().size(), 2u);
    EXPECT_EQ(shop->Rows()[0].Get(), row);
    EXPECT_EQ(row->txtAvailableCount->text, "1/2");
    EXPECT_THAT(Only("slot deleted"), IsEmpty());

    // The second: sold out, rebuilt without it, its slot emptied.
    row->btnBuy->Click();
    storeAnswer(ErrorCode::NONE);
    credit();
    EXPECT_THAT(Only("slot deleted"), ElementsAre("slot deleted offer.a/1"));
    ASSERT_TRUE(Build());
    ASSERT_EQ(shop->Rows().size(), 1u);
    EXPECT_EQ(shop->Rows()[0]->ProductId(), "offer.b");
    // A sold-out offer loses its record too, unlike an offer that has merely ended, whose record
    // stays in Offers().
    EXPECT_EQ(shop->Offers().size(), 1u);
    EXPECT_FLOAT_EQ(Height(), 340);
    EXPECT_EQ(loaded, 1);  // a rebuild is not a first loading
    engine::Engine::Instance().RunFrames(1);
    EXPECT_EQ(Children(), 1);

    // No limit: rebuilt, the record stays, the slot is emptied.
    log.clear();
    engine::Engine::Instance().RunFrames(1);
    // The row is fetched anew because the rebuild replaced the views. This offer has no limit, so
    // its purchase empties the store slot and rebuilds, yet the offer comes back as a row.
    shop->Rows()[0]->btnBuy->Click();
    storeAnswer(ErrorCode::NONE);
    credit();
    EXPECT_THAT(Only("slot deleted"), ElementsAre("slot deleted offer.b/1"));
    ASSERT_TRUE(Build());
    EXPECT_EQ(shop->Rows().size(), 1u);
    EXPECT_EQ(shop->Offers().size(), 1u);
}

TEST_F(SpecialOfferShopTest, ASpotDiamondPurchaseTellsTheEventWhetherItIsSoldOut) {
    proto::SpotDiamondData spot;
    spot.set_productid("spot.1");
    spot.set_eventid(40);
    spot.set_totalavailablecount(2);
    // One of two is bought, so the purchase reported below is the last one allowed and the event
    // hears "sold out".
    spot.set_purchasedcount(1);
    shop->SetData(nullptr, &spot, true);
    ASSERT_TRUE(Build());
    // The panel's handler is called directly, without a click or a store answer. Its round
    // argument is the event id.
    shop->OnPurchasedSpeicalOffer("spot.1", 40);
    EXPECT_THAT(Only("spot"), ElementsAre("spot sold out"));
    EXPECT_THAT(Only("slot deleted"), ElementsAre("slot deleted spot.1/40"));
    EXPECT_TRUE(shop->Offers().empty());
    // Nothing is left to load, so the empty height is there without a call to Build().
    EXPECT_FLOAT_EQ(Height(), 320);
}

TEST_F(SpecialOfferShopTest, ANewFillingStopsTheBuildingStillRunningSoRowsAreNotDoubled) {
    proto::SpecialOfferShopData list;
    *list.add_products() = Offer("offer.a", 1, 0, 0);
    *list.add_products() = Offer("offer.b", 1, 0, 0);
    shop->SetData(&list, nullptr, true);
    // A template needs three polls, so after one frame the first building is still waiting when
    // the second SetData comes in.
    engine::Engine::Instance().RunFrames(1);  // the first row still loading
    shop->SetData(&list, nullptr, true);
    ASSERT_TRUE(Build());
    engine::Engine::Instance().RunFrames(1);
    EXPECT_EQ(shop->Rows().size(), 2u);
    // Had the first building gone on beside the second, there would be more children than the two
    // rows.
    EXPECT_EQ(Children(), 2);
    EXPECT_FLOAT_EQ(Height(), 620);
    // The stopped building must close its spinner as well, or one would stay open for good.
    EXPECT_EQ(OpenIndicators(), 0);
}

}  // namespace
}  // namespace tavor
