#include "realtime/commands/CommandManager.h"

namespace Skarn {

CommandHandler* CommandManager::GetCommandHandlerByRequest(std::int32_t descId, std::int32_t msgIndex) const {
    for (const auto& handler : CommandHandlers) {
        if (handler->GetRequestDescId() == descId && handler->GetRequestPacketIndex() == msgIndex) return handler.get();
    }
    return nullptr;
}

CommandHandler* CommandManager::GetCommandHandlerByResponse(std::int32_t descId, std::int32_t msgIndex) const {
    for (const auto& handler : CommandHandlers) {
        if (handler->GetResponseDescId() == descId && handler->GetResponsePacketIndex() == msgIndex) return handler.get();
    }
    return nullptr;
}

}  // namespace Skarn
