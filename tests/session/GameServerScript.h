#pragma once
// The game server's side of a session, shared by the session tests over the
// recording socket and over the loopback TLS peer: what it answers to the
// authentication (the service table and the game's verdict on the token),
// the login (the game login answer) and a ping.
#include <cstdint>
#include <memory>
#include <string>

#include <google/protobuf/message.h>

#include "GameBase.pb.h"
#include "User.pb.h"
#include "base.pb.h"
#include "realtime/wire/InternalPacket.h"
#include "realtime/wire/RealtimeProtocols.h"
#include "support/LoopbackFramePeer.h"

namespace tavor::test {

namespace wire = com::velgrin::skarn::common::protocol;
namespace game = com::ostrum::brisa::kvend::common::model::protocol;

inline constexpr std::int32_t kGameServiceId = 3;

template <typename T>
bool Is(const Skarn::Network::InternalPacket& frame) {
    return frame.getHeader().DescId() == Skarn::RealtimeProtocols::ProtocolIdOf(T::descriptor()) &&
           frame.getHeader().MsgIndex() == Skarn::RealtimeProtocols::MessageIndexOf(T::descriptor());
}

template <typename T>
T BodyOf(const Skarn::Network::InternalPacket& frame) {
    T message;
    message.ParseFromString(frame.getBytes());
    return message;
}

struct GameServerScript {
    game::ErrorCode authError = game::NONE;
    wire::ResultCodeAuth authResult = wire::AUTH_SUCCESS;
    bool answerAuthentication = true;
    game::GameLoginRes login;
    bool answerLogin = true;
    bool answerPings = true;

    // The answer to a library request, or null (a game request, or silence).
    std::unique_ptr<google::protobuf::Message> Answer(const Skarn::Network::InternalPacket& frame) const {
        if (Is<wire::AuthenticationReq>(frame)) {
            if (!answerAuthentication) return nullptr;
            auto res = std::make_unique<wire::AuthenticationRes>();
            res->set_result_code(authResult);
            (*res->mutable_service_ids())["game"] = kGameServiceId;
            game::SessionAuthenticateRes verdict;
            verdict.set_error(authError);
            *res->add_payload() = LoopbackFramePeer::PayloadFor(verdict);
            return res;
        }
        if (Is<wire::LoginReq>(frame)) {
            if (!answerLogin) return nullptr;
            auto res = std::make_unique<wire::LoginRes>();
            res->set_service_id(kGameServiceId);
            *res->add_payload() = LoopbackFramePeer::PayloadFor(login);
            return res;
        }
        if (Is<wire::LogoutReq>(frame)) return std::make_unique<wire::LogoutRes>();
        if (Is<wire::Ping>(frame) && answerPings) return std::make_unique<wire::Pong>();
        return nullptr;
    }
};

}  // namespace tavor::test
