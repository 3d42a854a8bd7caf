// Writes the seed corpus of the frame splitter fuzzer: one file per case,
// each a chunking seed byte followed by a stream of frames.
//   MakeFrameCorpus <output folder>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base.pb.h"
#include "realtime/wire/FrameWriter.h"
#include "realtime/wire/Lz4Block.h"

namespace proto = com::velgrin::skarn::common::protocol;
using Skarn::Network::FrameWriter;

namespace {

// AppendFrame adds to the end of `out`, so frames built here can be joined with + into one stream.
std::string Frame(const proto::Header& h, const std::string& body) {
    std::string out;
    FrameWriter::AppendFrame(out, h, body);
    return out;
}

// `uncompressed` stays 0 for a body sent as it is; a compressed body passes its plain size.
proto::Header Head(int desc, int index, int seq, int uncompressed = 0) {
    proto::Header h;
    h.set_desc_id(desc);
    h.set_msg_index(index);
    h.set_seq(seq);
    h.set_uncompress_size(uncompressed);
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    std::vector<std::pair<std::string, std::string>> cases;

    cases.emplace_back("ping", Frame(Head(-2, 3, 1), ""));
    // The explicit length is needed: read as a C string, the literal would end at its first zero
    // and give an empty case.
    cases.emplace_back("empty_header", std::string("\0\0\0", 3));

    proto::MultiMessage multi;
    // The priorities are unsorted and 5 occurs twice, so the payloads hold both a tie and a lower
    // value between equal ones.
    for (int priority : {5, 1, 5}) {
        auto* p = multi.add_payload();
        p->set_desc_id(1);
        p->set_msg_index(priority);
        p->set_data("x");
        p->set_priority(priority);
    }
    multi.mutable_reply()->set_msg_index(20);
    auto header = Head(-2, 2, 9);
    header.set_service_id(3);
    header.set_sub_id("s");
    cases.emplace_back("multi", Frame(header, multi.SerializeAsString()));

    // Two serialized copies in a row still parse as one protobuf message: repeated fields append,
    // so it holds six payloads, while the reply merges into one.
    const std::string plain = multi.SerializeAsString() + multi.SerializeAsString();
    cases.emplace_back("multi_lz4",
                       Frame(Head(-2, 2, 10, static_cast<int>(plain.size())), Skarn::Lz4Block::Compress(plain)));

    proto::MoveServiceNoti noti;
    noti.set_prev_service_id(4);
    proto::MoveServiceRes res;
    res.set_prev_service_id(5);
    cases.emplace_back("move_service",
                       Frame(Head(-2, 51, 0), noti.SerializeAsString()) + Frame(Head(-2, 42, 11), res.SerializeAsString()));

    auto errorHeader = Head(-2, 8, 12);
    errorHeader.set_error_code(proto::SYSTEM_ERROR);
    cases.emplace_back("two_frames", Frame(errorHeader, "") + Frame(Head(4, 7, 13), std::string(300, 'b')));
    // The length 6 keeps the bytes after the embedded zero. A whole frame follows, so the stream
    // does not end with the bad one.
    cases.emplace_back("bad_header", std::string("\x02\x00\x01\x08\xFF\x41", 6) + Frame(Head(-2, 4, 14), ""));
    // The header announces 100 plain bytes, but the body is seven bytes that no compressor made.
    cases.emplace_back("bad_lz4", Frame(Head(-2, 2, 15, 100), "garbage"));
    cases.emplace_back("partial", Frame(Head(-2, 52, 16), "tail").substr(0, 5));

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string path = std::string(argv[1]) + "/" + cases[i].first;
        std::ofstream out(path, std::ios::binary);
        // The cast keeps the low byte: case 1 gives 40, case 7 gives 262 - 256 = 6. As 37 is odd,
        // the seeds differ for up to 256 cases.
        const char seed = static_cast<char>(i * 37 + 3);
        out.put(seed);
        out << cases[i].second;
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
