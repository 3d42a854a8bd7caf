/*
 * Checks that master rows keep the order in which their keys first appear in the encoded message,
 * which a protobuf map does not preserve. MasterKeyOrder reads that order straight from the bytes,
 * while ParseMessage reads the values from the same bytes. OrderedMasterTables::Merge joins the
 * two, and lookups then walk the rows in wire order. Both reads must therefore be given the same
 * encoding.
 */
#include "app/OrderedMasterTables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/MasterWire.h"
#include "proto/MessageConventions.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;

TEST(MasterKeyOrderTest, ReadsEachMapFieldsKeysInFirstWireOrder) {
    // Characters 30, 10, 30 again, an entry without key (key 0), maps "1-2-0"
    // then "1-1-0", with a single table and the data code in between.
    gp::HeartBaseData heart;
    heart.set_maxheart(5);
    // The second entry for 30 must not move or repeat the key, and the entry that holds just a
    // value counts as key 0. The expected order is therefore 30, 10, 0.
    const std::string wire = IntEntry(2, 30, Character(30, 1)) + StringEntry(1, "1-2-0", Map("b")) +
                             IntEntry(2, 10, Character(10)) + LengthDelimited(18, Encoded(heart)) +
                             IntEntry(2, 30, Character(30, 7)) + DataCodeField(gp::DATA_CODE_MAX) +
                             LengthDelimited(2, LengthDelimited(2, Encoded(Character(99)))) +
                             StringEntry(1, "1-1-0", Map("a"));
    const auto bytes = Bytes(wire);
    const auto order = MasterKeyOrder::Read(bytes);
    ASSERT_TRUE(order.has_value());
    EXPECT_THAT(order->Keys<MasterTable::characterBaseData>(), ElementsAre(30, 10, 0));
    EXPECT_THAT(order->Keys<MasterTable::mapBaseData>(), ElementsAre("1-2-0", "1-1-0"));
    // A table with no entries on the wire gives an empty key list, not a failure.
    EXPECT_TRUE(order->Keys<MasterTable::skillBaseData>().empty());

    // The parser agrees on the keys and keeps the last value of a repeated key.
    const auto parsed = ParseMessage<gp::MasterDataRes>(std::span<const std::uint8_t>(bytes));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->characterbasedata().at(30).maxrank(), 7);
    EXPECT_EQ(parsed->characterbasedata().size(), 3u);
}

TEST(MasterKeyOrderTest, NegativeKeysReadAsTheParserReadsThem) {
    // A negative int32 key is written sign-extended to 64 bits, so -5 takes a ten-byte varint that
    // must be narrowed back to -5.
    const auto bytes = Bytes(IntEntry(4, -5, gp::SkillBaseData()) + IntEntry(4, 2, gp::SkillBaseData()));
    const auto order = MasterKeyOrder::Read(bytes);
    ASSERT_TRUE(order.has_value());
    EXPECT_THAT(order->Keys<MasterTable::skillBaseData>(), ElementsAre(-5, 2));
}

TEST(MasterKeyOrderTest, MalformedEncodingsGiveNothing) {
    const std::string entry = IntEntry(2, 1, Character(1));
    // Each case breaks the encoding at a different place, and the reader must reject the whole
    // message instead of returning the keys read so far.
    const std::vector<std::string> cases = {
        entry.substr(0, entry.size() - 1),  // truncated inside an entry
        Tag(2, 2) + Varint(200) + "xy",     // entry length past the end
        Tag(21, 0) + "\xff",                // unfinished varint
        std::string("\x00", 1),             // tag 0
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(MasterKeyOrder::Read(Bytes(c)).has_value()) << ::testing::PrintToString(c);
    }
    // Zero bytes are a valid message without fields, so the result is present but holds no keys.
    EXPECT_TRUE(MasterKeyOrder::Read({}).has_value());  // the empty message
}

TEST(OrderedMasterTablesTest, LookupsWalkRowsInOrderAndStopAtTheFirstMatch) {
    OrderedMasterTables tables;
    // Keys arrive as 3, 1, 2, and the rows of keys 3 and 1 share code 7, so the row found first
    // reveals the walking order.
    const auto bytes = Bytes(IntEntry(2, 3, Character(7, 1)) + IntEntry(2, 1, Character(7, 2)) +
                             IntEntry(2, 2, Character(8, 3)));
    auto part = ParseMessage<gp::MasterDataRes>(std::span<const std::uint8_t>(bytes));
    ASSERT_TRUE(part.has_value());
    // The parsed part is moved into the tables and must not be used afterwards.
    EXPECT_TRUE(tables.Merge(std::move(*part), *MasterKeyOrder::Read(bytes)));

    const auto* first = tables.FindFirst<MasterTable::characterBaseData>(
        [](const gp::CharacterBaseData& row) { return row.charactercode() == 7; });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->maxrank(), 1);  // key 3 came first on the wire, though key 1 is smaller

    std::vector<int> ranks;
    for (const auto* row : tables.Rows<MasterTable::characterBaseData>()) ranks.push_back(row->maxrank());
    EXPECT_THAT(ranks, ElementsAre(1, 2, 3));
    // Find goes by key, not by position: key 2 is the third row, with rank 3.
    EXPECT_EQ(tables.Find<MasterTable::characterBaseData>(2)->maxrank(), 3);
    EXPECT_EQ(tables.Find<MasterTable::characterBaseData>(4), nullptr);
}

}  // namespace
}  // namespace tavor::test
