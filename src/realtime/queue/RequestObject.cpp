#include "realtime/queue/RequestObject.h"

#include <google/protobuf/descriptor.h>

#include "realtime/wire/RealtimeProtocols.h"

namespace Skarn::Network {

std::string RequestObject::getCommand() const {
    const auto* descriptor = RealtimeProtocols::MessageDescriptor(header.desc_id(), header.msg_index());
    return descriptor ? descriptor->name() : std::string();
}

bool RequestObject::isCommandProtocol() const {
    return header.desc_id() == RealtimeProtocols::kBaseProtoId || header.desc_id() == RealtimeProtocols::kInternalProtoId;
}

bool RequestObject::IsTimeout(double now) const {
    if (timeoutSecond < 1 || !sendTime) return false;
    return Elapsed(now) >= static_cast<double>(timeoutSecond);
}

bool RequestObject::IsExpired(double now) const {
    if (retryCount != 0 && sendCount <= retryCount) return false;
    if (!sendTime) return false;
    return Elapsed(now) >= static_cast<double>(timeoutSecond);
}

}  // namespace Skarn::Network
