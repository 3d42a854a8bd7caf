#pragma once
// The game server as the stage session uses it: the link's state, the
// single-player room, leaving a room, and the request API for the stored
// answer and the pushes. `BrisaStageLink` is the real one over the game-server
// facade; `ScriptedStageLink` records the rooms asked for and lets a test or
// headless host answer them.
//
// Threading and re-entrancy: main thread only. Room and leave answers run
// from the facade's pump (the scripted link: from `AnswerRoom`/`AnswerLeave`),
// never inside `ReadySingleStage` or `LeaveRoom`.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Single.pb.h"
#include "app/root/GameServerRequests.h"
#include "realtime/agents/UserDefines.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class BrisaNet;

class PuxsStageLink {
public:
    using CreateRoomResult = Skarn::Defines::ResultCodeCreateRoom;
    using LeaveRoomResult = Skarn::Defines::ResultCodeLeaveRoom;
    // The room's result code, its id, and the `StageReadyRes` its payload
    // carried (none: no payload, or one that is not a stage-ready answer).
    using OnRoom = std::function<void(CreateRoomResult result, const std::string& roomId,
                                      const std::optional<proto::StageReadyRes>& answer)>;

    virtual ~PuxsStageLink() = default;
    virtual bool IsConnected() const = 0;
    virtual bool IsLoggedIn() const = 0;
    // A room of type "single" whose payload is a `StageReadyReq` for the
    // stage and the items. False when it could not be asked (no answer then).
    virtual bool ReadySingleStage(const std::string& stage, const std::vector<proto::UseItemData>& items,
                                  OnRoom onRoom) = 0;
    virtual void LeaveRoom(std::function<void(LeaveRoomResult)> onLeft) = 0;
    // Requests and push subscriptions; never null while the link lives.
    virtual GameServerRequests& Requests() = 0;
};

// Over `BrisaNet`, which must outlive it.
class BrisaStageLink final : public PuxsStageLink {
public:
    explicit BrisaStageLink(BrisaNet& net) : _net(net) {}
    bool IsConnected() const override;
    bool IsLoggedIn() const override;
    bool ReadySingleStage(const std::string& stage, const std::vector<proto::UseItemData>& items,
                          OnRoom onRoom) override;
    void LeaveRoom(std::function<void(LeaveRoomResult)> onLeft) override;
    GameServerRequests& Requests() override;

private:
    BrisaNet& _net;
};

// Rooms are kept as asked; the test answers them. The request API must
// outlive the link.
class ScriptedStageLink final : public PuxsStageLink {
public:
    struct Room {
        std::string stage;
        std::vector<proto::UseItemData> items;
        OnRoom onRoom;
        bool answered = false;
    };

    explicit ScriptedStageLink(GameServerRequests& requests) : _requests(requests) {}

    bool IsConnected() const override { return connected; }
    bool IsLoggedIn() const override { return loggedIn; }
    bool ReadySingleStage(const std::string& stage, const std::vector<proto::UseItemData>& items,
                          OnRoom onRoom) override {
        rooms.push_back(Room{stage, items, std::move(onRoom)});
        return true;
    }
    void LeaveRoom(std::function<void(LeaveRoomResult)> onLeft) override { leaves.push_back(std::move(onLeft)); }
    GameServerRequests& Requests() override { return _requests; }

    // Answers room `index` (once); false when there is no such unanswered room.
    bool AnswerRoom(std::size_t index, CreateRoomResult result, const std::optional<proto::StageReadyRes>& answer);
    // Answers the oldest unanswered leave; false when none is waiting.
    bool AnswerLeave(LeaveRoomResult result);

    bool connected = true;
    bool loggedIn = true;
    std::vector<Room> rooms;
    std::vector<std::function<void(LeaveRoomResult)>> leaves;
    std::size_t leavesAnswered = 0;

private:
    GameServerRequests& _requests;
};

}  // namespace tavor
