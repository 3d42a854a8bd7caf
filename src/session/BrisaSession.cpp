#include "session/BrisaSession.h"

#include "realtime/wire/PayloadHelper.h"
#include "session/BrisaNet.h"

namespace tavor {

gameproto::ErrorCode BrisaSession::DisconnectCode(bool force, const Skarn::Payload& payload) {
    if (!force) return gameproto::NETWORK_ERROR;
    Skarn::Payload copy = payload;
    auto signal = Skarn::PayloadHelper::GetMessage<gameproto::NetworkSigS>(copy);
    return signal ? signal->error() : gameproto::NETWORK_ERROR;
}

void BrisaSession::OnDisconnect(Skarn::Session::SessionAgent&, const std::string&, bool force,
                                const Skarn::Payload& payload) {
    Client.OnSessionDisconnect(DisconnectCode(force, payload), force);
}

void BrisaSession::OnError(Skarn::Session::SessionAgent&, Skarn::Defines::ErrorCode,
                           Skarn::Session::Defines::Commands command) {
    if (command == Skarn::Session::Defines::Commands::AUTHENTICATE) Client.OnAuthenticationError();
}

void BrisaSession::OnForceDisconnect() { Client.OnForceDisconnect(); }

}  // namespace tavor
