#include "realtime/wire/Payload.h"

namespace Skarn {

Packet* Payload::findPacket(std::int32_t descId, std::int32_t msgIndex) {
    // An unregistered file (-1) names nothing, even if a packet carries -1.
    if (descId == -1 || msgIndex < 0) return nullptr;
    for (auto& p : payloads) {
        if (p.GetDescId() == descId && p.GetMsgIndex() == msgIndex) return &p;
    }
    return nullptr;
}

}  // namespace Skarn
