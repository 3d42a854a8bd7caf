/*
 * Builds friend request messages from plain values or received rows, and reads answers into forms
 * the client can show. Friendship text is normalised before it is sent back. The readers do not
 * throw on bad input: a missing candidates answer becomes an error code, and an unusable thumbnail
 * text becomes Kind::None.
 */
#include "proto/messages/FriendsMessages.h"

#include <charconv>

#include "proto/rules/OfferImages.h"

namespace tavor {

namespace {

// `text` equals the lower-case `name` without regard to ASCII letter case.
bool EqualsLowerName(std::string_view text, std::string_view name) {
    if (text.size() != name.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Folds ASCII letters by hand, so the result does not depend on the locale; `name` is not
        // folded and must already be lower case.
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != name[i]) return false;
    }
    return true;
}

}  // namespace

// Returns a view of a constant, never of `received`, so the result may outlive the argument:
// "Game" gives the constant "game", and an empty text gives "none".
std::string_view FriendshipWireText(std::string_view received) {
    for (const std::string_view known : {std::string_view("game"), kSnsZinnetText, kSnsFacebookText}) {
        if (EqualsLowerName(received, known)) return known;
    }
    return "none";
}

proto::SyncSnsFriendsReq SyncSnsFriendsRequest(std::string_view snsType, std::string_view snsUserId,
                                               std::span<const std::string> friendUserIds) {
    proto::SyncSnsFriendsReq req;
    req.set_snstype(std::string(snsType));
    req.set_snsuserid(std::string(snsUserId));
    for (const std::string& id : friendUserIds) req.add_frienduseridlist(id);
    return req;
}

proto::DeleteSnsFriendsReq DeleteSnsFriendsRequest(std::string_view snsType, std::string_view snsUserId) {
    proto::DeleteSnsFriendsReq req;
    req.set_snstype(std::string(snsType));
    req.set_snsuserid(std::string(snsUserId));
    return req;
}

proto::FriendsListReq FriendsListRequest(std::string_view snsType, std::int32_t page, std::int32_t size) {
    proto::FriendsListReq req;
    req.set_snstype(std::string(snsType));
    req.set_page(page);
    req.set_size(size);
    return req;
}

proto::FriendsStageReq FriendsStageRequest(bool includeZinnet, bool includeFacebook, std::int32_t world) {
    proto::FriendsStageReq req;
    req.set_includezinnetfriends(includeZinnet);
    req.set_includefbfriends(includeFacebook);
    req.set_world(world);
    return req;
}

proto::SendFriendRequestReq SendFriendRequestRequest(std::int64_t targetUserNo, std::string_view channelCode) {
    proto::SendFriendRequestReq req;
    req.set_targetuserno(targetUserNo);
    req.set_channelcode(std::string(channelCode));
    return req;
}

// User number and request id are taken from the same row, so the answer names the request that
// this user sent.
proto::AcceptFriendRequestReq AcceptFriendRequestRequest(const proto::FriendRequestData& row) {
    proto::AcceptFriendRequestReq req;
    req.set_targetuserno(row.userno());
    req.set_requestid(row.requestid());
    return req;
}

proto::DeclineFriendRequestReq DeclineFriendRequestRequest(const proto::FriendRequestData& row) {
    proto::DeclineFriendRequestReq req;
    req.set_targetuserno(row.userno());
    req.set_requestid(row.requestid());
    return req;
}

proto::UnfriendReq UnfriendRequest(std::int64_t targetUserNo) {
    proto::UnfriendReq req;
    req.set_targetuserno(targetUserNo);
    return req;
}

proto::SendHeartReq SendHeartRequest(std::int64_t targetUserNo) {
    proto::SendHeartReq req;
    req.set_targetuserno(targetUserNo);
    return req;
}

proto::GiveMeHeartReq GiveMeHeartRequest(const proto::SnsFriendData& row) {
    proto::GiveMeHeartReq req;
    req.set_targetuserno(row.userno());
    // The received text may differ in letter case or be unknown, so it is normalised here, while
    // the social id below is passed on untouched.
    req.set_friendshiptype(std::string(FriendshipWireText(row.friendshiptype())));
    req.set_snsuserid(row.snsuserid());
    return req;
}

proto::FriendInfoByInviteTokenReq FriendInfoByInviteTokenRequest(std::string_view token) {
    proto::FriendInfoByInviteTokenReq req;
    req.set_token(std::string(token));
    return req;
}

bool IsNoCandidateCode(proto::ErrorCode code) {
    return code == proto::GF_RECOMMEND_FRIENDS_NOT_FOUND ||
           code == proto::GF_ALL_RECOMMEND_FRIENDS_DID_NOT_MEET_THE_CONDITIONS;
}

CandidateList ReadCandidateList(const std::optional<proto::HalvernFriendCandidateListRes>& answer) {
    CandidateList list;
    // No answer at all is treated as INVALID_RESPONSE, which takes the error path below and shows
    // the box. This also guarantees that `answer` holds a value when the rows are read.
    list.error = answer ? answer->error() : proto::INVALID_RESPONSE;
    if (list.error != proto::NONE) {
        // `error` keeps the code even for "no candidate", so a caller that wants to know whether
        // to show a box must check `showErrorBox`, not `error`.
        list.showErrorBox = !IsNoCandidateCode(list.error);
        return list;
    }
    for (const auto& row : answer->friendslist()) {
        // Rows with a pending request are left out, so a successful answer can still give an empty
        // list.
        if (!row.ispendingrequest()) list.offered.push_back(row);
    }
    return list;
}

std::string InviteShareText(std::string_view inviteUrl, std::string_view inviteMessage) {
    std::string text(inviteUrl);
    text += "\n\n";
    text += inviteMessage;
    return text;
}

Thumbnail ReadThumbnail(std::string_view text) {
    Thumbnail thumbnail;
    // The address test comes first; only text that fails it is tried as a number.
    if (IsServerImageAddress(text)) {
        thumbnail.kind = Thumbnail::Kind::Picture;
        thumbnail.url = std::string(text);
        return thumbnail;
    }
    std::int32_t code = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, code);
    // The whole text must be one number that fits 32 bits. "12" gives character 12; "12a" stops
    // before the end, "+12" is not accepted by from_chars, and "2147483648" is out of range, so
    // these three leave Kind::None. A minus sign is accepted, so the code can be negative.
    if (!text.empty() && ec == std::errc() && ptr == end) {
        thumbnail.kind = Thumbnail::Kind::Character;
        thumbnail.characterCode = code;
    }
    return thumbnail;
}

}  // namespace tavor
