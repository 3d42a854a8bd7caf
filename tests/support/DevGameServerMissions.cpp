// The development server's missions: the player's list, a completed
// mission's reward and giving a mission up. Each player's list is made from
// the script (else the sample missions) at the player's first ask and kept
// for the server's life; a received or given-up mission is replaced in its
// place by a new one, locked for an hour.
#include <algorithm>

#include "Mission.pb.h"
#include "support/DevGameServer.h"
#include "support/DevGameServerConstants.h"
#include "support/DevGameServerCredit.h"
#include "support/FrameMessages.h"

namespace tavor::test {
namespace {

using Frame = Skarn::Network::InternalPacket;

using frames::BodyOf;
using frames::Is;

// Builds an unlocked mission: enabledat stays empty, which ReceiveMission reads as no lock.
// Callers that want a lock set the time afterwards. A mission counts as complete once progress
// reaches condition.
devgame::MissionData Mission(std::int32_t id, std::int32_t type, const char* description, std::int32_t condition,
                             std::int32_t progress, std::int32_t shortcut, devgame::ItemType rewardType,
                             std::int32_t rewardId, std::int32_t quantity) {
    devgame::MissionData m;
    m.set_category(0);
    m.set_missionid(id);
    m.set_missiontype(type);
    m.set_description(description);
    m.set_condition(condition);
    m.set_progress(progress);
    m.set_shortcuttype(shortcut);
    auto& reward = *m.mutable_rewarddata();
    reward.set_itemtype(rewardType);
    reward.set_itemid(rewardId);
    reward.set_quantity(quantity);
    return m;
}

// The reward into the wallet or the items the server keeps for the player.
void Credit(devgame::GameLoginRes& player, const devgame::RewardData& reward) {
    // Changes the player's record in place, so a copy of the wallet for the response has to be
    // taken after this call.
    CreditReward(player, reward.itemtype(), reward.itemid(), reward.quantity());
}

}  // namespace

// Static and fed with the time, so it needs no server. The three samples cover the cases
// ReceiveMission tells apart: 101 can be received at once (3 of 3), 102 is refused for its
// progress (2 of 5), and 103 is refused both for its progress (0 of 1) and for its lock.
std::vector<devgame::MissionData> DevGameServerScript::SampleMissions(std::int64_t nowMs) {
    std::vector<devgame::MissionData> list;
    // Complete: three stages cleared of three, 100 coins.
    list.push_back(Mission(101, 1, "Mission_Stage_Clear", 3, 3, 1, devgame::ITEM_TYPE_COIN, 0, 100));
    // Under way: two versus plays of five, 5 diamonds.
    list.push_back(Mission(102, 2, "Mission_Multi_Play", 5, 2, 2, devgame::ITEM_TYPE_DIAMOND, 0, 5));
    // Locked for 90 minutes; its go button shows a hint.
    devgame::MissionData locked = Mission(103, 0, "Mission_Login_Days", 1, 0, 0, devgame::ITEM_TYPE_COIN, 0, 50);
    locked.set_tooltipmessage("Mission_Tooltip_Login");
    // The lock is stored as clock text, made by the same function ReceiveMission uses for the
    // present time, because the two are compared as strings.
    locked.set_enabledat(DevGameServer::ClockText(nowMs + 90 * kMinuteMs));
    list.push_back(locked);
    return list;
}

// Keyed by account and not by connection, so a player who comes back on a new connection finds the
// same list. The script's list is copied in, so replacing a mission here leaves the script as it
// was, and a later change to the script does not reach a list already made. Works on shared state:
// HandleMissions holds the mutex around it.
std::vector<devgame::MissionData>& DevGameServer::MissionsOf(const std::string& accountId) {
    auto it = missionLists.find(accountId);
    if (it == missionLists.end()) {
        it = missionLists
                 .emplace(accountId, script.missions ? *script.missions
                                                     : DevGameServerScript::SampleMissions(options.clockMilliseconds()))
                 .first;
    }
    return it->second;
}

// Uses up one id per call, so two replacements never share one from this counter. The new mission
// starts at 0 of 10, so ReceiveMission refuses it even after its hour has passed.
devgame::MissionData DevGameServer::NextMission() {
    const std::int32_t id = nextMissionId++;
    devgame::MissionData next = Mission(id, 1, "Mission_Stage_Star", 10, 0, 1, devgame::ITEM_TYPE_COIN, 0, 200);
    next.set_enabledat(ClockText(options.clockMilliseconds() + 60 * kMinuteMs));
    return next;
}

// Answers the three mission requests and returns false, with nothing sent, for any other frame. In
// each branch the response is filled under the mutex and sent after the lock is released, so Reply
// never runs while this function holds it.
bool DevGameServer::HandleMissions(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (Is<devgame::MissionListReq>(frame)) {
        devgame::MissionListRes res;
        {
            std::lock_guard lock(mutex);
            ++stats.missionListRequests;
            const auto account = accounts.find(id);
            // The scripted error wins over the other checks, even for a connection without a
            // player. The request has been counted by then.
            if (script.missionError != devgame::NONE) {
                res.set_error(script.missionError);
            } else if (account == accounts.end() || PlayerOf(id) == nullptr) {
                res.set_error(devgame::USER_NOT_FOUND);
            } else {
                // Copies each mission, so the response no longer depends on the stored list when
                // it is sent outside the lock.
                for (const auto& mission : MissionsOf(account->second)) *res.add_missionlist() = mission;
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::ReceiveMissionRewardReq>(frame)) {
        const auto request = BodyOf<devgame::ReceiveMissionRewardReq>(frame);
        devgame::ReceiveMissionRewardRes res;
        {
            std::lock_guard lock(mutex);
            ++stats.missionRewardRequests;
            // The result is set in either case, so a success carries NONE explicitly.
            res.set_error(ReceiveMission(id, request, res));
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::ChangeMissionReq>(frame)) {
        const auto request = BodyOf<devgame::ChangeMissionReq>(frame);
        devgame::ChangeMissionRes res;
        {
            std::lock_guard lock(mutex);
            ++stats.missionChangeRequests;
            const auto account = accounts.find(id);
            if (script.missionError != devgame::NONE) {
                res.set_error(script.missionError);
            } else if (!request) {
                res.set_error(devgame::INVALID_REQUEST_PARAMETER);
            } else if (account == accounts.end() || PlayerOf(id) == nullptr) {
                res.set_error(devgame::USER_NOT_FOUND);
            } else {
                auto& list = MissionsOf(account->second);
                // Only the id has to match. Progress and lock are not looked at, so a completed
                // mission can be given up too, and its reward is then not granted.
                const auto it = std::find_if(list.begin(), list.end(), [&](const devgame::MissionData& m) {
                    return m.missionid() == request->missionid();
                });
                if (it == list.end()) {
                    res.set_error(devgame::INVALID_MISSION_DATA);
                } else {
                    *it = NextMission();
                    *res.mutable_mission() = *it;
                    // Counts the missions really replaced, while missionChangeRequests above also
                    // counts the refused requests.
                    ++stats.missionsChanged;
                }
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    return false;
}

// Does all its checks before the first change, so a refusal leaves the wallet, the list and the
// response as they were. HandleMissions calls it with the mutex held and puts the returned code
// into the response.
devgame::ErrorCode DevGameServer::ReceiveMission(LoopbackFramePeer::ConnectionId id,
                                                 const std::optional<devgame::ReceiveMissionRewardReq>& request,
                                                 devgame::ReceiveMissionRewardRes& res) {
    if (script.missionError != devgame::NONE) return script.missionError;
    if (!request) return devgame::INVALID_REQUEST_PARAMETER;
    const auto account = accounts.find(id);
    devgame::GameLoginRes* player = PlayerOf(id);
    if (account == accounts.end() || player == nullptr) return devgame::USER_NOT_FOUND;
    auto& list = MissionsOf(account->second);
    const auto it = std::find_if(list.begin(), list.end(), [&](const devgame::MissionData& m) {
        return m.missionid() == request->missionid();
    });
    // Unknown, not complete, or still locked: refused, nothing granted.
    if (it == list.end() || it->progress() < it->condition()) return devgame::INVALID_MISSION_DATA;
    // Compares texts, so the order of ClockText's output has to follow the order of time. The
    // comparison is strict: a mission enabled at exactly the present clock text can be received.
    if (!it->enabledat().empty() && it->enabledat() > ClockText(options.clockMilliseconds())) {
        return devgame::INVALID_MISSION_DATA;
    }
    // The reward must be credited and copied before the mission is replaced below, because the
    // iterator points at the very slot NextMission overwrites. A mission without a reward is still
    // received and replaced.
    if (it->has_rewarddata()) {
        Credit(*player, it->rewarddata());
        *res.mutable_rewarddata() = it->rewarddata();
    }
    *res.mutable_propertydata() = player->propertydata();
    *it = NextMission();
    *res.mutable_mission() = *it;
    ++stats.missionsReceived;
    return devgame::NONE;
}

}  // namespace tavor::test
