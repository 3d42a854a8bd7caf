/*
 * Pins down how a discounted price reaches the player. Raw reply bytes go through
 * ReadDiscountEntries, which keeps duplicate keys in order, then into DiscountTable, which keeps
 * the first row of each key and is searched by item id. PriceRowFor puts a table row ahead of the
 * master row, and ChooseItemPrice turns a row into a currency and an amount. Scout prices follow a
 * separate path with their own discount list.
 */
#include "proto/rules/DiscountTable.h"

#include <gtest/gtest.h>

#include "proto/messages/MessageConventions.h"

namespace tavor {
namespace {

proto::InReadyGameItemBaseData Item(int itemId, int priceType, int price, int rubyPrice) {
    proto::InReadyGameItemBaseData row;
    row.set_itemid(itemId);
    row.set_pricetype(priceType);
    row.set_price(price);
    row.set_rubyprice(rubyPrice);
    return row;
}

TEST(DiscountTableTest, FirstValueOfAKeyIsKeptAndFoundByItemId) {
    DiscountTable table;
    EXPECT_FALSE(table.OnInit());
    // Key 1 comes twice, so 11003 stays and 11009 is dropped, which leaves two rows. With ordinary
    // map assignment the later row would win and the price of 50 would be lost.
    table.SetDiscountData({{1, Item(11003, 1, 50, 0)}, {2, Item(11004, 1, 60, 0)}, {1, Item(11009, 1, 70, 0)}});
    EXPECT_TRUE(table.OnInit());
    ASSERT_EQ(table.Entries().size(), 2u);
    EXPECT_EQ(table.FindByItemId(11003)->price(), 50);
    EXPECT_EQ(table.FindByItemId(11009), nullptr);

    // Loading again replaces the rows and does not merge them: 11004 was stored under key 2 above
    // and is gone after this call.
    table.SetDiscountData(google::protobuf::Map<std::int32_t, proto::InReadyGameItemBaseData>{});
    EXPECT_TRUE(table.OnInit());  // loaded and empty: no item on sale, not asked again
    EXPECT_EQ(table.FindByItemId(11004), nullptr);
}

TEST(DiscountTableTest, WireEntriesKeepDuplicatesInOrder) {
    // Two entries with key 1: itemId 11003 then 11004.
    const std::vector<std::uint8_t> bytes = {0x0A, 0x08, 0x08, 0x01, 0x12, 0x04, 0x10, 0xFB, 0x55, 0x00,
                                             0x0A, 0x07, 0x08, 0x01, 0x12, 0x03, 0x10, 0xFC, 0x55};
    // The first entry's row has a trailing zero byte: an invalid tag.
    EXPECT_FALSE(ReadDiscountEntries(bytes));

    // The same two entries without the stray zero byte, with both lengths of the first entry one
    // lower to match.
    const std::vector<std::uint8_t> good = {0x0A, 0x07, 0x08, 0x01, 0x12, 0x03, 0x10, 0xFB, 0x55,
                                            0x0A, 0x07, 0x08, 0x01, 0x12, 0x03, 0x10, 0xFC, 0x55};
    const auto entries = ReadDiscountEntries(good);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    // The reader hands over both rows of key 1; dropping the second is left to SetDiscountData
    // below.
    EXPECT_EQ((*entries)[1].second.itemid(), 11004);
    DiscountTable table;
    table.SetDiscountData(*entries);
    EXPECT_NE(table.FindByItemId(11003), nullptr);
    EXPECT_EQ(table.FindByItemId(11004), nullptr);

    // The parsed message keeps the last one, which is why the wire reader exists.
    const auto parsed = ParseMessage<proto::EventItemDiscountInfoRes>(
        std::span<const std::uint8_t>(good.data(), good.size()));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->inreadygameitembasedata().at(1).itemid(), 11004);

    // The entry announces 7 bytes but 3 follow, so the read fails as a whole.
    const std::vector<std::uint8_t> truncated = {0x0A, 0x07, 0x08, 0x01, 0x12};
    EXPECT_FALSE(ReadDiscountEntries(truncated));
}

TEST(DiscountTableTest, ItemPriceChoice) {
    struct Case {
        proto::InReadyGameItemBaseData row;
        int coins;
        proto::PropertyType currency;
        int amount;
    };
    // With price type 1 the coin price holds if the player has enough coins: 100 coins pay 100,
    // while 99 fall back to the ruby price of 5 diamonds. A ruby price of 0 means there is no
    // fallback, so coins are asked even from a player with none. With type 2 the price itself is
    // in diamonds: 8, not 5.
    const Case cases[] = {
        {Item(11003, 1, 100, 5), 99, proto::DIAMOND, 5},
        {Item(11003, 1, 100, 5), 100, proto::COIN, 100},
        {Item(11003, 1, 100, 0), 0, proto::COIN, 100},
        {Item(11003, 2, 8, 5), 0, proto::DIAMOND, 8},
    };
    for (const auto& c : cases) {
        const auto price = ChooseItemPrice(c.row, c.coins, false);
        EXPECT_EQ(price.currency, c.currency) << c.coins;
        EXPECT_EQ(price.amount, c.amount) << c.coins;
        EXPECT_FALSE(price.free);
    }
    EXPECT_TRUE(ChooseItemPrice(Item(11003, 1, 100, 5), 0, true).free);

    const auto master = Item(11003, 1, 100, 0);
    DiscountTable table;
    // Map key 9 has nothing to do with the item; the row is matched by item id 11003, and its 60
    // replaces the master price of 100.
    table.SetDiscountData({{9, Item(11003, 1, 60, 0)}});
    const auto priced = PriceRowFor(&master, &table);
    EXPECT_TRUE(priced.onSale);
    EXPECT_EQ(priced.row->price(), 60);
    EXPECT_FALSE(PriceRowFor(&master, nullptr).onSale);

    const auto timeplus = StartEffectOf([] { auto r = Item(11003, 1, 0, 0); r.set_itemvalue(10); return r; }());
    EXPECT_EQ(timeplus.addSeconds, 10);
    EXPECT_EQ(timeplus.addPills, 0);
}

TEST(DiscountTableTest, ScoutPrices) {
    proto::ScoutGroup group;
    group.set_paycountcoin(1000);
    group.set_paycountdia(50);
    group.set_paycountdoctormedal(3);
    google::protobuf::RepeatedPtrField<proto::PaymentInfo> infos;
    auto* dia = infos.Add();
    dia->set_paymenttype(proto::ITEM_TYPE_DIAMOND);
    dia->set_paymentcount(30);
    auto* heart = infos.Add();
    heart->set_paymenttype(proto::ITEM_TYPE_HEART);
    heart->set_paymentcount(1);
    const auto discounts = ReadScoutDiscounts(infos);
    // A listed discount replaces the group's price, so 50 diamonds become 30, and types without
    // one keep theirs. A game item costs 1 although the group sets no such price.
    EXPECT_EQ(ScoutPrice(group, discounts, proto::ITEM_TYPE_DIAMOND), 30);
    EXPECT_EQ(ScoutPrice(group, discounts, proto::ITEM_TYPE_COIN), 1000);
    EXPECT_EQ(ScoutPrice(group, discounts, proto::ITEM_TYPE_DOCTOR_MEDAL), 3);
    EXPECT_EQ(ScoutPrice(group, discounts, proto::ITEM_TYPE_GAME_ITEM), 1);
    // Hearts have no price even though a heart entry is among the discounts.
    EXPECT_FALSE(ScoutPrice(group, discounts, proto::ITEM_TYPE_HEART));

    group.set_ispossiblescout(true);
    EXPECT_TRUE(CanBuyScout(group, proto::SCOUT_TYPE_BASIS));
    EXPECT_FALSE(CanBuyScout(group, proto::SCOUT_TYPE_DOCTOR));
}

}  // namespace
}  // namespace tavor
