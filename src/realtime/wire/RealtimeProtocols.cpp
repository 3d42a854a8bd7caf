/*
 * Puts the library's own two files into the shared protocol registry and forwards lookups to it.
 * Lookups that need the registry trigger the registration themselves, so callers have no start-up
 * order to keep.
 */
#include "realtime/wire/RealtimeProtocols.h"

#include <google/protobuf/descriptor.h>

#include <mutex>

#include "base.pb.h"
#include "internal.pb.h"
#include "proto/messages/ProtocolManager.h"

namespace Skarn {

void RealtimeProtocols::RegisterRealtimeProtocols() {
    static std::once_flag once;
    // Threads arriving during the first run wait for it to finish, so none looks up an id with
    // just one of the two files registered.
    std::call_once(once, [] {
        auto& registry = tavor::ProtocolManager::Instance();
        // The message type merely leads to its file; what gets registered is the whole file.
        registry.RegisterProtocol(kBaseProtoId, com::velgrin::skarn::common::protocol::Header::descriptor()->file());
        registry.RegisterProtocol(kInternalProtoId,
                                  com::velgrin::skarn::internal::protocol::InternalConnect::descriptor()->file());
    });
}

std::int32_t RealtimeProtocols::ProtocolIdOf(std::string_view fileName) {
    RegisterRealtimeProtocols();
    if (fileName.empty()) return -1;
    return tavor::ProtocolManager::Instance().GetProtocolId(fileName);
}

std::int32_t RealtimeProtocols::ProtocolIdOf(const google::protobuf::Descriptor* descriptor) {
    RegisterRealtimeProtocols();
    return tavor::ProtocolManager::Instance().GetProtocolId(descriptor);
}

const google::protobuf::Descriptor* RealtimeProtocols::MessageDescriptor(std::int32_t descId, std::int32_t msgIndex) {
    RegisterRealtimeProtocols();
    return tavor::ProtocolManager::Instance().GetMessageDescriptor(descId, msgIndex);
}

std::int32_t RealtimeProtocols::MessageIndexOf(const google::protobuf::Descriptor* descriptor) {
    // Needs no registration first: the call is static and takes just the descriptor, not the
    // registry instance.
    return tavor::ProtocolManager::MessageIndex(descriptor);
}

}  // namespace Skarn
