#pragma once
// The result code that a reply carries. Replies name it `error` (ErrorCode):
// field 1 in most replies, but field 24 in `GameResult` and field 3 in
// `ReceiveEventRewardRes`, so it is found by name, never by number.
//
// Plain functions; safe from any thread for distinct messages.
#include <optional>

#include <google/protobuf/message.h>

#include "Result.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// The message type's `error` field of type ErrorCode, or null when it has none
// (a request, a value, or a reply such as `EventScoutDiscountInfoRes1_3_5`).
const google::protobuf::FieldDescriptor* ResultCodeField(const google::protobuf::Descriptor& type);

// The code of a reply: `whenMissing` for no reply (a request that could not be
// sent or got no answer), NONE for a type without a result code, else the
// field's number as read (also a number the enum does not declare).
proto::ErrorCode ReplyError(const google::protobuf::Message* reply,
                            proto::ErrorCode whenMissing = proto::INVALID_RESPONSE);

template <class Res>
proto::ErrorCode ReplyError(const std::optional<Res>& reply, proto::ErrorCode whenMissing = proto::INVALID_RESPONSE) {
    return ReplyError(reply ? &*reply : nullptr, whenMissing);
}

}  // namespace tavor
