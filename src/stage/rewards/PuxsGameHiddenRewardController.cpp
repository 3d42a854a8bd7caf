/*
 * Drives the hand-out from one subscription to the play state: entering the reward state starts a
 * single task that goes through the badges, then the clear rewards, then leaving the room. Either
 * popup step is skipped when it has nothing to show or no door, so the leave is still reached.
 * _handOutRunning blocks a second start until the leave is answered, and _alive lets that answer
 * detect a destroyed component.
 */
#include "stage/rewards/PuxsGameHiddenRewardController.h"

#include <utility>

#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundKeys.h"
#include "engine/GameObject.h"
#include "engine/tasks/TaskRunner.h"
#include "board/field/PuxGameField.h"

namespace tavor {

using LeaveRoomResult = PuxsStageLink::LeaveRoomResult;

void PuxsGameHiddenRewardServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("playInfo", playInfo)
        .Need("myInfo", myInfo)
        .Need("progress", progress)
        .Need("rewards", rewards)
        .Need("link", link)
        .Need("indicator", indicator)
        .Need("doors.openBadgePopup", doors.openBadgePopup)
        .Need("doors.openClearRewardPopup", doors.openClearRewardPopup)
        .Need("doors.trackBadgeEvent", doors.trackBadgeEvent);
}

const PuxsGameHiddenRewardServices& PuxsGameHiddenRewardController::S() const {
    // The sounds, analytics and scenes members are references and must bind to something, so the
    // fallback holds silent ones. Its pointers and doors stay empty, which is why the callers test
    // them.
    static const PuxsGameHiddenRewardServices unset{
        .sounds = NoSounds(), .analytics = NoAnalytics(), .scenes = NoScenes()};
    return _services ? *_services : unset;
}

bool PuxsGameHiddenRewardController::IsHiddenStageBadge(std::int32_t badgeType) {
    if (proto::BADGE_TYPE_WORLD_START < badgeType && badgeType < proto::BADGE_TYPE_WORLD_END) return true;
    return badgeType == proto::BADGE_TYPE_SINGLE_HIGHSCORE || badgeType == proto::BADGE_TYPE_SINGLE_ALLSCORE;
}

void PuxsGameHiddenRewardController::OnInit(PuxGameField& gameField) {
    // Hiding ends a hand-out of an earlier play; its leave answer still
    // arrives, guarded by the component's life.
    gameObject().SetActive(false);
    _handOutRunning = false;
    _puxsGameField = &gameField;
    // Dropped before the early return, so that an init without play info does not keep the old
    // subscription.
    _disposeReward = {};
    GlobalPlayInfo* info = S().playInfo;
    if (!info) return;
    // Seeded with the current state, so a notification that merely repeats it is ignored. A play
    // already in HiddenStageReward at this point must leave that state and enter it again to start
    // a hand-out.
    auto seen = std::make_shared<GameState>(info->gameState.Value());
    _disposeReward = info->gameState.SubscribeChanges([this, seen](const GameState& state) {
        if (state == *seen) return;
        *seen = state;
        if (state != GameState::HiddenStageReward || _handOutRunning) return;
        if (GlobalPlayInfo* play = S().playInfo) play->User[0].characterInfo[0].sp.SetValue(0.0f);
        gameObject().SetActive(true);
        _handOutRunning = true;
        StartTask(CoHandOut());
    });
}

void PuxsGameHiddenRewardController::OnDestroy() {
    *_alive = false;
    _disposeReward = {};
}

engine::Task PuxsGameHiddenRewardController::CoHandOut() {
    const PuxsGameHiddenRewardDoors& d = S().doors;
    S().sounds.Effect(SOUND_LOBBY::Reward_HiddenBox_Badge);

    GlobalMyInfo* myInfo = S().myInfo;
    if (myInfo && !myInfo->gainBadgeList.empty()) {
        BadgeGainHelper::BadgeList collected;
        for (const auto& badge : myInfo->gainBadgeList)
            if (IsHiddenStageBadge(badge.badgetype())) collected.push_back(badge);
        if (!collected.empty() && d.openBadgePopup) {
            // The callback and the task share the flag, so a close that comes after the task has
            // ended still writes to valid memory. If the door calls back at once, the flag is
            // already set and the wait is skipped.
            auto closed = std::make_shared<bool>(false);
            d.openBadgePopup(BadgeGainHelper::GainPopupArgs{BadgeGainHelper::EGainRoot::HiddenBox, collected},
                             [closed] { *closed = true; });
            if (!*closed) {
                auto w = engine::WaitUntil([closed] { return *closed; });
                co_await w;
            }
        }
        for (const auto& badge : collected) {
            myInfo->badge.AddBadge(badge);
            auto& pending = myInfo->gainBadgeList;
            // One pending entry goes for each collected badge: with types A, X, A pending and both
            // A collected, two passes leave only X. The break matters, because erase invalidates
            // the iterator.
            for (auto it = pending.begin(); it != pending.end(); ++it) {
                if (it->badgetype() == badge.badgetype()) {
                    pending.erase(it);
                    break;
                }
            }
            if (d.trackBadgeEvent) d.trackBadgeEvent(BadgeGainHelper::BadgeReason::G_TREASUREBOX, badge.badgetype());
        }
        S().analytics.Flush();
    }

    SingleGameInfo* progress = S().progress;
    if (progress && !progress->rewardsList.empty() && d.openClearRewardPopup) {
        PopupHiddenStageClearRewardArgs args;
        args.RewardItems = progress->rewardsList;
        const GlobalPlayInfo* info = S().playInfo;
        if (info && info->PuxMapData) args.worldNumber = info->PuxMapData->worldIndex;
        auto closed = std::make_shared<bool>(false);
        d.openClearRewardPopup(std::move(args), [closed] { *closed = true; });
        if (S().rewards) S().rewards->ApplyRewardItem(progress->rewardsList, false);
        if (!*closed) {
            auto w = engine::WaitUntil([closed] { return *closed; });
            co_await w;
        }
    }

    LeaveRoom();
}

void PuxsGameHiddenRewardController::LeaveRoom() {
    if (S().indicator) S().indicator->Show(INDICATOR_TYPE::FULL, false);
    S().sounds.StopBgm();
    std::weak_ptr<bool> alive = _alive;
    auto onLeft = [this, alive](LeaveRoomResult result) {
        // Checked before any member is touched: the weak pointer covers a freed component, the
        // flag one that has had OnDestroy but still exists.
        if (alive.expired() || !*alive.lock()) return;
        // Cleared before the state is set below, so that handlers of that change find no hand-out
        // running.
        _handOutRunning = false;
        if (result == LeaveRoomResult::LEAVE_ROOM_SUCCESS) {
            S().scenes.GoToLobby();
            return;
        }
        // Nothing else would follow: the clear popup offers the lobby again.
        if (S().indicator) S().indicator->Hide();
        if (GlobalPlayInfo* info = S().playInfo) info->SetGameState(GameState::Result);
    };
    if (!S().link) {
        // With no link the answer is given here as a failure, so the indicator shown above is
        // hidden again and the play goes to Result.
        onLeft(LeaveRoomResult::LEAVE_ROOM_FAIL_CONTENT);
        return;
    }
    S().link->LeaveRoom(std::move(onLeft));
}

}  // namespace tavor
