/*
 * Turns plain client values into the login, coin and tutorial requests, and reads replies and
 * version texts into a value or an error. Nothing is kept here between calls. The coin record
 * belongs to the caller: the single pick-up updates it in place, while the batch works on its own
 * copy and hands the new record back only inside the request.
 */
#include "proto/messages/UserMessages.h"

#include <limits>

#include "foundation/prefs/DeviceSystemInfo.h"

namespace tavor {

std::string UtcOffsetText(std::int64_t offsetSeconds) { return DeviceSystemInfo::FormatUtcOffset(offsetSeconds); }

proto::GameLoginReq BuildGameLoginReq(const GameLoginFacts& facts) {
    proto::GameLoginReq req;
    req.set_baasuserid(facts.baasUserId);
    req.set_halvernaccountid(facts.halvernAccountId);
    req.set_appstore(facts.appStore);
    req.set_appversion(facts.appVersion);
    req.set_deviceid(facts.deviceId);
    req.set_devicemodel(facts.deviceModel);
    req.set_devicecountry(facts.deviceCountry);
    // A device without a usable locale sends no language.
    if (!facts.deviceLanguage.empty()) {
        req.set_devicelanguage(DeviceSystemInfo::LanguageTag(facts.deviceLanguage, facts.deviceCountry));
    }
    req.set_usercountry(facts.userCountry.empty() ? facts.deviceCountry : facts.userCountry);
    req.set_userlanguage(facts.userLanguage);
    req.set_utcoffset(UtcOffsetText(facts.utcOffsetSeconds));
    req.set_osversion(facts.osVersion);
    req.set_eulatype(facts.eulaType);
    req.set_totaldiamonds(facts.totalDiamonds);
    req.set_freediamonds(facts.freeDiamonds);
    return req;
}

std::optional<std::string> SingleProgressFault(const proto::SingleProgessStateData& progress) {
    // A record without a map id names no stage: read as no record.
    if (!progress.has_lastclearedstage() || progress.lastclearedstage().mapid().empty()) {
        if (progress.totalstars() >= 2) return std::string("No last cleared stage data");
        return std::nullopt;
    }
    const std::string& mapId = progress.lastclearedstage().mapid();
    // Only the presence of the key is checked here; the stage's own contents are not compared with
    // the map entry.
    if (!progress.stagemap().contains(mapId)) {
        return "Can't find last cleared stage[" + mapId + "] in the whole stage data";
    }
    return std::nullopt;
}

std::optional<std::int32_t> WorldCoinBit(std::int32_t coinNumber) {
    // Coin 32 takes the record's sign bit: the same 32 bits the server reads.
    if (coinNumber < 1 || coinNumber > 32) return std::nullopt;
    // The shift runs on an unsigned 1 so that bit 31 can be reached without signed overflow. Coin
    // 1 gives 1, coin 3 gives 4, and coin 32 gives 0x80000000, which reads as -2147483648.
    return static_cast<std::int32_t>(std::uint32_t{1} << (coinNumber - 1));
}

std::optional<proto::CollectWorldMapRewardReq> CollectWorldCoin(std::int32_t& record, std::int32_t coinNumber,
                                                                std::int32_t coinValue) {
    const auto bit = WorldCoinBit(coinNumber);
    if (!bit) return std::nullopt;
    // The caller's record changes before any request is sent. Because bits are OR-ed in, picking
    // up the same coin again leaves the record as it was.
    record |= *bit;
    proto::CollectWorldMapRewardReq req;
    req.set_coinvalue(coinValue);
    req.set_worldcoin(record);
    return req;
}

proto::CollectWorldMapRewardReq CollectWorldCoins(std::int32_t record,
                                                  std::span<const std::pair<std::int32_t, std::int32_t>> coins) {
    // Summed in 64 bits so the total cannot wrap before it is clamped: two coins of 2000000000
    // make 4000000000, which is sent as 2147483647.
    std::int64_t sum = 0;
    for (const auto& [number, value] : coins) {
        const auto bit = WorldCoinBit(number);
        if (!bit) continue;
        record |= *bit;
        sum += value;
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    proto::CollectWorldMapRewardReq req;
    req.set_coinvalue(static_cast<std::int32_t>(sum > kMax ? kMax : (sum < kMin ? kMin : sum)));
    req.set_worldcoin(record);
    return req;
}

std::optional<ContentsVersion> ParseContentsVersion(std::string_view text) {
    const auto hyphen = text.find('-');
    if (text.size() < 2 || hyphen == std::string_view::npos) return std::nullopt;
    const std::string_view rest = text.substr(hyphen + 1);
    // "12-3-7" gives chapter "12" and character "3". With "12-3" the second find returns npos, so
    // the whole rest is taken, and "12-" gives an empty character part.
    return ContentsVersion{std::string(text), std::string(text.substr(0, hyphen)),
                           std::string(rest.substr(0, rest.find('-')))};
}

proto::CompleteTutorialReq BuildCompleteTutorialReq(std::span<const std::int32_t> eventIds) {
    proto::CompleteTutorialReq req;
    for (const std::int32_t id : eventIds) req.add_tutorialeventidlist(id);
    return req;
}

MultiTutorialMap ReadStartMultiTutorialRes(const proto::StartMultiTutorialRes* reply) {
    if (reply == nullptr) return {proto::INVALID_RESPONSE, {}};
    // The reply's error is tested before its map, so a refusal that carries no map keeps its own
    // code instead of becoming INVALID_RESPONSE.
    if (reply->error() != proto::NONE) return {reply->error(), {}};
    if (reply->mapdata().empty()) return {proto::INVALID_RESPONSE, {}};
    return {proto::NONE, reply->mapdata()};
}

}  // namespace tavor
