#include "realtime/wire/Header.h"

#include "realtime/wire/RealtimeProtocols.h"

namespace Skarn::Network {

namespace proto = com::velgrin::skarn::common::protocol;

Header::Header(std::int32_t descId, std::int32_t msgIndex) {
    baseHeader.set_desc_id(descId);
    baseHeader.set_msg_index(msgIndex);
}

bool Header::isMultiMessage() const {
    return DescId() == RealtimeProtocols::kBaseProtoId &&
           MsgIndex() == RealtimeProtocols::MessageIndexOf(proto::MultiMessage::descriptor());
}

Defines::ErrorCode Header::GetHeaderErrorCode() const {
    return baseHeader.error_code() == 0 ? Defines::ErrorCode::SUCCESS : Defines::ErrorCode::SYSTEM_ERROR;
}

}  // namespace Skarn::Network
