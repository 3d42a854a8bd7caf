/*
 * Checks that master rows keep the order in which they came on the wire. A protobuf map does not
 * preserve that order, so MasterKeyOrder reads the keys from the raw bytes, and
 * OrderedMasterTables::Merge takes them together with the message parsed from the same bytes.
 * Lookups can then walk the rows as they arrived. The messages are put together entry by entry,
 * because the tests need an exact order, repeated keys and damaged encodings. The last test
 * compares ParseMasterPart with ParseInto on a message full of unknown fields.
 */
#include "app/master/OrderedMasterTables.h"

#include <functional>
#include <string>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/unknown_field_set.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/MasterWire.h"
#include "proto/messages/MessageConventions.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;

TEST(MasterKeyOrderTest, ReadsEachMapFieldsKeysInFirstWireOrder) {
    // Characters 30, 10, 30 again, an entry without key (key 0), maps "1-2-0"
    // then "1-1-0", with a single table and the data code in between.
    gp::HeartBaseData heart;
    heart.set_maxheart(5);
    // The first argument is the field number of the map and the second the key. The nested
    // LengthDelimited(2, LengthDelimited(2, ...)) is an entry that has only its value, field 2 of
    // an entry; protobuf reads the missing key as 0.
    const std::string wire = IntEntry(2, 30, Character(30, 1)) + StringEntry(1, "1-2-0", Map("b")) +
                             IntEntry(2, 10, Character(10)) + LengthDelimited(18, Encoded(heart)) +
                             IntEntry(2, 30, Character(30, 7)) + DataCodeField(gp::DATA_CODE_MAX) +
                             LengthDelimited(2, LengthDelimited(2, Encoded(Character(99)))) +
                             StringEntry(1, "1-1-0", Map("a"));
    const auto bytes = Bytes(wire);
    const auto order = MasterKeyOrder::Read(bytes);
    ASSERT_TRUE(order.has_value());
    // The second entry for 30 adds nothing and does not move the key: its first place counts,
    // while its last value is what the parser keeps.
    EXPECT_THAT(order->Keys<MasterTable::characterBaseData>(), ElementsAre(30, 10, 0));
    EXPECT_THAT(order->Keys<MasterTable::mapBaseData>(), ElementsAre("1-2-0", "1-1-0"));
    // A table that does not occur has an empty key list, which is no error.
    EXPECT_TRUE(order->Keys<MasterTable::skillBaseData>().empty());

    // The parser agrees on the keys and keeps the last value of a repeated key.
    const auto parsed = ParseMessage<gp::MasterDataRes>(std::span<const std::uint8_t>(bytes));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->characterbasedata().at(30).maxrank(), 7);
    EXPECT_EQ(parsed->characterbasedata().size(), 3u);
}

TEST(MasterKeyOrderTest, NegativeKeysReadAsTheParserReadsThem) {
    // Protobuf writes a negative int32 as a ten-byte varint with the sign extended to 64 bits, so
    // a key reader has to cut it back to 32 bits to get -5.
    const auto bytes = Bytes(IntEntry(4, -5, gp::SkillBaseData()) + IntEntry(4, 2, gp::SkillBaseData()));
    const auto order = MasterKeyOrder::Read(bytes);
    ASSERT_TRUE(order.has_value());
    EXPECT_THAT(order->Keys<MasterTable::skillBaseData>(), ElementsAre(-5, 2));
}

TEST(MasterKeyOrderTest, MalformedEncodingsGiveNothing) {
    const std::string entry = IntEntry(2, 1, Character(1));
    // Each case breaks off or goes wrong at another point of the encoding. The last one gives its
    // length explicitly, since a plain literal would end at the zero byte.
    const std::vector<std::string> cases = {
        entry.substr(0, entry.size() - 1),  // truncated inside an entry
        Tag(2, 2) + Varint(200) + "xy",     // entry length past the end
        Tag(21, 0) + "\xff",                // unfinished varint
        std::string("\x00", 1),             // tag 0
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(MasterKeyOrder::Read(Bytes(c)).has_value()) << ::testing::PrintToString(c);
    }
    // No bytes are a valid message without keys, so nullopt is kept for malformed input.
    EXPECT_TRUE(MasterKeyOrder::Read({}).has_value());  // the empty message
}

TEST(OrderedMasterTablesTest, LookupsWalkRowsInOrderAndStopAtTheFirstMatch) {
    OrderedMasterTables tables;
    // Keys 3, 1, 2 with character codes 7, 7, 8 and ranks 1, 2, 3: rank follows wire order, so the
    // results below show which order was walked.
    const auto bytes = Bytes(IntEntry(2, 3, Character(7, 1)) + IntEntry(2, 1, Character(7, 2)) +
                             IntEntry(2, 2, Character(8, 3)));
    auto part = ParseMessage<gp::MasterDataRes>(std::span<const std::uint8_t>(bytes));
    ASSERT_TRUE(part.has_value());
    // The order is read from the same bytes as the part; keys of another message would not match
    // its rows.
    EXPECT_TRUE(tables.Merge(std::move(*part), *MasterKeyOrder::Read(bytes)));

    const auto* first = tables.FindFirst<MasterTable::characterBaseData>(
        [](const gp::CharacterBaseData& row) { return row.charactercode() == 7; });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->maxrank(), 1);  // key 3 came first on the wire, though key 1 is smaller

    std::vector<int> ranks;
    for (const auto* row : tables.Rows<MasterTable::characterBaseData>()) ranks.push_back(row->maxrank());
    EXPECT_THAT(ranks, ElementsAre(1, 2, 3));
    // Find goes by map key, not by character code: key 2 is the row with code 8. An unknown key
    // gives null.
    EXPECT_EQ(tables.Find<MasterTable::characterBaseData>(2)->maxrank(), 3);
    EXPECT_EQ(tables.Find<MasterTable::characterBaseData>(4), nullptr);
}

// Every message of the tree, the message itself first.
void ForEachMessage(const google::protobuf::Message& m, const std::function<void(const google::protobuf::Message&)>& fn) {
    fn(m);
    const auto* r = m.GetReflection();
    std::vector<const google::protobuf::FieldDescriptor*> fields;
    // Lists only the fields that are set, so absent submessages are not visited. Through
    // reflection a map is a repeated field of entry messages, so the values of map rows are
    // reached as well.
    r->ListFields(m, &fields);
    for (const auto* f : fields) {
        if (f->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE) continue;
        if (!f->is_repeated()) {
            ForEachMessage(r->GetMessage(m, f), fn);
            continue;
        }
        for (int i = 0; i < r->FieldSize(m, f); ++i) ForEachMessage(r->GetRepeatedMessage(m, f, i), fn);
    }
}

TEST(ParseMasterPartTest, DropsUnknownFieldsAtEveryDepthAsParseIntoDoes) {
    // Every table with a row that carries an unknown field, and in every
    // message field of the row (one level down) another; the single tables
    // and the part itself too.
    gp::MasterDataRes part;
    const auto* d = part.GetDescriptor();
    // Puts one unknown field into the message and one into a submessage of each message field,
    // creating that submessage or adding one element. Map fields are passed over.
    auto plant = [](google::protobuf::Message& m) {
        m.GetReflection()->MutableUnknownFields(&m)->AddVarint(999, 7);
        const auto* rd = m.GetDescriptor();
        for (int i = 0; i < rd->field_count(); ++i) {
            const auto* f = rd->field(i);
            if (f->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE || f->is_map()) continue;
            auto* sub = f->is_repeated() ? m.GetReflection()->AddMessage(&m, f) : m.GetReflection()->MutableMessage(&m, f);
            sub->GetReflection()->MutableUnknownFields(sub)->AddVarint(998, 1);
        }
    };
    int planted = 0;
    for (int i = 0; i < d->field_count(); ++i) {
        const auto* f = d->field(i);
        if (f->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE) continue;
        auto* r = part.GetReflection();
        if (f->is_map()) {
            auto* entry = r->AddMessage(&part, f);
            const auto* key = f->message_type()->map_key();
            // Reflection needs the setter that fits the key type; the maps here have string or
            // int32 keys.
            if (key->cpp_type() == google::protobuf::FieldDescriptor::CPPTYPE_STRING) {
                entry->GetReflection()->SetString(entry, key, "1-1-0");
            } else {
                entry->GetReflection()->SetInt32(entry, key, 3);
            }
            plant(*entry->GetReflection()->MutableMessage(entry, f->message_type()->map_value()));
        } else {
            plant(*r->MutableMessage(&part, f));
        }
        ++planted;
    }
    part.GetReflection()->MutableUnknownFields(&part)->AddVarint(997, 2);
    // Guards the loop itself: if a table is added to the message or skipped by the loop, the count
    // no longer fits.
    ASSERT_EQ(planted, 20);
    const std::string wire = part.SerializeAsString();
    const auto bytes = Bytes(wire);

    gp::MasterDataRes fast, reference;
    ASSERT_TRUE(ParseMasterPart(fast, bytes));
    ASSERT_TRUE(ParseInto(reference, bytes));
    int messages = 0;
    ForEachMessage(fast, [&](const google::protobuf::Message& m) {
        ++messages;
        EXPECT_TRUE(m.GetReflection()->GetUnknownFields(m).empty()) << m.GetDescriptor()->full_name();
    });
    // Shows that the walk reached more than the bare tables, so the check for unknown fields was
    // not passed by an empty message.
    EXPECT_GT(messages, 20);
    // Equal encodings mean that known fields were kept as well. Each map has a single entry, so
    // map order cannot make them differ.
    EXPECT_EQ(EncodeMessage(fast), EncodeMessage(reference));
    // A part that does not parse leaves the message empty.
    EXPECT_FALSE(ParseMasterPart(fast, Bytes(wire.substr(0, wire.size() - 1))));
    // The message was full from the parse above, so a size of 0 shows that old content is cleared
    // too.
    EXPECT_EQ(fast.ByteSizeLong(), 0u);
}

}  // namespace
}  // namespace tavor::test
