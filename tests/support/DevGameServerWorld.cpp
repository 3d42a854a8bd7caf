// The development server's world map: map coins and the question box.
#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "Single.pb.h"
#include "User.pb.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"
#include "rules/map/MapInfoParser.h"

namespace tavor::test {
namespace {

using Frame = Skarn::Network::InternalPacket;

using frames::BodyOf;
using frames::Is;

}  // namespace

// Adds stage 1-1-0 to the player's record as cleared with three stars, unless the stage map
// already holds it. The early return matters because the star total is a running sum: a second
// call would add the same three stars again. No lock is taken here.
void DevGameServer::ClearFirstStage(devgame::GameLoginRes& player) {
    auto& progress = *player.mutable_progressstate()->mutable_singleprogressstate();
    if (progress.stagemap().contains("1-1-0")) return;
    devgame::Stage cleared;
    cleared.set_mapid("1-1-0");
    cleared.set_maptype(devgame::GAME_MAP_TYPE_STAGE);
    cleared.set_mainindex(1);
    cleared.set_worldindex(1);
    cleared.set_chapternumber(1);
    cleared.set_star(3);
    cleared.set_clear(true);
    (*progress.mutable_stagemap())["1-1-0"] = cleared;
    *progress.mutable_lastclearedstage() = cleared;
    progress.set_totalstars(progress.totalstars() + 3);
}

// Builds a cleared, three-star stage entry for each normal stage map of one world, read from the
// map master data. Nothing is written to a player; ClearStages takes such a list and applies it.
std::vector<devgame::Stage> DevGameServer::WorldStagesCleared(const DevMasterData& master, std::int32_t worldIndex) {
    std::vector<devgame::Stage> stages;
    const devgame::MasterDataRes maps = master.Part(devgame::MAP_DATA);
    for (const auto& [key, row] : maps.mapbasedata()) {
        // The parser wants unsigned bytes while the protobuf field is a string, so this views the
        // same memory without copying. The view depends on `maps`, which lives until the function
        // returns.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(row.mapdata().data());
        const auto map = MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(bytes, row.mapdata().size()));
        // Maps that fail to parse are skipped silently, as are other map types and other worlds,
        // so an unknown world index gives an empty list.
        if (!map || map->mapType != devgame::GAME_MAP_TYPE_STAGE || map->worldIndex != worldIndex) continue;
        devgame::Stage cleared;
        cleared.set_mapid(map->id);
        cleared.set_maptype(devgame::GAME_MAP_TYPE_STAGE);
        cleared.set_mainindex(map->mainIndex);
        cleared.set_subindex(map->subIndex);
        cleared.set_worldindex(map->worldIndex);
        cleared.set_chapterindex(map->chapterIndex);
        cleared.set_chapternumber(map->chapterNumber);
        cleared.set_star(3);
        cleared.set_clear(true);
        stages.push_back(std::move(cleared));
    }
    // Protobuf maps iterate in no fixed order, so the list is sorted by main index, then sub
    // index: 1/0, 1/1, 2/0. ClearStages relies on list order to pick the last cleared stage.
    std::sort(stages.begin(), stages.end(), [](const devgame::Stage& a, const devgame::Stage& b) {
        return a.mainindex() != b.mainindex() ? a.mainindex() < b.mainindex() : a.subindex() < b.subindex();
    });
    return stages;
}

// Merges the stages into the player's progress in list order. The last stage that was really added
// ends up as the last cleared one, so callers should pass them in play order.
void DevGameServer::ClearStages(devgame::GameLoginRes& player, const std::vector<devgame::Stage>& stages) {
    auto& progress = *player.mutable_progressstate()->mutable_singleprogressstate();
    for (const devgame::Stage& stage : stages) {
        // A stage already in the record keeps its entry, adds no stars and does not move the last
        // cleared stage. With 1-1-0 already held and a total of 3, a list of 1-1-0 plus two new
        // three-star stages ends at 9.
        if (progress.stagemap().contains(stage.mapid())) continue;
        (*progress.mutable_stagemap())[stage.mapid()] = stage;
        *progress.mutable_lastclearedstage() = stage;
        progress.set_totalstars(progress.totalstars() + stage.star());
    }
}

// The coin viruses of the sample chapters of world 1.
std::map<std::int32_t, std::int32_t> DevGameServerScript::DefaultWorldCoinValues() {
    // Keys are coin ids counted from 1, while the player's record is a bit mask counted from 0, so
    // id 1 is bit 0. Collecting all five pays 100.
    return {{1, 10}, {2, 15}, {3, 20}, {4, 25}, {5, 30}};
}

// Answers the coin collection and the stage event refresh, and returns true once it has replied.
// False means the frame is neither of these and nothing was touched.
bool DevGameServer::HandleWorldMap(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (Is<devgame::CollectWorldMapRewardReq>(frame)) {
        const auto request = BodyOf<devgame::CollectWorldMapRewardReq>(frame);
        devgame::CollectWorldMapRewardRes res;
        {
            std::lock_guard lock(mutex);
            devgame::GameLoginRes* player = PlayerOf(id);
            // A scripted error wins over the real checks, so a test can force a failure whatever
            // the request holds. In each error branch the record, wallet and counters stay
            // unchanged.
            if (script.worldMapError != devgame::NONE) {
                res.set_error(script.worldMapError);
            } else if (!request) {
                res.set_error(devgame::INVALID_REQUEST_PARAMETER);
            } else if (player == nullptr) {
                res.set_error(devgame::USER_NOT_FOUND);
            } else {
                // Only coins the record did not hold yet pay, each by the
                // server's own value; unknown ids pay nothing.
                const std::uint32_t had = static_cast<std::uint32_t>(player->worldcoin());
                const std::uint32_t asked = static_cast<std::uint32_t>(request->worldcoin());
                // Works on unsigned masks so that bit 31, the sign bit of the stored field, can be
                // tested like the others. Example: had 00011 and asked 00110 leave 00100, which is
                // bit 2, coin id 3, worth 20 by default.
                const std::uint32_t fresh = asked & ~had;
                std::int64_t credit = 0;
                for (int bit = 0; bit < 32; ++bit) {
                    if ((fresh & (1u << bit)) == 0) continue;
                    const auto value = script.worldCoinValues.find(bit + 1);
                    if (value != script.worldCoinValues.end() && value->second > 0) credit += value->second;
                }
                // The masks are merged, so a request can never remove a coin. Ids without a value
                // are recorded too and therefore pay nothing later, even if the script gains a
                // value for them.
                player->set_worldcoin(static_cast<std::int32_t>(had | asked));
                auto& wallet = *player->mutable_propertydata();
                // Added in 64 bits and then capped at the largest 32-bit value, since the plain
                // sum could overflow the wallet field.
                const std::int64_t coins = std::min<std::int64_t>(std::int64_t{wallet.coins()} + credit,
                                                                  std::numeric_limits<std::int32_t>::max());
                wallet.set_coins(static_cast<std::int32_t>(coins));
                *res.mutable_propertydata() = wallet;
                // Counts accepted requests, including repeats that credit nothing.
                ++stats.worldCoinCollects;
                stats.worldCoinsCredited += static_cast<std::int32_t>(credit);
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::RefreshStageEventInfoReq>(frame)) {
        devgame::RefreshStageEventInfoRes res;
        {
            std::lock_guard lock(mutex);
            // Counted before the error check, so refused refreshes show up here, unlike in the
            // coin collection counter.
            ++stats.stageEventRefreshes;
            if (script.worldMapError != devgame::NONE) {
                res.set_error(script.worldMapError);
            } else if (script.questionBoxStage) {
                res.mutable_questionboxstage()->set_mapid(*script.questionBoxStage);
                // The end time is worked out anew from the server clock for each request, so it
                // moves along with the clock. Without a scripted stage the reply carries neither a
                // stage nor an error.
                res.set_questionboxendtime(options.clockMilliseconds() + script.questionBoxMilliseconds);
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    return false;
}

}  // namespace tavor::test
