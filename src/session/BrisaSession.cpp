/*
 * Forwards the session agent's disconnects and authentication errors to `BrisaNet`, reducing a
 * close to one game error code first.
 */
#include "session/BrisaSession.h"

#include "session/BrisaNet.h"
#include "session/user/UserSignals.h"

namespace tavor {

void BrisaSession::OnDisconnect(Skarn::Session::SessionAgent&, const std::string&, bool force,
                                const Skarn::Payload& payload) {
    // The payload arrives const, so the error code is read from a local copy.
    Skarn::Payload copy = payload;
    Client.OnSessionDisconnect(ForcedCloseErrorCode(force, copy), force);
}

void BrisaSession::OnError(Skarn::Session::SessionAgent&, Skarn::Defines::ErrorCode,
                           Skarn::Session::Defines::Commands command) {
    if (command == Skarn::Session::Defines::Commands::AUTHENTICATE) Client.OnAuthenticationError();
}

void BrisaSession::OnForceDisconnect() { Client.OnForceDisconnect(); }

}  // namespace tavor
