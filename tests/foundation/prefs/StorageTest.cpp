/*
 * Checks Storage, a static key-value store that keeps each value as text with a type tag such as
 * Int32. Tests write through Set and read through typed getters that compare the tag, or they
 * install an Entries object built by hand or by FromJson. Inside Entries, DataMap serves the
 * lookups and DataList is the form written out; SetEntries fills the map from the list, and
 * GetEntries brings new keys into the list. Entries and change listeners are shared by the
 * process, so the fixture clears both around each test.
 */
#include "foundation/prefs/Storage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace tavor {
namespace {

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        Storage::SetEntries(nullptr);
        // The listener added by RecordChanges captures the test object, so it must be gone before
        // that object is destroyed.
        Storage::onChange.Clear();
    }

    // Records every change call.
    struct Change {
        std::string key;
        // A variant holding the value in the type it was written with, so std::get with another
        // type throws.
        Storage::Value value;
    };
    void RecordChanges() {
        changes_.clear();
        Storage::onChange.Add([this](const std::string& key, const Storage::Value& value) {
            changes_.push_back({key, value});
        });
    }
    std::vector<Change> changes_;
};

// Returns the message so that a test can compare it exactly. The marker text returned when nothing
// is thrown makes a missing exception show up as a mismatch.
template <class F>
std::string ThrownMessage(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<no exception>";
}

TEST_F(StorageTest, TypedReadChecksTheTag) {
    Storage::Set("a", 1);
    EXPECT_EQ(Storage::GetInt("a"), 1);
    EXPECT_TRUE(Storage::HasEntryWithType("a", "Int32"));
    EXPECT_FALSE(Storage::HasEntryWithType("a", "Int64"));
    // Tags must match exactly: an Int32 is not widened to Int64, even though 1 would fit.
    EXPECT_THROW(Storage::GetLong("a"), StorageException);
    // A wrong type and a missing key produce the same wording, and the type named is the one asked
    // for, not the one stored.
    EXPECT_EQ(ThrownMessage([] { Storage::GetLong("a"); }), "Can not find entry with key(a) and type(Int64). ");
    EXPECT_EQ(ThrownMessage([] { Storage::GetString("missing"); }),
              "Can not find entry with key(missing) and type(String). ");
}

TEST_F(StorageTest, WriteOfAnotherTypeFailsAndChangesNothing) {
    RecordChanges();
    Storage::Set("a", 1);
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_EQ(ThrownMessage([] { Storage::Set("a", "text"); }), "Different Type of Entry is Exist.");
    // Handlers are tried in order, so StorageException has to be caught first; if it is also a
    // runtime_error, the later handler would otherwise swallow it and the test would pass.
    try {
        Storage::Set("a", 2.5);
        FAIL() << "no exception";
    } catch (const StorageException&) {
        FAIL() << "a write error is not a StorageException";
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Storage::GetInt("a"), 1);
    EXPECT_EQ(changes_.size(), 1u);  // no change call for the failed writes
}

TEST_F(StorageTest, ChangeCallbackGetsTheValueItself) {
    RecordChanges();
    Storage::Set("flag", true);
    Storage::Set("n", std::uint8_t{200});
    // A second write with the same type is accepted and reported as a change of its own, which
    // makes three records in all.
    Storage::Set("n", std::uint8_t{201});
    ASSERT_EQ(changes_.size(), 3u);
    EXPECT_EQ(changes_[0].key, "flag");
    EXPECT_EQ(std::get<bool>(changes_[0].value), true);
    EXPECT_EQ(std::get<std::uint8_t>(changes_[2].value), 201);
}

TEST_F(StorageTest, SetIfNotExistWritesOnlyAbsentKeys) {
    RecordChanges();
    Storage::SetIfNotExist("k", 5);
    Storage::SetIfNotExist("k", 6);
    Storage::SetIfNotExist("k", "other type");  // no type check either
    EXPECT_EQ(Storage::GetInt("k"), 5);
    // Only the first of the three calls wrote anything, so only that one was reported.
    EXPECT_EQ(changes_.size(), 1u);
}

TEST_F(StorageTest, EveryTypeRoundTripsWithItsTagAndText) {
    // Values pass through text, so the integers sit at the limits of their types, where a
    // conversion through a narrower or differently signed type would show.
    Storage::Set("bool", true);
    Storage::Set("sbyte", std::int8_t{-128});
    Storage::Set("byte", std::uint8_t{255});
    Storage::Set("ushort", std::uint16_t{65535});
    Storage::Set("short", std::int16_t{-32768});
    Storage::Set("uint", std::uint32_t{4294967295u});
    // C++ has no negative literals: 2147483648 would be read before the minus sign and does not
    // fit in an int, hence the subtraction.
    Storage::Set("int", std::int32_t{-2147483647 - 1});
    Storage::Set("ulong", std::uint64_t{18446744073709551615ull});
    Storage::Set("long", std::int64_t{-9223372036854775807ll - 1});
    // The float must be formatted as a float to give 0.1; widened to double first, it would come
    // out as 0.10000000149011612.
    Storage::Set("float", 0.1f);
    Storage::Set("double", 0.1);
    Storage::Set("string", std::string("x, \"y\""));

    EXPECT_EQ(Storage::GetBool("bool"), true);
    EXPECT_EQ(Storage::GetSByte("sbyte"), -128);
    EXPECT_EQ(Storage::GetByte("byte"), 255);
    EXPECT_EQ(Storage::GetUShort("ushort"), 65535);
    EXPECT_EQ(Storage::GetShort("short"), -32768);
    EXPECT_EQ(Storage::GetUInt("uint"), 4294967295u);
    EXPECT_EQ(Storage::GetInt("int"), -2147483647 - 1);
    EXPECT_EQ(Storage::GetULong("ulong"), 18446744073709551615ull);
    EXPECT_EQ(Storage::GetLong("long"), -9223372036854775807ll - 1);
    EXPECT_EQ(Storage::GetFloat("float"), 0.1f);
    EXPECT_EQ(Storage::GetDouble("double"), 0.1);
    EXPECT_EQ(Storage::GetString("string"), "x, \"y\"");

    auto entries = Storage::GetEntries();
    struct Expect {
        const char* key;
        const char* value;
        const char* type;
    };
    // Tags and value texts are what gets saved, so changing a tag or the spelling of True would
    // alter the saved form that FromJson has to recognise.
    const Expect expected[] = {
        {"bool", "True", "Boolean"},    {"byte", "255", "Byte"},
        {"double", "0.1", "Double"},    {"float", "0.1", "Single"},
        {"int", "-2147483648", "Int32"}, {"long", "-9223372036854775808", "Int64"},
        {"sbyte", "-128", "SByte"},     {"short", "-32768", "Int16"},
        {"string", "x, \"y\"", "String"}, {"uint", "4294967295", "UInt32"},
        {"ulong", "18446744073709551615", "UInt64"}, {"ushort", "65535", "UInt16"},
    };
    // Comparing the sizes also catches a key that is missing from the list or stored twice, which
    // the lookups by key would not notice.
    ASSERT_EQ(entries->DataList.size(), std::size(expected));
    for (const Expect& e : expected) {
        const auto& entry = entries->DataMap.at(e.key);
        EXPECT_EQ(entry->Value, e.value) << e.key;
        EXPECT_EQ(entry->Type, e.type) << e.key;
    }
}

TEST_F(StorageTest, FloatSpecialValuesRoundTrip) {
    Storage::Set("inf", std::numeric_limits<double>::infinity());
    Storage::Set("nan", std::numeric_limits<float>::quiet_NaN());
    // This value is beyond the range of a 64-bit integer, so its text cannot come from an integer
    // conversion.
    Storage::Set("big", 1e20f);
    EXPECT_EQ(Storage::GetDouble("inf"), std::numeric_limits<double>::infinity());
    // NaN never equals itself, so a plain comparison would fail even on a correct read.
    EXPECT_TRUE(std::isnan(Storage::GetFloat("nan")));
    EXPECT_EQ(Storage::GetFloat("big"), 1e20f);
}

TEST_F(StorageTest, NewKeyReachesTheListOnlyThroughGetEntries) {
    auto entries = Storage::GetEntries();
    Storage::Set("a", 1);
    EXPECT_TRUE(Storage::HasEntry("a"));
    // Set puts a new key in the map only. Code that saves DataList must call GetEntries again
    // first, or keys added since its last call are left out.
    EXPECT_TRUE(entries->DataList.empty());
    auto again = Storage::GetEntries();
    EXPECT_EQ(again.get(), entries.get());  // the live object, not a copy
    ASSERT_EQ(entries->DataList.size(), 1u);
    EXPECT_EQ(entries->DataList[0]->Key, "a");
}

TEST_F(StorageTest, WrittenOutFormHasTheExpectedShape) {
    Storage::Set("b", true);
    Storage::Set("a", "hi");
    // The entries come out in key order, although b was written first. Only DataList is written,
    // and each value is a JSON string whatever its type.
    EXPECT_EQ(Storage::GetEntries()->ToJson(),
              R"({"DataList":[{"Key":"a","Value":"hi","Type":"String"},{"Key":"b","Value":"True","Type":"Boolean"}]})");
}

TEST_F(StorageTest, SetEntriesFromSavedTextMakesEntriesReadable) {
    // The second entry puts Type before Key, so members are found by name and not by position.
    auto parsed = Storage::Entries::FromJson(
        R"({"DataList":[{"Key":"lv","Value":"12","Type":"Int32"},{"Type":"String","Key":"name","Value":"Mo"}]})");
    ASSERT_TRUE(parsed) << parsed.Error().Describe();
    // Parsing fills only the list; lookups by key work once SetEntries has built the map.
    EXPECT_TRUE(parsed->DataMap.empty());
    auto entries = std::make_shared<Storage::Entries>(std::move(*parsed));
    Storage::SetEntries(entries);
    // The test still holds the installed object, so it can see that its map was filled in place.
    EXPECT_EQ(entries->DataMap.size(), 2u);
    EXPECT_EQ(Storage::GetInt("lv"), 12);
    EXPECT_EQ(Storage::GetString("name"), "Mo");

    // A later write goes to the installed object; an older holder is left behind.
    auto before = Storage::GetEntries();
    Storage::SetEntries(std::make_shared<Storage::Entries>());
    EXPECT_FALSE(Storage::HasEntry("lv"));
    EXPECT_EQ(before->DataMap.size(), 2u);
}

TEST_F(StorageTest, DuplicateKeyInSavedListKeepsTheLaterEntry) {
    auto entries = std::make_shared<Storage::Entries>();
    entries->DataList.push_back(std::make_shared<Storage::Entry>(Storage::Entry{"k", "1", "Int32"}));
    entries->DataList.push_back(std::make_shared<Storage::Entry>(Storage::Entry{"k", "2", "Int32"}));
    Storage::SetEntries(entries);
    // The list is read front to back, so the second k replaces the first and 2 is what remains.
    EXPECT_EQ(Storage::GetInt("k"), 2);
    // The map holds one entry per key, and the list handed out follows the map, so the duplicate
    // is gone from the list too.
    EXPECT_EQ(Storage::GetEntries()->DataList.size(), 1u);
}

TEST_F(StorageTest, BadSavedTextIsRefusedWithoutThrowing) {
    struct Case {
        const char* text;
        ResultCode code;
        const char* field;
    };
    // Empty or cut-off text counts as truncated, which is kept apart from malformed. The field
    // path goes as deep as the wrong value, as in DataList[0].Key, but text that ends inside an
    // entry is reported for DataList as a whole.
    const Case bad[] = {
        {"", ResultCode::Truncated, ""},
        {"not json", ResultCode::Malformed, ""},
        {"[]", ResultCode::WrongType, ""},
        {R"({"DataList":5})", ResultCode::WrongType, "DataList"},
        {R"({"DataList":[1]})", ResultCode::WrongType, "DataList[0]"},
        {R"({"DataList":[{"Key":3}]})", ResultCode::WrongType, "DataList[0].Key"},
        {R"({"DataList":[{"Key":"a")", ResultCode::Truncated, "DataList"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.text);
        auto parsed = Storage::Entries::FromJson(c.text);
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.Error().code, c.code);
        EXPECT_EQ(parsed.Error().field, c.field);
        EXPECT_FALSE(parsed.Error().Describe().empty());
    }
    // A parser that recursed without a depth limit could exhaust the stack on 100,000 nested
    // arrays; an ordinary error result is expected instead.
    std::string deep = R"({"DataList":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_FALSE(Storage::Entries::FromJson(deep));
    // A missing DataList is no error and simply gives an empty store.
    auto empty = Storage::Entries::FromJson("{}");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->DataList.empty());
}

// Saved text used to be accepted whatever its entries held, and the store then
// threw when such an entry was read (or written) with its own type.
TEST_F(StorageTest, SavedEntriesThatTheirTypeCannotReadAreRefusedWithTheirMember) {
    struct Case {
        const char* name;
        const char* entry;
        ResultCode code;
        const char* field;
    };
    // The code tells the faults apart. Unreadable text is Malformed, a readable number outside its
    // type is OutOfRange, such as 300 for a Byte that ends at 255 or 1e39 for a Single that ends
    // near 3.4e38, and an unknown or absent tag is Unsupported and blamed on Type.
    const Case cases[] = {
        {"not a number", R"({"Key":"lv","Value":"12abc","Type":"Int32"})", ResultCode::Malformed, "DataList[1].Value"},
        {"too big", R"({"Key":"b","Value":"300","Type":"Byte"})", ResultCode::OutOfRange, "DataList[1].Value"},
        {"float overflow", R"({"Key":"f","Value":"1e39","Type":"Single"})", ResultCode::OutOfRange,
         "DataList[1].Value"},
        {"not a bool", R"({"Key":"on","Value":"yes","Type":"Boolean"})", ResultCode::Malformed, "DataList[1].Value"},
        {"missing value", R"({"Key":"n","Type":"Double"})", ResultCode::Malformed, "DataList[1].Value"},
        {"unknown type", R"({"Key":"k","Value":"1","Type":"Int128"})", ResultCode::Unsupported, "DataList[1].Type"},
        {"missing type", R"({"Key":"k","Value":"1"})", ResultCode::Unsupported, "DataList[1].Type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The good entry in front makes the bad one index 1, which shows that positions are
        // counted and that one bad entry refuses the whole text.
        const std::string text =
            std::string(R"({"DataList":[{"Key":"ok","Value":"1","Type":"Int32"},)") + c.entry + "]}";
        auto parsed = Storage::Entries::FromJson(text);
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.Error().code, c.code);
        EXPECT_EQ(parsed.Error().field, c.field);
        // Stored values stay out of error texts.
        EXPECT_EQ(parsed.Error().Describe().find("12abc"), std::string::npos);
    }
}

TEST_F(StorageTest, EveryEntryFromSavedTextReadsAndWritesWithItsOwnType) {
    // These spellings are looser than what Set writes but are still accepted: blanks around a
    // number, a lower-case true, a leading plus, and a String without a value, which reads as
    // empty.
    auto parsed = Storage::Entries::FromJson(
        R"({"DataList":[{"Key":"s","Value":" 42 ","Type":"Int16"},{"Key":"t","Value":"true","Type":"Boolean"},)"
        R"({"Key":"p","Value":"+7","Type":"UInt64"},{"Key":"x","Value":"nan","Type":"Double"},)"
        R"({"Key":"e","Type":"String"},{"Key":"m","Value":"-128","Type":"SByte"}]})");
    ASSERT_TRUE(parsed) << parsed.Error().Describe();
    Storage::SetEntries(std::make_shared<Storage::Entries>(std::move(*parsed)));
    // Whatever FromJson accepts must be readable by the matching getter and writable with the same
    // type, so none of these calls may throw.
    EXPECT_NO_THROW({
        EXPECT_EQ(Storage::GetShort("s"), 42);
        EXPECT_TRUE(Storage::GetBool("t"));
        EXPECT_EQ(Storage::GetULong("p"), 7u);
        EXPECT_TRUE(std::isnan(Storage::GetDouble("x")));
        EXPECT_EQ(Storage::GetString("e"), "");
        EXPECT_EQ(Storage::GetSByte("m"), -128);
        Storage::Set("s", std::int16_t{5});
        Storage::Set("e", "now set");
    });
    EXPECT_EQ(Storage::GetShort("s"), 5);
}

TEST_F(StorageTest, HandEditedValueTextGivesTheParserError) {
    auto entries = std::make_shared<Storage::Entries>();
    // Entries built by hand skip the checks made in FromJson, so SetEntries takes them and a bad
    // text surfaces only when it is read.
    for (auto [key, value, type] : {std::tuple{"i", "12abc", "Int32"}, std::tuple{"b", "yes", "Boolean"},
                                    std::tuple{"u", "300", "Byte"}, std::tuple{"f", "", "Single"},
                                    std::tuple{"ok", " 42 ", "Int16"}, std::tuple{"t", "true", "Boolean"}}) {
        entries->DataList.push_back(std::make_shared<Storage::Entry>(Storage::Entry{key, value, type}));
    }
    Storage::SetEntries(entries);
    EXPECT_THROW(Storage::GetInt("i"), std::invalid_argument);
    EXPECT_THROW(Storage::GetBool("b"), std::invalid_argument);
    // 300 is a proper number that is too large for a byte, hence out_of_range where unparsable
    // text gives invalid_argument.
    EXPECT_THROW(Storage::GetByte("u"), std::out_of_range);
    EXPECT_THROW(Storage::GetFloat("f"), std::invalid_argument);
    EXPECT_EQ(Storage::GetShort("ok"), 42);
    EXPECT_TRUE(Storage::GetBool("t"));
}

TEST_F(StorageTest, NullTextIsStoredEmpty) {
    // A std::string must not be built from a null pointer, so Set has to turn null into empty text
    // itself.
    Storage::Set("s", static_cast<const char*>(nullptr));
    EXPECT_EQ(Storage::GetString("s"), "");
}

}  // namespace
}  // namespace tavor
