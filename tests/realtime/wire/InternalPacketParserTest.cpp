/*
 * Feeds byte streams to InternalPacketParser and checks the packets that come out. Receive takes a
 * chunk of any size, queues each frame it completes and keeps the bytes of an unfinished one for
 * the next call; GetMessage then hands the packets out in order. A frame with bad contents makes
 * Receive fail and puts an error in a queue of its own, read by GetProtocolError, while the frames
 * around it still arrive. Most frames are built with FrameWriter, and a few are written by hand so
 * that the layout is not checked only against the writer.
 */
#include "realtime/wire/InternalPacketParser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "base.pb.h"
#include "realtime/wire/FrameWriter.h"
#include "realtime/wire/Lz4Block.h"
#include "realtime/wire/PacketHelper.h"
#include "realtime/wire/WireBytes.h"

namespace Skarn::Network {
namespace {

namespace proto = com::velgrin::skarn::common::protocol;

using Skarn::test::Bytes;

std::string Frame(const proto::Header& header, std::string_view body) {
    std::string out;
    FrameWriter::AppendFrame(out, header, body);
    return out;
}

proto::Header MakeHeader(std::int32_t descId, std::int32_t msgIndex, std::int32_t seq) {
    proto::Header h;
    h.set_desc_id(descId);
    h.set_msg_index(msgIndex);
    h.set_seq(seq);
    return h;
}

// Each test gets a new fixture and so an empty parser; tests that loop over many streams create
// their own parser for each one.
class InternalPacketParserTest : public ::testing::Test {
protected:
    // Reduces the result to success or failure; a test that needs the error details calls Receive
    // itself.
    bool Feed(std::string_view bytes) {
        return static_cast<bool>(parser.Receive(reinterpret_cast<const std::uint8_t*>(bytes.data()), 0, bytes.size()));
    }
    // Takes packets until the queue is empty. The same packet is moved from and then filled again,
    // which relies on GetMessage setting every part of it.
    std::vector<InternalPacket> Drain() {
        std::vector<InternalPacket> out;
        InternalPacket p;
        while (parser.GetMessage(p)) out.push_back(std::move(p));
        return out;
    }
    InternalPacketParser parser;
};

TEST_F(InternalPacketParserTest, ParsesHandWrittenFrame) {
    // Header {desc_id: 5, msg_index: 3, seq: 9, error_code: 1}, body "\x08\x01".
    const std::string frame = Bytes({0x08, 0x00, 0x02, 0x08, 0x05, 0x10, 0x03, 0x28, 0x09, 0x40, 0x01, 0x08, 0x01});
    EXPECT_TRUE(Feed(frame));
    auto got = Drain();
    ASSERT_EQ(got.size(), 1u);
    // The descriptor id must be readable from the header and from the packet alike.
    EXPECT_EQ(got[0].getHeader().DescId(), 5);
    EXPECT_EQ(got[0].getPacket().GetDescId(), 5);
    EXPECT_EQ(got[0].getPacket().GetMsgIndex(), 3);
    EXPECT_EQ(got[0].Seq(), 9);
    EXPECT_EQ(got[0].GetHeaderErrorCode(), Defines::ErrorCode::SYSTEM_ERROR);
    EXPECT_EQ(got[0].getBytes(), Bytes({0x08, 0x01}));
    EXPECT_EQ(parser.BufferedBytes(), 0u);
}

TEST_F(InternalPacketParserTest, HeaderFieldsTheSchemaDoesNotKnowAreDropped) {
    // Header {desc_id: 5, field 15: 7}, empty body.
    EXPECT_TRUE(Feed(Bytes({0x04, 0x00, 0x00, 0x08, 0x05, 0x78, 0x07})));
    auto got = Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].getHeader().DescId(), 5);
    // Written back, the header has only desc_id, so field 15 (tag 0x78) was not kept as an unknown
    // field.
    EXPECT_EQ(got[0].getHeader().BaseHeader().SerializeAsString(), Bytes({0x08, 0x05}));
}

TEST_F(InternalPacketParserTest, OneBytePerChunkYieldsTheFrameOnItsLastByte) {
    const std::string body(300, 'q');  // two-byte body length
    const std::string frame = Frame(MakeHeader(-2, 10, 42), body);
    // The frame is 3 + 15 + 300 = 318 bytes, so 317 single-byte chunks must yield nothing. One of
    // the cuts falls between the two bytes of the body length, 0x01 and 0x2C.
    for (std::size_t i = 0; i + 1 < frame.size(); ++i) {
        ASSERT_TRUE(Feed(frame.substr(i, 1)));
        ASSERT_EQ(parser.PendingMessages(), 0u) << "frame yielded early at byte " << i;
    }
    ASSERT_TRUE(Feed(frame.substr(frame.size() - 1)));
    auto got = Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Seq(), 42);
    EXPECT_EQ(got[0].getPacket().GetMsgIndex(), 10);
    EXPECT_EQ(got[0].getBytes(), body);
    EXPECT_EQ(parser.BufferedBytes(), 0u);
}

// The first frame has no body, so the second one's prefix follows directly after the first header.
TEST_F(InternalPacketParserTest, TwoFramesInOneChunkYieldTwoInOrder) {
    const std::string stream = Frame(MakeHeader(-2, 3, 1), "") + Frame(MakeHeader(-2, 4, 2), "pong");
    EXPECT_TRUE(Feed(stream));
    auto got = Drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].Seq(), 1);
    EXPECT_EQ(got[0].getBytes(), "");
    EXPECT_EQ(got[1].Seq(), 2);
    EXPECT_EQ(got[1].getBytes(), "pong");
}

TEST_F(InternalPacketParserTest, ChunksSplittingEveryBoundaryKeepFramesWhole) {
    // Three frames cut at every possible pair of points, including inside the
    // 3-byte prefix and exactly on frame boundaries.
    const std::string stream =
        Frame(MakeHeader(1, 1, 1), "aa") + Frame(proto::Header(), "") + Frame(MakeHeader(1, 2, 3), "ccc");
    // The stream is 11 + 3 + 12 = 26 bytes, which gives 378 pairs of cuts. Equal cuts, or cuts at
    // either end, make empty chunks, and Receive must accept those too.
    for (std::size_t a = 0; a <= stream.size(); ++a) {
        for (std::size_t b = a; b <= stream.size(); ++b) {
            InternalPacketParser p;
            auto feed = [&](std::size_t from, std::size_t to) {
                // The pointer stays at the start of the stream and the offset selects the chunk,
                // so offsets other than zero are covered as well.
                EXPECT_TRUE(p.Receive(reinterpret_cast<const std::uint8_t*>(stream.data()), from, to - from));
            };
            feed(0, a);
            feed(a, b);
            feed(b, stream.size());
            std::vector<std::string> bodies;
            std::vector<int> seqs;
            InternalPacket m;
            while (p.GetMessage(m)) {
                bodies.push_back(m.getBytes());
                seqs.push_back(m.Seq());
            }
            ASSERT_EQ(bodies, (std::vector<std::string>{"aa", "", "ccc"})) << "cuts " << a << "," << b;
            // The middle frame is three zero bytes, a frame in its own right with seq 0, and must
            // not be passed over as padding.
            ASSERT_EQ(seqs, (std::vector<int>{1, 0, 3}));
            ASSERT_EQ(p.BufferedBytes(), 0u);
        }
    }
}

TEST_F(InternalPacketParserTest, PrefixCutShortWaitsForMore) {
    const std::string frame = Frame(MakeHeader(-2, 3, 5), "x");
    // Two bytes give the header length but only half of the body length, so the parser has to hold
    // them until the third arrives.
    EXPECT_TRUE(Feed(frame.substr(0, 2)));
    EXPECT_EQ(parser.PendingMessages(), 0u);
    EXPECT_EQ(parser.BufferedBytes(), 2u);
    EXPECT_TRUE(Feed(frame.substr(2)));
    EXPECT_EQ(Drain().size(), 1u);
}

TEST_F(InternalPacketParserTest, EmptyHeaderGivesDefaults) {
    EXPECT_TRUE(Feed(Bytes({0x00, 0x00, 0x01, 0x7A})));
    auto got = Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].getPacket().GetDescId(), 0);
    EXPECT_EQ(got[0].getPacket().GetMsgIndex(), 0);
    EXPECT_EQ(got[0].Seq(), 0);
    EXPECT_EQ(got[0].GetHeaderErrorCode(), Defines::ErrorCode::SUCCESS);
    EXPECT_EQ(got[0].getBytes(), "z");
}

TEST_F(InternalPacketParserTest, CompressedBodyIsDecompressedOnReceipt) {
    proto::MultiMessage multi;
    for (int i = 0; i < 50; ++i) {
        auto* p = multi.add_payload();
        p->set_desc_id(1);
        p->set_msg_index(i);
        p->set_data(std::string(40, static_cast<char>('a' + i % 26)));
    }
    const std::string plain = multi.SerializeAsString();
    const std::string packed = Lz4Block::Compress(plain);
    // Makes sure the body really shrank, so that the plain text read back below can only come from
    // decompression.
    ASSERT_LT(packed.size(), plain.size());
    auto header = MakeHeader(-2, 2, 11);
    header.set_uncompress_size(static_cast<std::int32_t>(plain.size()));

    EXPECT_TRUE(Feed(Frame(header, packed)));
    auto got = Drain();
    ASSERT_EQ(got.size(), 1u);
    // The packet no longer counts as compressed, so GetMessage can parse its bytes as they are.
    EXPECT_FALSE(got[0].getPacket().isCompress());
    EXPECT_EQ(got[0].getBytes(), plain);
    auto parsed = PacketHelper::GetMessage<proto::MultiMessage>(got[0].getPacket());
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->payload_size(), 50);
    EXPECT_EQ(parsed->payload(49).msg_index(), 49);
}

// A frame whose lengths are right but whose contents are not, with the error expected for it. The
// right lengths are what let the parser find the next frame.
struct BadFrameCase {
    const char* name;
    std::string frame;
    tavor::ResultCode code;
    const char* field;
    // Where the failing part starts within the bad frame: its header (after
    // the 3-byte prefix) or its body (after the header).
    bool atBody;
};

std::vector<BadFrameCase> BadFrames() {
    const std::string plain(1000, 'p');
    const std::string packed = Lz4Block::Compress(plain);
    // Builds a header announcing the given size, whether true or not; the packed text really
    // unpacks to 1000 bytes.
    auto announcing = [&](std::int32_t size) {
        auto h = MakeHeader(-2, 2, 7);
        h.set_uncompress_size(size);
        return h;
    };
    // In the first case the varint runs past the two-byte header, and the body byte 0x41 would end
    // it neatly, so a parse that read beyond the header would wrongly succeed. In the last case
    // the body is sound and the announced size alone is refused, which is why the error points at
    // the header.
    return {
        // Header bytes are a varint that never ends.
        {"header cut short", Bytes({0x02, 0x00, 0x01, 0x08, 0xFF, 0x41}), tavor::ResultCode::Malformed, "header", false},
        // Field 1 with wire type 7, which does not exist.
        {"header bad wire type", Bytes({0x01, 0x00, 0x00, 0x0F}), tavor::ResultCode::Malformed, "header", false},
        {"lz4 announces more", Frame(announcing(1001), packed), tavor::ResultCode::Malformed, "body", true},
        {"lz4 announces less", Frame(announcing(999), packed), tavor::ResultCode::Malformed, "body", true},
        {"lz4 garbage", Frame(announcing(1000), std::string(20, '\xF0')), tavor::ResultCode::Malformed, "body", true},
        {"lz4 empty body", Frame(announcing(10), ""), tavor::ResultCode::Malformed, "body", true},
        {"size over cap", Frame(announcing(Lz4Block::kMaxUncompressedSize + 1), packed), tavor::ResultCode::OutOfRange,
         "uncompress_size", false},
    };
}

// Each bad frame sits between two good ones in a single chunk. The call fails as a whole, yet both
// neighbours are delivered and no bytes stay buffered.
TEST_F(InternalPacketParserTest, BadFrameIsAProtocolErrorAndTheStreamGoesOn) {
    for (const auto& c : BadFrames()) {
        InternalPacketParser p;
        const std::string before = Frame(MakeHeader(-2, 4, 1), "before");
        const std::string after = Frame(MakeHeader(-2, 4, 2), "after");
        const std::string stream = before + c.frame + after;
        const auto result = p.Receive(reinterpret_cast<const std::uint8_t*>(stream.data()), 0, stream.size());
        ASSERT_FALSE(result) << c.name;
        EXPECT_TRUE(p.HasProtocolError()) << c.name;
        const std::size_t headerAt = before.size() + InternalPacketParser::kPrefixSize;
        // The first byte of a frame is its header length, cast because char may be signed. For
        // "lz4 announces more", the frame before takes 3 + 15 + 6 = 24 bytes, so the header is at
        // 27 and, being 18 bytes long, puts the body at 45.
        const std::size_t expectedOffset = c.atBody ? headerAt + static_cast<std::uint8_t>(c.frame[0]) : headerAt;
        const tavor::ResultError& error = result.Error();
        EXPECT_EQ(error.code, c.code) << c.name;
        EXPECT_EQ(error.field, c.field) << c.name;
        EXPECT_EQ(error.offset, expectedOffset) << c.name;
        EXPECT_FALSE(error.text.empty()) << c.name;

        tavor::ResultError queued;
        ASSERT_TRUE(p.GetProtocolError(queued)) << c.name;
        EXPECT_EQ(queued, error) << c.name;
        // One bad frame queues exactly one error, so the second read finds nothing.
        EXPECT_FALSE(p.GetProtocolError(queued)) << c.name;

        InternalPacket m;
        ASSERT_TRUE(p.GetMessage(m)) << c.name;
        EXPECT_EQ(m.getBytes(), "before");
        ASSERT_TRUE(p.GetMessage(m)) << c.name;
        EXPECT_EQ(m.getBytes(), "after");
        EXPECT_FALSE(p.GetMessage(m));
        EXPECT_EQ(p.BufferedBytes(), 0u) << c.name;
    }
}

TEST_F(InternalPacketParserTest, NonPositiveUncompressSizeMeansPlainBody) {
    auto h = MakeHeader(1, 1, 1);
    // A negative size does go onto the wire, unlike zero, but must not lead to decompression.
    h.set_uncompress_size(-5);
    EXPECT_TRUE(Feed(Frame(h, "raw")));
    auto got = Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].getBytes(), "raw");
}

// Everything a consumer can see of a received packet, as one text.
std::string Fields(const InternalPacket& m) {
    const Packet& p = m.getPacket();
    // The header goes in serialized, so a leftover value in a header field shows even where no
    // getter below reads it.
    return m.getHeader().BaseHeader().SerializeAsString() + "|" + std::to_string(p.GetDescId()) + "|" +
           std::to_string(p.GetMsgIndex()) + "|" + p.GetBytes() + "|" + p.GetFileDescriptorName() + "|" +
           std::to_string(p.GetTimeout()) + "|" + std::to_string(p.GetRetryCount()) + "|" +
           std::to_string(p.getUnCompressSize()) + "|" + std::to_string(p.getPriority()) + "|" +
           std::to_string(p.getIndex()) + "|" + std::to_string(p.GetServiceId()) + "|" + p.GetSubId();
}

// A consumer that reads every frame into the same packet, changing it in
// between, gets what a fresh packet gets, through the queue's growth (a
// backlog of many frames) and its shrinking, and compressed bodies of other
// sizes than the buffer it hands back.
TEST_F(InternalPacketParserTest, APacketReadIntoAgainCarriesNothingOfItsLastFrame) {
    std::vector<std::string> chunks;
    // Each burst becomes one chunk and is queued whole before it is read, so the backlog goes from
    // 3 to 700, then down to 1 and up to 40: 744 frames in all.
    for (int burst : {3, 700, 1, 40}) {
        std::string chunk;
        for (int i = 0; i < burst; ++i) {
            // The ids pass through 0 at times, and sub_id and the error code are set only on some
            // frames, so a value left from the frame before has places to show.
            auto h = MakeHeader(i % 3 - 2, i % 11, i + 1);
            const std::string plain(static_cast<std::size_t>((i * 37 + burst) % 3000), static_cast<char>('a' + i % 26));
            if (i % 4 == 0) h.set_sub_id("room-" + std::to_string(i));
            if (i % 5 == 0) h.set_error_code(static_cast<proto::ErrorCode>(1));
            if (i % 3 == 0 && !plain.empty()) {
                h.set_uncompress_size(static_cast<std::int32_t>(plain.size()));
                FrameWriter::AppendFrame(chunk, h, Lz4Block::Compress(plain));
            } else {
                FrameWriter::AppendFrame(chunk, h, plain);
            }
        }
        chunks.push_back(chunk);
    }
    InternalPacketParser fresh;
    std::vector<std::string> expected;
    for (const auto& chunk : chunks) {
        ASSERT_TRUE(fresh.Receive(reinterpret_cast<const std::uint8_t*>(chunk.data()), 0, chunk.size()));
        for (;;) {
            // Declared inside the loop so that each frame of the reference run is read into a new
            // packet.
            InternalPacket m;
            if (!fresh.GetMessage(m)) break;
            expected.push_back(Fields(m));
        }
    }
    ASSERT_EQ(expected.size(), 744u);

    std::vector<std::string> got;
    InternalPacket m;
    for (const auto& chunk : chunks) {
        ASSERT_TRUE(Feed(chunk));
        while (parser.GetMessage(m)) {
            // The fields are recorded before the packet is changed, so a change can only show in a
            // later frame's record if GetMessage failed to overwrite it.
            got.push_back(Fields(m));
            if (got.size() % 7 == 0) m.getPacket() = Packet(proto::Ping());  // a file name, as a sent packet has
            m.getPacket().SetSubId("dirty").setPriority(9).setIndex(4).setTimeout(3).setUncompressSize(77).SetServiceId(5);
            m.getPacket().SetDescId(123);
            m.getHeader().MutableBaseHeader().set_timeout(8);
            m.getHeader().MutableBaseHeader().set_sub_id("stale");
        }
    }
    EXPECT_EQ(got, expected);
    // The packet still holds the changes made after the last frame, so any write by the failing
    // GetMessage would be visible.
    const std::string stale = Fields(m);
    EXPECT_FALSE(parser.GetMessage(m));
    EXPECT_EQ(Fields(m), stale) << "an empty queue leaves the packet alone";
}

TEST(InternalPacketParserThreadTest, FramesFedOnAnotherThreadArriveWholeAndInOrder) {
    constexpr int kFrames = 2000;
    std::string stream;
    for (int i = 0; i < kFrames; ++i) {
        // The body length follows from the sequence number, (seq - 1) % 97, so the reader can
        // check each frame without a list of what was sent.
        stream += Frame(MakeHeader(7, i % 50, i + 1), std::string(static_cast<std::size_t>(i % 97), 'd'));
    }
    InternalPacketParser parser;
    // This thread only calls Receive while the test's own thread calls GetMessage, with no lock
    // around either, so the parser must do the locking between them.
    std::thread io([&] {
        // Uneven chunk sizes, as a socket delivers them.
        std::size_t pos = 0;
        // The steps run 1, 8, 15 and so on up to 64, then 10, so chunk ends drift across prefixes,
        // headers and bodies.
        for (std::size_t step = 1; pos < stream.size(); step = step % 61 + 7) {
            const std::size_t n = std::min(step, stream.size() - pos);
            EXPECT_TRUE(parser.Receive(reinterpret_cast<const std::uint8_t*>(stream.data()), pos, n));
            pos += n;
        }
    });
    int expectedSeq = 1;
    InternalPacket m;
    // A failed ASSERT leaves only this lambda; expectedSeq then stays behind and the final count
    // check fails too.
    auto take = [&] {
        while (parser.GetMessage(m)) {
            ASSERT_EQ(m.Seq(), expectedSeq);
            ASSERT_EQ(m.getBytes().size(), static_cast<std::size_t>((expectedSeq - 1) % 97));
            ++expectedSeq;
        }
    };
    // Drain while the producer runs; the loop is bounded by the frame count.
    for (int spins = 0; expectedSeq <= kFrames && spins < kFrames * 100; ++spins) {
        take();
        std::this_thread::yield();
    }
    // After the join no more frames can arrive, so the last take gets everything left, even if the
    // loop above ran out of spins.
    io.join();
    take();
    EXPECT_EQ(expectedSeq, kFrames + 1);
    EXPECT_FALSE(parser.HasProtocolError());
}

}  // namespace
}  // namespace Skarn::Network
