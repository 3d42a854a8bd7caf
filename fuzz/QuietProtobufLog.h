#pragma once
// Fuzz targets feed garbage to protobuf parsers, and protobuf logs each field
// it rejects (invalid UTF-8 in a string field, say) to stderr: thousands of
// lines that bury libFuzzer's own output. A silencer held for the whole run
// drops protobuf's non-fatal messages only: its fatal ones still print and
// abort, and crashes, sanitizer reports and failed checks are untouched.
#include <google/protobuf/stubs/logging.h>

namespace tavor::fuzz {

inline void SilenceProtobufLog() {
    static google::protobuf::LogSilencer silencer;
}

}  // namespace tavor::fuzz
