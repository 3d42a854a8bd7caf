#pragma once
// The part a host plays in a friend battle (--friend-battle ROLE).
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

namespace tavor {

struct FriendBattleRole {
    enum class Kind { Challenge, Accept, Decline, Ignore };
    Kind kind = Kind::Accept;
    std::int64_t friendUserNo = 0;  // with Challenge: the player challenged
};

// "challenge:USERNO" (a positive number), "accept", "decline" or "ignore";
// none for anything else.
inline std::optional<FriendBattleRole> ParseFriendBattleRole(const std::string& text) {
    if (text == "accept") return FriendBattleRole{FriendBattleRole::Kind::Accept, 0};
    if (text == "decline") return FriendBattleRole{FriendBattleRole::Kind::Decline, 0};
    if (text == "ignore") return FriendBattleRole{FriendBattleRole::Kind::Ignore, 0};
    const std::string prefix = "challenge:";
    if (!text.starts_with(prefix)) return std::nullopt;
    std::int64_t userNo = 0;
    const char* first = text.data() + prefix.size();
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, userNo);
    if (error != std::errc() || end != last || first == last || userNo <= 0) return std::nullopt;
    return FriendBattleRole{FriendBattleRole::Kind::Challenge, userNo};
}

}  // namespace tavor
