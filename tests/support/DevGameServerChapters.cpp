// The development server's chapters and worlds: the next world a world's
// last stage opens, the map part that leaves a chapter's stage table out,
// and the notice of new chapter content.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Single.pb.h"
#include "User.pb.h"
#include "rules/map/MapInfoParser.h"
#include "support/DevGameServer.h"

namespace tavor::test {
namespace {

// The span only borrows the bytes of the row, so the row has to outlive the call. The result can
// be null, and both callers test for that before using it.
std::shared_ptr<MapInfo> ReadStoredMap(const devgame::MapBaseData& row) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(row.mapdata().data());
    return MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(bytes, row.mapdata().size()));
}

}  // namespace

// Finds the chapters of the world after the map's own by reading every stored map, then opens that
// world in the player's record and copies both worlds and the chapters into the result. A map that
// is not a normal stage changes nothing.
void DevGameServer::OpenNextWorld(devgame::GameLoginRes& player, const MapInfo& map, devgame::GameResult& result) const {
    if (map.mapType != devgame::GAME_MAP_TYPE_STAGE) return;
    const std::int32_t next = map.worldIndex + 1;
    // Keyed by chapter number, so the many stages of one chapter fold into a single entry and the
    // chapters come out in ascending order.
    std::map<std::int32_t, devgame::Chapter> chapters;
    const devgame::MasterDataRes maps = options.master.Part(devgame::MAP_DATA);
    for (const auto& [key, row] : maps.mapbasedata()) {
        const auto other = ReadStoredMap(row);
        // Unreadable rows and other map types are skipped. For a map of world 3, only stages with
        // world index 4 pass.
        if (!other || other->mapType != devgame::GAME_MAP_TYPE_STAGE || other->worldIndex != next) continue;
        devgame::Chapter& chapter = chapters[other->chapterNumber];
        chapter.set_worldindex(next);
        chapter.set_chapterindex(other->chapterIndex);
        chapter.set_chapternumber(other->chapterNumber);
    }
    // Leaving before the first mutable access keeps the player's record and the result untouched
    // when no further world exists.
    if (chapters.empty()) return;
    auto& worlds = *player.mutable_progressstate()->mutable_singleprogressstate()->mutable_worldmap();
    // A protobuf map keeps references to its values valid when entries are added, so `current`
    // survives the insertion of the next world below.
    devgame::World& current = worlds[map.worldIndex];
    current.set_worldindex(map.worldIndex);
    current.set_open(true);
    devgame::World& opened = worlds[next];
    opened.set_worldindex(next);
    opened.set_open(true);
    *result.mutable_currentworld() = current;
    *result.mutable_nextworld() = opened;
    for (const auto& [number, chapter] : chapters) *result.add_nextchapter() = chapter;
}

devgame::MasterDataRes DevGameServer::WithoutStageTableOfChapter(const devgame::MasterDataRes& maps,
                                                                 std::int32_t chapterNumber) {
    // The rows are erased from a copy, so the caller's table stays complete.
    devgame::MasterDataRes kept = maps;
    auto& rows = *kept.mutable_mapbasedata();
    for (auto it = rows.begin(); it != rows.end();) {
        const auto map = ReadStoredMap(it->second);
        if (map && map->mapType == devgame::GAME_MAP_TYPE_STAGE && map->chapterNumber == chapterNumber) {
            // Erasing returns the iterator after the removed row, so only the other branch
            // advances. Rows that can't be read are kept.
            it = rows.erase(it);
        } else {
            ++it;
        }
    }
    return kept;
}

// Gathers the logged-in connections under the lock and pushes to them after releasing it. The
// result is the number of connections pushed to.
int DevGameServer::PushContentsVersion(const std::string& version) {
    std::vector<std::pair<LoopbackFramePeer::ConnectionId, std::string>> told;
    {
        std::lock_guard lock(mutex);
        for (const auto& [id, subId] : loginSubIds) {
            // A sub id may be on record for a connection that has no account entry; such a
            // connection is neither told nor counted.
            if (accounts.contains(id)) told.emplace_back(id, subId);
        }
    }
    devgame::NoticeSigS notice;
    notice.set_contentversion(version);
    for (const auto& [id, subId] : told) peer.Push(id, notice, GameServiceId, subId);
    return static_cast<int>(told.size());
}

}  // namespace tavor::test
