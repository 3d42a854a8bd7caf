#pragma once
// `CLIENT_STATE`: answers each client-state check with one one-way
// `ClientStateOK` (its request message); no event.
#include "base.pb.h"
#include "realtime/agents/UserAgent.h"
#include "realtime/commands/user/UserCommandHandler.h"
#include "realtime/wire/PayloadHelper.h"

namespace Skarn::User::Command {

class ClientStateHandler final
    : public UserPushHandler<com::velgrin::skarn::common::protocol::ClientStateCheck, Defines::Commands::CLIENT_STATE,
                             com::velgrin::skarn::common::protocol::ClientStateOK> {
public:
    using UserPushHandler::UserPushHandler;

protected:
    void OnPush(const com::velgrin::skarn::common::protocol::ClientStateCheck& push) override {
        (void)push;
        Trace("[User][ClientStateCheck]");
        Packet answer{com::velgrin::skarn::common::protocol::ClientStateOK()};
        userAgent.Send(answer);
    }
};

}  // namespace Skarn::User::Command
