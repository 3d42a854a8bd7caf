#pragma once
// The realtime library's link to the protocol registry: its own two files
// under their fixed ids, and the lookups the codec makes.
//
// Threading: registration runs once (std::call_once) on first use from any
// thread; afterwards the lookups only read the registry.
#include <cstdint>
#include <string_view>

namespace google::protobuf {
class Descriptor;
}

namespace Skarn {

class RealtimeProtocols {
public:
    static constexpr std::int32_t kBaseProtoId = -2;
    static constexpr std::int32_t kInternalProtoId = -3;

    // Registers "base.proto" under -2 and "internal.proto" under -3. Every
    // lookup below calls it first, so explicit calls are optional.
    static void RegisterRealtimeProtocols();

    // Id of the registered file of that name; -1 when none (also for "").
    static std::int32_t ProtocolIdOf(std::string_view fileName);
    // Id of the registered file that defines the message; -1 when none.
    static std::int32_t ProtocolIdOf(const google::protobuf::Descriptor* descriptor);
    // Message at (desc id, msg index), or null when it names no type.
    static const google::protobuf::Descriptor* MessageDescriptor(std::int32_t descId, std::int32_t msgIndex);
    // Position of a top-level message in its file; -1 for nested types and null.
    static std::int32_t MessageIndexOf(const google::protobuf::Descriptor* descriptor);
};

}  // namespace Skarn
