// The development server's event world "AstrineEvent": the admission
// record, each player's stage progress and star pieces, the star-piece
// rewards and the admission ticket.
#include <algorithm>
#include <span>

#include "Event.pb.h"
#include "rules/map/MapInfoParser.h"
#include "support/DevGameServer.h"
#include "support/DevGameServerConstants.h"
#include "support/DevGameServerCredit.h"
#include "support/FrameMessages.h"

namespace tavor::test {
namespace {

using Frame = Skarn::Network::InternalPacket;

using frames::BodyOf;
using frames::Is;

// The event's text id, checked by EventState and ReceiveStarPiece. BuyAdmission and StageProgress
// go by the numeric script.richEventNumber instead.
constexpr const char* kEventId = "AstrineEvent";
// A stage's missions: the clear, two stars, three stars.
constexpr int kMissions = 3;

// Makes a reward with a single item. The condition is the number of star pieces needed, and a
// claim also names the reward by it.
devgame::StarPieceReward Reward(std::int32_t condition, devgame::ItemType type, devgame::ItemCode item,
                                std::int32_t quantity) {
    devgame::StarPieceReward reward;
    reward.set_rewardcondition(condition);
    devgame::ItemData* data = reward.add_itemdatalist();
    data->set_itemtype(type);
    data->set_itemid(item);
    data->set_quantity(quantity);
    return reward;
}

// A mission of a stage is cleared by a clear with at least this many stars
// (mission 0: any clear).
std::int32_t StarsFor(int mission) { return mission == 0 ? 0 : mission + 1; }

// Makes a stage without clear or stars, as a player sees it before the first run. The caller adds
// the progress.
devgame::Stage StageOf(const MapInfo& map) {
    devgame::Stage stage;
    stage.set_mapid(map.GetMapID());
    stage.set_maptype(map.mapType);
    stage.set_mainindex(map.mainIndex);
    stage.set_subindex(map.subIndex);
    stage.set_worldindex(map.worldIndex);
    stage.set_chapterindex(map.chapterIndex);
    stage.set_chapternumber(map.chapterNumber);
    stage.set_worldrelationtype(map.worldRelationType);
    stage.set_increasecleanlevel(map.isIncreaseCleanLevel);
    // Any difficulty other than hard is sent as normal.
    stage.set_difficulty(map.rule.playDifficulty == devgame::PLAY_DIFFICULTY_HARD ? devgame::PLAY_DIFFICULTY_HARD
                                                                                 : devgame::PLAY_DIFFICULTY_NORMAL);
    // Mission 0 gets no condition, mission 1 gets 2 and mission 2 gets 3. The order matters:
    // RecordRichEventClear takes the index in this list as the argument of StarsFor.
    for (int i = 0; i < kMissions; ++i) {
        devgame::Mission* mission = stage.add_missionlist();
        mission->set_type(devgame::MISSION_TYPE_ALL_VIRUS);
        if (StarsFor(i) > 0) mission->add_conditionlist(StarsFor(i));
    }
    return stage;
}

bool Received(const std::vector<std::int32_t>& received, std::int32_t condition) {
    return std::find(received.begin(), received.end(), condition) != received.end();
}

}  // namespace

// The conditions are thresholds on all the pieces ever gained, which are not spent. A stage gives
// at most three pieces, so the first reward takes one stage with three stars and the last takes
// five such stages.
std::vector<devgame::StarPieceReward> DevGameServerScript::DefaultRichEventMainRewards() {
    return {Reward(3, devgame::ITEM_TYPE_COIN, devgame::ITEM_CODE_NONE, 100),
            Reward(6, devgame::ITEM_TYPE_DIAMOND, devgame::ITEM_CODE_NONE, 5),
            Reward(9, devgame::ITEM_TYPE_GAME_ITEM, devgame::ITEM_CODE_MUSHROOM, 2),
            Reward(15, devgame::ITEM_TYPE_DIAMOND, devgame::ITEM_CODE_NONE, 10)};
}

// Received strictly in this order, and each one spends its pieces: 2, 2 and 3 make 7 for the whole
// list. After that the last entry repeats, at 3 pieces a time.
std::vector<devgame::StarPieceReward> DevGameServerScript::DefaultRichEventBonusRewards() {
    return {Reward(2, devgame::ITEM_TYPE_COIN, devgame::ITEM_CODE_NONE, 50),
            Reward(2, devgame::ITEM_TYPE_HEART, devgame::ITEM_CODE_NONE, 1),
            Reward(3, devgame::ITEM_TYPE_COIN, devgame::ITEM_CODE_NONE, 100)};
}

// Makes the player's progress at the first ask: the stages come from the event maps in the master
// data, then the script's cleared stages are applied. Later calls return the stored record at
// once, so the script's clears are counted a single time.
DevGameServer::RichEventProgress& DevGameServer::RichEventOf(const std::string& accountId) {
    auto [it, made] = richEvents.try_emplace(accountId);
    if (!made) return it->second;
    // Held in a local for the whole loop, because the rows and the byte spans below refer into it.
    const devgame::MasterDataRes maps = options.master.Part(devgame::MAP_DATA);
    for (const auto& [key, row] : maps.mapbasedata()) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(row.mapdata().data());
        const auto map = MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(bytes, row.mapdata().size()));
        // A map that cannot be read is passed over just like one of another type, so it is missing
        // from the stages without an error.
        if (!map || map->mapType != devgame::GAME_MAP_TYPE_EVENT_WORLD) continue;
        it->second.stages.emplace(map->GetMapID(), StageOf(*map));
    }
    // Marks each listed stage as cleared with three stars, which is worth three pieces on both
    // counters: two stages give 6 and 6.
    for (const std::string& id : script.richEventClearedStages) {
        const auto stage = it->second.stages.find(id);
        // An id that is no known event stage is ignored and does not become the last cleared map
        // either.
        if (stage == it->second.stages.end()) continue;
        stage->second.set_clear(true);
        stage->second.set_star(3);
        for (devgame::Mission& mission : *stage->second.mutable_missionlist()) {
            // Keeps a stage listed twice in the script from giving its pieces twice.
            if (mission.cleared()) continue;
            mission.set_cleared(true);
            it->second.mainPieces = AddClamped(it->second.mainPieces, 1);
            it->second.bonusPieces = AddClamped(it->second.bonusPieces, 1);
        }
        // Follows the script's order, so the last known id in the list is the one reported by
        // StageProgress.
        it->second.lastClearedMapId = id;
    }
    return it->second;
}

// The same record goes to whoever asks, as it depends on the script and the server's clock and not
// on a player.
devgame::RichEventAdmissionInfo DevGameServer::AdmissionRecord() {
    // Remembers the time of the first ask when a default date is needed, so the dates stay put on
    // later asks. With both dates scripted it stays empty, and neither line below then reads it.
    if (!richEventStartedAt && (!script.richEventFinishAtMs || !script.richEventCloseAtMs)) {
        richEventStartedAt = options.clockMilliseconds();
    }
    devgame::RichEventAdmissionInfo info;
    info.set_eventid(kEventId);
    info.set_admissiontype(script.richEventAdmissionType);
    info.set_ticketdiamondprice(script.richEventTicketDiamonds);
    info.set_ticketgoldprice(script.richEventTicketGold);
    // Without a scripted date the event finishes 7 days after the first ask and closes 14 days
    // after it. Each date falls back by itself, so a script may set just one.
    info.set_finishat(script.richEventFinishAtMs ? *script.richEventFinishAtMs : *richEventStartedAt + 7 * kDayMs);
    info.set_closeat(script.richEventCloseAtMs ? *script.richEventCloseAtMs : *richEventStartedAt + 14 * kDayMs);
    return info;
}

// Builds the event's state from the progress without changing either the progress or the script.
devgame::RichEventInfoRes DevGameServer::RichEventInfo(const RichEventProgress& progress) const {
    devgame::RichEventInfoRes res;
    res.set_eventid(kEventId);
    res.set_currentusermainstarpiece(progress.mainPieces);
    // Takes each reward by value: the received mark is the player's own and must not get into the
    // script's shared table.
    for (devgame::StarPieceReward reward : script.richEventMainRewards) {
        reward.set_received(Received(progress.mainReceived, reward.rewardcondition()));
        *res.add_mainstarpiecerewardlist() = reward;
    }
    res.set_currentuserbonusstarpiece(progress.bonusPieces);
    const auto& bonus = script.richEventBonusRewards;
    if (!bonus.empty()) {
        // Two bonus rewards are sent, the current one and the one after it. The step keeps growing
        // with each claim, so both indexes are held at the last entry: with three rewards, step 0
        // sends the first and second, step 2 and beyond send the third twice.
        const std::size_t last = bonus.size() - 1;
        *res.add_bonusstarpiecerewardlist() = bonus[std::min(progress.bonusStep, last)];
        *res.add_bonusstarpiecerewardlist() = bonus[std::min(progress.bonusStep + 1, last)];
    }
    res.set_paidstate(progress.paid);
    // std::all_of is true for an empty range, so without the first test an event with no stages
    // would count as all cleared.
    const bool allClear = !progress.stages.empty() &&
                          std::all_of(progress.stages.begin(), progress.stages.end(),
                                      [](const auto& entry) { return entry.second.clear(); });
    res.set_allclear(allClear);
    return res;
}

// Records a cleared run and returns whether it was the stage's first clear. Pieces come only from
// missions not cleared before: a run with 1 star gives one piece, a later one with 3 stars gives
// the other two and returns false.
bool DevGameServer::RecordRichEventClear(const std::string& accountId, const MapInfo& map, std::int32_t stars,
                                         devgame::GameLoginRes& player, devgame::GameResult& result) {
    RichEventProgress& progress = RichEventOf(accountId);
    const std::string id = map.GetMapID();
    auto it = progress.stages.find(id);
    // A map absent from the master data's event stages is added here, so its clear is kept as
    // well.
    if (it == progress.stages.end()) it = progress.stages.emplace(id, StageOf(map)).first;
    devgame::Stage& stage = it->second;
    // Both this and the piece count below have to be read before the updates, which would
    // otherwise hide that this clear is the first.
    const bool firstClear = !stage.clear();
    const std::int32_t piecesBefore = progress.mainPieces;
    stage.set_clear(true);
    // Keeps the best result, so a weaker run does not lower the stars.
    stage.set_star(std::max(stage.star(), stars));
    for (int i = 0; i < stage.missionlist_size(); ++i) {
        devgame::Mission& mission = *stage.mutable_missionlist(i);
        // Each mission is judged by this run's stars and not by the best kept above. As a cleared
        // mission stays cleared, the outcome is the same.
        if (mission.cleared() || stars < StarsFor(i)) continue;
        mission.set_cleared(true);
        // The two counters rise together but part later: bonus pieces are spent on rewards, main
        // pieces only add up.
        progress.mainPieces = AddClamped(progress.mainPieces, 1);
        progress.bonusPieces = AddClamped(progress.bonusPieces, 1);
    }
    progress.lastClearedMapId = id;
    ++stats.richStageClears;
    // The event's badges, each once: the first star piece, the first clear
    // with three stars.
    if (piecesBefore == 0 && progress.mainPieces > 0) {
        GrantRichEventBadge(player, devgame::BADGE_TYPE_ASTRINE_EVENT_WORLD_STAR_PIECE, result);
    }
    // Asked for on each run with three stars; GrantRichEventBadge ignores it when the badge is
    // already held.
    if (stars >= 3) GrantRichEventBadge(player, devgame::BADGE_TYPE_SINGLE_ALLSCORE, result);
    return firstClear;
}

// Adds the badge both to the run's result, which reports the gain, and to the player's record,
// which stops a second grant.
void DevGameServer::GrantRichEventBadge(devgame::GameLoginRes& player, devgame::BadgeType type,
                                        devgame::GameResult& result) {
    const auto& held = player.badgedatalist();
    // Compares the type alone, so a badge of this type with another grade also counts as held.
    if (std::any_of(held.begin(), held.end(), [type](const devgame::UserBadgeData& b) { return b.badgetype() == type; }))
        return;
    devgame::UserBadgeData badge;
    // Orders count from 1: a player with two badges gets this one as number 3. It must be taken
    // before the badge is added to the list.
    badge.set_order(player.badgedatalist_size() + 1);
    badge.set_badgetype(type);
    badge.set_badgegradetype(devgame::BADGE_GRADE_TYPE_NORMAL);
    badge.set_isnew(true);
    *result.add_gainbadgedata() = badge;
    *player.add_badgedatalist() = badge;
    ++stats.richEventBadges;
}

// Grants one star-piece reward. Type 0 claims from the main list and type 1 from the bonus list,
// each with its own rules; both leave the reward in granted, and the items are credited once at
// the end. In either branch the checks come before the first change to the progress, so a refused
// claim costs nothing.
devgame::ErrorCode DevGameServer::ReceiveStarPiece(LoopbackFramePeer::ConnectionId id,
                                                   const std::optional<devgame::ReceiveStarPieceRewardReq>& request,
                                                   devgame::ReceiveStarPieceRewardRes& res) {
    if (script.richEventError != devgame::NONE) return script.richEventError;
    if (!request) return devgame::INVALID_REQUEST_PARAMETER;
    const auto account = accounts.find(id);
    devgame::GameLoginRes* player = PlayerOf(id);
    if (account == accounts.end() || player == nullptr) return devgame::USER_NOT_FOUND;
    if (request->richeventid() != kEventId) return devgame::EVENT_INVALID_EVENT_ID;
    RichEventProgress& progress = RichEventOf(account->second);
    const devgame::StarPieceReward* granted = nullptr;
    if (request->starpiecetype() == 0) {
        const auto& main = script.richEventMainRewards;
        // The condition identifies the reward, here and in the received list, so the main rewards
        // need distinct conditions to be claimed separately.
        const auto it = std::find_if(main.begin(), main.end(), [&](const devgame::StarPieceReward& r) {
            return r.rewardcondition() == request->rewardcondition();
        });
        if (it == main.end()) return devgame::EVENT_INVALID_REWARD_INFO;
        // Checked before the piece count, so a repeated claim is reported as already rewarded.
        if (Received(progress.mainReceived, it->rewardcondition())) return devgame::RICH_EVENT_ALREADY_REWARDED;
        // Only compared, not deducted: with 9 pieces the rewards for 3, 6 and 9 can all be
        // received, in any order.
        if (progress.mainPieces < it->rewardcondition()) return devgame::RICH_EVENT_LACK_STARPIECES;
        progress.mainReceived.push_back(it->rewardcondition());
        // Points into the script's list, which is not changed before the items are credited below.
        granted = &*it;
        // The next main reward still to receive.
        for (auto next = it + 1; next != main.end(); ++next) {
            // Rewards may have been received out of order, so those already taken are passed over.
            // The search starts behind the claimed reward, and when nothing is left there
            // nextreward stays unset.
            if (Received(progress.mainReceived, next->rewardcondition())) continue;
            *res.mutable_nextreward() = *next;
            break;
        }
    } else if (request->starpiecetype() == 1) {
        const auto& bonus = script.richEventBonusRewards;
        if (bonus.empty()) return devgame::EVENT_INVALID_REWARD_INFO;
        const std::size_t last = bonus.size() - 1;
        // The step picks the reward, held at the last entry once the list has been used up.
        const devgame::StarPieceReward& current = bonus[std::min(progress.bonusStep, last)];
        // The request cannot choose a bonus reward. It has to name the condition of the current
        // one, so a claim for 3 at the first step of the default list is refused.
        if (current.rewardcondition() != request->rewardcondition()) return devgame::EVENT_INVALID_REWARD_INFO;
        if (progress.bonusPieces < current.rewardcondition()) return devgame::RICH_EVENT_LACK_STARPIECES;
        // Bonus pieces are spent: from 7, the three default rewards leave 5, 3 and 0.
        progress.bonusPieces -= current.rewardcondition();
        ++progress.bonusStep;
        // Refers to the entry chosen before the step moved on, so the reward granted is the one
        // just paid for.
        granted = &current;
        // The reward after the one now current.
        *res.mutable_nextreward() = bonus[std::min(progress.bonusStep + 1, last)];
    } else {
        // An unknown piece type is refused before anything is granted.
        return devgame::INVALID_REQUEST_PARAMETER;
    }
    // Reached only by a claim that passed its checks; a reward with several items has each of them
    // credited.
    for (const devgame::ItemData& item : granted->itemdatalist()) {
        CreditReward(*player, item.itemtype(), item.itemid(), item.quantity());
    }
    ++stats.starPieceRewardsGiven;
    return devgame::NONE;
}

// Sells the admission ticket for diamonds. The checks run first, then the wallet and the paid flag
// change together, so a refusal takes no diamonds.
devgame::ErrorCode DevGameServer::BuyAdmission(LoopbackFramePeer::ConnectionId id,
                                               const std::optional<devgame::BuyRichEventAdmissionReq>& request,
                                               devgame::BuyRichEventAdmissionRes& res) {
    if (script.richEventError != devgame::NONE) return script.richEventError;
    if (!request) return devgame::INVALID_REQUEST_PARAMETER;
    const auto account = accounts.find(id);
    devgame::GameLoginRes* player = PlayerOf(id);
    if (account == accounts.end() || player == nullptr) return devgame::USER_NOT_FOUND;
    // Event number 0 is accepted as naming no particular event; any other number has to match the
    // script's.
    if (request->eventid() != 0 && request->eventid() != script.richEventNumber) return devgame::EVENT_INVALID_EVENT_ID;
    // Set before the remaining checks, so later refusals still name the event: HandleRichEvent
    // clears only the wallet on an error.
    res.set_eventid(script.richEventNumber);
    const auto type = script.richEventAdmissionType;
    // Only the admission types that include a paid way in sell a ticket.
    if (type != devgame::RICH_EVENT_ADMISSION_TYPE_PAID_ONLY && type != devgame::RICH_EVENT_ADMISSION_TYPE_BOTH) {
        return devgame::EVENT_INVALID_PROCESSING;
    }
    RichEventProgress& progress = RichEventOf(account->second);
    // Comes before the price, so an owner is told of the ticket whatever the wallet holds, and is
    // not charged again.
    if (progress.paid) return devgame::ALREADY_OWNED_ITEM;
    // A negative price in the script is taken as free; deducting it would add diamonds.
    const std::int32_t price = std::max(0, script.richEventTicketDiamonds);
    // A reference into the player's record, so the payment stays for later requests.
    auto& wallet = *player->mutable_propertydata();
    // Compared with the total, which already includes the free diamonds.
    if (wallet.diamonds() < price) return devgame::RICH_EVENT_ADMISSION_LACK_FEE;
    // Free diamonds go first; `diamonds` is the total.
    wallet.set_freediamonds(wallet.freediamonds() - std::min(wallet.freediamonds(), price));
    // With 10 diamonds, 3 of them free, a price of 5 leaves 0 free and 5 in total, so the other 2
    // came from the paid ones.
    wallet.set_diamonds(wallet.diamonds() - price);
    progress.paid = true;
    *res.mutable_propertydata() = wallet;
    ++stats.admissionsSold;
    return devgame::NONE;
}

// Reports all the player's stages and the last cleared map. A player who has not yet run a stage
// gets the full list as well, because RichEventOf makes it on this ask.
devgame::ErrorCode DevGameServer::StageProgress(LoopbackFramePeer::ConnectionId id,
                                                const std::optional<devgame::RichEventStageProgressReq>& request,
                                                devgame::RichEventStageProgressRes& res) {
    if (script.richEventError != devgame::NONE) return script.richEventError;
    if (!request) return devgame::INVALID_REQUEST_PARAMETER;
    const auto account = accounts.find(id);
    if (account == accounts.end() || PlayerOf(id) == nullptr) return devgame::USER_NOT_FOUND;
    if (request->eventid() != 0 && request->eventid() != script.richEventNumber) return devgame::EVENT_INVALID_EVENT_ID;
    const RichEventProgress& progress = RichEventOf(account->second);
    devgame::RichEventStageProgressStateInfo* info = res.add_stageprogressinfo();
    info->set_eventid(script.richEventNumber);
    // Copies each stage into the response, which is sent after the lock on the progress is
    // released.
    for (const auto& [mapId, stage] : progress.stages) (*info->mutable_stagemap())[mapId] = stage;
    info->set_lastclearedmapid(progress.lastClearedMapId);
    return devgame::NONE;
}

// Checks the request and leaves the contents to RichEventInfo. The response is assigned as a
// whole, so whatever it held before is lost.
devgame::ErrorCode DevGameServer::EventState(LoopbackFramePeer::ConnectionId id,
                                             const std::optional<devgame::RichEventInfoReq>& request,
                                             devgame::RichEventInfoRes& res) {
    if (script.richEventError != devgame::NONE) return script.richEventError;
    if (!request) return devgame::INVALID_REQUEST_PARAMETER;
    const auto account = accounts.find(id);
    if (account == accounts.end() || PlayerOf(id) == nullptr) return devgame::USER_NOT_FOUND;
    // An empty id asks for the one event world.
    if (!request->eventid().empty() && request->eventid() != kEventId) return devgame::EVENT_INVALID_EVENT_ID;
    res = RichEventInfo(RichEventOf(account->second));
    return devgame::NONE;
}

// Answers the five event requests and returns false for any other frame. Each branch counts the
// request and fills the response under the mutex, then replies after releasing it. The helpers
// called here take no lock of their own and rely on this one.
bool DevGameServer::HandleRichEvent(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (Is<devgame::RichEventAdmissionInfoReq>(frame)) {
        devgame::RichEventAdmissionInfoRes res;
        {
            std::lock_guard lock(mutex);
            ++stats.richAdmissionRequests;
            // No account or player is looked up, so this record is also given to a connection that
            // has not logged in.
            if (script.richEventError != devgame::NONE) {
                res.set_error(script.richEventError);
            } else {
                *res.add_eventadmissioninfolist() = AdmissionRecord();
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::RichEventStageProgressReq>(frame)) {
        devgame::RichEventStageProgressRes res;
        {
            std::lock_guard lock(mutex);
            ++stats.richStageProgressRequests;
            const devgame::ErrorCode error =
                StageProgress(id, BodyOf<devgame::RichEventStageProgressReq>(frame), res);
            // On an error the whole response is replaced by an empty one, so nothing half filled
            // goes out. The error has to be set after this, or the replacement would wipe it.
            if (error != devgame::NONE) res = devgame::RichEventStageProgressRes();
            res.set_error(error);
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::RichEventInfoReq>(frame)) {
        devgame::RichEventInfoRes res;
        {
            std::lock_guard lock(mutex);
            ++stats.richInfoRequests;
            const devgame::ErrorCode error = EventState(id, BodyOf<devgame::RichEventInfoReq>(frame), res);
            if (error != devgame::NONE) res = devgame::RichEventInfoRes();
            res.set_error(error);
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::ReceiveStarPieceRewardReq>(frame)) {
        // Read before the mutex is taken, as it needs only the frame. A body that cannot be read
        // arrives as an empty optional, which ReceiveStarPiece refuses.
        const auto request = BodyOf<devgame::ReceiveStarPieceRewardReq>(frame);
        devgame::ReceiveStarPieceRewardRes res;
        {
            std::lock_guard lock(mutex);
            // Counts each claim, refused ones included; starPieceRewardsGiven counts those that
            // were granted.
            ++stats.starPieceClaims;
            const devgame::ErrorCode error = ReceiveStarPiece(id, request, res);
            if (error != devgame::NONE) res = devgame::ReceiveStarPieceRewardRes();
            res.set_error(error);
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::BuyRichEventAdmissionReq>(frame)) {
        const auto request = BodyOf<devgame::BuyRichEventAdmissionReq>(frame);
        devgame::BuyRichEventAdmissionRes res;
        {
            std::lock_guard lock(mutex);
            ++stats.admissionPurchases;
            const devgame::ErrorCode error = BuyAdmission(id, request, res);
            // Unlike the branches above, this keeps the rest of the response, so the event number
            // set by BuyAdmission still reaches the client along with the error.
            if (error != devgame::NONE) res.clear_propertydata();
            res.set_error(error);
        }
        p.Reply(id, frame, res);
        return true;
    }
    return false;
}

}  // namespace tavor::test
