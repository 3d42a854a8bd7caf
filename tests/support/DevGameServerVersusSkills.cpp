// The versus match's attacks, regeneration lines, skills, the hurry-up
// warning and a player's return after a dropped connection (see
// DevGameServer.h).
#include <algorithm>
#include <utility>
#include <vector>

#include "rules/map/MapInfoParser.h"
#include "support/DevGameServer.h"
#include "support/DevGameServerConstants.h"

namespace tavor::test {
namespace {

// Board sides when the match has no readable map.
constexpr std::int32_t kWidth = 8;
constexpr std::int32_t kHeight = 16;

// Advances the caller's seed. Lines from VersusRegen, VersusAttack and VersusSkill all draw from
// the one seed of the match, so an added or removed draw changes every later line. The unsigned
// arithmetic wraps, which the step relies on.
std::uint32_t NextDraw(std::uint32_t& seed) {
    // A small linear congruential step: the same seed gives the same lines.
    seed = seed * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after very few steps, and callers take the result
    // modulo small numbers, so the lowest 8 bits are dropped.
    return seed >> 8;
}

// A missing map or a width of 0 or less falls back to the default, so callers can divide by the
// result and use it as a size. HeightOf follows the same rule.
std::int32_t WidthOf(const std::shared_ptr<const MapInfo>& map) { return map && map->width > 0 ? map->width : kWidth; }
std::int32_t HeightOf(const std::shared_ptr<const MapInfo>& map) {
    return map && map->height > 0 ? map->height : kHeight;
}

// Never returns an empty list, because callers take a draw modulo its size.
std::vector<devgame::ColorType> VirusColours(const std::shared_ptr<const MapInfo>& map) {
    std::vector<devgame::ColorType> colours;
    if (map) {
        const devgame::BlockType kinds[] = {devgame::BLOCK_TYPE_VIRUS};
        for (const auto colour : map->GetAllColors(kinds)) {
            // These two values mark a missing or an undecided colour, so a virus must not be given
            // either of them.
            if (colour != devgame::COLOR_TYPE_NONE && colour != devgame::COLOR_TYPE_RANDOM) colours.push_back(colour);
        }
    }
    if (colours.empty()) colours = {devgame::COLOR_TYPE_RED, devgame::COLOR_TYPE_BLUE, devgame::COLOR_TYPE_YELLOW};
    return colours;
}

// One line entry: the column and the row it is meant for.
devgame::BlockInfo* AddCell(google::protobuf::RepeatedPtrField<devgame::BlockInfo>& lines, std::int32_t x,
                            std::int32_t y) {
    devgame::BlockInfo* cell = lines.Add();
    cell->set_posx(x);
    cell->set_posy(y);
    return cell;
}

// `count` full lines of viruses of drawn colours, 1 hit point each, from
// the last row up; the viruses added.
std::int32_t AddVirusLines(const std::shared_ptr<const MapInfo>& map, std::uint32_t& seed, std::int32_t count,
                           google::protobuf::RepeatedPtrField<devgame::BlockInfo>& lines) {
    const auto colours = VirusColours(map);
    const std::int32_t width = WidthOf(map);
    const std::int32_t height = HeightOf(map);
    std::int32_t added = 0;
    // On a board of 8 by 16, a count of 2 fills rows 15 and 14 and returns 16. Each cell takes one
    // draw, so those two lines move the seed on by 16 steps.
    for (std::int32_t line = 0; line < count; ++line) {
        for (std::int32_t x = 0; x < width; ++x) {
            devgame::BlockInfo* cell = AddCell(lines, x, height - 1 - line);
            cell->set_blocktype(devgame::BLOCK_TYPE_VIRUS);
            cell->set_colortype1(colours[NextDraw(seed) % colours.size()]);
            cell->set_hp(1);
            ++added;
        }
    }
    return added;
}

// Counts moving viruses as well as resting ones, as BoardMap does for the count it writes.
std::int32_t VirusesOn(const devgame::MultiGameClientBlockMapMsgC& board) {
    return static_cast<std::int32_t>(std::count_if(board.blockinfo().begin(), board.blockinfo().end(), [](const auto& b) {
        return b.blocktype() == devgame::BLOCK_TYPE_VIRUS || b.blocktype() == devgame::BLOCK_TYPE_MOVE_VIRUS;
    }));
}

// A board answer as a stage map: the start map with its start layout
// replaced by the answer's pieces (a two-cell pill on both its cells);
// entries off the board or with values a map cannot hold are left out.
std::string BoardMap(const MapInfo& start, const devgame::MultiGameClientBlockMapMsgC& board) {
    MapInfo map = start.Clone();
    // Made only for its blank layouts, which are moved into `map` below. Everything else in `map`
    // stays as the start map has it.
    MapInfo empty = start;
    empty.MakeEmptyLayouts();
    map.startMap = std::move(empty.startMap);
    map.startMapHEdge = std::move(empty.startMapHEdge);
    map.startMapVEdge = std::move(empty.startMapVEdge);
    // Starts again at 0 with the blank layout; from here `place` keeps it equal to the number of
    // virus cells.
    map.mapVirusCount = 0;
    const auto place = [&](std::int32_t x, std::int32_t y, const devgame::BlockInfo& info) {
        // Also catches the second cell of a pill at the edge: a lying pill at x 7 on a board 8
        // wide keeps its first cell and loses the one at x 8.
        if (x < 0 || y < 0 || x >= map.width || y >= map.height) return;
        MapInfo::Block& cell = map.startMap[x][y];
        // An entry may land on a cell that is already filled. Taking the old virus off the count
        // first means two virus entries for one cell count as 1, not 2.
        if (cell.blockType == devgame::BLOCK_TYPE_VIRUS || cell.blockType == devgame::BLOCK_TYPE_MOVE_VIRUS) {
            --map.mapVirusCount;
        }
        cell.blockType = info.blocktype();
        cell.colorType1 = info.colortype1();
        cell.colorType2 = info.colortype2();
        cell.rotType = info.rotationtype();
        cell.uid = info.uid();
        cell.hp = info.hp();
        cell.attribute = info.attribute();
        cell.point = Point(x, y);
        // Cleared first, so a cell that is written twice does not keep the statuses of the earlier
        // piece.
        cell.statusInfoList.reset();
        if (info.statusinfolist_size() > 0) {
            cell.statusInfoList =
                std::make_shared<MapInfo::StatusList>(MapInfo::GetBlockStatusInfoByProto(info.statusinfolist()));
        }
        if (cell.blockType == devgame::BLOCK_TYPE_VIRUS || cell.blockType == devgame::BLOCK_TYPE_MOVE_VIRUS) {
            ++map.mapVirusCount;
        }
    };
    for (const devgame::BlockInfo& info : board.blockinfo()) {
        // One status the map cannot hold drops the whole entry, not just that status. An entry
        // without statuses passes.
        const bool statusesFit = std::all_of(info.statusinfolist().begin(), info.statusinfolist().end(),
                                             [](const auto& s) { return IsMapBlockStatus(s.status()); });
        if (!IsMapBlockType(info.blocktype()) || !IsMapColorType(info.colortype1()) ||
            !IsMapColorType(info.colortype2()) || !IsMapRotationType(info.rotationtype()) || !statusesFit) {
            continue;
        }
        const std::int32_t x = info.posx();
        const std::int32_t y = info.posy();
        place(x, y, info);
        if (info.blocktype() != devgame::BLOCK_TYPE_PILL_TWO) continue;
        // The main cell is the left one of a lying pill, the lower one of
        // an upright pill.
        const bool upright = info.rotationtype() == devgame::ROTATION_TYPE_90 ||
                             info.rotationtype() == devgame::ROTATION_TYPE_270;
        // An upright pill at (3, 10) also fills (3, 9), a lying one also (4, 10). Both cells
        // receive the same values, uid included.
        if (upright) {
            place(x, y - 1, info);
        } else {
            place(x + 1, y, info);
        }
    }
    const auto bytes = MapInfoParser::WriteMapToBytes(map);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// Chooses between leaving for good and holding the side open. A side is held only while the match
// has not ended and the script grants time to return; otherwise LeaveVersus ends the match or
// closes its final round.
void DevGameServer::DropFromVersus(LoopbackFramePeer::ConnectionId id, Outbox& out) {
    int self = 0;
    VersusMatch* match = VersusOf(id, self);
    if (match == nullptr || match->ended || script.versusRejoinMilliseconds <= 0) {
        LeaveVersus(id, out);
        return;
    }
    versusOf.erase(id);
    VersusSide& me = match->sides[self];
    // A connection of 0 together with `droppedAt` marks a held side: it is sent nothing directly,
    // but ExpireVersusHolds and RejoinVersus can still find it.
    me.connection = 0;
    me.droppedAt = options.clockMilliseconds();
    ++stats.versusDisconnects;
    devgame::MultiGameUserDisconnectSigS told;
    told.set_userno(me.userNo);
    ToBoth(*match, told, out);
}

// True means the new connection has taken over the account's side in a match still running. No
// board is sent from here; the client gets it by asking, through VersusContinue.
bool DevGameServer::RejoinVersus(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const std::string& subId,
                                 const std::string& accountId, Outbox& out) {
    if (script.versusRejoinMilliseconds <= 0) return false;
    const std::int64_t now = options.clockMilliseconds();
    for (auto& [number, match] : versusMatches) {
        if (match.ended) continue;
        for (int i = 0; i < 2; ++i) {
            VersusSide& side = match.sides[i];
            if (side.dummy || side.accountId != accountId || side.connection == id) continue;
            // The account's new login supersedes its connection in the
            // match, which a lost network may have left open on this side.
            if (side.connection != 0) {
                if (!p.Transport().IsClosed(side.connection)) p.Transport().Cut(side.connection);
                // The drop stamps `droppedAt`, so the same pass goes straight on and hands the
                // side to the new connection.
                DropFromVersus(side.connection, out);
            }
            if (!side.droppedAt) continue;
            // The hold may have run out without CheckVersus having noticed yet. With a hold of
            // 10000, a return after 9999 is accepted and one after 10000 loses, the same limit as
            // in ExpireVersusHolds.
            if (now - *side.droppedAt >= script.versusRejoinMilliseconds) {
                EndVersus(match, 1 - i, devgame::GAME_END_TYPE_GIVEUP, out);
                return false;
            }
            side.connection = id;
            side.subId = subId;
            side.droppedAt.reset();
            // The snapshot period starts anew, so the returning player is not asked for a board at
            // once on account of the time away.
            side.lastSnapshotAt = now;
            versusOf[id] = number;
            ++stats.versusRejoins;
            return true;
        }
    }
    return false;
}

void DevGameServer::ExpireVersusHolds(VersusMatch& match, std::int64_t now, Outbox& out) {
    // The test of `ended` in the loop matters when both holds have run out: side 0 is handled
    // first and loses, and side 1 must not end the match a second time.
    for (int i = 0; i < 2 && !match.ended; ++i) {
        const VersusSide& side = match.sides[i];
        if (side.droppedAt && now - *side.droppedAt >= script.versusRejoinMilliseconds) {
            EndVersus(match, 1 - i, devgame::GAME_END_TYPE_GIVEUP, out);
        }
    }
}

// Called only for a match that has started and not ended. A skill end queued by a sparring move in
// the last step is first looked at on the next call.
void DevGameServer::VersusTimers(VersusMatch& match, std::int64_t now, Outbox& out) {
    const std::int64_t played = now - match.startedAt;
    // Sent once per match: with a match of 120000 and a warning time of 30000, it goes out when
    // 90000 have been played. A warning time of 0 turns it off.
    if (script.versusRegenAlertMilliseconds > 0 && !match.alerted &&
        played >= script.versusMatchMilliseconds - script.versusRegenAlertMilliseconds) {
        match.alerted = true;
        ++stats.regenAlerts;
        ToBoth(match, devgame::MultiGameRegenMapAlertS(), out);
    }
    const bool away = match.sides[0].droppedAt || match.sides[1].droppedAt;
    if (away) {
        // No lines while a player cannot take them; the period starts anew.
        match.lastRegenAt = now;
    } else if (script.versusRegenMilliseconds > 0 && now - match.lastRegenAt >= script.versusRegenMilliseconds) {
        // Set to the current time and not moved on by one period, so a late call does not bring
        // several lines at once. With a period of 20000, a line at 20300 puts the next one at
        // 40300 or later.
        match.lastRegenAt = now;
        VersusRegen(match, out);
    }
    // Moves the entries that are due, including those due right now, behind the pending ones. Both
    // groups keep their order, so the end signals go out in the order the skills were queued, and
    // the tail can be erased in one step.
    auto due = std::stable_partition(match.skillEnds.begin(), match.skillEnds.end(),
                                     [now](const VersusSkillEnd& end) { return end.dueAt > now; });
    for (auto it = due; it != match.skillEnds.end(); ++it) {
        devgame::SkillEndSigS end;
        end.set_userno(it->userNo);
        end.set_characterslot(0);
        *end.add_skillbasedata() = it->row;
        ++stats.skillEnds;
        ToBoth(match, end, out);
    }
    match.skillEnds.erase(due, match.skillEnds.end());
    VersusSparring(match, now, out);
}

void DevGameServer::VersusRegen(VersusMatch& match, Outbox& out) {
    // The upper hand: fewer viruses on the board last received (the start
    // count, then the breaks' count, before any); a tie names the side the
    // last guide did not.
    std::int32_t viruses[2];
    for (int i = 0; i < 2; ++i) {
        const VersusSide& side = match.sides[i];
        viruses[i] = side.board ? VirusesOn(*side.board) : side.virusCount;
    }
    // On a tie the guide changes sides: if side 0 was named last, side 1 is named now and side 0
    // gets the lines.
    const int upper = viruses[0] == viruses[1] ? 1 - match.lastGuided : (viruses[0] < viruses[1] ? 0 : 1);
    match.lastGuided = upper;
    VersusSide& lower = match.sides[1 - upper];
    // The side with more viruses takes the new line, and its attack points start again from 0.
    lower.attackPoints = 0;
    ++match.regens;
    devgame::newLinesGuideSigS guide;
    guide.set_nowsuperiorityuserno(match.sides[upper].userNo);
    guide.set_regenmillisecond(static_cast<std::int32_t>(script.versusRegenMilliseconds));
    guide.set_regenline(1);
    ++stats.guides;
    ToBoth(match, guide, out);

    devgame::MultiGameNewLineSigS lines;
    lines.set_userno(lower.userNo);
    lines.set_skillsig(false);
    const std::int32_t width = WidthOf(match.map);
    const std::int32_t y = HeightOf(match.map) - 1;
    if (match.regens % 3 == 0) {
        for (std::int32_t x = 0; x < width; ++x) AddCell(*lines.mutable_newlines(), x, y)->set_blocktype(devgame::BLOCK_TYPE_GIMMICK_WALL);
        ++stats.wallRegens;
    } else {
        // Half the columns, drawn, take a virus; the first entry is never a wall.
        const auto colours = VirusColours(match.map);
        std::vector<bool> virus(static_cast<std::size_t>(width), false);
        // `placed` grows only when a new column is hit, so exactly half the columns are chosen: 4
        // of 8. The loop ends because it never asks for more columns than there are; a board 1
        // wide still gets 1.
        for (std::int32_t placed = 0; placed < std::max(1, width / 2);) {
            const auto x = static_cast<std::size_t>(NextDraw(match.seed) % static_cast<std::uint32_t>(width));
            if (virus[x]) continue;
            virus[x] = true;
            ++placed;
        }
        std::int32_t added = 0;
        for (std::int32_t x = 0; x < width; ++x) {
            devgame::BlockInfo* cell = AddCell(*lines.mutable_newlines(), x, y);
            // A column without a virus keeps its entry with only the position set, so the message
            // covers the full width.
            if (!virus[static_cast<std::size_t>(x)]) continue;
            cell->set_blocktype(devgame::BLOCK_TYPE_VIRUS);
            cell->set_colortype1(colours[NextDraw(match.seed) % colours.size()]);
            cell->set_hp(1);
            ++added;
        }
        lines.set_clientdisplayedviruscount(added);
        // Keeps the server's count in step until the player's next break reports a total of its
        // own.
        lower.virusCount += added;
    }
    ++stats.regenLines;
    ToBoth(match, lines, out);
}

// Goes from the first character on the side's card to its versus skill number, then to the skill
// rows of that number at the character's level. An empty result at any step means there is no
// skill, and VersusSkill refuses it.
std::vector<devgame::SkillBaseData> DevGameServer::VersusSkillRows(const VersusSide& side) {
    std::vector<devgame::SkillBaseData> rows;
    const devgame::MatchingInfo card = CardOf(side);
    if (card.characterdata_size() == 0) return rows;
    const devgame::CharacterData& main = card.characterdata(0);
    const devgame::MasterDataRes characters = options.master.Part(devgame::CHARACTER_DATA);
    std::int32_t skillNo = 0;
    for (const auto& [key, row] : characters.characterbasedata()) {
        if (row.charactercode() == main.charactercode()) skillNo = row.multiskill();
    }
    if (skillNo == 0) return rows;
    // A rank of 0 counts as level 1.
    const std::int32_t level = main.rank() == 0 ? 1 : main.rank();
    const devgame::MasterDataRes skills = options.master.Part(devgame::SKILL_DATA);
    std::vector<std::pair<std::int32_t, devgame::SkillBaseData>> found;
    for (const auto& [key, row] : skills.skillbasedata()) {
        if (row.skillno() == skillNo && row.level() == level) found.emplace_back(key, row);
    }
    // The protobuf map gives its rows in no fixed order. Sorting by key makes the answer
    // repeatable, and VersusSkill depends on which row comes first.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [key, row] : found) rows.push_back(std::move(row));
    return rows;
}

// Answers at least 1 whatever is missing: a character, its stat number, the stat row or a positive
// line count. An attack therefore always adds at least one line.
std::int32_t DevGameServer::AttackLinesOf(const VersusSide& side) {
    const devgame::MatchingInfo card = CardOf(side);
    if (card.characterdata_size() == 0) return 1;
    const std::int32_t code = card.characterdata(0).charactercode();
    std::int32_t statNo = 0;
    const devgame::MasterDataRes characters = options.master.Part(devgame::CHARACTER_DATA);
    for (const auto& [key, row] : characters.characterbasedata()) {
        if (row.charactercode() == code) statNo = row.multistatno();
    }
    if (statNo == 0) return 1;
    const devgame::MasterDataRes statRows = options.master.Part(devgame::MULTI_STAT_DATA);
    for (const auto& [key, row] : statRows.multistatbasedata()) {
        if (row.statno() == statNo) return std::max(1, row.multiattackline());
    }
    return 1;
}

void DevGameServer::VersusAttack(VersusMatch& match, int self, Outbox& out) {
    VersusSide& me = match.sides[self];
    VersusSide& other = match.sides[1 - self];
    // The server checks its own tally, which is built up in VersusBreak, and not a claim by the
    // client. A refused attack is counted and leaves both sides as they were.
    if (!match.started || match.ended || me.attackPoints < kGaugeMax) {
        ++stats.attacksRefused;
        return;
    }
    // All points are spent, including any above kGaugeMax.
    me.attackPoints = 0;
    devgame::MultiGameNewLineSigS lines;
    // The message names the side that receives the lines, not the attacker.
    lines.set_userno(other.userNo);
    lines.set_skillsig(true);
    const std::int32_t added = AddVirusLines(match.map, match.seed, AttackLinesOf(me), *lines.mutable_newlines());
    lines.set_clientdisplayedviruscount(added);
    other.virusCount += added;
    ++stats.attacks;
    ToBoth(match, lines, out);
}

void DevGameServer::VersusSkill(VersusMatch& match, int self, Outbox& out) {
    VersusSide& me = match.sides[self];
    VersusSide& other = match.sides[1 - self];
    const auto rows = VersusSkillRows(me);
    if (!match.started || match.ended || rows.empty()) {
        ++stats.skillActivesRefused;
        return;
    }
    devgame::SkillActiveSigS active;
    active.set_userno(me.userNo);
    active.set_characterslot(0);
    active.set_skillgauge(0.0f);
    const std::int64_t now = options.clockMilliseconds();
    for (const devgame::SkillBaseData& row : rows) {
        *active.add_skillbasedata() = row;
        if (row.rewardtype() == devgame::M_PEER_REGEN_LINE) {
            // The value is a float and is cut to whole lines: 2.9 gives 2, and anything below 1
            // still gives 1.
            const auto count = std::max<std::int32_t>(1, static_cast<std::int32_t>(row.rewardvalue()));
            // These lines travel inside the skill message instead of one of their own, so the
            // opponent's count has to be raised here.
            other.virusCount += AddVirusLines(match.map, match.seed, count, *active.mutable_newlines());
        }
        // Only rows with a duration get an end signal, which VersusTimers sends later; 1.5 seconds
        // become 1500 milliseconds from now.
        if (row.rewardtime() > 0) {
            // A skill on the user's own board lasts there, any other on the opponent's.
            const bool own = rows.front().skilltarget() == devgame::TARGET_TYPE_ME;
            match.skillEnds.push_back(VersusSkillEnd{now + static_cast<std::int64_t>(row.rewardtime() * 1000.0f),
                                                     own ? me.userNo : other.userNo, row});
        }
    }
    me.skillGauge = 0;
    ++stats.skillActives;
    stats.lastSkillActive = active;
    ToBoth(match, active, out);
}

namespace {

// The continue answer's scripted faults.
void SpoilVersusContinue(const DevGameServerScript& script, devgame::MultiGameContinueRes1_2& res) {
    // An error of 0 and a false flag leave the answer as it was built. The two faults do not
    // depend on each other and can be set together.
    if (script.versusContinueError != 0) res.set_error(static_cast<devgame::ErrorCode>(script.versusContinueError));
    if (script.versusContinueUnreadableMap) res.set_mymapdata(std::string("\x01\x02\x03", 3));
}

}  // namespace

// Only the asking player gets the answer, with its own board as `mymapdata` and the other side's
// as the opponent's.
void DevGameServer::VersusContinue(VersusMatch& match, int self, Outbox& out) {
    VersusSide& me = match.sides[self];
    devgame::MultiGameContinueRes1_2 res;
    for (const VersusSide& side : match.sides) {
        devgame::MatchingInfo card = CardOf(side);
        // CardOf leaves both gauges at 0, so the values reached in the match are put in here;
        // without them a returning player would see empty gauges.
        card.set_currentap(static_cast<float>(side.attackPoints));
        card.set_currentsp(static_cast<float>(side.skillGauge));
        (*res.mutable_matchingusermap())[side.userNo] = card;
    }
    const auto mapOf = [&](const VersusSide& side) {
        // Until a side has sent a board, or when the map could not be read, it gets the untouched
        // start map of the match.
        if (!match.map || !side.board) return match.mapData;
        return BoardMap(*match.map, *side.board);
    };
    res.set_mymapdata(mapOf(me));
    res.set_opponentmapdata(mapOf(match.sides[1 - self]));
    // Applied last, so that a scripted fault overwrites the proper answer.
    SpoilVersusContinue(script, res);
    ++stats.continues;
    stats.lastContinue = res;
    out.Add(me.connection, me.subId, res);
}

// Handles two statuses: one asks for the matching result again, the other stands in for a ready
// signal. Any other status is only counted.
void DevGameServer::VersusMatchingStatus(VersusMatch& match, int self, devgame::MatchingStatus status, Outbox& out) {
    VersusSide& me = match.sides[self];
    ++stats.matchingStatusSignals;
    if (status == devgame::MATCHING_STATUS_USER_MATCHING_INFO) {
        // The matching result again.
        devgame::UserMatchingRes matching;
        matching.set_mapdata(match.mapData);
        for (const VersusSide& side : match.sides) (*matching.mutable_matchingusermap())[side.userNo] = CardOf(side);
        out.Add(me.connection, me.subId, matching);
        ++stats.matchingPushes;
        return;
    }
    if (status != devgame::MATCHING_STATUS_USER_READY) return;
    // Ready now (its ready signal may have been lost with the connection);
    // a match that started meanwhile starts for it too.
    const bool started = match.started;
    devgame::MultiGameUserReadySigC ready;
    ready.set_gamemode(devgame::GAME_MODE_MULTI);
    VersusReady(match, self, ready, out);
    if (started) out.Add(me.connection, me.subId, devgame::GameStartSig());
}

// ---- The sparring opponent ----

namespace {

// The defaults describe a skill on the opponent without a duration; 0 seconds means that no end
// signal is queued for the row.
devgame::SkillBaseData SparringRow(std::int32_t code, float value, float seconds = 0.0f,
                                   std::int32_t target = devgame::TARGET_TYPE_OPPONENT) {
    devgame::SkillBaseData row;
    row.set_rewardtype(code);
    row.set_rewardvalue(value);
    row.set_rewardtime(seconds);
    row.set_skilltarget(target);
    // Amounts as they stand (not scaled by the stage's values).
    row.set_rewardvaluetype(1);
    return row;
}

// Up to `count` virus cells of a board answer, bottom row first.
std::vector<devgame::Position> VirusCellsOf(const devgame::MultiGameClientBlockMapMsgC& board, std::int32_t count) {
    std::vector<devgame::BlockInfo> viruses;
    for (const devgame::BlockInfo& b : board.blockinfo())
        if (b.blocktype() == devgame::BLOCK_TYPE_VIRUS) viruses.push_back(b);
    // Sorted by rising `posy`. The sort is stable, so viruses of one row keep the order in which
    // the board answer listed them.
    std::stable_sort(viruses.begin(), viruses.end(),
                     [](const auto& a, const auto& b) { return a.posy() < b.posy(); });
    std::vector<devgame::Position> cells;
    for (const devgame::BlockInfo& b : viruses) {
        if (static_cast<std::int32_t>(cells.size()) >= count) break;
        devgame::Position& p = cells.emplace_back();
        p.set_posx(b.posx());
        p.set_posy(b.posy());
    }
    return cells;
}

// The variant for a player who has not sent a board yet. It goes by rising y and then x, and stops
// as soon as `count` cells are found; a count of 0 gives none. The layout is indexed by column
// first.
std::vector<devgame::Position> VirusCellsOf(const MapInfo& map, std::int32_t count) {
    std::vector<devgame::Position> cells;
    for (std::int32_t y = 0; y < map.height; ++y) {
        for (std::int32_t x = 0; x < map.width; ++x) {
            if (static_cast<std::int32_t>(cells.size()) >= count) return cells;
            if (map.startMap[x][y].blockType != devgame::BLOCK_TYPE_VIRUS) continue;
            devgame::Position& p = cells.emplace_back();
            p.set_posx(x);
            p.set_posy(y);
        }
    }
    return cells;
}

}  // namespace

std::vector<DevGameServerScript::VersusSparringMove> DevGameServer::SampleSparringMoves() {
    using Move = DevGameServerScript::VersusSparringMove;
    using Kind = Move::Kind;
    std::vector<Move> moves;
    // Each move holds its kind, the milliseconds after the match start, its skill rows and the
    // number of virus cells to point at. That last number is used only by the assistant skill.
    moves.push_back({Kind::AssistantSkill, 5000,
                     {SparringRow(devgame::M_MADE_QUESTION_BLOCK, 2.0f, 0.0f, devgame::TARGET_TYPE_ME),
                      SparringRow(devgame::M_CHECK_MAP_REMOVE_VIRUS, 2.0f, 0.0f, devgame::TARGET_TYPE_ME)},
                     2});
    // Starts at 5500 and lasts 3 seconds, so its end signal falls due 3000 milliseconds after the
    // call that ran the move.
    moves.push_back({Kind::Skill, 5500, {SparringRow(devgame::M_ATTACK_PILL_LOCK, 1.0f, 3.0f)}, 0});
    moves.push_back({Kind::MotionOnly, 6000, {SparringRow(devgame::M_ATTACK_PILL_LOCK, 1.0f)}, 0});
    // Needs no rows, because SparringMove answers this kind with a line message that holds no
    // lines.
    moves.push_back({Kind::FendedAttack, 6500, {}, 0});
    moves.push_back({Kind::Skill, 7000, {SparringRow(devgame::M_ATTACK_PILL_SPEED, 1.0f, 3.0f)}, 0});
    // The question blocks before the bubbles: a bubbled virus keeps its
    // status when it turns.
    moves.push_back({Kind::Skill, 8000, {SparringRow(devgame::M_CHANGE_TO_QUESTION_BLOCK, 2.0f)}, 0});
    moves.push_back({Kind::Skill, 8500, {SparringRow(devgame::M_CHANGE_TO_BUBBLE_BLOCK, 2.0f)}, 0});
    moves.push_back({Kind::Skill, 9000, {SparringRow(devgame::M_REMOVE_CHANGE_TO_WOOD_BOX, 2.0f)}, 0});
    return moves;
}

// Does nothing without moves or when both sides are players. It runs from VersusTimers, so moves
// are made only while the match is running.
void DevGameServer::VersusSparring(VersusMatch& match, std::int64_t now, Outbox& out) {
    const auto& moves = script.versusSparringMoves;
    if (moves.empty() || (!match.sides[0].dummy && !match.sides[1].dummy)) return;
    // The first call for a match fills in one false flag per move; later calls find the size
    // unchanged and keep what is set.
    match.sparringDone.resize(moves.size(), false);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        // Each move runs once. If a call comes at 6100 and the one before came at 5400, the moves
        // set for 5500 and 6000 both run now, in list order.
        if (match.sparringDone[i] || now - match.startedAt < moves[i].afterMilliseconds) continue;
        match.sparringDone[i] = true;
        SparringMove(match, moves[i], now, out);
    }
}

void DevGameServer::SparringMove(VersusMatch& match, const DevGameServerScript::VersusSparringMove& move,
                                 std::int64_t now, Outbox& out) {
    using Kind = DevGameServerScript::VersusSparringMove::Kind;
    // The dummy can be on either side, so the two roles are sorted out here and not taken from the
    // index.
    VersusSide& sparring = match.sides[0].dummy ? match.sides[0] : match.sides[1];
    VersusSide& player = match.sides[0].dummy ? match.sides[1] : match.sides[0];
    switch (move.kind) {
        case Kind::Skill:
        case Kind::MotionOnly: {
            // The move is already marked as done at this point, so one without rows is skipped for
            // good and not tried again.
            if (move.rows.empty()) return;
            devgame::SkillActiveSigS active;
            active.set_userno(sparring.userNo);
            active.set_characterslot(0);
            active.set_onlyskillmotion(move.kind == Kind::MotionOnly);
            for (const devgame::SkillBaseData& row : move.rows) {
                *active.add_skillbasedata() = row;
                // A motion alone has no effect that could run out, so it queues no end. For a real
                // skill the end names the player whatever the row's target is, unlike in
                // VersusSkill.
                if (move.kind == Kind::Skill && row.rewardtime() > 0) {
                    match.skillEnds.push_back(VersusSkillEnd{
                        now + static_cast<std::int64_t>(row.rewardtime() * 1000.0f), player.userNo, row});
                }
            }
            ++(move.kind == Kind::Skill ? stats.sparringSkills : stats.sparringMotions);
            ToBoth(match, active, out);
            return;
        }
        // A line message with no lines in it: it is marked as coming from an attack but adds no
        // viruses, so the player's count stays as it is.
        case Kind::FendedAttack: {
            devgame::MultiGameNewLineSigS lines;
            lines.set_userno(player.userNo);
            lines.set_skillsig(true);
            ++stats.sparringFendedAttacks;
            ToBoth(match, lines, out);
            return;
        }
        case Kind::AssistantSkill: {
            if (move.rows.empty()) return;
            devgame::SkillSubSigS sub;
            // Sent in the player's own name and to the player alone; the other moves go through
            // ToBoth.
            sub.set_userno(player.userNo);
            sub.set_characterslot(1);
            for (const devgame::SkillBaseData& row : move.rows) *sub.add_skillbasedata() = row;
            // Aims at the viruses of the newest board, or those of the start map before any board
            // has arrived. With neither, the message goes out without positions.
            const auto cells = player.board ? VirusCellsOf(*player.board, move.cells)
                               : match.map  ? VirusCellsOf(*match.map, move.cells)
                                            : std::vector<devgame::Position>{};
            for (const devgame::Position& p : cells) *sub.add_pos() = p;
            ++stats.sparringAssistantSkills;
            // Recorded even when the player is away and the message itself is not sent.
            stats.assistantSkillsSent.push_back(sub);
            if (player.connection != 0) out.Add(player.connection, player.subId, sub);
            return;
        }
    }
}

}  // namespace tavor::test
