/*
 * Checks how the reader splits text into rows and cells, and how it reports bad quoting. ReadRow
 * has three outcomes: an error, a row, or success without a row at the end of the text. The
 * table-driven cases cover valid texts through ReadAll, and the single tests cover errors, line
 * counting and random bytes.
 */
#include "app/master/CsvReader.h"

#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavor {
namespace {

using Rows = std::vector<CsvReader::Row>;

Rows ReadAll(std::string_view text) {
    CsvReader reader(text);
    Rows rows;
    while (true) {
        auto row = reader.ReadRow();
        EXPECT_TRUE(row) << row.Error().Describe();
        // Stops on an error as well as at the end; an error is also recorded as a test failure
        // above.
        if (!row || !*row) return rows;
        rows.push_back(std::move(**row));
    }
}

struct ReadCase {
    const char* name;
    std::string text;
    Rows rows;
    // Makes failure messages print the case name instead of the raw structure.
    friend void PrintTo(const ReadCase& row, std::ostream* os) { *os << row.name; }
};

class CsvReaderRowsTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CsvReaderRowsTest, ReadsRows) { EXPECT_EQ(ReadAll(GetParam().text), GetParam().rows); }

// A final line end adds no extra row, while a blank line in the middle gives a row with no cells.
// A quote is special at the start of a cell but plain text later in it.
INSTANTIATE_TEST_SUITE_P(
    Texts, CsvReaderRowsTest,
    ::testing::Values(
        ReadCase{"empty", "", {}},
        ReadCase{"one_row_no_line_end", "a,b", {{"a", "b"}}},
        ReadCase{"line_ends", "a\nb\r\nc\rd\n", {{"a"}, {"b"}, {"c"}, {"d"}}},
        ReadCase{"blank_line_is_a_row_without_cells", "a\n\nb", {{"a"}, {}, {"b"}}},
        ReadCase{"empty_cells", ",x,\n", {{"", "x", ""}}},
        ReadCase{"quoted", "\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\"\n", {{"a,b", "say \"hi\"", "two\nlines"}}},
        ReadCase{"quote_inside_plain_cell", "a\"b,c", {{"a\"b", "c"}}},
        ReadCase{"empty_quoted_cell", "\"\",x", {{"", "x"}}},
        ReadCase{"byte_order_mark", "\xEF\xBB\xBFkey,1", {{"key", "1"}}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(CsvReaderTest, BadQuotingIsAnErrorWithLineAndOffsetAndEndsTheRows) {
    CsvReader unclosed("a\nb,\"open\nstill open");
    ASSERT_TRUE(unclosed.ReadRow());
    const auto error = unclosed.ReadRow();
    ASSERT_FALSE(error);
    EXPECT_EQ(error.Error().code, ResultCode::Truncated);
    EXPECT_EQ(error.Error().field, "line 2");
    // Offset 4 is the opening quote, after a, the line end, b and the comma; the error points
    // there, not at the end of the text.
    EXPECT_EQ(error.Error().offset, 4u);
    // After an error the reader reports the end instead of resuming inside the broken cell.
    const auto after = unclosed.ReadRow();
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->has_value());

    CsvReader trailing("\"x\"y,z");
    const auto bad = trailing.ReadRow();
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.Error().code, ResultCode::Malformed);
    // Offset 3 is the y, the first byte after the closing quote that is neither a comma nor a line
    // end.
    EXPECT_EQ(bad.Error().offset, 3u);
}

TEST(CsvReaderTest, LinesCountQuotedLineEnds) {
    CsvReader reader("\"a\r\nb\",c\nd");
    ASSERT_TRUE(reader.ReadRow());
    // Counting starts at 1; the quoted CR LF adds one line, not two, and the line end after c adds
    // another.
    EXPECT_EQ(reader.Line(), 3u);
}

// Arbitrary bytes: every call returns, rows end, and the cells hold no more
// bytes than the text.
TEST(CsvReaderTest, ArbitraryBytesNeverCrashOrLoop) {
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(7);
    // Mostly separators, quotes, line ends and byte order mark bytes, so that short random texts
    // often hit the special cases.
    const std::string alphabet = "a,\"\r\n\xEF\xBB\xBF ";
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 64, '\0');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        CsvReader reader(text);
        std::size_t cellBytes = 0;
        std::size_t rows = 0;
        while (true) {
            auto row = reader.ReadRow();
            if (!row) {
                EXPECT_LE(row.Error().offset.value_or(0), text.size());
                break;
            }
            if (!*row) break;
            for (const auto& cell : **row) cellBytes += cell.size();
            // Each row must use up at least one byte, so a higher count means the reader is no
            // longer advancing; the assertion then ends the loop.
            ASSERT_LE(++rows, text.size()) << "more rows than bytes";
        }
        EXPECT_LE(cellBytes, text.size());
    }
}

}  // namespace
}  // namespace tavor
