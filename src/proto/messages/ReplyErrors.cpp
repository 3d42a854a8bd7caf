/*
 * Finds a reply's result code through protobuf descriptors and reflection, so one function serves
 * replies of different types.
 */
#include "proto/messages/ReplyErrors.h"

#include <google/protobuf/descriptor.h>

namespace tavor {

const google::protobuf::FieldDescriptor* ResultCodeField(const google::protobuf::Descriptor& type) {
    const google::protobuf::FieldDescriptor* field = type.FindFieldByName("error");
    // enum_type() is null for a field that is not an enum, so this also rejects an `error` of
    // another type; GetEnumValue below needs a singular field.
    if (field == nullptr || field->is_repeated() || field->enum_type() != proto::ErrorCode_descriptor()) {
        return nullptr;
    }
    return field;
}

proto::ErrorCode ReplyError(const google::protobuf::Message* reply, proto::ErrorCode whenMissing) {
    if (reply == nullptr) return whenMissing;
    const google::protobuf::FieldDescriptor* field = ResultCodeField(*reply->GetDescriptor());
    if (field == nullptr) return proto::NONE;
    return static_cast<proto::ErrorCode>(reply->GetReflection()->GetEnumValue(*reply, field));
}

}  // namespace tavor
