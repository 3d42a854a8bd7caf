#pragma once
// An agent's command handlers, searched from the front in the order added;
// the first match wins and nothing checks for duplicates.
//
// Threading: pump thread only.
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "realtime/commands/CommandHandler.h"

namespace Skarn {

class CommandManager {
public:
    // Takes ownership; returns the handler.
    template <typename T>
    T& AddCommandHandler(std::unique_ptr<T> handler) {
        T& ref = *handler;
        CommandHandlers.push_back(std::move(handler));
        return ref;
    }

    CommandHandler* GetCommandHandlerByRequest(std::int32_t descId, std::int32_t msgIndex) const;
    CommandHandler* GetCommandHandlerByResponse(std::int32_t descId, std::int32_t msgIndex) const;

    // The first handler whose dynamic type is exactly T (not a subclass).
    template <typename T>
    T* GetCommandHandler() const {
        for (const auto& handler : CommandHandlers) {
            const CommandHandler& h = *handler;
            if (typeid(h) == typeid(T)) return static_cast<T*>(handler.get());
        }
        return nullptr;
    }

    std::size_t Count() const { return CommandHandlers.size(); }
    // In the order added.
    const std::vector<std::unique_ptr<CommandHandler>>& GetCommandHandlers() const { return CommandHandlers; }

private:
    std::vector<std::unique_ptr<CommandHandler>> CommandHandlers;
};

}  // namespace Skarn
