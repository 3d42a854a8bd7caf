// Throughput of the realtime frame codec, against the floor of copying the
// same bytes (memcpy) and of LZ4-decompressing the same bodies; the ratios
// (vs_memcpy, vs_lz4: split time over reference time) are measured side by
// side (BenchRatio.h).
#include <benchmark/benchmark.h>
#include <lz4.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "base.pb.h"
#include "realtime/wire/FrameWriter.h"
#include "realtime/wire/InternalPacketParser.h"
#include "realtime/wire/Lz4Block.h"

namespace {

namespace proto = com::velgrin::skarn::common::protocol;
using Skarn::Lz4Block;
using Skarn::Network::FrameWriter;
using Skarn::Network::InternalPacket;
using Skarn::Network::InternalPacketParser;

constexpr std::size_t kStreamBytes = 1 << 20;

// Compressible, game-like body: repeated protobuf-ish records.
std::string Body(std::size_t size) {
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; out.size() < size; ++i) {
        out += "\x0a\x08player";
        out += static_cast<char>('0' + i % 10);
        out += "\x10";
        out += static_cast<char>(i & 0x7F);
    }
    out.resize(size);
    return out;
}

proto::Header Head(std::int32_t seq, std::int32_t uncompressed = 0) {
    proto::Header h;
    h.set_desc_id(3);
    h.set_msg_index(17);
    h.set_service_id(2);
    h.set_seq(seq);
    h.set_uncompress_size(uncompressed);
    return h;
}

// About 1 MiB of frames with bodies of `bodySize` bytes.
std::string Stream(std::size_t bodySize, bool compressed) {
    const std::string body = Body(bodySize);
    const std::string packed = Lz4Block::Compress(body);
    std::string out;
    for (std::int32_t seq = 1; out.size() < kStreamBytes; ++seq) {
        if (compressed) {
            FrameWriter::AppendFrame(out, Head(seq, static_cast<std::int32_t>(body.size())), packed);
        } else {
            FrameWriter::AppendFrame(out, Head(seq), body);
        }
    }
    return out;
}

void BM_FrameWrite(benchmark::State& state) {
    const std::string body = Body(static_cast<std::size_t>(state.range(0)));
    std::int32_t seq = 0;
    for (auto _ : state) {
        auto frame = FrameWriter::Encode(body, 3, 17, 2, "", 20, 2, 0, ++seq);
        benchmark::DoNotOptimize(frame.bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(body.size() + 3 + 12));
}

// Splits a stream read by read, taking the frames of each read before the
// next (a consumer that keeps pace, reading into one packet), the way a
// connection's parser lives through a long stream.
class StreamSplitter {
public:
    StreamSplitter(const std::string& stream, std::size_t chunk)
        : bytes(reinterpret_cast<const std::uint8_t*>(stream.data())), size(stream.size()), chunk(chunk) {}

    // One pass over the stream; the number of frames taken.
    std::size_t Pass() {
        std::size_t frames = 0;
        for (std::size_t pos = 0; pos < size; pos += chunk) {
            benchmark::DoNotOptimize(parser.Receive(bytes, pos, std::min(chunk, size - pos)));
            while (parser.GetMessage(m)) {
                benchmark::DoNotOptimize(m.getBytes().data());
                ++frames;
            }
        }
        return frames;
    }

private:
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t chunk;
    InternalPacketParser parser;
    InternalPacket m;
};

// Where each frame's body lies in a stream of whole frames, with the size its
// header announces.
struct BodySpan {
    const char* data;
    int size;
    int uncompressed;
};

std::vector<BodySpan> Bodies(const std::string& stream) {
    std::vector<BodySpan> out;
    for (std::size_t pos = 0; pos + 3 <= stream.size();) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(stream.data() + pos);
        const std::size_t h = p[0];
        const std::size_t b = (static_cast<std::size_t>(p[1]) << 8) | p[2];
        proto::Header header;
        header.ParseFromArray(stream.data() + pos + 3, static_cast<int>(h));
        out.push_back({stream.data() + pos + 3 + h, static_cast<int>(b), header.uncompress_size()});
        pos += 3 + h + b;
    }
    return out;
}

void Split(benchmark::State& state, bool compressed) {
    const std::string stream = Stream(static_cast<std::size_t>(state.range(0)), compressed);
    StreamSplitter splitter(stream, static_cast<std::size_t>(state.range(1)));
    std::size_t frames = 0;
    for (auto _ : state) frames += splitter.Pass();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);

    auto split = [&] { benchmark::DoNotOptimize(splitter.Pass()); };
    if (!compressed) {
        std::vector<char> dst(stream.size());
        auto copy = [&] {
            std::memcpy(dst.data(), stream.data(), stream.size());
            benchmark::ClobberMemory();
        };
        tavor::bench::SetRatioCounter(state, "vs_memcpy", split, copy);
        return;
    }
    // Raw block decompression of the same bodies into one buffer.
    const std::vector<BodySpan> bodies = Bodies(stream);
    std::vector<char> plain(static_cast<std::size_t>(state.range(0)));
    auto decompress = [&] {
        for (const BodySpan& b : bodies) {
            benchmark::DoNotOptimize(LZ4_decompress_safe(b.data, plain.data(), b.size, b.uncompressed));
        }
        benchmark::ClobberMemory();
    };
    tavor::bench::SetRatioCounter(state, "vs_lz4", split, decompress);
}

void BM_FrameSplit(benchmark::State& state) { Split(state, false); }
void BM_FrameSplitLz4(benchmark::State& state) { Split(state, true); }

void BM_Memcpy(benchmark::State& state) {
    const std::string stream = Stream(static_cast<std::size_t>(state.range(0)), false);
    std::vector<char> dst(stream.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), stream.data(), stream.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
}

// Raw LZ4 decompression of the same bodies the compressed split handles,
// counted in the stream's bytes like the split.
void BM_Lz4Decompress(benchmark::State& state) {
    const std::string stream = Stream(static_cast<std::size_t>(state.range(0)), true);
    const std::vector<BodySpan> bodies = Bodies(stream);
    std::vector<char> plain(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        for (const BodySpan& b : bodies) {
            benchmark::DoNotOptimize(LZ4_decompress_safe(b.data, plain.data(), b.size, b.uncompressed));
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
}

}  // namespace

BENCHMARK(BM_FrameWrite)->Arg(64)->Arg(1024)->Arg(16384);
BENCHMARK(BM_FrameSplit)->Args({64, 4096})->Args({1024, 4096})->Args({16384, 4096})->Args({1024, 1})->Args({1024, 65536});
BENCHMARK(BM_FrameSplitLz4)->Args({1024, 4096})->Args({16384, 4096});
BENCHMARK(BM_Memcpy)->Arg(1024);
BENCHMARK(BM_Lz4Decompress)->Arg(1024)->Arg(16384);
BENCHMARK_MAIN();
