/*
 * Writes a sample project and reads it back, then damages either the sample or its bytes and
 * checks which field is blamed. The byte edits find their target through the section table and the
 * lengths of the sample's first names, so they depend on what Sample returns.
 */
#include "assets/text/qir/QirProject.h"

#include <gtest/gtest.h>

namespace tavor::qir {
namespace {

// Keep "speaker" and "System" first in their tables: later tests add up their 7 and 6 bytes to
// find positions in the file. A tag without parameters and a list with items are included so that
// empty and filled inner lists are both exercised.
QirProject Sample() {
    QirProject p;
    p.colors = {{"Red", {255, 0, 0, 255}}, {"Glass", {10, 20, 30, 40}}};
    p.contents = {"Base_Error", "Popup_Login"};
    p.attributes = {{"speaker", LibqirType::String, 0, {}}, {"mood", LibqirType::List, 4, {"calm", "angry"}}};
    p.tagGroups = {{"System", {{"Size", {{"percent", LibqirType::U16, {}}}}, {"PageBreak", {}}}},
                   {"Number", {{"Count", {{"var", LibqirType::U16, {}}, {"kind", LibqirType::List, {"a", "b"}}}}}}};
    p.styles = {{"Default", 600, 3, 1, 2}};
    return p;
}

TEST(QirProjectTest, RoundTripsEveryTable) {
    const auto bytes = WriteQirProject(Sample());
    ASSERT_TRUE(bytes) << bytes.Error().Describe();
    const auto back = ReadQirProject(*bytes);
    ASSERT_TRUE(back) << back.Error().Describe();
    EXPECT_TRUE(back->SameTables(Sample()));
    // There is one section per table: colours, contents, attributes, tag groups and styles.
    EXPECT_EQ(back->sections.size(), 5u);
}

TEST(QirProjectTest, MissingTablesReadEmpty) {
    // Header only: no sections.
    const std::vector<std::uint8_t> bytes = {'T', 'Q', 'P', 'J', 1, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0};
    const auto p = ReadQirProject(bytes);
    ASSERT_TRUE(p) << p.Error().Describe();
    // An absent section is not an error; its table compares equal to that of a default project.
    EXPECT_TRUE(p->SameTables(QirProject{}));
}

TEST(QirProjectTest, BadTypeAndBadNamesAreRefused) {
    auto p = Sample();
    p.tagGroups[1].tags[0].params[1].type = LibqirType{12};
    EXPECT_EQ(WriteQirProject(p).Error().field, "tagGroups[1].tags[0].params[1].type");

    p = Sample();
    // The explicit length 3 keeps the zero byte inside the string, and the writer refuses such a
    // name.
    p.attributes[1].items[1] = std::string("a\0b", 3);
    EXPECT_EQ(WriteQirProject(p).Error().field, "attributes[1].items[1]");

    // A type byte that names no type, in the file.
    auto bytes = *WriteQirProject(Sample());
    const auto sections = *ReadQirSections(bytes, QirFileKind::Project);
    const auto* attr = FindSection(sections, kProjectAttributeSection);
    // count (4), name "speaker" (2 + 7), then the type.
    const std::size_t typeAt = attr->offset + 4 + 2 + 7;
    bytes[typeAt] = 77;
    const auto read = ReadQirProject(bytes);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.Error().field, "ATTR.attributes[0].type");
    EXPECT_EQ(read.Error().offset, typeAt);
}

TEST(QirProjectTest, NestedCountsCannotOutgrowTheFile) {
    auto bytes = *WriteQirProject(Sample());
    const auto sections = *ReadQirSections(bytes, QirFileKind::Project);
    const auto* tags = FindSection(sections, kProjectTagSection);
    // The first group's tag count (after the group count and "System").
    const std::size_t at = tags->offset + 4 + 2 + 6;
    // This is the high byte of the little-endian count, so 2 tags become 0x10000002, over 268
    // million. The count must be refused against the bytes that are left, before anything is sized
    // by it.
    bytes[at + 3] = 0x10;
    const auto read = ReadQirProject(bytes);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.Error().field, "TAGS.tagGroups[0].tags");
    EXPECT_EQ(read.Error().code, ResultCode::OutOfRange);
}

}  // namespace
}  // namespace tavor::qir
