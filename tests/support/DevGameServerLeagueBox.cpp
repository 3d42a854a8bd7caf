// The development server's league box: the state push, the opening, the
// picks and the paid end of the cool-down.
#include <algorithm>
#include <map>
#include <random>

#include "User.pb.h"
#include "support/DevGameServer.h"
#include "support/DevGameServerCredit.h"
#include "support/FrameMessages.h"

namespace tavor::test {
namespace {

using frames::Is;

}  // namespace

// Goes from the player's league grade to that league's box type, then to the box row of that type.
// A grade below 1 counts as 1. The row is returned by value because `boxes` ends with this call.
std::optional<devgame::LeageBoxData> DevGameServer::LeagueBoxRowOf(const devgame::GameLoginRes& player) const {
    const std::int32_t grade = std::max(1, player.progressstate().multiprogressstate().leaguegrade());
    std::int32_t boxType = 0;
    const devgame::MasterDataRes leagues = options.master.Part(devgame::LEAGUE_DATA);
    for (const auto& [key, league] : leagues.leaguebasedata()) {
        if (league.leaguegrade() == grade) boxType = league.leagueboxtypeid();
    }
    const devgame::MasterDataRes boxes = options.master.Part(devgame::LEAGUE_BOX_DATA);
    for (const auto& [key, row] : boxes.leageboxdata()) {
        if (row.type() == boxType) return row;
    }
    return std::nullopt;
}

// Only reports: keys, cool-down and resets stay as they are. A scripted error wins even over an
// unknown player.
devgame::LeagueBoxRewardTimeRes1_2 DevGameServer::LeagueBoxStateOf(LoopbackFramePeer::ConnectionId id) {
    devgame::LeagueBoxRewardTimeRes1_2 res;
    const devgame::GameLoginRes* player = PlayerOf(id);
    if (script.leagueBoxStateError != devgame::NONE) {
        res.set_error(script.leagueBoxStateError);
        return res;
    }
    if (player == nullptr) {
        res.set_error(devgame::USER_NOT_FOUND);
        return res;
    }
    const LeagueBoxState& box = leagueBoxes[accounts[id]];
    const auto row = LeagueBoxRowOf(*player);
    // Set only while the cool-down still runs, so an answer without an end time means there is no
    // wait.
    if (box.coolEndMs > options.clockMilliseconds()) res.set_boxcooltimeendtime(box.coolEndMs);
    res.set_currentleaguekey(player->progressstate().multiprogressstate().leagueboxkeys());
    // Without a box row the maximum is 0; OpenLeagueBox refuses in that same case.
    res.set_leagekeymax(row ? row->keycount() : 0);
    auto* offer = res.mutable_boxinitcooltimedata1_2();
    offer->set_currentinitcount(box.resetsToday);
    offer->set_todayinitcout(script.leagueBoxResetsPerDay);
    offer->set_originalcost(script.leagueBoxResetCost);
    offer->set_salecost(script.leagueBoxResetSaleCost);
    return res;
}

// Pays the keys, starts the cool-down, lists the box's rewards as candidates and credits the first
// few at once. The remaining rewards are left to PickLeagueBox, which works on the state stored
// here.
devgame::OpenLeagueBoxRes1_2 DevGameServer::OpenLeagueBox(LoopbackFramePeer::ConnectionId id) {
    devgame::OpenLeagueBoxRes1_2 res;
    devgame::GameLoginRes* player = PlayerOf(id);
    const auto row = player ? LeagueBoxRowOf(*player) : std::nullopt;
    if (script.leagueBoxOpenError != devgame::NONE) {
        res.set_error(script.leagueBoxOpenError);
        return res;
    }
    if (player == nullptr) {
        res.set_error(devgame::USER_NOT_FOUND);
        return res;
    }
    auto& multi = *player->mutable_progressstate()->mutable_multiprogressstate();
    LeagueBoxState& box = leagueBoxes[accounts[id]];
    const std::int64_t now = options.clockMilliseconds();
    // A row that asks for no keys is refused like a lack of keys, so a box cannot be opened for
    // nothing. Keys are checked before the cool-down, so a player with too few keys hears of those
    // first.
    if (!row || row->keycount() < 1 || multi.leagueboxkeys() < row->keycount()) {
        res.set_error(devgame::NOT_ENOUGH_LEAGUE_BOX_KEY);
        return res;
    }
    if (box.coolEndMs > now) {
        res.set_error(devgame::OPEN_LEAGUE_BOX_COOLDOWN);
        return res;
    }
    multi.set_leagueboxkeys(multi.leagueboxkeys() - row->keycount());
    // The scripted time is in milliseconds, the row's in seconds: a cooltime of 3600 becomes
    // 3,600,000. Widening to 64 bits comes before the multiplication.
    box.coolEndMs = now + script.leagueBoxCooltimeMilliseconds.value_or(std::int64_t{row->cooltime()} * 1000);
    // A new box replaces the old one, so picks not yet made from the last box lapse here.
    box.candidates.clear();
    box.won.clear();
    const devgame::MasterDataRes rewards = options.master.Part(devgame::REWARD_DATA);
    // By key: a protobuf map's order differs from run to run, and the picks
    // draw from the candidates' order.
    const std::map<std::int32_t, devgame::RewardBaseData> ordered(rewards.rewardbasedata().begin(),
                                                                  rewards.rewardbasedata().end());
    for (const auto& [key, reward] : ordered) {
        if (reward.rewardgroup() != row->rewardgroupid()) continue;
        devgame::RewardData candidate;
        candidate.set_idx(reward.idx());
        candidate.set_itemtype(static_cast<devgame::ItemType>(reward.itemtype()));
        candidate.set_itemid(reward.rewardid());
        // The amount is fixed at the row's minimum, so the preview shows exactly what a pick will
        // credit.
        candidate.set_quantity(reward.amountmin());
        box.candidates.push_back(candidate);
        *res.add_previewdata() = candidate;
    }
    // A negative script value counts as 0, and the number cannot pass the candidates at hand: 5
    // scripted with 3 candidates gives 3.
    const auto granted = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, script.leagueBoxGrantedAtOpen)),
                                               box.candidates.size());
    for (std::size_t i = 0; i < granted; ++i) {
        const devgame::RewardData& reward = box.candidates[i];
        CreditReward(*player, reward.itemtype(), reward.itemid(), reward.quantity());
        // Marks the reward as won, so that a later pick does not draw it again.
        box.won.push_back(reward.idx());
        *res.add_rewarddata() = reward;
    }
    // Rewards granted at the opening count towards the box's total: a reward count of 3 with 1
    // granted leaves 2 picks. It stops at 0 when the opening gave more than the row promises.
    box.picksLeft = std::max(0, row->rewardcount() - static_cast<std::int32_t>(granted));
    ++stats.leagueBoxOpened;
    return res;
}

// Draws one reward from the candidates not yet won, credits it and uses up one pick. It needs an
// opened box, since without one there are no picks left and the request is refused.
devgame::SelectOpenLeagueBoxRes1_2 DevGameServer::PickLeagueBox(LoopbackFramePeer::ConnectionId id) {
    devgame::SelectOpenLeagueBoxRes1_2 res;
    devgame::GameLoginRes* player = PlayerOf(id);
    if (script.leagueBoxSelectError != devgame::NONE) {
        res.set_error(script.leagueBoxSelectError);
        return res;
    }
    if (player == nullptr) {
        res.set_error(devgame::USER_NOT_FOUND);
        return res;
    }
    LeagueBoxState& box = leagueBoxes[accounts[id]];
    // Pointers into the candidates, valid because nothing in this method changes that list.
    std::vector<const devgame::RewardData*> left;
    for (const devgame::RewardData& candidate : box.candidates) {
        if (std::find(box.won.begin(), box.won.end(), candidate.idx()) == box.won.end()) left.push_back(&candidate);
    }
    if (box.picksLeft <= 0 || left.empty()) {
        res.set_error(devgame::INVALID_REQUEST_PARAMETER);
        return res;
    }
    // One draw per pick from the seed, so a run repeats.
    std::mt19937 draw(script.leagueBoxSeed + box.draws++);
    const devgame::RewardData& won = *left[std::uniform_int_distribution<std::size_t>(0, left.size() - 1)(draw)];
    CreditReward(*player, won.itemtype(), won.itemid(), won.quantity());
    box.won.push_back(won.idx());
    --box.picksLeft;
    res.set_itemidx(won.idx());
    // `left` was gathered before this draw, so more than 1 in it means that at least one reward
    // remains. With a pick to spare but only one reward in `left`, the answer is false.
    res.set_isnextboxopen(box.picksLeft > 0 && left.size() > 1);
    ++stats.leagueBoxPicked;
    return res;
}

// Ends the cool-down for diamonds. The three tests before the payment leave everything untouched,
// and the key and reset counts are filled in for those refusals too.
devgame::LeagueBoxInitCoolTimeRes1_2 DevGameServer::ResetLeagueBox(LoopbackFramePeer::ConnectionId id) {
    devgame::LeagueBoxInitCoolTimeRes1_2 res;
    devgame::GameLoginRes* player = PlayerOf(id);
    if (player == nullptr) {
        res.set_error(devgame::USER_NOT_FOUND);
        return res;
    }
    const std::string& accountId = accounts[id];
    LeagueBoxState& box = leagueBoxes[accountId];
    const std::int32_t price = script.leagueBoxResetOnSale ? script.leagueBoxResetSaleCost : script.leagueBoxResetCost;
    auto& wallet = *player->mutable_propertydata();
    // With the cool-down over there is nothing to pay for, so this is refused before the price
    // matters.
    if (box.coolEndMs <= options.clockMilliseconds()) {
        res.set_error(devgame::LEAGUE_BOX_COOL_TIME_END);
    } else if (box.resetsToday >= script.leagueBoxResetsPerDay) {
        res.set_error(devgame::LEAGUE_BOX_INIT_MAX_COUNT);
    } else if (wallet.diamonds() < price) {
        res.set_error(devgame::NOT_ENOUGH_RUBY);
    } else {
        TakeDiamonds(wallet, price);
        if (price > 0) res.set_transactionid(IssueTransaction(accountId, price));
        // An end time of 0 lies behind the clock, so the next opening is no longer held back by
        // the cool-down.
        box.coolEndMs = 0;
        ++box.resetsToday;
        ++stats.leagueBoxResetDone;
    }
    const auto row = LeagueBoxRowOf(*player);
    // Read after the branch above, so a reset that went through is already in the count.
    res.set_currentinitcount(box.resetsToday);
    res.set_currentleaguekey(player->progressstate().multiprogressstate().leagueboxkeys());
    res.set_leagekeymax(row ? row->keycount() : 0);
    return res;
}

// The state is pushed on the asker's sub id, while the other three are replies to the frame. The
// ask counters rise here, refusals included; the counters for openings, picks and resets that
// succeed rise inside the methods.
bool DevGameServer::HandleLeagueBox(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (Is<devgame::LeagueBoxRewardTimeReq>(frame)) {
        devgame::LeagueBoxRewardTimeRes1_2 res;
        {
            std::lock_guard lock(mutex);
            ++stats.leagueBoxStates;
            res = LeagueBoxStateOf(id);
        }
        p.Push(id, res, GameServiceId, frame.SubId());
        return true;
    }
    if (Is<devgame::OpenLeagueBoxReq1_2>(frame)) {
        devgame::OpenLeagueBoxRes1_2 res;
        {
            std::lock_guard lock(mutex);
            ++stats.leagueBoxOpens;
            res = OpenLeagueBox(id);
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::SelectOpenLeagueBoxReq1_2>(frame)) {
        devgame::SelectOpenLeagueBoxRes1_2 res;
        {
            std::lock_guard lock(mutex);
            ++stats.leagueBoxPicks;
            res = PickLeagueBox(id);
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::LeagueBoxInitCoolTimeReq1_2>(frame)) {
        devgame::LeagueBoxInitCoolTimeRes1_2 res;
        {
            std::lock_guard lock(mutex);
            ++stats.leagueBoxResets;
            res = ResetLeagueBox(id);
        }
        p.Reply(id, frame, res);
        return true;
    }
    return false;
}

}  // namespace tavor::test
