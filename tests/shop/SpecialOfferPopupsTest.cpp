// The offer popup outside the shop, its contents popups and the
// paid-character popup, over faked view and store services.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "roles/Sounds.h"
#include "shop/offers/SpecialOfferPopups.h"
#include "shop/screens/ShopScreenServices.h"
#include "support/ForwardingRoles.h"
#include "ui/popup/PopupFixture.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the offer popup and the contents popup through faked services that write to one shared
// log, so a test can check which calls were made and in what order. The fixture installs the
// service sets and registers builders that assemble each popup's object tree by hand, then clears
// the services afterwards. A test opens a popup, steps frames until it is active, clicks its
// buttons or reads its rows, and compares the log, the sounds and the close result.
engine::GameObject* Obj(engine::GameObject& parent, const std::string& name) {
    return engine::GameObject::Create(name, &parent.transform());
}
// Each part gets a child object of its own, so two parts never share one. T cannot be deduced from
// the arguments, so callers must name it.
template <class T>
T* Part(engine::GameObject& parent, const std::string& name) {
    return Obj(parent, name)->AddComponent<T>();
}

// Only the image varies between offers, as it selects the template. The fixed id and round come
// back in the log as "offer.a/3".
proto::SpecialOfferBundleProductData PopupOffer(const std::string& popupImage) {
    proto::SpecialOfferBundleProductData o;
    o.set_productid("offer.a");
    o.set_saleround(3);
    o.set_popupimage(popupImage);
    o.set_availablecount(1);
    return o;
}

proto::ShopItemData Item(proto::ItemType type, std::int32_t id, std::int32_t quantity, std::int32_t bonus = 0) {
    proto::ShopItemData i;
    i.set_itemtype(type);
    i.set_itemid(id);
    i.set_quantity(quantity);
    i.set_bonusquantity(bonus);
    return i;
}

class SpecialOfferPopupsTest : public test::PopupFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the services below are installed
        // and cleared while it is still up.
        PopupFixture::SetUp();
        // Never synchronised, UTC.
        BaseSpecialOfferView::Services view{.sounds = sounds, .clock = NoClock(), .texts = viewTexts};
        // Every SKU resolves to a priced product, so the lookup never comes back empty in these
        // tests.
        view.product = [](const std::string& sku) -> std::optional<VCMItemProduct> {
            VCMItemProduct p;
            p.SKU = sku;
            p.DisplayPrice = "JPY 480";
            return p;
        };

        view.setPopupClose = [this](const std::string& sku, std::int32_t round) {
            log.push_back("popup close " + sku + "/" + std::to_string(round));
        };
        view.refreshBadges = [this] { log.push_back("badges"); };
        // Logs the code only. The continuation passed along with the error is never run.
        view.showErrorBox = [this](const Error& e, std::function<void()>) {
            log.push_back("error " + std::to_string(e.Code()));
        };
        // The services are set statically while their lambdas capture this fixture, so TearDown
        // has to drop them before the fixture is destroyed.
        BaseSpecialOfferView::SetServices(std::move(view));
        PopupEventSpecialOffers::Services s;
        s.deleteSpecialOffers = [this](ESpecialOfferType slot) {
            log.push_back("slot emptied " + std::to_string(static_cast<int>(slot)));
        };
        // Keeps the callback instead of running it, so a test can close the shop later with a
        // result of its choice.
        s.openDiamondShop = [this](std::function<void(POPUP_RESULT_ID)> onClosed) {
            log.push_back("diamond shop");
            shopClosed = std::move(onClosed);
        };
        // Only this item has a ready value. The 7 fills the "value {0}" text and shows up as
        // "value 7" in the contents test.
        s.readyItemValue = [](std::int32_t id) { return id == proto::ITEM_CODE_LOSING ? 7 : 0; };
        PopupEventSpecialOffers::SetServices(std::move(s));
        ShopScreenServices shop{
            .sounds = NoSounds(), .indicator = NoBusyIndicator(), .connection = NoConnection(), .player = NoPlayerData(),
            .clock = NoClock(), .account = NoAccount(), .items = NoItems(), .texts = NoTexts(), .boxes = NoBoxes()};
        shop.closeAllShops = [this] { log.push_back("shops closed"); };
        shop.setShopLocation = [this](bool inShop) { log.push_back(inShop ? "in shop" : "left shop"); };
        ShopScreenServices::Set(std::move(shop));
        RegisterPopup<PopupEventSpecialOffers>({}, [](PopupEventSpecialOffers& p) {
            engine::GameObject* holder = Obj(p.gameObject(), "Templates");
            // The templates sit under an inactive holder; what the popup shows is a clone placed
            // under offerParent.
            holder->SetActive(false);
            // League2 serves as the fallback, while League7 shows that an exact match on the image
            // name wins over it.
            for (const char* name : {"SpecialOffer_League2", "SpecialOffer_League7"}) {
                engine::GameObject* go = Obj(*holder, name);
                auto* view = go->AddComponent<SpecialOfferPopupView>();
                view->btnClose = Part<engine::Button>(*go, "Close");
                view->btnGotoShop = Part<engine::Button>(*go, "GotoShop");
                p.popupTemplates[name] = go;
            }
            p.offerParent = &Obj(p.gameObject(), "Offer")->transform();
        });
        RegisterPopup<PopupShopSpecialOfferDetail>({}, [](PopupShopSpecialOfferDetail& p) {
            p.txtTitle = Part<engine::Text>(p.gameObject(), "Title");
            p.scroller = Part<RecyclingList>(p.gameObject(), "List");
            // Taller than the longest list used here: with the row heights checked below, 60 + 140
            // + 60 + 4 x 150 = 860.
            p.scroller->viewportSize = 2000.0f;
            p.devideTemplate = Obj(p.gameObject(), "Devide");
            p.devideTemplate->AddComponent<SpecialOfferDetailDevide>()->txtName =
                Part<engine::Text>(*p.devideTemplate, "Name");
            p.diamondTemplate = Obj(p.gameObject(), "Diamond");
            p.diamondTemplate->AddComponent<SpecialOfferDetailDiamondSlotView>()->Quantity =
                Part<engine::Text>(*p.diamondTemplate, "Quantity");
            p.bonusTemplate = Obj(p.gameObject(), "Bonus");
            auto* bonus = p.bonusTemplate->AddComponent<SpecialOfferDetailBonusSlotView>();
            bonus->txtName = Part<engine::Text>(*p.bonusTemplate, "Name");
            bonus->txtDescription = Part<engine::Text>(*p.bonusTemplate, "Description");
            bonus->line = Obj(*p.bonusTemplate, "Line");
            // Switched off only after their parts are attached, so the templates do not stand in
            // the popup as rows themselves.
            for (auto* row : {p.devideTemplate, p.diamondTemplate, p.bonusTemplate}) row->SetActive(false);
        });
    }
    void TearDown() override {
        BaseSpecialOfferView::ClearServices();
        // Assigning an empty set releases the lambdas that captured this fixture.
        PopupEventSpecialOffers::SetServices({});
        ShopScreenServices::Clear();
        PopupFixture::TearDown();
    }
    // Returns null if the popup is not active after two frames, so callers assert on it first. The
    // result is stored in `closed` only once the popup closes.
    PopupEventSpecialOffers* OpenOffer(const std::string& image, ESpecialOfferType slot) {
        stack->Open<PopupEventSpecialOffers>(
            PopupEventSpecialOffers::Args{SpeicalOfferProductData(PopupOffer(image)), slot},
            [this](PopupHandle& h) { closed = h.ResultId(); });
        Frame(2);
        return Active<PopupEventSpecialOffers>();
    }

    std::vector<std::string> log;
    RecordingSounds sounds;
    // Labels without a rule come back unchanged, so an assertion on such a text also shows which
    // key was looked up. The patterns cover hours, a quantity with its bonus, and an item value.
    test::TextsByRule viewTexts{[](MS_FILE_TYPE, std::string_view label) {
        if (label == "ItemName_UnlimitedHeart") return std::string("{0} h");
        if (label == "Bonus_ShopItem") return std::string("{0}+{1}");
        if (label == "ItemDetail_ITEM_CODE_LOSING") return std::string("value {0}");
        return std::string(label);
    }};
    std::function<void(POPUP_RESULT_ID)> shopClosed;
    // Empty until a popup reports its result, which tells "not closed yet" apart from any result
    // id.
    std::optional<POPUP_RESULT_ID> closed;
};

TEST_F(SpecialOfferPopupsTest, TheOfferIsDrawnByItsTemplateOrTheSecondLeagueOne) {
    for (const auto& [image, drawnBy] : std::vector<std::pair<std::string, std::string>>{
             {"SpecialOffer_League7", "SpecialOffer_League7"},
             {"SpecialOffer_Unknown", "SpecialOffer_League2"}}) {
        SCOPED_TRACE(image);
        PopupEventSpecialOffers* popup = OpenOffer(image, ESpecialOfferType::WorldMap);
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->TargetOffer(), nullptr);
        // The "(Clone)" suffix shows that an instance was made and the template itself was left in
        // place.
        EXPECT_EQ(popup->TargetOffer()->gameObject().name(), drawnBy + "(Clone)");
        EXPECT_EQ(popup->TargetOffer()->gameObject().transform().parent(), popup->offerParent);
        // Closes the popup before the next pass, so that Active finds the newly opened one.
        stack->ForceClose(popup->PopupName());
        Frame(2);
    }
}

TEST_F(SpecialOfferPopupsTest, LeavingEmptiesTheSlotUnlessItIsTheIcons) {
    for (const auto& [slot, emptied] : std::vector<std::pair<ESpecialOfferType, bool>>{
             {ESpecialOfferType::WorldMap, true}, {ESpecialOfferType::MultiLobby, true}, {ESpecialOfferType::Icon, false}}) {
        SCOPED_TRACE(static_cast<int>(slot));
        // All passes share one fixture, so the log, the sounds and the result are reset to keep an
        // earlier slot from satisfying a later check.
        log.clear();
        sounds.played.clear();
        closed.reset();
        PopupEventSpecialOffers* popup = OpenOffer("SpecialOffer_League2", slot);
        ASSERT_NE(popup, nullptr);
        EXPECT_THAT(log, ElementsAre("in shop"));
        popup->TargetOffer()->btnClose->Click();
        Frame(2);
        // The order matters: the offer is marked as closed first, then the slot is emptied where
        // that applies, and the shop location is left last.
        std::vector<std::string> expected{"in shop", "popup close offer.a/3"};
        if (emptied) expected.push_back("slot emptied " + std::to_string(static_cast<int>(slot)));
        expected.push_back("left shop");
        EXPECT_EQ(log, expected);
        EXPECT_THAT(sounds.Keys(), ElementsAre("SOUND_COMMON.SFX_Button_Out01"));
        EXPECT_EQ(closed, POPUP_RESULT_ID::EXIT);
    }
}

TEST_F(SpecialOfferPopupsTest, GoingToTheShopKeepsTheSlotAndRefreshesTheDotsAfterAPurchase) {
    PopupEventSpecialOffers* popup = OpenOffer("SpecialOffer_League2", ESpecialOfferType::WorldMap);
    ASSERT_NE(popup, nullptr);
    popup->TargetOffer()->btnGotoShop->Click();
    Frame(2);
    EXPECT_EQ(Active<PopupEventSpecialOffers>(), nullptr);
    // No "slot emptied" entry appears, although this slot is emptied when the popup is left by its
    // close button. The diamond shop opens before the location is left.
    EXPECT_THAT(log, ElementsAre("in shop", "popup close offer.a/3", "shops closed", "diamond shop", "left shop"));
    EXPECT_THAT(sounds.played, ElementsAre(RecordingSounds::Played{"SOUND_COMMON.Click_1", SOUND_DATA_TYPE::Effect,
                                                                   SOUND_PLAY_TYPE::Once}));
    // The popup is no longer active by now, yet the callback it handed over must still work. NONE
    // adds no entry, while EXIT refreshes the badges.
    ASSERT_TRUE(shopClosed);
    shopClosed(POPUP_RESULT_ID::NONE);
    EXPECT_EQ(log.back(), "left shop");
    shopClosed(POPUP_RESULT_ID::EXIT);
    EXPECT_EQ(log.back(), "badges");
}

// The label is split at underscores: "Title_Pack_A" gives "Pack", and further parts are ignored.
// Without an underscore there is no second part and the key is empty.
TEST_F(SpecialOfferPopupsTest, TheContentsTitleTakesTheLabelsSecondPart) {
    EXPECT_EQ(SpecialOfferDetailPopup::GetTitleKey("Title_Pack_A"), "DetailTitle_Pack");
    EXPECT_EQ(SpecialOfferDetailPopup::GetTitleKey("Title_Pack"), "DetailTitle_Pack");
    EXPECT_EQ(SpecialOfferDetailPopup::GetTitleKey("TitlePack"), "");
}

TEST_F(SpecialOfferPopupsTest, TheContentsFillAfterTheirDelayInTwoSections) {
    // The diamond item is second on purpose, to show that it is moved into the first section while
    // the bonus items keep their order.
    stack->Open<PopupShopSpecialOfferDetail>(SpecialOfferDetailPopup::Args{
        "Offer_Value_X",
        {Item(proto::ITEM_TYPE_HEART, 1, 180), Item(proto::ITEM_TYPE_DIAMOND, 0, 120, 30),
         Item(proto::ITEM_TYPE_GAME_ITEM, proto::ITEM_CODE_LOSING, 2), Item(proto::ITEM_TYPE_HEART, 1, 90),
         Item(proto::ITEM_TYPE_HEART, 0, 5)}});
    Frame();
    auto* popup = Active<PopupShopSpecialOfferDetail>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txtTitle->text, "DetailTitle_Value");
    // The title is set after one frame, but the rows are still empty until the delay has passed.
    EXPECT_THAT(popup->Rows(), IsEmpty());
    Frame(3);
    using T = SpecialOfferDetailPopup::ESlotType;
    std::vector<std::pair<T, bool>> rows;
    for (const auto& r : popup->Rows()) rows.emplace_back(r.eSlotType, r.bShowLine);
    // Each section starts with a divider row. Bonus rows show a line beneath them except for the
    // last one, which has nothing after it.
    EXPECT_THAT(rows, ElementsAre(std::pair{T::Devide, false}, std::pair{T::Diamond, false}, std::pair{T::Devide, false},
                                  std::pair{T::Bonus, true}, std::pair{T::Bonus, true}, std::pair{T::Bonus, true},
                                  std::pair{T::Bonus, false}));
    RecyclingList& list = *popup->scroller;
    EXPECT_FLOAT_EQ(popup->GetCellViewSize(list, 0), 60.0f);
    EXPECT_FLOAT_EQ(popup->GetCellViewSize(list, 1), 140.0f);
    EXPECT_FLOAT_EQ(popup->GetCellViewSize(list, 3), 150.0f);
    EXPECT_EQ(popup->GetCellView(list, 0, 0)->GetComponent<SpecialOfferDetailDevide>()->txtName->text,
              "Detail_Category1");
    engine::GameObject* diamond = popup->GetCellView(list, 1, 1);
    EXPECT_EQ(diamond->name(), "Cell1");
    EXPECT_EQ(diamond->GetComponent<SpecialOfferDetailDiamondSlotView>()->Quantity->text, "120+30");
    const auto bonus = [&](int at) { return popup->GetCellView(list, at, at)->GetComponent<SpecialOfferDetailBonusSlotView>(); };
    // Heart quantities are shown in hours: 180 / 60 = 3.
    EXPECT_EQ(bonus(3)->txtName->text, "3 h");
    EXPECT_EQ(bonus(3)->txtDescription->text, "ItemDetail_Heart");
    EXPECT_EQ(bonus(4)->txtName->text, "ItemName_ITEM_CODE_LOSING");
    EXPECT_EQ(bonus(4)->txtDescription->text, "value 7");
    // 90 / 60 is 1.5, and the fraction is dropped.
    EXPECT_EQ(bonus(5)->txtName->text, "1 h");
    // A heart item with id 0 takes the plain name, without hours, even though its quantity is 5.
    EXPECT_EQ(bonus(6)->txtName->text, "ItemName_Heart");
    EXPECT_FALSE(bonus(6)->line->activeSelf());
}

// Without diamonds the first section is left out, divider included, so the list starts with the
// Detail_Category2 divider. "NoParts" has no underscore, which leaves the title empty.
TEST_F(SpecialOfferPopupsTest, OnlyBonusItemsMakeOneSection) {
    stack->Open<PopupShopSpecialOfferDetail>(
        SpecialOfferDetailPopup::Args{"NoParts", {Item(proto::ITEM_TYPE_COIN, 0, 500)}});
    Frame(4);
    auto* popup = Active<PopupShopSpecialOfferDetail>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txtTitle->text, "");
    ASSERT_EQ(popup->Rows().size(), 2u);
    EXPECT_EQ(popup->Rows()[0].devideNameKey, "Detail_Category2");
    EXPECT_FALSE(popup->Rows()[1].bShowLine);
}

}  // namespace
}  // namespace tavor
