// Feeds arbitrary bytes to the text-pack record reader (the decompressed
// stream; gzip is zlib's) in pieces chosen by the input, and checks what must
// hold for any input:
// - nothing crashes, throws, reads out of bounds or allocates without bound
//   (names and data are capped by the limits below);
// - how the bytes are cut into pieces changes nothing: the same records and
//   the same error come out as from the whole input at once;
// - every accepted name stays inside any folder it is joined to and holds
//   no "\"; every record's data is exactly its announced size;
// - a failure names its field and an offset inside the data.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "assets/text/pack/TextPackReader.h"
#include "platform/files/FileIo.h"

namespace {

using tavor::Result;
using tavor::ResultError;
using tavor::TextPackReader;

void Require(bool condition) {
    if (!condition) std::abort();
}

class Collect final : public tavor::TextPackSink {
public:
    Result<void> Begin(std::string_view name, std::uint32_t size) override {
        names.emplace_back(name);
        announced = size;
        received = 0;
        return {};
    }
    Result<void> Write(std::span<const std::uint8_t> bytes) override {
        received += bytes.size();
        checksum = checksum * 131 + bytes.size();
        for (const auto b : bytes) checksum = checksum * 31 + b;
        return {};
    }
    Result<void> End() override {
        Require(received == announced);
        return {};
    }

    std::vector<std::string> names;
    std::uint64_t announced = 0;
    std::uint64_t received = 0;
    std::uint64_t checksum = 0;
};

struct Outcome {
    std::vector<std::string> names;
    std::uint64_t checksum = 0;
    std::optional<ResultError> error;
    std::uint64_t offset = 0;
};

Outcome ReadAll(const std::uint8_t* data, std::size_t size, std::size_t piece) {
    std::size_t at = 0;
    tavor::TextPackLimits limits;
    limits.maxNameUnits = 256;
    limits.maxTotalBytes = 1 << 20;
    limits.maxRecords = 4096;
    TextPackReader reader(
        [&](std::span<std::uint8_t> into) -> Result<std::size_t> {
            const std::size_t n = std::min({into.size(), piece, size - at});
            std::memcpy(into.data(), data + at, n);
            at += n;
            return n;
        },
        limits);
    Collect sink;
    Outcome out;
    // Each record takes at least 8 bytes: one more call than that finds
    // the end or an error.
    for (std::size_t i = 0; i <= size / 8; ++i) {
        auto more = reader.Next(sink);
        if (!more) {
            out.error = more.Error();
            break;
        }
        Require(*more || i == reader.RecordCount());
        if (!*more) break;
        Require(i < size / 8);
    }
    out.names = sink.names;
    out.checksum = sink.checksum;
    out.offset = reader.Offset();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 13;
    ++data;
    --size;

    const Outcome whole = ReadAll(data, size, SIZE_MAX);
    const Outcome pieces = ReadAll(data, size, piece);
    Require(whole.names == pieces.names && whole.checksum == pieces.checksum);
    Require(whole.error.has_value() == pieces.error.has_value());
    if (whole.error) {
        Require(*whole.error == *pieces.error);
        Require(!whole.error->field.empty() && !whole.error->text.empty());
        Require(whole.error->offset.has_value() && *whole.error->offset <= size);
    } else {
        Require(whole.offset == size);  // a clean end consumed everything
    }
    for (const std::string& name : whole.names) {
        Require(name.find('\\') == std::string::npos);
        auto joined = tavor::platform::JoinInside("/texts", name);
        Require(joined.HasValue());
        Require(joined->lexically_normal().string().starts_with("/texts/"));
    }
    return 0;
}
