/*
 * Feeds hand-built packs to TextPackReader through an in-memory source and checks the records,
 * errors and offsets that come out. MemorySource supplies the bytes in pieces of a chosen size,
 * Next pushes one record at a time into a CollectSink, and ReadAll repeats Next until it reports
 * the end (false) or an error. The parameterised suite puts one bad record behind a good one and
 * expects the good one to survive. Several tests call Next again after a stop, since both the end
 * and an error must be lasting states of the reader.
 */
#include "assets/text/pack/TextPackReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "assets/text/pack/TextPackBytes.h"

namespace tavor {
namespace {

using test::PackRecord;

// The defaulted equality lets whole vectors of records be compared in one EXPECT_EQ.
struct Record {
    std::string name;
    std::string data;
    friend bool operator==(const Record&, const Record&) = default;
};

// Keeps what it is given; can be told to fail at one step.
class CollectSink final : public TextPackSink {
public:
    Result<void> Begin(std::string_view name, std::uint32_t size) override {
        // Refusing before the push leaves `records` without an entry for the refused name.
        if (failBegin) return MakeError(ResultCode::IoFailed, "refused by the sink");
        records.push_back({std::string(name), {}});
        announced.push_back(size);
        return {};
    }
    Result<void> Write(std::span<const std::uint8_t> bytes) override {
        // Data may come in several calls, so it is appended to the record opened last. Begin must
        // have succeeded first, as back() on an empty vector is undefined. A record stays here
        // with partial data if the stream breaks off after Begin.
        records.back().data.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return {};
    }
    Result<void> End() override { return {}; }

    std::vector<Record> records;
    std::vector<std::uint32_t> announced;
    bool failBegin = false;
};

// Hands out `bytes` at most `piece` bytes per call.
TextPackReader::Source MemorySource(std::string bytes, std::size_t piece = SIZE_MAX) {
    // The lambda is not mutable, so its position sits behind a shared pointer; copies of the
    // source then advance one common position.
    auto data = std::make_shared<std::string>(std::move(bytes));
    auto at = std::make_shared<std::size_t>(0);
    return [data, at, piece](std::span<std::uint8_t> into) -> Result<std::size_t> {
        // Once all bytes are handed out the remainder is 0, so the call returns 0, which stands
        // for the end of the stream. With 46 bytes and a piece of 5, a caller asking for at least
        // 5 each time gets nine calls of 5, then 1, then 0.
        const std::size_t n = std::min({into.size(), piece, data->size() - *at});
        std::memcpy(into.data(), data->data() + *at, n);
        *at += n;
        return n;
    };
}

// Reads every record; the first error, if any, in `error`.
std::vector<Record> ReadAll(TextPackReader& reader, std::optional<ResultError>& error) {
    CollectSink sink;
    // The bound keeps a reader that fails to report its end from hanging the test. A pack of more
    // than 1000 records would come back cut short without an error.
    for (int guard = 0; guard < 1000; ++guard) {
        auto more = reader.Next(sink);
        if (!more) {
            error = more.Error();
            break;
        }
        // The clean end leaves `error` as the caller passed it, so callers hand in an empty
        // optional.
        if (!*more) break;
    }
    return sink.records;
}

// Two records written byte by byte from the layout: "a\b.txt" holding "hi",
// and an empty "rev.txt".
const unsigned char kGolden[] = {
    0x07, 0x00, 0x00, 0x00,                                                                // N = 7
    'a', 0, '\\', 0, 'b', 0, '.', 0, 't', 0, 'x', 0, 't', 0,                               // a\b.txt
    0x02, 0x00, 0x00, 0x00, 'h', 'i',                                                      // S = 2, "hi"
    0x07, 0x00, 0x00, 0x00, 'r', 0, 'e', 0, 'v', 0, '.', 0, 't', 0, 'x', 0, 't', 0,        // rev.txt
    0x00, 0x00, 0x00, 0x00,                                                                // S = 0
};
// The size is passed explicitly because the bytes contain zeros, at which a plain C string would
// end. The total is 46: 24 for the first record (4 + 14 + 4 + 2) and 22 for the second (4 + 14 + 4
// + 0).
const std::string kGoldenBytes(reinterpret_cast<const char*>(kGolden), sizeof kGolden);

TEST(TextPackReaderTest, ReadsRecordsUntilTheCleanEndWhateverThePieceSize) {
    const std::vector<Record> expected = {{"a/b.txt", "hi"}, {"rev.txt", ""}};
    // A source may return fewer bytes than asked for. Pieces of 1 and 3 bytes cannot fill a 4-byte
    // length in one call, so the reader has to join several reads; SIZE_MAX sets no limit of its
    // own.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{5}, SIZE_MAX}) {
        SCOPED_TRACE(piece);
        TextPackReader reader(MemorySource(kGoldenBytes, piece));
        std::optional<ResultError> error;
        EXPECT_EQ(ReadAll(reader, error), expected);
        // The streamed message is evaluated only when the check fails, so an empty optional is not
        // dereferenced here.
        EXPECT_FALSE(error.has_value()) << error->Describe();
        EXPECT_EQ(reader.Offset(), kGoldenBytes.size());
        EXPECT_EQ(reader.RecordCount(), 2u);
        // The end stays the end.
        CollectSink sink;
        auto again = reader.Next(sink);
        ASSERT_TRUE(again);
        EXPECT_FALSE(*again);
    }
}

// Zero bytes where a record would start is a clean end, not a truncated record.
TEST(TextPackReaderTest, EmptyStreamHasNoRecords) {
    TextPackReader reader(MemorySource(""));
    CollectSink sink;
    auto more = reader.Next(sink);
    ASSERT_TRUE(more);
    EXPECT_FALSE(*more);
}

TEST(TextPackReaderTest, NamesBecomeUtf8AndLargeDataArrivesWhole) {
    std::string data(200 * 1024, '\0');
    // Since i * 31 alone repeats every 256 bytes, the i / 7 term stretches the repeat to 1792.
    // Pieces of 4093 bytes are no multiple of that, so swapped pieces would show up in the
    // comparison.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31 + i / 7);
    // Hangul, then an emoji as a surrogate pair.
    const std::u16string name = u"KR\\KRko/\uD55C\uAE00\U0001F600.bytes";
    TextPackReader reader(MemorySource(PackRecord(name, data), 4093));
    std::optional<ResultError> error;
    const auto records = ReadAll(reader, error);
    ASSERT_FALSE(error.has_value()) << error->Describe();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "KR/KRko/\xED\x95\x9C\xEA\xB8\x80\xF0\x9F\x98\x80.bytes");
    EXPECT_EQ(records[0].data, data);
}

// "." and empty components are dropped, whatever the separator.
TEST(TextPackReaderTest, DotAndEmptyComponentsAreDropped) {
    // Each record carries its expected name as its data, so the final loop can compare the two
    // without a second table. The last case shows that dots inside a longer component are kept:
    // "..a" and "b.." are ordinary names, unlike a bare "..".
    const std::pair<std::u16string, std::string> cases[] = {
        {u"./msRevisionNumber.txt", "msRevisionNumber.txt"},
        {u".\\KR\\KRko\\Base_Common.bytes", "KR/KRko/Base_Common.bytes"},
        {u"KR/./KRko/./Base_Common.bytes", "KR/KRko/Base_Common.bytes"},
        {u"KR//KRko\\\\x.bytes", "KR/KRko/x.bytes"},
        {u"KR/KRko/.", "KR/KRko"},
        {u"KR/", "KR"},
        {u"..a/b..", "..a/b.."},
    };
    std::string pack;
    for (const auto& [name, expected] : cases) pack += PackRecord(name, expected);
    TextPackReader reader(MemorySource(pack));
    std::optional<ResultError> error;
    const auto records = ReadAll(reader, error);
    ASSERT_FALSE(error.has_value()) << error->Describe();
    // Checked before the loop, which would pass without comparing anything if no records had
    // arrived.
    ASSERT_EQ(records.size(), std::size(cases));
    for (const auto& record : records) EXPECT_EQ(record.name, record.data);
}

// One bad record and the error it must cause. PrintTo makes gtest show the case name instead of
// dumping the raw bytes.
struct Refusal {
    const char* name;
    std::string bytes;  // after a valid first record
    ResultCode code;
    const char* field;
    friend void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
};

// Takes both lengths separately from the contents so that they can disagree or be negative, which
// PackRecord cannot produce because it derives them from its arguments.
std::string RawRecord(std::int32_t nameUnits, std::u16string_view units, std::int32_t size, std::string_view data) {
    std::string out;
    test::AppendI32(out, nameUnits);
    test::AppendUnits(out, units);
    test::AppendI32(out, size);
    out.append(data);
    return out;
}

class TextPackRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(TextPackRefusal, StopsWithFieldAndOffset) {
    const Refusal& c = GetParam();
    const std::string first = PackRecord("ok.txt", "fine");
    TextPackLimits limits;
    // The limits sit right at the edge of two cases. A name of 65 units is one too long. The first
    // record's "fine" uses 4 data bytes, so a further 997 makes 1001, one above the total,
    // although 997 alone would fit.
    limits.maxNameUnits = 64;
    limits.maxTotalBytes = 1000;
    TextPackReader reader(MemorySource(first + c.bytes), limits);
    std::optional<ResultError> error;
    const auto records = ReadAll(reader, error);
    ASSERT_EQ(records.size(), 1u);  // the good record came first; nothing of the bad one
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, c.code) << error->Describe();
    EXPECT_EQ(error->field, c.field);
    ASSERT_TRUE(error->offset.has_value());
    // Offsets count from the start of the stream, not of the record: the first record takes 24
    // bytes (4 + 12 + 4 + 4), so the error must lie at 24 or later.
    EXPECT_GE(*error->offset, first.size());
    EXPECT_LE(*error->offset, first.size() + c.bytes.size());
    // A stopped reader stays stopped with the same error.
    CollectSink sink;
    auto again = reader.Next(sink);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.Error(), *error);
}

// "HugeName" and "AboveTotal" declare lengths with no bytes behind them and still expect
// OutOfRange, so a length must be checked before its contents are read; otherwise they would end
// as Truncated. "NulUnit" passes a length of 3 because the literal would otherwise stop at the
// zero. "LoneSurrogate" splits its literal because the hex escape would take in the following "b"
// as another digit.
INSTANTIATE_TEST_SUITE_P(
    Records, TextPackRefusal,
    ::testing::Values(Refusal{"EmptyName", RawRecord(0, u"", 1, "x"), ResultCode::Malformed, "name"},
                      Refusal{"Absolute", PackRecord("/etc/passwd", "x"), ResultCode::Malformed, "name"},
                      Refusal{"AbsoluteBackslash", PackRecord("\\tmp\\x", "x"), ResultCode::Malformed, "name"},
                      Refusal{"DotDotFirst", PackRecord("..\\escape.txt", "x"), ResultCode::Malformed, "name"},
                      Refusal{"DotDotInside", PackRecord("KR/../../x", "x"), ResultCode::Malformed, "name"},
                      Refusal{"DotDotLast", PackRecord("KR/..", "x"), ResultCode::Malformed, "name"},
                      Refusal{"DotDotAfterDot", PackRecord(".\\..\\x", "x"), ResultCode::Malformed, "name"},
                      // Names that are nothing once their "." parts go.
                      Refusal{"DotAlone", PackRecord(".", "x"), ResultCode::Malformed, "name"},
                      Refusal{"DotsAndSlashes", PackRecord("././/", "x"), ResultCode::Malformed, "name"},
                      Refusal{"NulUnit", PackRecord(std::u16string(u"a\0b", 3), "x"), ResultCode::Malformed, "name"},
                      Refusal{"LoneSurrogate", PackRecord(u"a\xD800" u"b", "x"), ResultCode::Malformed, "name"},
                      Refusal{"NegativeNameLength", RawRecord(-1, u"", 0, ""), ResultCode::OutOfRange, "name length"},
                      Refusal{"NegativeSize", RawRecord(1, u"a", -5, "xxxxx"), ResultCode::OutOfRange, "data size"},
                      Refusal{"MinimumSize", RawRecord(1, u"a", INT32_MIN, ""), ResultCode::OutOfRange, "data size"},
                      Refusal{"LongName", PackRecord(std::string(65, 'n'), "x"), ResultCode::OutOfRange,
                              "name length"},
                      Refusal{"HugeName", RawRecord(INT32_MAX, u"", 0, ""), ResultCode::OutOfRange, "name length"},
                      Refusal{"AboveTotal", RawRecord(1, u"a", 997, ""), ResultCode::OutOfRange, "data size"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST(TextPackReaderTest, EveryCutInsideARecordIsTruncatedAndEveryCutBetweenRecordsEndsCleanly) {
    const std::string pack = kGoldenBytes;
    const std::size_t boundary = 4 + 14 + 4 + 2;  // end of the first record
    for (std::size_t cut = 0; cut < pack.size(); ++cut) {
        SCOPED_TRACE(cut);
        // Pieces of 2 bytes make each 4-byte length need at least two reads, so a cut can fall
        // between them.
        TextPackReader reader(MemorySource(pack.substr(0, cut), 2));
        std::optional<ResultError> error;
        const auto records = ReadAll(reader, error);
        if (cut == 0 || cut == boundary) {
            EXPECT_FALSE(error.has_value()) << error->Describe();
            EXPECT_EQ(records.size(), cut == 0 ? 0u : 1u);
            continue;
        }
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code, ResultCode::Truncated);
        const std::size_t start = cut < boundary ? 0 : boundary;
        const std::size_t into = cut - start;
        // Both names have 7 units, so the same limits serve either record: length up to 4, name up
        // to 18, size up to 22. A cut at 30 is 6 bytes into the second record and falls in "name".
        // The second record has no data, so "data" comes up only for cuts 22 and 23.
        const char* field = into < 4 ? "name length" : into < 18 ? "name" : into < 22 ? "data size" : "data";
        EXPECT_EQ(error->field, field);
        ASSERT_TRUE(error->offset.has_value());
        EXPECT_LE(*error->offset, cut);
    }
}

TEST(TextPackReaderTest, RecordCountIsBounded) {
    TextPackLimits limits;
    limits.maxRecords = 2;
    TextPackReader reader(MemorySource(test::PackRecords({{"a", "1"}, {"b", "2"}, {"c", "3"}})), limits);
    std::optional<ResultError> error;
    // The two records within the limit are still delivered; the error comes with the third.
    EXPECT_EQ(ReadAll(reader, error).size(), 2u);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, ResultCode::OutOfRange);
    EXPECT_EQ(error->field, "record");
}

TEST(TextPackReaderTest, SinkAndSourceErrorsStopTheReader) {
    {
        TextPackReader reader(MemorySource(kGoldenBytes));
        CollectSink sink;
        sink.failBegin = true;
        auto more = reader.Next(sink);
        ASSERT_FALSE(more);
        EXPECT_EQ(more.Error().text, "refused by the sink");
    }
    {
        int calls = 0;
        // The field and offset set by the source must come through Next unchanged, so that a fault
        // in the compressed layer is not reported as one in a record.
        TextPackReader reader([&](std::span<std::uint8_t>) -> Result<std::size_t> {
            ++calls;
            return MakeError(ResultCode::Malformed, "bad block", "gzip", 17);
        });
        CollectSink sink;
        auto more = reader.Next(sink);
        ASSERT_FALSE(more);
        EXPECT_EQ(more.Error().field, "gzip");
        EXPECT_EQ(more.Error().offset, 17u);
        EXPECT_FALSE(reader.Next(sink));
        EXPECT_EQ(calls, 1);  // the stored error, not another read
    }
}

}  // namespace
}  // namespace tavor
