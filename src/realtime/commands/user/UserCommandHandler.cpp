/*
 * Shared error and trace paths of the user commands. An unreadable body is logged and then treated
 * as a system error, which goes through the virtual `OnError` like other errors of the command.
 */
#include "realtime/commands/user/UserCommandHandler.h"

#include "realtime/Core.h"
#include "realtime/agents/UserAgent.h"

namespace Skarn::User {

UserCommandHandler::UserCommandHandler(Internal::Core& core, UserAgent& userAgent)
    : CommandHandler(core, userAgent), userAgent(userAgent) {}

void UserCommandHandler::OnError(Skarn::Defines::ErrorCode errorCode) {
    Trace("[User][Error][command:" + std::to_string(static_cast<int>(GetCommand())) + "][code:" +
          std::to_string(static_cast<int>(errorCode)) + "]");
    // `GetCommand` is answered by the derived handler, so one listener can tell which command
    // failed.
    userAgent.onErrorCommandListeners.Invoke(userAgent, errorCode, GetCommand());
}

void UserCommandHandler::ReportUnreadable(const std::string& messageName) {
    core.Logger(LogLevel::Warn, "[User] " + messageName + " does not parse; reported as a system error");
    OnError(Skarn::Defines::ErrorCode::SYSTEM_ERROR);
}

void UserCommandHandler::Trace(const std::string& text) { userAgent.LvNetLogger(NetLogLevel::LV4, text); }

}  // namespace Skarn::User
