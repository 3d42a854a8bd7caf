#pragma once
// Values exchanged with the message-file runtime: colours, attribute and tag
// parameter types, flowchart nodes and file blocks.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tavor::qir {

struct LQIRColor {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    std::uint8_t A = 0;
    friend bool operator==(const LQIRColor&, const LQIRColor&) = default;
};

// Types of attributes and tag parameters.
enum class LibqirType : std::uint8_t {
    U8 = 0,
    U16 = 1,
    U32 = 2,
    S8 = 3,
    S16 = 4,
    S32 = 5,
    F32 = 6,
    F64 = 7,
    String = 8,
    List = 9,
    Unknown = 255,
};
bool IsLibqirType(std::uint32_t value);
// "U8" ... "List", "Unknown"; nullptr for a value that names no member.
const char* LibqirTypeName(LibqirType type);
// Bytes a value of the type takes in an attribute record: a String is the
// u32 offset of its text, a List the u8 index of its item; 0 for Unknown.
std::size_t LibqirTypeBytes(LibqirType type);

enum class LQIRFlowNodeType : std::uint8_t { Invalid = 0, Message = 1, Branch = 2, Event = 3, Entry = 4, Jump = 5 };
enum class LQIRFlowParamType : std::uint8_t {
    B4 = 0,
    B22 = 1,
    B211 = 2,
    B112 = 3,
    B1111 = 4,
    Text = 5,
    List = 6,
    Unknown = 255,
};
bool IsFlowNodeType(std::uint32_t value);
bool IsFlowParamType(std::uint32_t value);
const char* FlowNodeTypeName(LQIRFlowNodeType type);
const char* FlowParamTypeName(LQIRFlowParamType type);

// A node index that names no node: the flow ends there.
inline constexpr std::uint16_t kNoFlowNode = 0xFFFF;

// One flowchart node, 16 bytes in the file:
//   0 NodeType, 1 ParamType, 2 Reserved (u16), 4 ParamValue (u32; for a Text
//   parameter the offset of its text), 8 Rawdata0 .. 14 Rawdata3 (u16 each).
struct LQIRFlowNodeData {
    LQIRFlowNodeType NodeType = LQIRFlowNodeType::Invalid;
    LQIRFlowParamType ParamType = LQIRFlowParamType::Unknown;
    std::uint16_t Reserved = 0;
    std::uint32_t ParamValue = 0;
    std::uint16_t Rawdata0 = 0;
    std::uint16_t Rawdata1 = 0;
    std::uint16_t Rawdata2 = 0;
    std::uint16_t Rawdata3 = 0;
    friend bool operator==(const LQIRFlowNodeData&, const LQIRFlowNodeData&) = default;
};
inline constexpr std::size_t kFlowNodeBytes = 16;

// The raw words read by node type.
struct LQIRFlowEntry {
    std::uint16_t NextNodeIndex = kNoFlowNode;
    static LQIRFlowEntry From(const LQIRFlowNodeData& n) { return {n.Rawdata0}; }
};
struct LQIRFlowMessage {
    std::uint16_t NextNodeIndex = kNoFlowNode;
    std::uint16_t FileIndex = 0;
    std::uint16_t TextIndex = 0;
    static LQIRFlowMessage From(const LQIRFlowNodeData& n) { return {n.Rawdata0, n.Rawdata1, n.Rawdata2}; }
};
struct LQIRFlowBranch {
    std::uint16_t QueryID = 0;
    std::uint16_t CaseCount = 0;
    std::uint16_t CaseOffset = 0;
    static LQIRFlowBranch From(const LQIRFlowNodeData& n) { return {n.Rawdata1, n.Rawdata2, n.Rawdata3}; }
};
struct LQIRFlowEvent {
    std::uint16_t NextNodeIndex = kNoFlowNode;
    std::uint16_t EventID = 0;
    static LQIRFlowEvent From(const LQIRFlowNodeData& n) { return {n.Rawdata0, n.Rawdata1}; }
};
struct LQIRFlowJump {
    std::uint16_t NextNodeIndex = kNoFlowNode;
    std::uint16_t FileIndex = 0;
    static LQIRFlowJump From(const LQIRFlowNodeData& n) { return {n.Rawdata0, n.Rawdata1}; }
};

// One block (section) of a file: its bytes inside the loaded file.
struct BlockInfo {
    std::span<const std::uint8_t> Data;
    std::string BlockName;
    std::uint32_t DataSize = 0;
    std::uint16_t Flags = 0;
    std::uint16_t Padding = 0;
};

}  // namespace tavor::qir
