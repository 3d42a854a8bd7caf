/*
 * Checks how pushed special offers are filed into three slots (icon, world map and multi-lobby)
 * and how they leave them through a later push, a delete or a counted purchase. Two small helpers
 * build the offers and pushes, which go in directly or through a fake server, and the result is
 * read back as product ids in slot order. Other tests cover listening to the server, the time and
 * sold-out rules of the lobby icon, and the conversion of two product messages into one record
 * type.
 */
#include "session/shop/GlobalSpecialOffers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "session/shop/SpeicalOfferProductData.h"
#include "support/FakeGameServer.h"

namespace tavor {
namespace {

using namespace std::chrono_literals;
using Offer = GlobalSpecialOffers::Offer;

// The sale round is fixed at 2, and the tests below that delete by sale or count a purchase match
// against that number. The end time is text, and left empty it means an offer without an end.
Offer MakeOffer(const std::string& id, proto::SpecialOfferDisplayType display, proto::SpecialOfferLocationType location,
                const std::string& expiredAt = "") {
    Offer offer;
    offer.set_productid(id);
    offer.set_displaytype(display);
    offer.set_location(location);
    offer.set_expiredat(expiredAt);
    offer.set_saleround(2);
    return offer;
}

// The list is taken by value so each offer can be moved into the message. Their order is kept,
// which matters because a later offer for the same slot replaces an earlier one.
proto::SpecialOfferListSigS Push(bool append, std::vector<Offer> offers) {
    proto::SpecialOfferListSigS sig;
    sig.set_appendflag(append);
    for (auto& offer : offers) *sig.mutable_offershop()->add_products() = std::move(offer);
    return sig;
}

// "-" for an empty slot.
std::vector<std::string> Slots(const GlobalSpecialOffers& offers) {
    std::vector<std::string> out;
    for (auto slot : {ESpecialOfferType::Icon, ESpecialOfferType::WorldMap, ESpecialOfferType::MultiLobby}) {
        out.push_back(offers.Get(slot) ? offers.Get(slot)->productid() : "-");
    }
    return out;
}

constexpr auto kIcon = proto::SPECIAL_OFFER_DISPLAY_ICON;
constexpr auto kShop = proto::SPECIAL_OFFER_DISPLAY_SHOP;
constexpr auto kPopup = proto::SPECIAL_OFFER_DISPLAY_POPUP;
constexpr auto kWorld = proto::SPECIAL_OFFER_LOCATION_WORLD_MAP;
constexpr auto kMulti = proto::SPECIAL_OFFER_LOCATION_MULTI_LOBBY;
constexpr auto kAtShop = proto::SPECIAL_OFFER_LOCATION_SHOP;
constexpr auto kNowhere = proto::SPECIAL_OFFER_LOCATION_NONE;

TEST(GlobalSpecialOffersTest, PushesFillTheSlots) {
    // An icon display decides the slot whatever the location: "i" carries the multi-lobby location
    // and still lands in the icon slot, leaving multi-lobby to "m". For the other displays the
    // location decides, so "m" with the shop display is filed, while "s" at the shop location and
    // "n" with no location are not.
    const struct {
        const char* name;
        std::vector<proto::SpecialOfferListSigS> pushes;
        std::vector<std::string> slots;
    } cases[] = {
        {"icon, world, multi",
         {Push(true, {MakeOffer("w", kPopup, kWorld), MakeOffer("i", kIcon, kMulti), MakeOffer("m", kShop, kMulti)})},
         {"i", "w", "m"}},
        {"shop or no location is dropped",
         {Push(true, {MakeOffer("s", kShop, kAtShop), MakeOffer("n", kPopup, kNowhere)})},
         {"-", "-", "-"}},
        {"a later offer in one push wins",
         {Push(true, {MakeOffer("w1", kPopup, kWorld), MakeOffer("w2", kShop, kWorld)})},
         {"-", "w2", "-"}},
        {"appending replaces only its slot",
         {Push(false, {MakeOffer("i", kIcon, kNowhere), MakeOffer("w1", kPopup, kWorld)}),
          Push(true, {MakeOffer("w2", kPopup, kWorld)})},
         {"i", "w2", "-"}},
        {"a push without append drops held offers",
         {Push(true, {MakeOffer("i", kIcon, kNowhere), MakeOffer("w", kPopup, kWorld)}),
          Push(false, {MakeOffer("m", kPopup, kMulti)})},
         {"-", "-", "m"}},
        {"an empty push without append empties every slot",
         {Push(true, {MakeOffer("i", kIcon, kNowhere), MakeOffer("w", kPopup, kWorld), MakeOffer("m", kPopup, kMulti)}),
          Push(false, {})},
         {"-", "-", "-"}},
        {"an empty push with append keeps them",
         {Push(true, {MakeOffer("i", kIcon, kNowhere)}), Push(true, {})},
         {"i", "-", "-"}},
    };
    for (const auto& c : cases) {
        GlobalSpecialOffers offers;
        for (const auto& push : c.pushes) offers.OnSpecialOfferListSigS(push);
        EXPECT_EQ(Slots(offers), c.slots) << c.name;
    }
}

TEST(GlobalSpecialOffersTest, ListensAtLoginPulsesPerOfferAndSignalsPopupClose) {
    test::FakeGameServer server;
    GlobalSpecialOffers offers;
    int pulses = 0;
    std::vector<std::string> seen;  // the world-map slot at each pulse
    auto watch = offers.newOffer.SubscribeChanges([&](bool on) {
        // newOffer is back to false once a push is handled, so the callback skips the falling side
        // and counts one pulse for each offer.
        if (!on) return;
        ++pulses;
        // The slot is read inside the callback to pin the order: at the first pulse "s" has been
        // dropped and the map is still empty, at the second "w" is already in place.
        const auto* map = offers.GetSpeicalOffer(ESpecialOfferType::WorldMap);
        seen.push_back(map ? map->productid() : "-");
    });

    offers.SetPopupClose("p", 1);  // not listening: nothing goes out
    EXPECT_TRUE(server.Sent().empty());

    offers.StartListen(server);
    offers.StartListen(server);  // a second login listens once
    EXPECT_EQ(server.SubscriberCount(proto::SpecialOfferListSigS::descriptor()->full_name()), 1u);
    EXPECT_EQ(server.Push(Push(true, {MakeOffer("s", kShop, kAtShop), MakeOffer("w", kPopup, kWorld)})), 1u);
    EXPECT_EQ(pulses, 2);  // a dropped offer pulses too
    EXPECT_EQ(seen, (std::vector<std::string>{"-", "w"}));  // each pulse follows its offer's filing
    EXPECT_FALSE(offers.newOffer.Value());
    EXPECT_EQ(Slots(offers), (std::vector<std::string>{"-", "w", "-"}));

    offers.SetPopupClose("w", 2);
    ASSERT_EQ(server.OneWay().size(), 1u);
    const auto close = server.OneWay()[0].As<proto::SpecialOfferPopupCloseSigC>();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->productid(), "w");
    EXPECT_EQ(close->saleround(), 2);

    offers.EndListen();
    // This push would empty every slot if it were handled, so "w" still being held shows that
    // nothing listens any more and that EndListen itself keeps the offers.
    EXPECT_EQ(server.Push(Push(false, {})), 0u);
    EXPECT_EQ(Slots(offers), (std::vector<std::string>{"-", "w", "-"}));
}

TEST(GlobalSpecialOffersTest, LobbyIconNeedsAnEndNotPassedAndASaleNotSoldOut) {
    const ServerTime now = ServerTimeFromEpochMilliseconds(1'700'000'000'000);  // 2023-11-14 22:13:20 UTC
    // Text ending in Z is UTC, and text without it is read with the offset passed in. So 07:13:20
    // at nine hours ahead is 22:13:20 UTC on the day before, exactly now, and still shows, while
    // one second less does not. An empty or unreadable end hides the icon, and so does a missing
    // server time.
    const struct {
        const char* expiredAt;
        std::optional<ServerTime> clock;
        bool soldOut;
        bool shown;
    } cases[] = {
        {"2023-11-15T00:00:00Z", now, false, true},
        {"2023-11-14T22:13:20Z", now, false, true},  // the end itself still shows
        {"2023-11-14T22:13:19Z", now, false, false},
        {"2023-11-15 07:13:20", now, false, true},  // device-local at UTC+9
        {"2023-11-15 07:13:19", now, false, false},
        {"", now, false, false},                    // no end: not on the icon
        {"soon", now, false, false},
        {"2023-11-15T00:00:00Z", std::nullopt, false, false},
        {"2023-11-15T00:00:00Z", now, true, false},
    };
    for (const auto& c : cases) {
        GlobalSpecialOffers offers;
        offers.OnSpecialOfferListSigS(Push(true, {MakeOffer("i", kIcon, kNowhere, c.expiredAt)}));
        std::vector<std::pair<std::string, std::int32_t>> asked;
        const bool shown = offers.HasSpecialOfferLobbyIcon(c.clock, 9h, [&](std::string_view id, std::int32_t round) {
            asked.emplace_back(std::string(id), round);
            return c.soldOut;
        });
        EXPECT_EQ(shown, c.shown) << c.expiredAt << " " << c.soldOut;
        if (c.soldOut) {
            EXPECT_EQ(asked, (std::vector<std::pair<std::string, std::int32_t>>{{"i", 2}}));
        }
    }
    GlobalSpecialOffers none;
    // With an empty icon slot the answer is false even though nothing callable is given for the
    // sold-out question.
    EXPECT_FALSE(none.HasSpecialOfferLobbyIcon(now, 9h, {}));
}

TEST(GlobalSpecialOffersTest, DeletingBySaleEmptiesTheFirstSlotHoldingItAndASlotDeleteEmptiesOnlyThat) {
    GlobalSpecialOffers offers;
    // The same product id fills all three slots, with round 2 in icon and world map and round 3 in
    // multi-lobby, so a delete has to match on both values.
    auto round3 = MakeOffer("p", kPopup, kMulti);
    round3.set_saleround(3);
    offers.OnSpecialOfferListSigS(Push(true, {MakeOffer("p", kIcon, kNowhere), MakeOffer("p", kPopup, kWorld), round3}));
    ASSERT_EQ(Slots(offers), (std::vector<std::string>{"p", "p", "p"}));
    // Two slots match id and round here, and just the first in slot order is emptied; the world
    // map keeps its round 2 offer.
    offers.DeleteSpecialOffers("p", 2);
    EXPECT_EQ(Slots(offers), (std::vector<std::string>{"-", "p", "p"}));
    EXPECT_FALSE(offers.HasSpecialOffers(ESpecialOfferType::Icon));
    EXPECT_EQ(offers.GetSpeicalOffer(ESpecialOfferType::Icon), nullptr);
    offers.DeleteSpecialOffers("p", 9);  // no such round
    offers.DeleteSpecialOffers("P", 3);  // ids compare exactly
    EXPECT_EQ(Slots(offers), (std::vector<std::string>{"-", "p", "p"}));
    offers.DeleteSpecialOffers("p", 3);
    EXPECT_EQ(Slots(offers), (std::vector<std::string>{"-", "p", "-"}));
    offers.DeleteSpecialOffers(ESpecialOfferType::MultiLobby);  // already empty
    offers.DeleteSpecialOffers(ESpecialOfferType::WorldMap);
    EXPECT_EQ(Slots(offers), (std::vector<std::string>{"-", "-", "-"}));
}

TEST(GlobalSpecialOffersTest, ACountedPurchaseEmptiesTheSlotOnceTheOfferIsUsedUpOrHasNoLimit) {
    // An available count of 0 means no limit. With 2 available, going from 0 to 1 purchased keeps
    // the offer and going from 1 to 2 uses it up. Without a limit one counted purchase empties the
    // slot whatever the count, here 3 to 4.
    const struct {
        const char* name;
        std::int32_t available;
        std::int32_t purchased;
        std::int32_t counted;  // the offer's count as given back
        bool kept;
    } cases[] = {
        {"one of two", 2, 0, 1, true},
        {"the last of two", 2, 1, 2, false},
        {"no limit", 0, 3, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalSpecialOffers offers;
        Offer held = MakeOffer("v", kIcon, kWorld);
        held.set_availablecount(c.available);
        held.set_purchasedcount(c.purchased);
        // A second offer in the world map shows that only the bought offer's slot changes. "v"
        // also names that location but is filed by its icon display, so the two don't collide.
        Offer other = MakeOffer("w", kPopup, kWorld);
        offers.OnSpecialOfferListSigS(Push(true, {held, other}));

        const auto counted = offers.CountPurchase("v", 2);
        ASSERT_TRUE(counted.has_value());
        EXPECT_EQ(counted->purchasedcount(), c.counted);
        EXPECT_EQ(Slots(offers), (std::vector<std::string>{c.kept ? "v" : "-", "w", "-"}));
        if (c.kept) {
            // The held offer carries the new count too, not just the copy handed back, so the next
            // purchase starts from 1.
            EXPECT_EQ(offers.Get(ESpecialOfferType::Icon)->purchasedcount(), c.counted);
        }
    }
    GlobalSpecialOffers offers;
    offers.OnSpecialOfferListSigS(Push(true, {MakeOffer("v", kIcon, kWorld)}));
    EXPECT_FALSE(offers.CountPurchase("v", 3).has_value()) << "another sale round";
    EXPECT_FALSE(offers.CountPurchase("x", 2).has_value());
    EXPECT_EQ(Slots(offers), (std::vector<std::string>{"v", "-", "-"}));
}

TEST(SpeicalOfferProductDataTest, ASpotDiamondSellsInItsEventsRoundUntilItsEndInEpochMilliseconds) {
    proto::SpotDiamondData spot;
    spot.set_productid("spot.1");
    spot.set_eventid(41);
    // The end becomes the plain decimal text of the milliseconds, unlike the date texts of listed
    // offers, and an end of 0 becomes empty text.
    spot.set_endtime(1'700'000'000'123);
    spot.set_totalavailablecount(3);
    spot.set_purchasedcount(1);
    const SpeicalOfferProductData record(spot);
    EXPECT_EQ(record.ProductId, "spot.1");
    EXPECT_EQ(record.SaleRound, 41);
    EXPECT_EQ(record.ExpiredAt, "1700000000123");
    EXPECT_EQ(record.AvailableCount, 3);
    EXPECT_EQ(record.PurchasedCount, 1);
    EXPECT_EQ(record.SpecialOfferType, proto::SPECIAL_OFFER_TYPE_SPOT_DIAMOND);
    EXPECT_EQ(record.DisplayType, proto::SPECIAL_OFFER_DISPLAY_SHOP);
    EXPECT_EQ(record.Location, proto::SPECIAL_OFFER_LOCATION_SHOP);
    EXPECT_TRUE(record.Items.empty());
    EXPECT_TRUE(record.BannerImage.empty());
    spot.set_endtime(0);
    EXPECT_EQ(SpeicalOfferProductData(spot).ExpiredAt, "") << "no end";

    auto offer = MakeOffer("o", kIcon, kWorld, "2024-01-01T00:00:00Z");
    offer.set_bannerimage("SpecialOffer_Banner_A");
    offer.set_availablecount(2);
    offer.add_items()->set_itemid(5);
    const SpeicalOfferProductData listed(offer);
    EXPECT_EQ(listed.SaleRound, 2);
    EXPECT_EQ(listed.ExpiredAt, "2024-01-01T00:00:00Z");
    EXPECT_EQ(listed.BannerImage, "SpecialOffer_Banner_A");
    ASSERT_EQ(listed.Items.size(), 1u);
    EXPECT_EQ(listed.Items[0].itemid(), 5);
    EXPECT_EQ(listed.DisplayType, kIcon);
}

}  // namespace
}  // namespace tavor
