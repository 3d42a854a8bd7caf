/*
 * Applies the server's result of a finished single-player game to the play info and the player's
 * own data, then shows the result panel and reports the play. OnGameResult is the entry: an error
 * only opens a box that leads to the lobby, while a good result passes through the clear
 * bookkeeping, the hearts and timers, and the analytics, in that order. The coins won are parked
 * in the play info and reach the player's balance only when OpenEventStagePopup pays them out.
 * SetGameTime is a separate way to the result panel when the time runs out.
 */
#include "stage/result/PuxsGameResultHandling.h"

#include <cmath>

#include "app/master/GlobalMaster.h"
#include "app/play/SingleGameInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/GlobalIndicator.h"
#include "engine/Debug.h"
#include "engine/tasks/TaskRunner.h"
#include "proto/rules/ServerClockText.h"
#include "session/SessionUi.h"
#include "stage/field/PuxsGameField.h"

namespace tavor {

namespace {

// The map types whose clear coins and skill coins are copied from the result into the play info.
bool IsPlayCoinMap(proto::GameMapType type) {
    return type == proto::GAME_MAP_TYPE_STAGE || type == proto::GAME_MAP_TYPE_EVENT_STAGE ||
           type == proto::GAME_MAP_TYPE_BONUS_STAGE;
}

}  // namespace

// The function hooks left out of this list are optional: each is tested before it is called, so
// leaving one unset drops just its effect.
void PuxsGameResultServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("playInfo", playInfo)
        .Need("myInfo", myInfo)
        .Need("master", master)
        .Need("boxes", boxes)
        .Need("scenes", scenes)

        .Need("showResultPanel", showResultPanel)
        .Need("setResultPanelRewards", setResultPanelRewards);
}

PuxsGameResultHandling::PuxsGameResultHandling(PuxsGameResultServices services) : _services(std::move(services)) {}

// Whole seconds rounded down, so 12.9 gives 12. The heart timers are stored as end times on this
// unscaled clock and have to be compared with the same clock.
std::int64_t PuxsGameResultHandling::NowSeconds() const {
    return static_cast<std::int64_t>(std::floor(_services.clock.UnscaledSeconds()));
}

void PuxsGameResultHandling::OnGameResult(PuxsGameField& field, const proto::GameResult& received) {
    GlobalPlayInfo* info = _services.playInfo;
    GlobalMyInfo* my = _services.myInfo;
    if (!info || !my || !info->PuxMapData) return;
    const MapInfo& map = *info->PuxMapData;

    if (received.error() != proto::NONE) {
        if (!_services.boxes) return;
        // The box can be answered after this object is gone, so the callback checks the weak
        // pointer before it touches the raw pointers it captured. It also does nothing once
        // another main scene is current, which keeps a late answer from pulling the player out of
        // it.
        std::weak_ptr<bool> alive = _alive;
        PuxBoardScenes* scenes = _services.scenes;
        _services.boxes->OpenErrorBox(received.error(), kPopupDepthDefault, true, [alive, info, scenes](PopupResult r) {
            if (alive.expired() || r == PopupResult::NONE || !scenes) return;
            if (scenes->CurrentMainScene() != SCENE_TYPE::PuxsGameScene) return;
            info->SetGameState(GameState::None);
            scenes->GoToScene(SCENE_TYPE::LobbyScene);
        });
        return;
    }

    // Works on a copy because the end type may be rewritten below, and the bookkeeping and
    // analytics must see the rewritten value.
    proto::GameResult msg = received;
    std::int32_t rewardHearts = 0;
    if (msg.has_questionboxrewarddata() && msg.questionboxrewarddata().itemtype() == proto::ITEM_TYPE_HEART)
        rewardHearts = msg.questionboxrewarddata().quantity();
    // An event stage result without an end type counts as a clear, so it takes the whole clear
    // path below.
    if (msg.gameendtype() == proto::GAME_END_TYPE_NONE && map.mapType == proto::GAME_MAP_TYPE_EVENT_STAGE)
        msg.set_gameendtype(proto::GAME_END_TYPE_CLEAR);
    const bool clear = msg.gameendtype() == proto::GAME_END_TYPE_CLEAR;

    info->SetGameState(GameState::GameEnd);
    info->gameEndType.SetValue(msg.gameendtype());
    if (IsPlayCoinMap(map.mapType)) {
        info->gameClearGainTotalMoney = PuxGameField::GetClearGainTotalMoney(msg);
        info->UserSkillRewardCoin = msg.userskillrewardcoin();
        if (map.mapType == proto::GAME_MAP_TYPE_EVENT_STAGE && msg.gainbadgedata_size() > 0 &&
            _services.setRoundClearBadgeReward) {
            std::vector<proto::UserBadgeData> eventBadges;
            for (const proto::UserBadgeData& badge : msg.gainbadgedata())
                if (IsEventStageBadge(badge.badgetype())) eventBadges.push_back(badge);
            _services.setRoundClearBadgeReward(eventBadges);
        }
    }
    SingleGameInfo& single = my->singleGameInfo;
    // Relies on the coin balance not yet holding this game's gains. With a server total of 1500,
    // 1000 held and 300 from the clear, 200 remain; a chapter reward of 50 coins then lowers that
    // to 150.
    single.chapterClearGainCoin = msg.usertotalmoney() - my->coins.Value() - info->gameClearGainTotalMoney;
    if (msg.has_chapterclearreward() && msg.chapterclearreward().itemtype() == proto::ITEM_TYPE_COIN)
        single.chapterClearGainCoin -= msg.chapterclearreward().quantity();
    // Must come before ClearBookkeeping, whose hidden-stage case searches this list for a world
    // badge. Event-stage badges stay out of it.
    for (const proto::UserBadgeData& badge : msg.gainbadgedata())
        if (!IsEventStageBadge(badge.badgetype())) my->gainBadgeList.push_back(badge);

    // Adds the heart rewards of the reward list to rewardHearts, so it has to run before the
    // hearts are set below. It also comes before the panel is shown, so the panel opens on updated
    // stage data.
    if (clear) ClearBookkeeping(map, msg, rewardHearts);
    if (_services.hideActiveItemScreen) _services.hideActiveItemScreen();
    std::optional<proto::RewardData> questionBox;
    if (msg.has_questionboxrewarddata()) questionBox = msg.questionboxrewarddata();
    if (_services.setResultPanelRewards) _services.setResultPanelRewards(msg.getexp(), questionBox);
    if (clear) {
        // Either a reward quantity or a stage to play is enough, but both messages must be
        // present; otherwise the earlier question box stage and end time stay as they were.
        if (msg.has_questionboxrewarddata() && msg.has_questionboxstage() &&
            (msg.questionboxrewarddata().quantity() > 0 || !msg.questionboxstage().mapid().empty())) {
            single.questionBoxStageId = msg.questionboxstage().mapid();
            single.questionBoxEndTime = ServerTimeFromEpochMilliseconds(msg.questionboxendtime());
        }
        if (_services.showResultPanel) _services.showResultPanel();
    }
    if (_services.incrementGainStar) _services.incrementGainStar(single.GetUserTotalStarCount());
    info->chapterClearReward = msg.chapterclearreward();

    const std::int32_t maxHeart = _services.master ? _services.master->MasterData().heartbasedata().maxheart() : 0;
    // The server's heart count already includes the rewarded hearts, and they are held back here:
    // 7 hearts with 2 rewarded gives 5.
    my->hearts.SetValue(msg.hearts() - rewardHearts);
    // The refill timer is left alone only when hearts were rewarded and the server's count has
    // reached the maximum. With a maximum of 5, a count of 6 including 2 rewarded shows 4 and
    // keeps the running timer.
    if (rewardHearts < 1 || msg.hearts() < maxHeart) my->remainingHeartTime.SetValue(NowSeconds() + msg.remainingtime());
    my->remainingHeartUnlimitedTime.SetValue(NowSeconds() + msg.unlimitedremainingtime());
    my->UpdateDiamonadInfo(msg.totaldiamonds(), msg.freediamonds());

    SendAnalytics(map, msg, field);
}

// Records a clear in the single-player data. The order matters: the old stars and clear flag of
// the stage entry are compared first and overwritten near the end, and rewardHearts is added to,
// not replaced.
void PuxsGameResultHandling::ClearBookkeeping(const MapInfo& map, const proto::GameResult& msg,
                                              std::int32_t& rewardHearts) {
    GlobalMyInfo& my = *_services.myInfo;
    SingleGameInfo& single = my.singleGameInfo;
    // Taken before any star is written, to tell at the end whether this very clear filled the
    // world's stars.
    const std::int32_t starsBefore = single.GetStarCount(map.worldIndex, false);
    const std::int32_t maxStars = single.GetMaxStarCount(map.worldIndex, false);
    const auto world = single.worldInfo.find(map.worldIndex);

    switch (map.mapType) {
        case proto::GAME_MAP_TYPE_STAGE:
            single.clearedStage = single.GetStageData(map.mainIndex, map.subIndex, map.mapType);
            if (map.worldRelationType == proto::WORLD_RELATION_TYPE_LAST_WORLD && world != single.worldInfo.end()) {
                world->second.set_clearcharacter(
                    my.GetCharacter(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_1).charactercode());
            }
            break;
        case proto::GAME_MAP_TYPE_EVENT_WORLD: {
            single.clearedStage.reset();
            // The event world's stage is wrapped in a new entry around a clone, so the star and
            // clear writes below land on that clone. Without a clone the cleared stage stays empty
            // and those writes are skipped.
            const std::optional<proto::Stage> clone =
                _services.worldStageClone ? _services.worldStageClone(map.GetMapID()) : std::nullopt;
            if (clone) {
                auto entry = std::make_shared<SingleGameInfo::StageData>();
                entry->stage = *clone;
                entry->mainIndex = clone->mainindex();
                entry->subIndex = clone->subindex();
                entry->mapInfo = _services.playInfo->PuxMapData;
                single.clearedStage = std::move(entry);
            }
            break;
        }
        case proto::GAME_MAP_TYPE_EVENT_STAGE:
            single.clearedStage = single.GetStageData(map.mainIndex, map.subIndex, map.mapType);
            break;
        case proto::GAME_MAP_TYPE_HIDDEN_STAGE:
            if (world != single.worldInfo.end()) {
                for (const proto::UserBadgeData& badge : my.gainBadgeList) {
                    if (badge.badgetype() > kWorldStart && badge.badgetype() < kWorldEnd) {
                        single.clearedNewHiddenStage = true;
                        world->second.set_hiddenstagereward(true);
                        break;
                    }
                }
            }
            single.clearedStage = single.GetStageData(map.mainIndex, map.subIndex, map.mapType);
            break;
        case proto::GAME_MAP_TYPE_TUTORIAL:
            break;
        default:
            single.clearedStage.reset();
            break;
    }

    if (map.mapType == proto::GAME_MAP_TYPE_STAGE) {
        const SingleGameInfo::StagePtr& entry = single.clearedStage;
        // Decides whether the highest stage stays put. It does when the cleared entry is the
        // highest one already, when a sub stage was played, or when the server's last cleared
        // stage is still the previous highest; the last two need a previous highest stage with map
        // info.
        bool notMoved = entry && entry == single.highestStage;
        if (!notMoved && single.preHighestStage && single.preHighestStage->mapInfo) {
            notMoved = SingleGameInfo::IsSubStage(map) ||
                       single.preHighestStage->mapInfo->GetMapID() == msg.lastclearedstage().mapid();
        }
        if (notMoved) {
            // Compares with the stars from before this clear. Going from 1 to 3 stores 1 as
            // prevStar and asks for the more-stars drama; a first clear has 0 stars before and is
            // flagged only on a sub stage.
            if (entry && entry->stage.star() < msg.star() && !single.highestStageChanged) {
                if (entry->stage.star() > 0) {
                    single.prevStar = entry->stage.star();
                    single.dramaGetMoreStar = true;
                } else if (SingleGameInfo::IsSubStage(map)) {
                    single.clearedNewSubStage = true;
                }
            }
        } else if (entry) {
            single.highestStage = entry;
            single.highestStageChanged = true;
            single.dramaGetMoreStar = false;
            const std::int32_t unlimited = _services.master->MasterData().systembasedata().heartunlimitedstage();
            // Tested after the highest stage was replaced, so it fires on the clear that brings
            // the player to the stage where unlimited hearts begin.
            if (single.GetHighestStageMainIndex() == unlimited) {
                if (_services.trackPropertyEvent) {
                    _services.trackPropertyEvent(proto::HEART, "G_FIRST_USE_REWARD",
                                                 _services.master->MasterData().heartbasedata().maxheart(),
                                                 my.hearts.Value(), "");
                }
                if (_services.refreshHeartData) _services.refreshHeartData();
            }
        }
        if (msg.has_nextworld()) single.resultMsg = msg;
        SyncAchievementWorldClear(msg);
    }

    single.rewardsList.assign(msg.rewardlist().begin(), msg.rewardlist().end());
    // Only hearts with item id 0 count. A question box heart already in rewardHearts adds up with
    // these: 1 from the box and 2 here make 3.
    for (const proto::RewardData& reward : msg.rewardlist())
        if (reward.itemtype() == proto::ITEM_TYPE_HEART && reward.itemid() == 0) rewardHearts += reward.quantity();

    if (SingleGameInfo::StagePtr entry = single.clearedStage) {
        // Stars only ever go up, so a replay with a poorer result keeps the better one.
        if (msg.star() > entry->stage.star()) entry->stage.set_star(msg.star());
        if (map.mapType == proto::GAME_MAP_TYPE_EVENT_STAGE) {
            const std::optional<bool> clearedBefore =
                _services.eventRoundStageCleared ? _services.eventRoundStageCleared(map.GetMapID()) : std::nullopt;
            // When the hook has no answer for this map, clearedNewStage keeps its earlier value.
            if (clearedBefore) single.clearedNewStage = !*clearedBefore;
        } else {
            // Has to be read before set_clear below, or no stage would ever count as newly
            // cleared.
            single.clearedNewStage = !entry->stage.clear();
        }
        entry->stage.set_clear(true);
    }

    if (map.mapType == proto::GAME_MAP_TYPE_STAGE) {
        const std::int32_t starsNow = single.GetStarCount(map.worldIndex, false);
        // True only on the clear that reaches the maximum: with 30 stars to get, 29 to 30 opens
        // the hidden stage, while a replay at 30 does not.
        if (starsNow > starsBefore && starsNow >= maxStars) single.dramaHiddenStageOpen = true;
    }
}

void PuxsGameResultHandling::SyncAchievementWorldClear(const proto::GameResult& msg) {
    if (!_services.incrementWorldClear) return;
    // The index is zero-based, so world number 3 reports index 2.
    const std::int32_t index = _services.myInfo->singleGameInfo.GetUserWorldNumber() - 1;
    bool worldBadge = msg.has_nextworld();
    for (const proto::UserBadgeData& badge : msg.gainbadgedata())
        worldBadge = worldBadge || (badge.badgetype() >= kWorldStart && badge.badgetype() <= kWorldEnd);
    // A world clear that was never synced is caught up here, even when this result brings neither
    // a next world nor a world badge.
    if (worldBadge || (_services.hasUnsyncedWorldClear && _services.hasUnsyncedWorldClear(index)))
        _services.incrementWorldClear(index);
}

// Runs last in OnGameResult because it reads what the earlier steps left: the hearts without the
// held-back rewards and the new-stage flag. The coin balance is still the one from before the
// payout, so the clear coins are added by hand, as in 1000 + 300 = 1300.
void PuxsGameResultHandling::SendAnalytics(const MapInfo& map, const proto::GameResult& msg, PuxsGameField& field) {
    GlobalPlayInfo& info = *_services.playInfo;
    GlobalMyInfo& my = *_services.myInfo;
    SingleGameInfo& single = my.singleGameInfo;
    const bool clear = msg.gameendtype() == proto::GAME_END_TYPE_CLEAR;
    const std::int32_t clearCoins = PuxGameField::GetClearGainTotalMoney(msg);
    const std::int32_t coins = my.coins.Value();
    if (_services.trackPropertyEvent) {
        if ((map.IsEventStage() || !single.IsHeartUnlimitedStage(single.highestStage.get())) &&
            single.clearedNewStage)
            _services.trackPropertyEvent(proto::HEART, "G_GAME_PLAY", 1, my.hearts.Value(), "");
        if (clear && clearCoins > 0)
            _services.trackPropertyEvent(proto::COIN, "G_GAME_PLAY", clearCoins, coins + clearCoins, "");
    }

    SinglePlayEndReport report;
    report.mapId = map.GetMapID();
    for (const proto::ItemCode code : info.inGameApplyItem) report.usedItems.emplace_back(code, 1);
    // These items can be used several times in one game, so they are reported with their counts,
    // unlike the items applied above, which are listed as 1 each.
    for (const proto::ItemCode code : {proto::ITEM_CODE_ONE_BLOCK_DEL, proto::ITEM_CODE_CAPSULE_DEL,
                                       proto::ITEM_CODE_SKILL_FULL, proto::ITEM_CODE_BOOMERANG,
                                       proto::ITEM_CODE_CONTINUE_MOVECOUNT, proto::ITEM_CODE_CONTINUE_TIMEPLUS}) {
        const auto used = info.usedItemCounts.find(code);
        if (used != info.usedItemCounts.end() && used->second > 0) report.usedItems.emplace_back(code, used->second);
    }
    const auto slot = [&](proto::CharacterSlotType type) {
        return my.GetCharacter(proto::GAME_MODE_SINGLE, type).charactercode();
    };
    report.usedSkills.emplace_back(slot(proto::SLOT_TYPE_1), info.mainSkillActiveCount);
    if (slot(proto::SLOT_TYPE_2) != proto::CHARACTER_CODE_NONE) {
        report.usedSkills.emplace_back(slot(proto::SLOT_TYPE_2), info.subSkillActiveCount1);
    } else if (slot(proto::SLOT_TYPE_3) != proto::CHARACTER_CODE_NONE) {
        report.usedSkills.emplace_back(slot(proto::SLOT_TYPE_3), info.subSkillActiveCount2);
    }
    if (map.mapType == proto::GAME_MAP_TYPE_STAGE && _services.trackSequentialStage)
        _services.trackSequentialStage(map.mainIndex);

    report.playResult = static_cast<std::int32_t>(field.GetPlayResult());
    report.score = info.User[0].totalScore.Value();
    report.rewardCoins = clearCoins;
    report.playTime = _services.playTime ? _services.playTime() : 0.0;
    report.firstPlay = info.numPlayed == 0;
    const auto count = [&](proto::ItemCode code) {
        const auto it = info.usedItemCounts.find(code);
        // Looks up with find so that asking for an unused item adds no empty entry to the map.
        return it == info.usedItemCounts.end() ? 0 : it->second;
    };
    report.continueCount = count(proto::ITEM_CODE_CONTINUE_MOVECOUNT) + count(proto::ITEM_CODE_CONTINUE_TIMEPLUS);
    report.worldStars = single.GetStarCount(map.worldIndex, true);
    report.entryFee = map.mapType == proto::GAME_MAP_TYPE_BONUS_STAGE &&
                              info.savedBonusStageStatus != BonusStageSatus::Free
                          ? 1
                          : 0;
    if (_services.trackSinglePlayEnd) _services.trackSinglePlayEnd(report);
    if (_services.updateUserSingleInfo)
        _services.updateUserSingleInfo(my.diamonds.Value(), my.FreeDiamonds(), coins + clearCoins);
    if (map.IsEventStage() && _services.trackInGameEvents && _services.eventStageInfo) {
        if (const auto event = _services.eventStageInfo())
            _services.trackInGameEvents("EVENT_STAGE", clear ? 0 : 1, event->first, event->second);
    }
    _services.analytics.Flush();
}

// Opens the result panel at time 0 while missions are still open. No answer about the missions
// means do nothing, and a game already in GameEnd is left to OnGameResult, which would otherwise
// show the panel a second time.
void PuxsGameResultHandling::SetGameTime(std::int32_t time) {
    if (!_services.missionsAllClear) return;
    const std::optional<bool> allClear = _services.missionsAllClear();
    if (!allClear || *allClear) return;
    GlobalPlayInfo* info = _services.playInfo;
    if (time == 0 && info && info->gameState.Value() != GameState::GameEnd && _services.showResultPanel)
        _services.showResultPanel();
}

void PuxsGameResultHandling::OpenEventStagePopup(PuxsGameField& field, bool isGoToNextStage) {
    // Stored before the task exists, so the choice is in place by the time the popup opens.
    if (_services.setEventGoToNextStage) _services.setEventGoToNextStage(isGoToNextStage);
    engine::Task task = OpenEventStagePopupInternal(&field);
    if (_services.startOnPopupHost) {
        _services.startOnPopupHost(std::move(task));
    } else {
        field.StartTask(std::move(task));
    }
}

// Pays out the parked coins, opens the popup, waits for its answer and, on yes, clears away the
// played game before the next stage is shown. The field is used only before the wait.
engine::Task PuxsGameResultHandling::OpenEventStagePopupInternal(PuxsGameField* field) {
    std::weak_ptr<bool> alive = _alive;
    GlobalPlayInfo* info = _services.playInfo;
    GlobalMyInfo* my = _services.myInfo;
    if (info && my) {
        my->coins.SetValue(my->coins.Value() + info->gameClearGainTotalMoney);
        if (_services.addDisplayedCoins) _services.addDisplayedCoins(info->gameClearGainTotalMoney);
        // Zeroing the parked gain makes the payout happen once: a first call adds 300, a second
        // call adds 0.
        info->gameClearGainTotalMoney = 0;
        info->UserSkillRewardCoin = 0;
    }
    if (!_services.openEventStagePopup) {
        engine::Debug::LogError("stage: no event-stage popup to return to");
        co_return;
    }
    // Shared with the callback because an answer may arrive after this task has ended. Only the
    // first answer counts.
    auto answer = std::make_shared<std::optional<bool>>();
    _services.openEventStagePopup(*field, [answer](bool opened) {
        if (!answer->has_value()) *answer = opened;
    });
    auto opened = engine::WaitUntil([answer, alive] { return answer->has_value() || alive.expired(); });
    co_await opened;
    // No member may be touched after the wait until this test has passed. If the object is still
    // alive the wait ended through an answer, so reading the value is valid.
    if (alive.expired() || !**answer) co_return;
    if (_services.closeAllPopupsButEventStage) _services.closeAllPopupsButEventStage();
    if (_services.clearLastPlayedEventContext) _services.clearLastPlayedEventContext();
    if (_services.resetGameInfo) _services.resetGameInfo();
    if (_services.hideResultPanel) _services.hideResultPanel();
    _services.indicator.Hide();
    if (_services.processShowNextStage) {
        engine::Task next = _services.processShowNextStage();
        co_await next;
    }
}

}  // namespace tavor
