// Feeds arbitrary bytes to the frame splitter in chunks chosen by the input,
// and checks what must hold for any input:
// - nothing crashes, throws or reads out of bounds;
// - the buffer never holds more than one incomplete frame plus one chunk;
// - how the bytes are cut into chunks changes nothing: the same frames and
//   errors (field, text and stream offset) come out, in the same order, as
//   from one whole-input chunk, and every error names a field and an offset;
// - every decoded frame can be asked for its multi-message parts and move
//   service id without failing loudly;
// - the header decode gives what the general protobuf parse gives for the
//   input's first up to 255 bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "QuietProtobufLog.h"
#include "realtime/LogRedactor.h"
#include "realtime/wire/Header.h"
#include "realtime/wire/PacketHelper.h"
#include "realtime/wire/InternalPacketParser.h"

namespace {

using Skarn::Network::InternalPacket;
using Skarn::Network::InternalPacketParser;

constexpr std::size_t kMaxFrame = InternalPacketParser::kPrefixSize + 255 + 65535;

struct Outcome {
    std::vector<std::string> bodies;
    std::vector<std::int32_t> seqs;
    std::vector<tavor::ResultError> errors;
};

Outcome Drain(InternalPacketParser& parser) {
    Outcome out;
    InternalPacket m;
    while (parser.GetMessage(m)) {
        out.bodies.push_back(m.getBytes());
        out.seqs.push_back(m.Seq());
        if (auto parts = m.GetMultiMessages()) {
            for (auto& part : *parts) (void)Skarn::LogRedactor::ToLogText(part.getPacket());
        }
        (void)m.getPrevServiceIdIfMoveService();
        (void)Skarn::LogRedactor::ToLogText(m.getPacket());
    }
    tavor::ResultError e;
    while (parser.GetProtocolError(e)) {
        if (e.field.empty() || !e.offset) std::abort();
        out.errors.push_back(e);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tavor::fuzz::SilenceProtobufLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // First byte seeds the chunk sizes; the rest is the stream.
    const std::uint8_t seed = data[0];
    const std::uint8_t* stream = data + 1;
    const std::size_t n = size - 1;

    {
        const std::string_view head(reinterpret_cast<const char*>(stream), std::min<std::size_t>(n, 255));
        Skarn::Network::Header::WireHeader direct;
        Skarn::Network::Header::WireHeader general;
        const bool ok = Skarn::Network::Header::Parse(head, direct);
        if (ok != Skarn::PacketHelper::Parse(head, general)) std::abort();
        if (ok && direct.SerializeAsString() != general.SerializeAsString()) std::abort();
    }

    InternalPacketParser whole;
    (void)whole.Receive(stream, 0, n);  // the errors are drained below
    if (whole.BufferedBytes() >= kMaxFrame) std::abort();
    const Outcome expected = Drain(whole);

    InternalPacketParser chunked;
    std::size_t pos = 0;
    std::size_t step = static_cast<std::size_t>(seed % 17) + 1;
    while (pos < n) {
        const std::size_t len = std::min(step, n - pos);
        (void)chunked.Receive(stream, pos, len);
        if (chunked.BufferedBytes() >= kMaxFrame + len) std::abort();
        pos += len;
        step = (step * 7 + seed) % 61 + 1;
    }
    const Outcome got = Drain(chunked);
    if (got.bodies != expected.bodies || got.seqs != expected.seqs || got.errors != expected.errors) std::abort();
    if (chunked.BufferedBytes() != whole.BufferedBytes()) std::abort();
    return 0;
}
