#pragma once
// How the client fills and reads the user-level messages of the login,
// tutorial and reward exchanges: the login request with its UTC-offset text,
// the checks of the login's single-player progress, the world-map coin bits,
// the content-version text of service notices, the versus tutorial's stage
// map and the content-reward status.
//
// Plain values and functions without state; main thread only like the
// player data they feed.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "User.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// ---- Login ----

// The offset of local time from UTC as the login sends it: hours, minutes and
// seconds of two digits each, joined by colons, with a leading minus sign
// west of UTC ("09:00:00", "-05:00:00", "05:30:00").
std::string UtcOffsetText(std::int64_t offsetSeconds);

// What the login request is filled with, as the device, the platform account,
// the store wallet and the preferences give it.
struct GameLoginFacts {
    std::string baasUserId;
    std::string halvernAccountId;  // empty without a linked account
    std::string appStore;
    std::string appVersion;
    std::string deviceId;
    std::string deviceModel;
    std::string deviceLanguage;  // language code of the device locale
    std::string deviceCountry;   // country code of the device locale
    std::string userCountry;     // the platform account's; empty: the device's
    std::string userLanguage;
    std::int64_t utcOffsetSeconds = 0;  // east positive
    std::string osVersion;
    std::string eulaType;  // the accepted agreement version; empty when none
    std::int32_t totalDiamonds = 0;
    std::int32_t freeDiamonds = 0;
};

// The login request, built here only: every field from the facts, the device
// language as language and country joined by a hyphen (none without a
// language), the user country falling back to the device's.
proto::GameLoginReq BuildGameLoginReq(const GameLoginFacts& facts);

// The fault the client reports (INVALID_RESPONSE) about a login's
// single-player progress, or none: two or more stars without a last cleared
// stage (or with one without a map id), or a last cleared stage whose map id
// is no key of the stage map.
std::optional<std::string> SingleProgressFault(const proto::SingleProgessStateData& progress);

// ---- World-map coins ----

// Collected world-map coins as bits of one record: coin n (1 to 32) is bit
// n-1. A coin number outside 1..32 has no bit.
std::optional<std::int32_t> WorldCoinBit(std::int32_t coinNumber);

// The pick-up of one coin: sets its bit in the record and gives the request
// carrying the whole record and the coin's value. A coin without a bit sends
// nothing and leaves the record.
std::optional<proto::CollectWorldMapRewardReq> CollectWorldCoin(std::int32_t& record, std::int32_t coinNumber,
                                                                std::int32_t coinValue);

// The collection of a chapter's coins (number, value) at once: every bit set,
// the values summed (saturating). Coins without a bit are left out. Always
// one request: with no coin left it carries the record as it is and
// `coinValue` 0.
proto::CollectWorldMapRewardReq CollectWorldCoins(std::int32_t record,
                                                  std::span<const std::pair<std::int32_t, std::int32_t>> coins);

// ---- Service notices ----

// A content-version text: the chapter part before the first hyphen and the
// character part up to the second (parts after it are ignored).
struct ContentsVersion {
    std::string _versionString;
    std::string Chapters;
    std::string Characters;
};

// None for an invalid text: empty, shorter than two characters or without a
// hyphen.
std::optional<ContentsVersion> ParseContentsVersion(std::string_view text);

// ---- Tutorials and rewards ----

// The tutorial ids the scout screen completes while tutorials are hidden.
inline constexpr std::int32_t kScoutTutorialEventIds[] = {10061, 10062};

proto::CompleteTutorialReq BuildCompleteTutorialReq(std::span<const std::int32_t> eventIds);

// The stage map the versus tutorial starts with, or the code that stops it:
// the reply's error when not NONE, INVALID_RESPONSE without a reply or with an
// empty map.
struct MultiTutorialMap {
    proto::ErrorCode error = proto::NONE;
    std::string mapData;  // set when error is NONE
};
MultiTutorialMap ReadStartMultiTutorialRes(const proto::StartMultiTutorialRes* reply);

// The content reward counts as received once it was given as often as it can
// be.
inline bool IsContentRewardReceived(const proto::ContentRewardReceivedStatusRes& res) {
    return res.rewardedcount() >= res.maxrewardlimit();
}

}  // namespace tavor
