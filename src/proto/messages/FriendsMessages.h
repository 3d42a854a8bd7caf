#pragma once
// Friends messages: the request bodies the client builds and the rules by
// which it reads the answers.
//
// Social services and friendship kinds travel as lower-case text: the
// service is "zinnet" or "facebook", the friendship "game", "zinnet" or
// "facebook", read without regard to letter case, any other text meaning no
// friendship. Request channels are upper-case names ("HALVERN_ACCOUNT",
// "IN_APP_CODE").
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Friends.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

inline constexpr std::string_view kSnsZinnetText = "zinnet";
inline constexpr std::string_view kSnsFacebookText = "facebook";
inline constexpr std::string_view kChannelHalvernAccount = "HALVERN_ACCOUNT";
inline constexpr std::string_view kChannelInAppCode = "IN_APP_CODE";
// The heart-request list asks for one page of this size, page 0 only.
inline constexpr std::int32_t kFriendsListPageSize = 500;

// A received friendship text as the client writes it back: "game",
// "zinnet" or "facebook" in lower case, any other text "none".
std::string_view FriendshipWireText(std::string_view received);

// ---- Requests ----
proto::SyncSnsFriendsReq SyncSnsFriendsRequest(std::string_view snsType, std::string_view snsUserId,
                                               std::span<const std::string> friendUserIds);
proto::DeleteSnsFriendsReq DeleteSnsFriendsRequest(std::string_view snsType, std::string_view snsUserId);
// Page `page` (from 0) of `size` friends of the service; the heart-request
// list asks page 0 of `kFriendsListPageSize`.
proto::FriendsListReq FriendsListRequest(std::string_view snsType, std::int32_t page = 0,
                                         std::int32_t size = kFriendsListPageSize);
proto::FriendsStageReq FriendsStageRequest(bool includeZinnet, bool includeFacebook, std::int32_t world);
proto::SendFriendRequestReq SendFriendRequestRequest(std::int64_t targetUserNo, std::string_view channelCode);
proto::AcceptFriendRequestReq AcceptFriendRequestRequest(const proto::FriendRequestData& row);
proto::DeclineFriendRequestReq DeclineFriendRequestRequest(const proto::FriendRequestData& row);
proto::UnfriendReq UnfriendRequest(std::int64_t targetUserNo);
proto::SendHeartReq SendHeartRequest(std::int64_t targetUserNo);
// From a row of the friends list: its user, its friendship (written back as
// `FriendshipWireText`) and its social id as received.
proto::GiveMeHeartReq GiveMeHeartRequest(const proto::SnsFriendData& row);
proto::FriendInfoByInviteTokenReq FriendInfoByInviteTokenRequest(std::string_view token);

// ---- Answers ----
// 6011 and 6012: there is no candidate to offer (the empty list, no box).
bool IsNoCandidateCode(proto::ErrorCode code);

// What the suggested-friends list shows of a candidates answer.
struct CandidateList {
    proto::ErrorCode error = proto::NONE;
    // The rows without an open request from the player, in the order received.
    std::vector<proto::HalvernFriendCandidateData> offered;
    // A failure other than "no candidate" shows the error box.
    bool showErrorBox = false;
};
CandidateList ReadCandidateList(const std::optional<proto::HalvernFriendCandidateListRes>& answer);

// The share sheet's text for an invitation link: "{url}\n\n{message}".
std::string InviteShareText(std::string_view inviteUrl, std::string_view inviteMessage);

// A player's picture: the decimal text of a character code, whose portrait
// is shown, or an https address, which is downloaded. Any other text shows
// nothing of its own.
struct Thumbnail {
    enum class Kind { None, Character, Picture };
    Kind kind = Kind::None;
    std::int32_t characterCode = 0;
    std::string url;
};
Thumbnail ReadThumbnail(std::string_view text);

}  // namespace tavor
