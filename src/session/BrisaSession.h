#pragma once
// The session agent's listener for the game: a lost connection goes to
// network recovery with a game code (9 NETWORK_ERROR, or the `error` of the
// `NetworkSigS` that a forced close carries); a failed authentication ends the
// login chains that wait for it. Every other session event is ignored.
//
// Threading: main thread, inside the connector's pump.
#include <string>
#include <vector>

#include "User.pb.h"
#include "realtime/agents/ISessionListener.h"

namespace tavor {

class BrisaNet;

class BrisaSession final : public Skarn::Session::Interface::ISessionListener {
public:
    explicit BrisaSession(BrisaNet& client) : Client(client) {}

    void OnConnect(Skarn::Session::SessionAgent&, Skarn::Defines::ResultCodeConnect) override {}
    void OnReconnectStart(Skarn::Session::SessionAgent&, std::int32_t) override {}
    void OnReconnectFinish(Skarn::Session::SessionAgent&, std::int32_t, const Skarn::Payload&) override {}
    void OnAuthentication(Skarn::Session::SessionAgent&, Skarn::Defines::ResultCodeAuth,
                          const std::vector<Skarn::Session::LoginedUserInfo>&, const std::string&,
                          const Skarn::Payload&) override {}
    void OnChannelList(Skarn::Session::SessionAgent&, Skarn::Defines::ResultCodeChannelList,
                       const std::vector<std::string>&) override {}
    void OnChannelInfo(Skarn::Session::SessionAgent&, Skarn::Defines::ResultCodeChannelInfo,
                       const std::vector<Skarn::Payload>&) override {}
    void OnDisconnect(Skarn::Session::SessionAgent& session, const std::string& reason, bool force,
                      const Skarn::Payload& payload) override;
    void OnError(Skarn::Session::SessionAgent& session, Skarn::Defines::ErrorCode errorCode,
                 Skarn::Session::Defines::Commands command) override;
    void OnError(Skarn::Session::SessionAgent&, Skarn::Defines::ErrorCode, const std::string&) override {}
    // Not raised by the agent; kept for the recovery's forced-disconnect path.
    void OnForceDisconnect();

    BrisaNet& Client;
};

}  // namespace tavor
