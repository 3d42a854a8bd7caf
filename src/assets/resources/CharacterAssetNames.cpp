/*
 * Tests character codes against the two fixed ranges and turns a code into its enum member name,
 * in either case.
 */
#include "assets/resources/CharacterAssetNames.h"

#include "Common.pb.h"
#include "proto/messages/EnumNames.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

bool IsMainCharacterCode(std::int32_t code) { return code >= 1 && code <= 35; }

bool IsSubCharacterCode(std::int32_t code) { return code >= 1000 && code <= 1057; }

// No range check: any code is passed on.
std::string CharacterMemberName(std::int32_t code) { return EnumName(static_cast<proto::CharacterCode>(code)); }

std::string CharacterMemberNameLower(std::int32_t code) {
    std::string name = CharacterMemberName(code);
    for (char& c : name) {
        // Changes only A to Z, independent of locale: "Dr01" becomes "dr01".
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

}  // namespace tavor
