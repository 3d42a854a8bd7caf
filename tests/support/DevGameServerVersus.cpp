// The versus match of the development server: pairing, the ready handshake,
// the relay of each player's board reports, the snapshot asks and the end
// (see DevGameServer.h).
#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "base.pb.h"
#include "rules/map/MapInfoParser.h"
#include "support/DevGameServer.h"
#include "support/DevGameServerConstants.h"
#include "support/FrameMessages.h"

namespace tavor::test {
namespace {

namespace wire = com::velgrin::skarn::common::protocol;
using Frame = Skarn::Network::InternalPacket;

using frames::BodyOf;
using frames::Is;

// Points moved by one match: the winner's entry says +10, the loser's -10 and a draw 0, all set in
// EndVersus.
constexpr std::int32_t kMmrChange = 10;

// Reads the bytes in place through a span, so nothing is copied and nothing outlives the call.
// When the parser returns no map the count is 0, and both sides then open with 0 viruses.
std::int32_t StartVirusCount(const std::string& bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto map = MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(data, bytes.size()));
    return map ? map->mapVirusCount : 0;
}

// The return value says only that the type matched; whether the body could be read goes into
// `reads`. Keeping the two apart lets BodyReads stop at the matching type even when its body is
// bad.
template <typename T>
bool ReadsIfIs(const Frame& frame, std::optional<bool>& reads) {
    if (!Is<T>(frame)) return false;
    reads = BodyOf<T>(frame).has_value();
    return true;
}

// Set when the frame is one of `T...`: whether its body reads as that one.
template <typename... T>
std::optional<bool> BodyReads(const Frame& frame) {
    // Three outcomes: empty when the frame is none of the types, false when it is one with an
    // unreadable body, true when it can be read. HandleVersus treats each of them differently.
    std::optional<bool> reads;
    // The fold over || stops at the first type that matches, so later types are not tried. The
    // cast drops the fold's own result, since the answer is already in `reads`.
    static_cast<void>((ReadsIfIs<T>(frame, reads) || ...));
    return reads;
}

// A board report relayed to the opponent, naming the sender.
template <typename S, typename C>
S RelayOf(std::int64_t sender, const C& report) {
    S relay;
    relay.set_userno(sender);
    *relay.mutable_blocklist() = report.blocklist();
    return relay;
}

// The league row whose MMR range holds `mmr` (grade 1 when none does).
std::int32_t LeagueGradeOf(const DevMasterData& master, std::int32_t mmr) {
    // Both ends of a range belong to it: a row from 100 to 199 holds 199, and 200 needs the next
    // row. The first row that fits is returned, so the result is only well defined while ranges do
    // not overlap.
    for (const auto& [code, part] : master.parts) {
        for (const auto& [key, row] : part.leaguebasedata()) {
            if (mmr >= row.mmrmin() && mmr <= row.mmrmax()) return row.leaguegrade();
        }
    }
    return 1;
}

// Returns a pointer into the master data itself, not a copy, or null when no row has the grade.
// Callers test it before they follow its reward ids.
const devgame::LeagueBaseData* LeagueRowOf(const DevMasterData& master, std::int32_t grade) {
    for (const auto& [code, part] : master.parts) {
        for (const auto& [key, row] : part.leaguebasedata()) {
            if (row.leaguegrade() == grade) return &row;
        }
    }
    return nullptr;
}

// The first reward row of a group, as the client reads it.
const devgame::RewardBaseData* RewardOfGroup(const DevMasterData& master, std::int32_t group) {
    // A protobuf map has no fixed iteration order, so the lowest idx is searched for instead of
    // taking the first hit. Rows met as idx 7, 3, 5 give the row with idx 3.
    const devgame::RewardBaseData* first = nullptr;
    for (const auto& [code, part] : master.parts) {
        for (const auto& [key, row] : part.rewardbasedata()) {
            if (row.rewardgroup() == group && (first == nullptr || row.idx() < first->idx())) first = &row;
        }
    }
    return first;
}

// Only coins and diamonds change the wallet; another item type leaves the player as it was.
// Diamonds raise both the total and the free part: 10 diamonds of which 3 are free, plus 5, become
// 15 and 8.
void Grant(devgame::GameLoginRes& player, const devgame::RewardData& reward) {
    auto& wallet = *player.mutable_propertydata();
    if (reward.itemtype() == devgame::ITEM_TYPE_COIN) wallet.set_coins(wallet.coins() + reward.quantity());
    if (reward.itemtype() == devgame::ITEM_TYPE_DIAMOND) {
        wallet.set_diamonds(wallet.diamonds() + reward.quantity());
        wallet.set_freediamonds(wallet.freediamonds() + reward.quantity());
    }
}

}  // namespace

// Pushes the items in the order they were added. CheckVersus and HandleVersus fill the outbox
// under the mutex and call this once the lock is released, so no push from them happens while the
// state is locked.
void DevGameServer::Send(LoopbackFramePeer& p, const Outbox& out) {
    for (const auto& item : out.items) p.Push(item.connection, *item.body, GameServiceId, item.subId);
}

// Goes from the connection to the match number and from there to the match. `side` doubles as the
// loop variable, so it is 0 or 1 only when a match is returned; after a failed search it may be 2
// and must not be used as an index.
DevGameServer::VersusMatch* DevGameServer::VersusOf(LoopbackFramePeer::ConnectionId id, int& side) {
    const auto it = versusOf.find(id);
    if (it == versusOf.end()) return nullptr;
    const auto match = versusMatches.find(it->second);
    if (match == versusMatches.end()) return nullptr;
    for (side = 0; side < 2; ++side) {
        if (!match->second.sides[side].dummy && match->second.sides[side].connection == id) return &match->second;
    }
    return nullptr;
}

// The connection must already belong to an account with a player record, since both `at` lookups
// throw otherwise. The sub id noted at login wins over the one passed in, which is only the
// fallback.
DevGameServer::VersusSide DevGameServer::SideFor(LoopbackFramePeer::ConnectionId id, const std::string& subId) {
    VersusSide side;
    side.connection = id;
    const auto login = loginSubIds.find(id);
    side.subId = login != loginSubIds.end() ? login->second : subId;
    side.accountId = accounts.at(id);
    side.userNo = players.at(side.accountId).userno();
    return side;
}

// Builds the card anew from the player's current record at each call, so a card made after
// EndVersus shows the new points. The gauges are 0 here; VersusContinue writes the live values
// over them.
devgame::MatchingInfo DevGameServer::CardOf(const VersusSide& side) {
    devgame::MatchingInfo card;
    card.set_userno(side.userNo);
    card.set_maxap(kGaugeMax);
    card.set_maxsp(kGaugeMax);
    card.set_currentap(0);
    card.set_currentsp(0);
    for (const devgame::MultiSkillInfo& skill : script.versusStartSubSkills) *card.add_multiskillinfo() = skill;
    // The dummy has no account, so it has to be answered before the lookup in `players` below.
    if (side.dummy) {
        card.set_nickname("Sparring Doctor");
        card.set_mmrpoints(kStartMmr);
        card.set_thumbnail("thumbnail_dummy");
        devgame::CharacterData* doctor = card.add_characterdata();
        doctor->set_charactercode(devgame::CHARACTER_CODE_DR_01);
        doctor->set_rank(1);
        doctor->set_charactercostumetype(devgame::COSTUME_TYPE_NONE);
        return card;
    }
    const devgame::GameLoginRes& player = players.at(side.accountId);
    card.set_nickname(player.nickname());
    card.set_thumbnail(player.thumbnail());
    const auto& multi = player.progressstate().multiprogressstate();
    // Points of 0 count as not yet set and show as the start value. EndVersus applies the same
    // rule to the points before the match, so card and result agree.
    card.set_mmrpoints(multi.mmrpoints() > 0 ? multi.mmrpoints() : kStartMmr);
    // The versus team, slot by slot; an empty slot adds nothing.
    const auto& owned = player.ownedcharacters();
    const auto team = owned.equippedcharactermap().find(devgame::GAME_MODE_MULTI);
    if (team == owned.equippedcharactermap().end()) return card;
    // Walking the slots 0 to 2 gives the cards a fixed order, which matters because
    // VersusSkillRows and AttackLinesOf take entry 0 as the main character. With slot 0 empty, the
    // character of slot 1 becomes entry 0.
    for (std::int32_t slot = 0; slot < 3; ++slot) {
        const auto code = team->second.slotmap().find(slot);
        if (code == team->second.slotmap().end() || code->second == 0) continue;
        for (const devgame::CharacterData& character : owned.characterlist()) {
            if (character.charactercode() == code->second) {
                *card.add_characterdata() = character;
                break;
            }
        }
    }
    return card;
}

// Needs the connection to be waiting for "multi" with a known player. It takes the first other
// entry that qualifies, without comparing ratings. When it returns false the queue is untouched
// and the player goes on waiting.
bool DevGameServer::PairVersus(LoopbackFramePeer::ConnectionId id, const std::string& subId, Outbox& out) {
    const auto self = matchmaking.find(id);
    if (self == matchmaking.end() || self->second.roomType != "multi" || PlayerOf(id) == nullptr) return false;
    for (auto other = matchmaking.begin(); other != matchmaking.end(); ++other) {
        if (other->first == id || other->second.roomType != "multi" || PlayerOf(other->first) == nullptr) continue;
        // A player never meets itself (two connections of one account).
        if (accounts.at(other->first) == accounts.at(id)) continue;
        // Copied out first, because erasing the entry invalidates the iterator that OpenVersus
        // would otherwise need.
        const auto waiting = std::make_pair(other->first, other->second.subId);
        matchmaking.erase(other);
        matchmaking.erase(id);
        // This counter goes up per player and the next one per match, so one pairing adds 2 here
        // and 1 there.
        stats.matches += 2;
        ++stats.versusPairings;
        OpenVersus(waiting.first, waiting.second, std::make_pair(id, subId), out);
        return true;
    }
    return false;
}

// The first connection becomes side 0 and the second side 1. Without a second one, side 1 is the
// dummy. `announceRoom` only decides whether the room message goes out ahead of the matching
// result.
void DevGameServer::OpenVersus(LoopbackFramePeer::ConnectionId first, const std::string& firstSubId,
                               std::optional<std::pair<LoopbackFramePeer::ConnectionId, std::string>> second,
                               Outbox& out, bool announceRoom) {
    // The match number is the key in `versusMatches` and the value in `versusOf`. Room ids come
    // from a counter of their own, so the two numbers need not be equal.
    const int number = nextVersus++;
    VersusMatch& match = versusMatches[number];
    match.roomId = "multi-" + std::to_string(nextRoom++);
    const auto maps = options.master.Part(devgame::MAP_DATA).mapbasedata();
    const auto map = maps.find(script.versusMapKey);
    // An unknown map key gives empty map data and the match opens all the same. If no map can be
    // parsed from it, the line helpers use their own default board size.
    const std::string mapData = map == maps.end() ? std::string() : map->second.mapdata();
    const std::int32_t viruses = StartVirusCount(mapData);
    match.mapData = mapData;
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(mapData.data());
        match.map = MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(bytes, mapData.size()));
    }
    // Each match draws from a seed of its own: script seed 100 gives match 3 the seed 103. Opening
    // the matches in the same order with the same script therefore repeats their draws.
    match.seed = script.versusSeed + static_cast<std::uint32_t>(number);
    match.sides[0] = SideFor(first, firstSubId);
    if (second) {
        match.sides[1] = SideFor(second->first, second->second);
    } else {
        match.sides[1].dummy = true;
        // The dummy sends no ready signal. Marked ready here, it lets the match start on the one
        // player's signal; otherwise VersusReady would wait for it without end.
        match.sides[1].ready = true;
        match.sides[1].userNo = kDummyUserNo;
        ++stats.versusDummyMatches;
    }
    devgame::UserMatchingRes matching;
    matching.set_mapdata(mapData);
    // Both cards are filled in before anything is queued, because each player receives the cards
    // of both sides. The map is keyed by user number, so the two sides must have different numbers
    // or one card would replace the other.
    for (VersusSide& side : match.sides) {
        side.virusCount = viruses;
        (*matching.mutable_matchingusermap())[side.userNo] = CardOf(side);
    }
    wire::MatchUserDone done;
    done.set_created(true);
    done.set_room_id(match.roomId);
    for (const VersusSide& side : match.sides) {
        if (side.dummy) continue;
        // From here on VersusOf finds the match for this connection; a signal from a connection
        // without this entry is dropped by HandleVersus.
        versusOf[side.connection] = number;
        if (announceRoom) out.Add(side.connection, side.subId, done);
        out.Add(side.connection, side.subId, matching);
        ++stats.matchingPushes;
    }
}

// The time is taken at the ask, not at the answer, so a slow or missing answer does not hold up
// the next periodic ask. The answer comes back through VersusBoard.
void DevGameServer::AskBoard(VersusSide& side, Outbox& out) {
    side.lastSnapshotAt = options.clockMilliseconds();
    out.Add(side.connection, side.subId, devgame::MultiGameClientBlockMapMsgS());
}

// `winner` is the index of a side, or -1 for a draw. Callers test `ended` first, because a second
// call would move the points and pay the rewards again. The first loop completes the result of
// both sides before the second one queues it.
void DevGameServer::EndVersus(VersusMatch& match, int winner, devgame::GameEndType type, Outbox& out) {
    match.ended = true;
    ++stats.versusEnds;
    if (type == devgame::GAME_END_TYPE_GIVEUP) ++stats.versusGiveUps;
    if (type == devgame::GAME_END_TYPE_TIMEOVER) ++stats.versusTimeOvers;
    devgame::MultiGameEndSigS end;
    end.set_gameendtype(type);
    for (int i = 0; i < 2; ++i) {
        VersusSide& side = match.sides[i];
        devgame::MatchingEndInfo* entry = end.add_endresult();
        entry->set_userno(side.userNo);
        const bool won = winner == i;
        entry->set_resulttype(winner < 0 ? devgame::MULTI_RESULT_DRAWN
                                         : (won ? devgame::MULTI_RESULT_WIN : devgame::MULTI_RESULT_LOSE));
        entry->set_mmrpoints(winner < 0 ? 0 : (won ? kMmrChange : -kMmrChange));
        entry->set_getkeycount(won ? 1 : 0);
        entry->set_winrewardmax(won && script.versusWinRewardMax);
        entry->set_winrewardresetremainingtime(script.versusWinRewardResetSeconds);
        devgame::GameLoginRes* player = side.dummy ? nullptr : &players[side.accountId];
        // Null for the dummy. Its entry is still worked out, from the start points, so that the
        // message holds two full results; nothing of it is stored.
        auto* multi = player ? player->mutable_progressstate()->mutable_multiprogressstate() : nullptr;
        const std::int32_t before = multi && multi->mmrpoints() > 0 ? multi->mmrpoints() : kStartMmr;
        // The stored points stop at 0 while the message keeps the full change: a loser with 4
        // points is told -10 and ends with 0.
        const std::int32_t after = std::max(0, before + entry->mmrpoints());
        const std::int32_t gradeBefore = LeagueGradeOf(options.master, before);
        const std::int32_t gradeAfter = LeagueGradeOf(options.master, after);
        entry->set_beforleaguegrade(gradeBefore);
        entry->set_afterleaguegrade(gradeAfter);
        if (won) {
            // The win reward of the league the match was played in.
            const devgame::LeagueBaseData* league = LeagueRowOf(options.master, gradeBefore);
            const devgame::RewardBaseData* row = league ? RewardOfGroup(options.master, league->leaguewinrewardid()) : nullptr;
            devgame::RewardData* coins = entry->add_rewarddata();
            coins->set_itemtype(devgame::ITEM_TYPE_COIN);
            coins->set_itemid(row ? row->rewardid() : 0);
            // An amount set in the script wins over the reward row, even if it is 0. With neither,
            // the winner still gets a coin entry, with item id 0 and quantity 0.
            coins->set_quantity(script.versusWinCoins ? *script.versusWinCoins : row ? row->amountmax() : 0);
        }
        if (gradeAfter > gradeBefore) {
            const devgame::LeagueBaseData* league = LeagueRowOf(options.master, gradeAfter);
            const devgame::RewardBaseData* row = league ? RewardOfGroup(options.master, league->leagueuprewardid()) : nullptr;
            // Without a league row, a reward row or a positive amount, the list of grade rewards
            // stays empty even though the grade rose.
            if (row && row->amountmax() > 0) {
                devgame::RewardData* up = entry->add_gradeuprewarddata();
                up->set_itemtype(static_cast<devgame::ItemType>(row->itemtype()));
                up->set_itemid(row->rewardid());
                up->set_quantity(row->amountmax());
            }
        }
        if (side.dummy) continue;
        // A new account starts at 0 through the map's operator[]. This is a running total of wins;
        // a loss or a draw leaves it as it is.
        std::int32_t& wins = versusWins[side.accountId];
        if (won) ++wins;
        entry->set_winmatchcount(wins);
        // The result is the player's record from now on.
        multi->set_mmrpoints(after);
        multi->set_leaguegrade(gradeAfter);
        multi->set_maxleaguegrade(std::max(multi->maxleaguegrade(), gradeAfter));
        if (won) multi->set_leagueboxkeys(multi->leagueboxkeys() + 1);
        // Paid from the entries of the message itself, so the wallet changes by just what the
        // client is told.
        for (const auto& reward : entry->rewarddata()) Grant(*player, reward);
        for (const auto& reward : entry->gradeuprewarddata()) Grant(*player, reward);
    }
    stats.lastVersusEnd = end;
    for (VersusSide& side : match.sides) {
        if (side.dummy || side.connection == 0) continue;
        out.Add(side.connection, side.subId, end);
    }
    // The final snapshot round: a first ask to each player still there.
    match.finalRound = 1;
    for (VersusSide& side : match.sides) {
        if (side.dummy || side.connection == 0) continue;
        // Cleared so that the answer to this ask is the one counted. VersusBoard sets it again and
        // FinishFinalRound waits for it.
        side.finalAnswered = false;
        AskBoard(side, out);
        ++stats.finalSnapshotAsks;
    }
}

// The match is looked up before the entry is erased, because VersusOf finds it through that very
// entry. A connection without a match only loses its entry.
void DevGameServer::LeaveVersus(LoopbackFramePeer::ConnectionId id, Outbox& out) {
    int side = 0;
    VersusMatch* match = VersusOf(id, side);
    versusOf.erase(id);
    if (match == nullptr) return;
    // Set to 0 before the match is ended, so the one who left gets no result, is not asked for a
    // board and is not waited for in the final round.
    match->sides[side].connection = 0;
    if (!match->ended) {
        EndVersus(*match, 1 - side, devgame::GAME_END_TYPE_GIVEUP, out);
    } else {
        // Gone during the final round: the one still there need not wait.
        FinishFinalRound(*match, out);
    }
}

// Moves the match on by the clock when called for one of its connections. The order matters: a
// lost opponent and expired holds come first, then the time limit, and only a match still running
// gets its timers and snapshot asks.
void DevGameServer::CheckVersus(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id) {
    Outbox out;
    {
        std::lock_guard lock(mutex);
        int self = 0;
        VersusMatch* match = VersusOf(id, self);
        if (match == nullptr) return;
        // An opponent whose connection ended has left the match.
        VersusSide& other = match->sides[1 - self];
        // DropFromVersus either holds the side for a return or ends the match at once, which is
        // why `ended` is tested again in the steps below.
        if (!other.dummy && other.connection != 0 && p.Transport().IsClosed(other.connection)) {
            DropFromVersus(other.connection, out);
        }
        const std::int64_t now = options.clockMilliseconds();
        if (!match->ended) ExpireVersusHolds(*match, now, out);
        if (match->started && !match->ended) {
            if (now - match->startedAt >= script.versusMatchMilliseconds) {
                const std::int32_t a = match->sides[0].virusCount;
                const std::int32_t b = match->sides[1].virusCount;
                // Fewer viruses left wins: 4 against 7 gives side 0, and equal counts give -1, a
                // draw. The script's switch below overrides this only when exactly one side is the
                // dummy.
                int winner = a == b ? -1 : (a < b ? 0 : 1);
                if (script.versusDummyLoses && match->sides[0].dummy != match->sides[1].dummy) {
                    winner = match->sides[0].dummy ? 1 : 0;
                }
                EndVersus(*match, winner, devgame::GAME_END_TYPE_TIMEOVER, out);
            } else {
                VersusTimers(*match, now, out);
                for (VersusSide& side : match->sides) {
                    if (side.dummy || side.connection == 0) continue;
                    // Each side has its own clock, which the match start, a return and each ask
                    // set anew.
                    if (now - side.lastSnapshotAt < script.versusSnapshotMilliseconds) continue;
                    AskBoard(side, out);
                    ++stats.snapshotAsks;
                }
            }
        }
    }
    Send(p, out);
}

// Each ready signal is answered, also a repeated one, but the match starts only once.
// VersusMatchingStatus comes through here too when a player reports itself ready by status.
void DevGameServer::VersusReady(VersusMatch& match, int self, const devgame::MultiGameUserReadySigC& sig,
                                Outbox& out) {
    VersusSide& me = match.sides[self];
    ++stats.versusReadySignals;
    devgame::MultiGameUserReadySigS answer;
    answer.set_gamemode(sig.gamemode());
    out.Add(me.connection, me.subId, answer);
    ++stats.versusReadyAnswers;
    me.ready = true;
    // Without the test of `started`, a repeated signal would set the start time again and so
    // prolong the match.
    if (match.started || !match.sides[0].ready || !match.sides[1].ready) return;
    match.started = true;
    match.startedAt = options.clockMilliseconds();
    match.lastRegenAt = match.startedAt;
    ++stats.versusStarts;
    for (VersusSide& side : match.sides) {
        if (side.dummy || side.connection == 0) continue;
        side.lastSnapshotAt = match.startedAt;
        out.Add(side.connection, side.subId, devgame::GameStartSig());
    }
}

void DevGameServer::VersusBreak(VersusMatch& match, int self, const devgame::MultiGameBreakBlockSigC& sig,
                                Outbox& out) {
    VersusSide& me = match.sides[self];
    VersusSide& other = match.sides[1 - self];
    ++stats.breaksRelayed;
    // Our rule: the script's attack per virus removed and 5 per combo step
    // above the first; its skill per virus removed.
    const std::int32_t removed = std::max(0, sig.removeviruscount());
    const std::int32_t comboSteps = std::max(0, sig.combocount() - 1);
    const std::int32_t skillGain = script.versusSkillPerVirus * removed;
    me.skillGauge += skillGain;
    // The sender's own total replaces the server's count, including what attacks and new lines had
    // added to it. A negative total counts as 0.
    me.virusCount = std::max(0, sig.totalviruscount());
    devgame::MultiGameBreakBlockSigS relay;
    relay.set_userno(me.userNo);
    *relay.mutable_blocklist() = sig.blocklist();
    *relay.mutable_edgelist() = sig.edgelist();
    auto& info = *relay.mutable_broadcastinfo();
    // With 2 points per virus, 4 viruses removed and a combo of 3, this gives 2 * 4 + 5 * 2 = 18.
    // The points add up in `attackPoints` until VersusAttack spends them.
    info.set_attackgauge(script.versusAttackPerVirus * removed + 5 * comboSteps);
    me.attackPoints += info.attackgauge();
    info.set_gainskillgauge(static_cast<float>(skillGain));
    info.set_skillgauge(me.skillGauge);
    info.set_remainingcurrentviruscount(me.virusCount);
    out.Add(me.connection, me.subId, relay);
    if (!other.dummy && other.connection != 0) out.Add(other.connection, other.subId, relay);
    // Tested after the relay is queued, so both players see the last break before the result.
    if (match.started && !match.ended && me.virusCount == 0) EndVersus(match, self, devgame::GAME_END_TYPE_GAMEEND, out);
}

// The stored board is what VersusRegen counts, VersusContinue sends back and the sparring moves
// aim at. In the final round only a player's first answer moves the round on; later ones just
// replace the board.
void DevGameServer::VersusBoard(VersusMatch& match, int self, const devgame::MultiGameClientBlockMapMsgC& sig,
                                Outbox& out) {
    VersusSide& me = match.sides[self];
    ++stats.snapshotAnswers;
    stats.lastBlockMaps[me.userNo] = sig;
    me.board = sig;
    if (match.finalRound != 1 || me.finalAnswered) return;
    me.finalAnswered = true;
    FinishFinalRound(match, out);
}

void DevGameServer::FinishFinalRound(VersusMatch& match, Outbox& out) {
    // Reached from each answer and from a player leaving, so this test keeps the second ask from
    // going out twice.
    if (match.finalRound != 1) return;
    const auto there = [](const VersusSide& s) { return !s.dummy && s.connection != 0; };
    // A side that is gone or a dummy counts as done. If one player has answered and the other then
    // leaves, the round closes and the one left gets the second ask.
    const bool all = std::all_of(std::begin(match.sides), std::end(match.sides),
                                 [&](const VersusSide& s) { return !there(s) || s.finalAnswered; });
    if (!all || std::none_of(std::begin(match.sides), std::end(match.sides), there)) return;
    // Every earlier report of each player has been relayed by now.
    match.finalRound = 2;
    ++stats.finalSnapshotRounds;
    for (VersusSide& side : match.sides) {
        if (side.dummy || side.connection == 0) continue;
        AskBoard(side, out);
        ++stats.finalSnapshotAsks;
    }
}

// Returns true once the frame is one of the versus types, even if it was dropped or unreadable;
// false tells the caller that the frame is not a versus one and nothing was touched.
bool DevGameServer::HandleVersus(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    const auto reads =
        BodyReads<devgame::MultiGameUserReadySigC, devgame::MultiGamePingSigC, devgame::MultiGameBroadCastSigC,
                  devgame::MultiGameBlockDropMsgC1_2, devgame::MultiGameBreakBlockSigC, devgame::MultiGameLayPillSig,
                  devgame::LastLinesSigC, devgame::MultiGameAfterBreakBlockSigC, devgame::GamePillMsg,
                  devgame::MultiGameClientBlockMapMsgC, devgame::MultiGameEndSigC, devgame::SkillBaseAttackSigC,
                  devgame::SkillActiveSigC, devgame::MultiGameSkillSigC1_3_5, devgame::MultiGameSkillUsedSigC,
                  devgame::MultiGameContinueReq1_2, devgame::MultiGameContinueSkillSigC,
                  devgame::MultiGameMatchingStatusSigC>(frame);
    if (!reads) return false;
    Outbox out;
    {
        std::lock_guard lock(mutex);
        ++stats.versusSignals;
        int self = 0;
        VersusMatch* match = VersusOf(id, self);
        if (match == nullptr) {
            ++stats.versusRelaysDropped;
            return true;
        }
        // Every branch below dereferences BodyOf without a test of its own and relies on this
        // check having let only readable bodies through.
        if (!*reads) {
            ++stats.versusBadBodies;
            return true;
        }
        const VersusSide& me = match->sides[self];
        const VersusSide& other = match->sides[1 - self];
        const bool toOther = !other.dummy && other.connection != 0;
        if (Is<devgame::MultiGameUserReadySigC>(frame)) {
            VersusReady(*match, self, *BodyOf<devgame::MultiGameUserReadySigC>(frame), out);
        } else if (Is<devgame::MultiGameBroadCastSigC>(frame)) {
            if (toOther) {
                out.Add(other.connection, other.subId,
                        RelayOf<devgame::MultiGameBroadCastSigS>(me.userNo, *BodyOf<devgame::MultiGameBroadCastSigC>(frame)));
                ++stats.broadcastsRelayed;
            }
        } else if (Is<devgame::MultiGameBlockDropMsgC1_2>(frame)) {
            if (toOther) {
                out.Add(other.connection, other.subId,
                        RelayOf<devgame::MultiGameBlockDropMsgS1_2>(me.userNo,
                                                                    *BodyOf<devgame::MultiGameBlockDropMsgC1_2>(frame)));
                ++stats.blockDropsRelayed;
            }
        } else if (Is<devgame::MultiGameBreakBlockSigC>(frame)) {
            VersusBreak(*match, self, *BodyOf<devgame::MultiGameBreakBlockSigC>(frame), out);
        } else if (Is<devgame::MultiGameClientBlockMapMsgC>(frame)) {
            VersusBoard(*match, self, *BodyOf<devgame::MultiGameClientBlockMapMsgC>(frame), out);
        } else if (Is<devgame::MultiGameEndSigC>(frame)) {
            // The sender's board ended by the rules: it loses.
            ++stats.versusEndSignals;
            // Before the start or after the end the signal is only counted, so two boards that end
            // together produce one result, that of the signal handled first.
            if (match->started && !match->ended) EndVersus(*match, 1 - self, devgame::GAME_END_TYPE_GAMEEND, out);
        } else if (Is<devgame::MultiGamePingSigC>(frame)) {
            ++stats.versusPings;
        } else if (Is<devgame::MultiGameLayPillSig>(frame)) {
            ++stats.layPillSignals;
        } else if (Is<devgame::LastLinesSigC>(frame)) {
            ++stats.lastLinesSignals;
            stats.lastLines.push_back(*BodyOf<devgame::LastLinesSigC>(frame));
        } else if (Is<devgame::MultiGameAfterBreakBlockSigC>(frame)) {
            ++stats.afterBreakSignals;
        } else if (Is<devgame::GamePillMsg>(frame)) {
            ++stats.gamePillMessages;
        } else if (Is<devgame::SkillBaseAttackSigC>(frame)) {
            VersusAttack(*match, self, out);
        } else if (Is<devgame::SkillActiveSigC>(frame)) {
            VersusSkill(*match, self, out);
        } else if (Is<devgame::MultiGameSkillSigC1_3_5>(frame)) {
            stats.skillReports.push_back(*BodyOf<devgame::MultiGameSkillSigC1_3_5>(frame));
            if (toOther) {
                // The same fields under the same numbers.
                devgame::MultiGameSkillSigS1_3_5 relay;
                // Written as one type and read as the other, so fields are carried over by number
                // and not by name.
                relay.ParseFromString(BodyOf<devgame::MultiGameSkillSigC1_3_5>(frame)->SerializeAsString());
                out.Add(other.connection, other.subId, relay);
                ++stats.skillReportsRelayed;
            }
        } else if (Is<devgame::MultiGameSkillUsedSigC>(frame)) {
            ++stats.skillUsedSignals;
        } else if (Is<devgame::MultiGameContinueReq1_2>(frame)) {
            VersusContinue(*match, self, out);
        } else if (Is<devgame::MultiGameContinueSkillSigC>(frame)) {
            ++stats.continueSkillSignals;
        } else if (Is<devgame::MultiGameMatchingStatusSigC>(frame)) {
            VersusMatchingStatus(*match, self, BodyOf<devgame::MultiGameMatchingStatusSigC>(frame)->matchingstatus(),
                                 out);
        }
    }
    Send(p, out);
    return true;
}

}  // namespace tavor::test
