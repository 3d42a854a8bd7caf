// The development server's leaderboards, from sample data around the asking
// player: the single-player friends board paged as asked, the versus friends
// board, the global and region boards; and the push that hides or shows the
// versus boards.
#include <algorithm>
#include <string>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/unknown_field_set.h>

#include "Rank.pb.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"

namespace tavor::test {
namespace {

using frames::BodyOf;
using frames::Is;

// The player's own place on the friends boards.
constexpr std::int32_t kMyFriendsPlace = 2;
// The versus board's size is fixed here, while the single-player board takes its size from
// script.rankFriends.
constexpr std::int32_t kVersusFriends = 5;
constexpr std::int32_t kGlobalPlayers = 5;
constexpr std::int32_t kRegionPlayers = 3;
// The upper limit for a requested page size; SingleFriendsPage cuts larger requests down to it.
constexpr std::int32_t kMaxPageSize = 500;
// A friend's user number is this base plus the place, and IsBoardFriend turns it back into a
// place. The ranked base below lies lower, so the ranked players' numbers are not taken for
// friends.
constexpr std::int64_t kFriendUserNoBase = 800000;
constexpr std::int64_t kRankedUserNoBase = 700000;
// How the sample friends are linked, by place.
constexpr const char* kFriendships[] = {"GAME", "facebook", "Zinnet"};

// Place 2 gives the asking player's own number, place 3 gives 800003.
std::int64_t FriendAt(std::int32_t place, std::int64_t me) {
    return place == kMyFriendsPlace ? me : kFriendUserNoBase + place;
}

// The number of the board's map field in SingleFriendsLeaderboardRes. It has to agree with the
// message definition, since the entries are written by hand under it.
constexpr int kFriendsBoardField = 4;

// A map entry's bytes: key = 1, value = 2.
std::string EntryBytes(std::int32_t key, const google::protobuf::Message& value) {
    // The string is complete only once both streams are destroyed: the coded stream then gives
    // back the unused part of its buffer. Hence the inner block before the return.
    std::string out;
    {
        google::protobuf::io::StringOutputStream stream(&out);
        google::protobuf::io::CodedOutputStream coded(&stream);
        // A tag is the field number shifted left by three plus the wire type: field 1 as a varint
        // is 0x08, field 2 with a length prefix is 0x12.
        coded.WriteTag(0x08);
        // Widened with its sign first, as protobuf encodes a negative int32 key as a 64-bit
        // varint.
        coded.WriteVarint64(static_cast<std::uint64_t>(static_cast<std::int64_t>(key)));
        const std::string bytes = value.SerializeAsString();
        coded.WriteTag(0x12);
        coded.WriteVarint32(static_cast<std::uint32_t>(bytes.size()));
        coded.WriteString(bytes);
    }
    return out;
}

// Serves the rows of both friends boards, which share these three setters.
template <class Row>
void NameRow(Row& row, std::int32_t place, std::int64_t me) {
    row.set_userno(FriendAt(place, me));
    row.set_nickname(row.userno() == me ? "Player" + std::to_string(me) : "Friend" + std::to_string(place));
    // Runs through 1 to 5: place 4 gives 5, place 5 starts again at 1.
    row.set_thumbnail(std::to_string(1 + place % 5));  // a character's portrait
}

// Pages count from zero: page 1 with size 10 covers places 11 to 20. Rank, total and notable
// friends are the same on each page.
devgame::SingleFriendsLeaderboardRes SingleFriendsPage(std::int32_t total, std::int32_t page, std::int32_t size,
                                                       std::int64_t me) {
    devgame::SingleFriendsLeaderboardRes res;
    res.set_myrank(kMyFriendsPlace);
    res.set_totalcount(total);
    // A negative size becomes 0, which gives a page without rows but still with the rank and the
    // total.
    size = std::clamp(size, 0, kMaxPageSize);
    // Worked out in 64 bits, because a large page number times 500 would overflow 32 bits. A
    // negative page is read as the first.
    const std::int64_t first = std::int64_t{std::max(0, page)} * size + 1;
    // The generated map writes its entries in no set order; the page goes
    // out in place order, as the entries' own fields after the others.
    auto& ordered = *res.GetReflection()->MutableUnknownFields(&res);
    // The second condition ends the last page early and leaves a page past the end empty. It also
    // keeps the place within 32 bits for the cast below.
    for (std::int64_t place = first; place < first + size && place <= total; ++place) {
        const auto at = static_cast<std::int32_t>(place);
        devgame::SingleFriendRankData row;
        NameRow(row, at, me);
        if (row.userno() != me) row.set_friendshiptype(kFriendships[at % 3]);
        // With 50 places, first has 150 stars at stage 50 and last has 3 stars at stage 1, so the
        // scores fall with the place.
        row.set_totalstarcount(3 * (total - at + 1));
        row.set_currentstage(total - at + 1);
        // Unknown fields are serialized in the order they were added, and a receiver parses them
        // as ordinary map entries. On this side the message's own map accessor stays empty.
        ordered.AddLengthDelimited(kFriendsBoardField, EntryBytes(at, row));
    }
    // The first three places without the player, so places 1 and 3 on a board of three or more.
    for (std::int32_t place = 1; place <= std::min(total, 3); ++place) {
        if (FriendAt(place, me) == me) continue;
        devgame::FriendData& notable = *res.add_notablefriendslist();
        notable.set_userno(FriendAt(place, me));
        notable.set_nickname("Friend" + std::to_string(place));
    }
    return res;
}

devgame::MultiFriendsLeaderboardRes VersusFriends(std::int64_t me) {
    devgame::MultiFriendsLeaderboardRes res;
    res.set_myrank(kMyFriendsPlace);
    res.set_totalcount(kVersusFriends);
    for (std::int32_t place = 1; place <= kVersusFriends; ++place) {
        devgame::MultiFriendRankData& row = (*res.mutable_friendsleaderboard())[place];
        NameRow(row, place, me);
        if (row.userno() != me) row.set_friendshiptype(kFriendships[place % 3]);
        // Falls from 1900 at place 1 to 1500 at place 5, while the grade below falls from 5 to 1.
        row.set_mmrpoints(2000 - 100 * place);
        row.set_leaguegrade(std::max(1, 6 - place));
    }
    return res;
}

template <class Res>
Res UserBoard(std::int32_t count, std::int64_t me) {
    Res res;
    // Claims far more players than it lists: 5000 for the global board's five rows, 3000 for the
    // region's three.
    res.set_totalcount(count * 1000);
    for (std::int32_t place = 1; place <= count; ++place) {
        devgame::MultiUserRankData& row = (*res.mutable_leaderboard())[place];
        // The player holds the last place shown.
        row.set_userno(place == count ? me : kRankedUserNoBase + place);
        row.set_nickname("Ranked" + std::to_string(place));
        row.set_thumbnail(std::to_string(place));
        row.set_mmrpoints(3000 - 50 * place);
        row.set_leaguegrade(9);
    }
    return res;
}

}  // namespace

// Copies what it needs from the shared state under the mutex, then builds and sends the board
// without it. The player pointer therefore must not be used after the block; only the copied
// number, error and friend count are.
bool DevGameServer::HandleRank(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    const bool single = Is<devgame::SingleFriendsLeaderboardReq>(frame);
    const bool versus = Is<devgame::MultiFriendsLeaderboardReq>(frame);
    const bool global = Is<devgame::MultiGlobalLeaderboardReq>(frame);
    const bool region = Is<devgame::MultiRegionLeaderboardReq>(frame);
    if (!single && !versus && !global && !region) return false;
    const auto singleReq = single ? BodyOf<devgame::SingleFriendsLeaderboardReq>(frame) : std::nullopt;
    std::int64_t me = 0;
    devgame::ErrorCode error = devgame::NONE;
    std::int32_t friends = 0;
    {
        std::lock_guard lock(mutex);
        const devgame::GameLoginRes* player = PlayerOf(id);
        me = player != nullptr ? player->userno() : 0;
        // A missing player outranks the scripted error here.
        error = player == nullptr ? devgame::USER_NOT_FOUND : script.rankError;
        friends = std::max(0, script.rankFriends);
        if (single) {
            // Records the page as asked, before any clamping, and -1 for a request that could not
            // be read.
            stats.singleLeaderboardPages.push_back(singleReq ? singleReq->page() : -1);
            if (!singleReq && error == devgame::NONE) error = devgame::INVALID_REQUEST_PARAMETER;
        }
        stats.multiFriendsLeaderboards += versus ? 1 : 0;
        stats.globalLeaderboards += global ? 1 : 0;
        stats.regionLeaderboards += region ? 1 : 0;
    }
    // Takes any of the board responses. On an error the board already built is cleared, so only
    // the error goes out.
    const auto answer = [&](auto res) {
        if (error != devgame::NONE) {
            res.Clear();
            res.set_error(error);
        }
        p.Reply(id, frame, res);
    };
    if (single) {
        // An unreadable request must not be dereferenced; its error is set by now, so the empty
        // response only carries that.
        answer(singleReq ? SingleFriendsPage(friends, singleReq->page(), singleReq->size(), me)
                         : devgame::SingleFriendsLeaderboardRes());
    } else if (versus) {
        answer(VersusFriends(me));
    } else if (global) {
        answer(UserBoard<devgame::MultiGlobalLeaderboardRes>(kGlobalPlayers, me));
    } else {
        answer(UserBoard<devgame::MultiRegionLeaderboardRes>(kRegionPlayers, me));
    }
    return true;
}

// Collects the receivers under the mutex and pushes after releasing it. Only connections with both
// a login sub id and an account are told, and their number is returned.
int DevGameServer::PushLeagueRankDisplayMode(bool deActivated) {
    std::vector<std::pair<LoopbackFramePeer::ConnectionId, std::string>> told;
    {
        std::lock_guard lock(mutex);
        for (const auto& [id, subId] : loginSubIds) {
            if (accounts.contains(id)) told.emplace_back(id, subId);
        }
        stats.rankDisplayPushes += static_cast<int>(told.size());
    }
    devgame::ChangeLeagueRankDisplayModeSig sig;
    sig.set_deactivated(deActivated);
    for (const auto& [id, subId] : told) peer.Push(id, sig, GameServiceId, subId);
    return static_cast<int>(told.size());
}

// The reverse of FriendAt: with five places, 800001 and 800003 to 800005 are friends, while 800002
// is not, since the player holds that place.
bool DevGameServer::IsBoardFriend(std::int64_t userNo) const {
    const std::int64_t place = userNo - kFriendUserNoBase;
    return place >= 1 && place <= script.rankFriends && place != kMyFriendsPlace;
}

}  // namespace tavor::test
