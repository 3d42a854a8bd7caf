/*
 * Range checks and printable names for the numeric codes of value, flow node and flow parameter
 * types, plus the byte width of each value type. The checks take the raw number, so a code can be
 * refused before it is cast to its enum; the name and width switches work on the enum itself.
 * Nothing here holds state, so calls may come in any order.
 */
#include "assets/text/qir/LibqirTypes.h"

namespace tavor::qir {

// Codes 0 to 9 and 255 pass; 10 to 254 and anything above 255 fail. The wide parameter matters:
// 256 narrowed to the enum's byte would become 0 and pass as U8.
bool IsLibqirType(std::uint32_t value) { return value <= 9 || value == 255; }

const char* LibqirTypeName(LibqirType type) {
    switch (type) {
        case LibqirType::U8: return "U8";
        case LibqirType::U16: return "U16";
        case LibqirType::U32: return "U32";
        case LibqirType::S8: return "S8";
        case LibqirType::S16: return "S16";
        case LibqirType::S32: return "S32";
        case LibqirType::F32: return "F32";
        case LibqirType::F64: return "F64";
        case LibqirType::String: return "String";
        case LibqirType::List: return "List";
        case LibqirType::Unknown: return "Unknown";
    }
    // Reached when a cast produced a number without an enumerator, such as 10, so callers must be
    // ready for a null pointer.
    return nullptr;
}

std::size_t LibqirTypeBytes(LibqirType type) {
    switch (type) {
        case LibqirType::U8:
        case LibqirType::S8:
        case LibqirType::List: return 1;
        case LibqirType::U16:
        case LibqirType::S16: return 2;
        case LibqirType::U32:
        case LibqirType::S32:
        case LibqirType::F32:
        case LibqirType::String: return 4;
        case LibqirType::F64: return 8;
        case LibqirType::Unknown: return 0;
    }
    return 0;
}

// 255 fails here, unlike in the other two checks, because node types have no Unknown member.
bool IsFlowNodeType(std::uint32_t value) { return value <= 5; }

bool IsFlowParamType(std::uint32_t value) { return value <= 6 || value == 255; }

const char* FlowNodeTypeName(LQIRFlowNodeType type) {
    switch (type) {
        case LQIRFlowNodeType::Invalid: return "Invalid";
        case LQIRFlowNodeType::Message: return "Message";
        case LQIRFlowNodeType::Branch: return "Branch";
        case LQIRFlowNodeType::Event: return "Event";
        case LQIRFlowNodeType::Entry: return "Entry";
        case LQIRFlowNodeType::Jump: return "Jump";
    }
    return nullptr;
}

const char* FlowParamTypeName(LQIRFlowParamType type) {
    switch (type) {
        case LQIRFlowParamType::B4: return "B4";
        case LQIRFlowParamType::B22: return "B22";
        case LQIRFlowParamType::B211: return "B211";
        case LQIRFlowParamType::B112: return "B112";
        case LQIRFlowParamType::B1111: return "B1111";
        case LQIRFlowParamType::Text: return "Text";
        case LQIRFlowParamType::List: return "List";
        case LQIRFlowParamType::Unknown: return "Unknown";
    }
    return nullptr;
}

}  // namespace tavor::qir
