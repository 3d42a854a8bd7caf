/*
 * The real link forwards to the game-server facade and turns a room's payload into a typed answer.
 * The scripted link hands a test's answers to the callbacks it stored, each one once.
 */
#include "stage/field/PuxsStageLink.h"

#include <utility>

#include "realtime/agents/UserAgent.h"
#include "realtime/wire/PayloadHelper.h"
#include "session/BrisaNet.h"

namespace tavor {

bool BrisaStageLink::IsConnected() const { return _net.IsConnected(); }

bool BrisaStageLink::IsLoggedIn() const {
    // Without a user agent the link counts as not logged in.
    const Skarn::User::UserAgent* agent = _net.User().UserAgent();
    return agent != nullptr && agent->IsLoggedIn();
}

bool BrisaStageLink::ReadySingleStage(const std::string& stage, const std::vector<proto::UseItemData>& items,
                                      OnRoom onRoom) {
    return _net.User().ReadySingleStage(
        stage, &items,
        [onRoom = std::move(onRoom)](Skarn::User::UserAgent&, CreateRoomResult result, const std::string& roomId,
                                     const Skarn::Payload& payload) {
            if (!onRoom) return;
            // The payload arrives const, so the message is read from a copy.
            Skarn::Payload copy = payload;
            onRoom(result, roomId, Skarn::PayloadHelper::GetMessage<proto::StageReadyRes>(copy));
        });
}

void BrisaStageLink::LeaveRoom(std::function<void(LeaveRoomResult)> onLeft) { _net.LeaveRoom(std::move(onLeft)); }

GameServerRequests& BrisaStageLink::Requests() { return _net.User(); }

bool ScriptedStageLink::AnswerRoom(std::size_t index, CreateRoomResult result,
                                   const std::optional<proto::StageReadyRes>& answer) {
    if (index >= rooms.size() || rooms[index].answered) return false;
    rooms[index].answered = true;
    // Copied out because the callback may ask for another room, and growing `rooms` would destroy
    // the function while it runs. Ids count from 1: index 0 answers as "single-1".
    OnRoom onRoom = rooms[index].onRoom;
    if (onRoom) onRoom(result, "single-" + std::to_string(index + 1), answer);
    return true;
}

bool ScriptedStageLink::AnswerLeave(LeaveRoomResult result) {
    if (leavesAnswered >= leaves.size()) return false;
    // The counter moves on before the callback runs, so a nested call takes the next leave.
    // Answered slots stay in `leaves`.
    auto onLeft = std::move(leaves[leavesAnswered++]);
    if (onLeft) onLeft(result);
    return true;
}

}  // namespace tavor
