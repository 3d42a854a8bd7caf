#pragma once

#include <string>
#include <string_view>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/generated_enum_reflection.h>

namespace tavor {

// Member names of protocol enum values as the message-class generator forms
// them. Texts are built from these names (badge pictures, character text
// labels, analytics item names, tutorial titles), so the rule must not drift:
//
// 1. The enum's own name is dropped from the front of the value name when the
//    value starts with it, compared without underscores and ignoring case
//    (ITEM_CODE_ONE_BLOCK_DEL in ItemCode -> ONE_BLOCK_DEL), together with the
//    underscores after it; a value that would become empty is left whole.
// 2. The rest is written in mixed case: the first letter of each word and any
//    letter after a digit upper case, other letters after an upper-case letter
//    lower case, letters after a lower-case letter as they are; underscores
//    are dropped (ONE_BLOCK_DEL -> OneBlockDel, WORLD_1 -> World1).
// 3. A name that would start with a digit gets a leading underscore
//    (ROTATION_TYPE_0 -> _0).
std::string EnumMemberName(std::string_view enumName, std::string_view valueName);

// The member name of the declared value with that number; the number in
// decimal when the enum declares no such value (open enums carry any number).
std::string EnumMemberName(const google::protobuf::EnumDescriptor& type, int number);

// EnumMemberName for a generated enum type, e.g. EnumName(BADGE_TYPE_WORLD_1)
// gives "World1".
template <class E>
std::string EnumName(E value) {
  return EnumMemberName(*google::protobuf::GetEnumDescriptor<E>(), static_cast<int>(value));
}

}  // namespace tavor
