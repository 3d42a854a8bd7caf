/*
 * Builds the analytics events and user profiles as JSON and hands them to `UlmeterManager` as
 * text. A tracking method turns its enumeration values into names, reads progress and balances
 * from the player's info at the moment of the call, fills a body with fixed `L_` keys and queues
 * it under an event name. Rewards take a step before that: `GetItem` and `TrackRewardItem` pick
 * the tracking method by item type. Balances and differences are therefore only right once the
 * player's info holds the change. What outlives a call here is the start flag and the duplicate
 * catcher's history of single play ends.
 */
#include "sdk/analytics/UlmeterWrapper.h"

// Sections: names of the enumerations; shared values (progress, ids, times,
// numbers); start and user; "MONEY"; "ITEM"; other events; funnel and
// purchases; rewards; play ends; records and profiles; duplicate catcher.

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/stores/GlobalFriend.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/Configuration.h"
#include "foundation/prefs/PrefKeys.h"
#include "platform/WallClock.h"
#include "proto/messages/EnumNames.h"
#include "rules/map/MapInfo.h"
#include "sdk/LogReportHelper.h"
#include "sdk/analytics/UlmeterManager.h"
#include "sdk/attribution/AttributionWrapper.h"
#include "sdk/halvern/SocialHalvern.h"

namespace tavor {
namespace {

using W = UlmeterWrapper;
using Json = W::Json;

// ---- Names ----

template <std::size_t N, class E>
std::string Name(const std::array<const char*, N>& names, E value) {
    // The table is indexed by the enumeration's own number, so a table must keep the order of its
    // enumeration. A value outside it becomes its number as text instead of failing: 40 against 29
    // names gives "40", and -1 gives "-1". The sign is tested first because the cast to an
    // unsigned index would turn -1 into a huge one.
    const auto i = static_cast<std::int32_t>(value);
    return i >= 0 && static_cast<std::size_t>(i) < N ? names[static_cast<std::size_t>(i)] : std::to_string(i);
}

// The first twenty names are gains and those from `U_GAME_PLAY` on are uses. `IsUseReason` relies
// on that split, and `PropertyChangeReasonOf` turns a position in this table back into the
// enumeration value, so a new reason has to go into the right half and into the enumeration at the
// same place.
constexpr std::array<const char*, 29> kPropertyReasons = {
    "G_BUY_AT_SHOP", "G_BUY_BY_1ST", "G_BUY_BY_COIN", "G_GAME_PLAY", "G_DAILY_PRESENT", "G_SOCIAL_REWARD",
    "G_EVENT_REWARD", "G_AUTO_REGENERATION", "G_MISSION_REWARD", "G_TREASUREBOX", "G_GACHA", "G_ADMIN",
    "G_BUY_PACKAGE", "G_WORLD_REWARD", "G_MAILBOX", "G_LOGIN_BONUS", "G_MMR_RESET", "G_SNS_LINK",
    "G_FIRST_USE_REWARD", "G_TUTORIAL_REWARD", "U_GAME_PLAY", "U_BUY_HEART", "U_BUY_READY_ITEM",
    "U_BUY_INGAME_ITEM", "U_OPEN_TREASUREBOX", "U_GACHA", "U_CHAR", "U_GAME_CONTINUE", "U_INITIALIZE_LEAGUE_BOX_CT"};
// The reason tables share names but not positions: `G_GAME_PLAY` is entry 3 among the property
// reasons and entry 2 here. A reason of one enumeration must be converted by name or by a switch,
// not by its number.
constexpr std::array<const char*, 14> kScoutReasons = {
    "G_BUY_BY_1ST", "G_BUY_BY_COIN", "G_GAME_PLAY", "G_DAILY_PRESENT", "G_SOCIAL_REWARD", "G_EVENT_REWARD",
    "G_MISSION_REWARD", "G_TREASUREBOX", "G_ADMIN", "G_BUY_PACKAGE", "G_MAILBOX", "G_LOGIN_BONUS",
    "G_TUTORIAL_REWARD", "U_GACHA"};
constexpr std::array<const char*, 9> kCostumeReasons = {"G_SOCIAL_REWARD", "G_DAILY_PRESENT", "G_EVENT_REWARD",
                                                        "G_MISSION_REWARD", "G_TREASUREBOX", "G_GACHA",
                                                        "G_ADMIN", "G_BUY_PACKAGE", "U_CHAR"};
constexpr std::array<const char*, 6> kKeyReasons = {"G_GAME_PLAY", "G_DAILY_PRESENT", "G_MISSION_REWARD",
                                                    "G_ADMIN", "G_BUY_PACKAGE", "U_OPEN_TREASUREBOX"};
// The two gacha kinds have their own entries here, while the item events that carry no play mode
// send them as `G_GACHA` with the kind in the detail field.
constexpr std::array<const char*, 16> kItemReasons = {
    "G_BUY_ITEM", "G_UP_LEAGUE", "G_GAME_PLAY", "NORMAL_GACHA", "PICKUP_GACHA", "G_MISSION_REWARD",
    "G_DAILY_PRESENT", "G_TREASUREBOX", "G_ADMIN", "G_EVENT_REWARD", "G_MAILBOX", "G_LOGIN_BONUS",
    "U_GAME_PLAY", "G_SNS_LINK", "G_BUY_PACKAGE", "G_TUTORIAL_REWARD"};
constexpr std::array<const char*, 2> kCategories = {"INGAME_ITEM", "READY_ITEM"};
constexpr std::array<const char*, 5> kBadgeReasons = {"G_UP_LEAGUE", "G_GAME_PLAY", "G_GACHA", "G_TREASUREBOX",
                                                      "G_EVENT_REWARD"};
constexpr std::array<const char*, 3> kCharacterTags = {"CHANGE", "COUNT_UP", "REACH_LIMIT"};
constexpr std::array<const char*, 5> kCharacterReasons = {"G_GAME_PLAY", "NORMAL_GACHA", "PICKUP_GACHA",
                                                          "G_TREASUREBOX", "G_BUY_PACKAGE"};
constexpr std::array<const char*, 6> kSocialActivities = {"SEND_INVITE",   "SEND_INVITE_INGAME", "ACCEPT_INVITE",
                                                          "REQUEST_HEART", "SEND_HEART",         "RECEIVE_HEART"};
constexpr std::array<const char*, 5> kLinkTypes = {"NONE", "HALVERN", "ZINNET", "FACEBOOK", "COMBINED_ID"};
constexpr std::array<const char*, 2> kMissionCategories = {"NORMAL", "SPECIAL"};
constexpr std::array<const char*, 3> kMissionResults = {"SUCCESS", "GIVE_UP", "PAGE_VIEW"};
constexpr std::array<const char*, 4> kMatchingTags = {"MATCH", "CANCEL", "TIMEOVER", "TRANSACTION_ERROR"};
constexpr std::array<const char*, 2> kMultiModes = {"MULTI_FB", "MULTI_RB"};
constexpr std::array<const char*, 6> kSingleModes = {"NONE",           "TUTORIAL", "SINGLE",
                                                     "SINGLE_SPECIAL", "EVENT",    "SINGLE_BONUS"};
constexpr std::array<const char*, 3> kEventCategories = {"EVENT_STAGE", "VIRUS", "STAR_GATHERING"};
constexpr std::array<const char*, 3> kEventResults = {"SUCCESS", "FAIL", "REWARD"};
constexpr std::array<const char*, 2> kEntries = {"FREE", "PAID"};
constexpr std::array<const char*, 3> kPlayResults = {"WIN", "LOSE", "GIVE_UP"};
constexpr std::array<const char*, 8> kSingleResults = {"CLEAR",        "STAR1",     "STAR2",      "STAR3",
                                                       "CAPSULE_LACK", "TIME_OVER", "SPACE_LACK", "GIVE_UP"};

// The funnel steps other than the stages, by number.
constexpr std::array<std::pair<std::int32_t, const char*>, 20> kSequenceNames = {{
    {0, "SPLASH"},
    {1, "MAINTENANCE"},
    {2, "UPDATE"},
    {3, "LANGUAGE_SELECT_OPTIONAL"},
    {4, "DATA_RESTORE"},
    {5, "VEXA_LINK"},
    {6, "AGREEMENT_COUNTRY_SELECT"},
    {7, "TITLE"},
    {8, "INTRODUCTION_STORY_1"},
    {9, "START_TUTORIAL"},
    {10, "AUTO_PLAY_TUTORIAL_STAGE1"},
    {21, "MAP_VIRUS_CLEAR_HALF"},
    {22, "STORY_2"},
    {23, "HALVERN_ACCOUNT_LINK"},
    {24, "NICKNAME"},
    {35, "MAP_VIRUS_CLEAR_ALL"},
    {36, "DATA_DOWNLOAD"},
    {37, "BUDDY"},
    {38, "CHAPTER_2"},
    {39, "FRIEND_MULTI"},
}};

// ---- Shared values ----

GlobalMyInfo* MyInfo() {
    // Null when there is no `Global` yet or when its player info is of another type. Callers go on
    // with 0 or empty text in that case, so an event can still be sent before the player is
    // loaded.
    Global* root = Global::GetInstance();
    return root != nullptr ? dynamic_cast<GlobalMyInfo*>(root->MyInfo()) : nullptr;
}

GlobalPlayInfo* PlayInfo() {
    // Null without a `Global`; the stage label and the single-play test both treat that as no play
    // running.
    Global* root = Global::GetInstance();
    return root != nullptr ? root->PlayInfo() : nullptr;
}

// The player's furthest progress, taken in one go so that the stage, world and chapter of an event
// belong together.
struct Progress {
    std::int32_t stage = 0, world = 0, chapter = 0;
};

Progress Highest() {
    Progress p;
    // Without player info all three values stay 0, and events then carry "0" rather than leaving
    // the keys out.
    if (const GlobalMyInfo* my = MyInfo()) {
        p.stage = my->singleGameInfo.GetHighestStageMainIndex();
        p.world = my->singleGameInfo.GetWorldIndexOfHighestStage();
        p.chapter = my->singleGameInfo.GetChapterNumberOfHighestStage();
    }
    return p;
}

std::string Text(std::int64_t value) { return std::to_string(value); }

std::string StageText(const MapInfo& map) {
    // The map type goes in as its number, followed by the main and sub index: type 1, main index
    // 12, sub index 0 gives "1-12-0".
    return Text(static_cast<std::int32_t>(map.mapType)) + "-" + Text(map.mainIndex) + "-" + Text(map.subIndex);
}

// The current play's stage label; empty without a play or a map.
std::string CurrentStageLabel() {
    const GlobalPlayInfo* play = PlayInfo();
    // The map is tested as well as the play, since play info can exist with no map set;
    // dereferencing it then would be undefined.
    return play != nullptr && play->PuxMapData ? StageText(*play->PuxMapData) : std::string();
}

bool IsSinglePlay() {
    const GlobalPlayInfo* play = PlayInfo();
    return play != nullptr && play->gameMode.Value() == proto::GAME_MODE_SINGLE;
}

std::string BaasUserId() {
    // Empty text when the social service has no instance, so the id key is still present in the
    // records that use it.
    SocialHalvern* halvern = SocialHalvern::GetInstance();
    return halvern != nullptr ? halvern->GetUserInfo().BaaSUserId : std::string();
}

bool IsUseReason(W::PropertyChangeReason reason) {
    // Compares numbers, not names: every reason numbered from `U_GAME_PLAY` upward counts as a
    // use. A use turns the quantity negative and skips the balance check in `TrackPropertyEvent`.
    return static_cast<std::int32_t>(reason) >= static_cast<std::int32_t>(W::PropertyChangeReason::U_GAME_PLAY);
}

bool CarriesStageLabel(W::PropertyChangeReason reason) {
    using R = W::PropertyChangeReason;
    // The reasons that belong to a stage: playing it, buying for it or in it, and continuing it.
    // For the others, such as a daily present, the money row has no stage.
    return reason == R::G_GAME_PLAY || reason == R::U_GAME_PLAY || reason == R::U_BUY_READY_ITEM ||
           reason == R::U_BUY_INGAME_ITEM || reason == R::U_GAME_CONTINUE;
}

std::string StageLabelFor(W::PropertyChangeReason reason) {
    // Both conditions are needed. A heart spent on a multiplayer game has a fitting reason but no
    // single-play stage, and a present collected while a stage is loaded has a stage but no
    // fitting reason.
    return IsSinglePlay() && CarriesStageLabel(reason) ? CurrentStageLabel() : std::string();
}

std::string ItemName(proto::ItemCode code) { return EnumName(code); }

// The one detail text for the scout ticket. It is used for ticket rows and for any property gained
// through `G_GACHA`, so that these rows can be matched by the same text.
constexpr const char* kScoutTicketName = "GachaTicketNormal";

std::string TwoDigits(int value) {
    // Pads to two digits, so 7 gives "07" and 12 stays "12". `snprintf` is told the buffer size
    // and ends the text itself, so an unexpectedly long number is cut rather than written past the
    // array.
    std::array<char, 8> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%02d", value);
    return buffer.data();
}

// Shortest fixed-notation text of a float; always a decimal point.
std::string ShortestFloat(float value) {
    std::array<char, 64> buffer{};
    // `to_chars` ignores the locale, where `printf` could write a comma as the decimal sign. With
    // no precision given it writes the fewest digits that read back as the same float, so 12.3f
    // gives "12.3" and not a long tail of digits.
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buffer.data(), end);
}

// Copies the caller's list, or gives `[]` when the pointer is null or the value is not an array,
// so the key keeps the array type for whoever reads the event.
Json EmptyArrayOr(const Json* list) { return list != nullptr && list->is_array() ? *list : Json::array(); }

}  // namespace

// ---- Names of the enumerations ----

std::string SequenceValueName(SequenceValueType type) {
    const auto v = static_cast<std::int32_t>(type);
    // Stages sit in two runs of the numbering, with the story and account steps between them.
    // Values 11 to 20 are stages 1 to 10.
    if (v >= 11 && v <= 20) return "STAGE_" + std::to_string(v - 10);
    // The second run continues the stage count: 25 gives "STAGE_11" and 34 gives "STAGE_20". The
    // offsets differ because the four steps 21 to 24 come between the runs.
    if (v >= 25 && v <= 34) return "STAGE_" + std::to_string(v - 14);
    for (const auto& [number, name] : kSequenceNames) {
        if (number == v) return name;
    }
    return "UNKNOWN";
}

std::optional<SequenceValueType> SequenceValueOf(std::string_view name) {
    // Tries each number from 0 to 39 through `SequenceValueName`, so the two directions cannot
    // drift apart. Each number in the range has a name of its own, which is why "UNKNOWN" finds
    // nothing. A step numbered above 39 would need this bound raised.
    for (std::int32_t v = 0; v <= 39; ++v) {
        if (SequenceValueName(static_cast<SequenceValueType>(v)) == name) return static_cast<SequenceValueType>(v);
    }
    return std::nullopt;
}

std::string W::NameOf(PropertyChangeReason v) { return Name(kPropertyReasons, v); }
std::string W::NameOf(ScoutTicketChangeReason v) { return Name(kScoutReasons, v); }
std::string W::NameOf(CostumeTicketChangeReason v) { return Name(kCostumeReasons, v); }
std::string W::NameOf(LeagueKeyChangeReason v) { return Name(kKeyReasons, v); }
std::string W::NameOf(ItemReason v) { return Name(kItemReasons, v); }
std::string W::NameOf(ItemCategory v) { return Name(kCategories, v); }
std::string W::NameOf(BadgeReason v) { return Name(kBadgeReasons, v); }
std::string W::NameOf(CharacterTag v) { return Name(kCharacterTags, v); }
std::string W::NameOf(CharacterReason v) { return Name(kCharacterReasons, v); }
std::string W::NameOf(SocialActivity v) { return Name(kSocialActivities, v); }
std::string W::NameOf(SocialLinkType v) { return Name(kLinkTypes, v); }
std::string W::NameOf(MissionCategory v) { return Name(kMissionCategories, v); }
std::string W::NameOf(MissionResult v) { return Name(kMissionResults, v); }
std::string W::NameOf(MatchingTag v) { return Name(kMatchingTags, v); }
std::string W::NameOf(MultiPlayMode v) { return Name(kMultiModes, v); }
std::string W::NameOf(SinglePlayMode v) { return Name(kSingleModes, v); }
std::string W::NameOf(InGameEventCategory v) { return Name(kEventCategories, v); }
std::string W::NameOf(InGameEventResult v) { return Name(kEventResults, v); }
std::string W::NameOf(SingleStageEntry v) { return Name(kEntries, v); }
std::string W::NameOf(PlayResult v) { return Name(kPlayResults, v); }
std::string W::NameOf(SinglePlayResult v) { return Name(kSingleResults, v); }

// The position found is the enumeration value. The match is exact and case-sensitive; any other
// text gives no value.
std::optional<W::PropertyChangeReason> W::PropertyChangeReasonOf(std::string_view name) {
    for (std::size_t i = 0; i < kPropertyReasons.size(); ++i) {
        if (name == kPropertyReasons[i]) return static_cast<PropertyChangeReason>(i);
    }
    return std::nullopt;
}

// Works on the item reason table, whose positions differ from those of the property reasons even
// where the names agree.
std::optional<W::ItemReason> W::ItemReasonOf(std::string_view name) {
    for (std::size_t i = 0; i < kItemReasons.size(); ++i) {
        if (name == kItemReasons[i]) return static_cast<ItemReason>(i);
    }
    return std::nullopt;
}

// ---- Shared values ----

std::string W::NowText() {
    // Local time to the second, for example "20240305 070809". The month, day and time parts are
    // padded so that these texts have a constant length and sort by time.
    const platform::CivilTime t = platform::LocalCivilTime();
    return std::to_string(t.year) + TwoDigits(static_cast<int>(t.month)) + TwoDigits(static_cast<int>(t.day)) + " " +
           TwoDigits(t.hour) + TwoDigits(t.minute) + TwoDigits(t.second);
}

// Removes line breaks and backslashes instead of replacing them, so "a", a line break and "b" come
// out as "ab". Quotes stay in, as the JSON writer escapes them.
std::string W::CleanText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Tests single bytes, which leaves UTF-8 text whole: the bytes of a multi-byte character
        // are all 0x80 or higher and cannot equal one of these three.
        if (c != '\r' && c != '\n' && c != '\\') out.push_back(c);
    }
    return out;
}

std::string W::PlayTimeText(double seconds) {
    // Rounding infinity or NaN gives no usable number, so such a time is sent as "0".
    if (!std::isfinite(seconds)) return "0";
    // One decimal, halves away from zero, as the "N1" format rounds.
    const double tenths = std::round(seconds * 10.0);
    // Narrowed to float only after the rounding. 12.34 seconds becomes 123 tenths, then 12.3, and
    // is written "12.3"; 0.25 becomes 2.5 tenths, rounds up to 3 and is written "0.3".
    return ShortestFloat(static_cast<float>(tenths / 10.0));
}

double W::MatchingTime(float seconds) {
    // `llrint` has no defined result for infinity or NaN, so those are caught first. With ordinary
    // input 0.25 gives 2.5 tenths, which goes to the even 2 and returns 0.2, where `PlayTimeText`
    // would give 0.3. The two roundings are not interchangeable.
    if (!std::isfinite(seconds)) return 0;
    // The default rounding mode takes halves to the even neighbour.
    return static_cast<double>(std::llrint(static_cast<double>(seconds) * 10.0)) / 10.0;
}

// ---- Start and user ----

void W::Init() {
    // Makes repeated calls harmless; otherwise the SDK would be initialised and started again.
    if (isInitialized) return;
    // The phase and the logging switch are set before `init`, and `start` comes last, so the SDK
    // has its settings by the time it begins.
    UlmeterManager::setPhase(UlmeterPhase::REAL);
    UlmeterManager::enableDebuggingLog(false);
    UlmeterManager::init(Configuration::ZinnetAppId(), true, true);
    UlmeterManager::start();
    // Set only after the whole sequence has run, so the flag means that all four calls were made.
    isInitialized = true;
}

// Every user is registered with the guest login type, whatever account is linked. The linked
// accounts travel in the profile that `SendUserInfo` builds.
void W::SetUserId(const std::string& userId) { UlmeterManager::setUserId(userId, LoginType::GUEST_LOGIN); }

// The ids that go into the `L_STR1` of a money event. A missing service gives empty text, so both
// keys are present in any case.
Json W::GetIdsJson() const {
    const AttributionWrapper* attribution = AttributionWrapper::GetInstance();
    Json ids = Json::object();
    ids["BAAS_ID"] = BaasUserId();
    ids["AD_ID"] = attribution != nullptr ? attribution->googleAdId() : std::string();
    // Wrapped in an array of one object. `SendUserInfo` gives its own ids the same shape, and a
    // reader of the event expects a list there.
    return Json::array({ids});
}

// Serialises on the spot, so changing the body afterwards has no effect on the event.
void W::Queue(const char* eventName, const Json& body) { UlmeterManager::trackCustomEvent(eventName, body.dump()); }

// ---- "MONEY" ----

void W::MoneyEvent(const std::string& tag, const std::string& reasonName, const std::string& detail,
                   std::int32_t paidChange, std::int32_t freeChange, std::int32_t paidHeld, std::int32_t freeHeld,
                   const std::string& str4) {
    // The common end of all money rows. Changes carry their sign (negative for a use), the held
    // amounts are balances, and callers whose currency has no paid part pass 0 for both paid
    // values. The level, world and chapter come from the highest stage, not from the stage being
    // played.
    const Progress p = Highest();
    Json body = Json::object();
    body["L_TAG"] = tag;
    body["L_ULV"] = Text(p.stage);
    body["L_MRSN"] = reasonName;
    body["L_MRSN_DTL"] = detail;
    body["L_PMONEY_C"] = paidChange;
    body["L_FMONEY_C"] = freeChange;
    body["L_PMONEY_A"] = paidHeld;
    body["L_FMONEY_A"] = freeHeld;
    body["L_CDT"] = NowText();
    body["L_STR1"] = GetIdsJson();
    body["L_STR2"] = Text(p.world);
    body["L_STR3"] = Text(p.chapter);
    body["L_STR4"] = str4;
    Queue("MONEY", body);
}

// Covers coins, hearts and medals. The quantity is passed as a positive amount and its sign is
// derived from the reason; `balance` is the amount held after the change, as the check on gains
// assumes.
void W::TrackPropertyEvent(proto::PropertyType property, PropertyChangeReason reason, std::int32_t quantity,
                           std::int32_t balance, const std::string& reasonDetail) {
    // Zero or negative amounts are dropped silently, so a caller that passes a use as a negative
    // number gets no event.
    if (quantity < 1) return;
    // After a gain the player must hold at least what was gained. A gain of 100 with a balance of
    // 40 is reported as "q:100 b:40" and not sent. A use is exempt, since spending 100 and having
    // 40 left is normal.
    if (!IsUseReason(reason) && balance < quantity) {
        LogReportHelper::SendReportWithMessage(
            ErrorCode::INVALID_PARAMETER,
            EnumName(property) + " q:" + Text(quantity) + " b:" + Text(balance), true);
        return;
    }
    // For a gacha gain the ticket name replaces the caller's detail, whatever was passed.
    const std::string detail = reason == PropertyChangeReason::G_GACHA ? kScoutTicketName : CleanText(reasonDetail);
    std::string tag;
    switch (property) {
        case proto::COIN: tag = "SC"; break;
        case proto::DOCTOR_MEDAL: tag = "DM"; break;
        case proto::HEART: tag = "HEART"; break;
        // A property without a tag sends nothing. This includes diamonds, which have methods of
        // their own because they split into paid and free.
        default: return;
    }
    // The whole change goes into the free column: spending 5 hearts with 12 left gives a free
    // change of -5, a free balance of 12 and 0 in both paid fields.
    MoneyEvent(tag, NameOf(reason), detail, 0, IsUseReason(reason) ? -quantity : quantity, 0, balance,
               StageLabelFor(reason));
}

// Finds the change in one of two ways. For a purchase `reasonDetail` must be the product id and
// the product gives the amounts; for any other reason they are the differences between the current
// and the previous diamond counts.
void W::TrackDiamondsEvent(PropertyChangeReason reason, const std::string& reasonDetail) {
    std::int32_t paid = 0, free = 0;
    const GlobalMyInfo* my = MyInfo();
    if (reason == PropertyChangeReason::G_BUY_AT_SHOP || reason == PropertyChangeReason::G_BUY_PACKAGE) {
        SocialHalvern* halvern = SocialHalvern::GetInstance();
        // A purchase with no id, no social service or an unknown product is dropped, as there is
        // nothing to read the amounts from.
        if (reasonDetail.empty() || halvern == nullptr || !halvern->ExistVCMProduct(reasonDetail)) return;
        const auto product = halvern->GetVCMProduct(reasonDetail);
        if (!product) return;
        paid = product->Amount;
        free = product->ExtraAmount;
    } else if (my != nullptr) {
        // Call this after the counts have changed and while the previous ones are still kept. With
        // 30 paid before and 20 now the change is -10, so uses come out negative without looking
        // at the reason.
        paid = my->PaidDiamonds() - my->PrevPaidDiamonds();
        free = my->FreeDiamonds() - my->PrevFreeDiamonds();
    }
    // One non-zero part is enough to send. This also ends the case without player info, where both
    // stay 0.
    if (paid == 0 && free == 0) return;
    MoneyEvent("FC", NameOf(reason), CleanText(reasonDetail), paid, free, my ? my->PaidDiamonds() : 0,
               my ? my->FreeDiamonds() : 0, StageLabelFor(reason));
}

void W::TrackFreeDiamondsEvent(PropertyChangeReason reason, std::int32_t freeDifference,
                               const std::string& reasonDetail) {
    // The difference is taken with its sign and sent as it is, so a use must be passed as a
    // negative number, unlike the quantity in `TrackPropertyEvent`.
    if (freeDifference == 0) return;
    const GlobalMyInfo* my = MyInfo();
    MoneyEvent("FC", NameOf(reason), CleanText(reasonDetail), 0, freeDifference, my ? my->PaidDiamonds() : 0,
               my ? my->FreeDiamonds() : 0, StageLabelFor(reason));
}

// The quantity is the positive amount; only `U_GACHA` makes it negative. The balance comes from
// the caller and is not checked against the quantity.
void W::TrackScoutTicketEvent(ScoutTicketChangeReason reason, std::int32_t quantity, std::int32_t balance) {
    if (quantity == 0) return;
    MoneyEvent("G_TICKET", NameOf(reason), kScoutTicketName, 0,
               reason == ScoutTicketChangeReason::U_GACHA ? -quantity : quantity, 0, balance, "");
}

void W::TrackCostumeTicketEvent(CostumeTicketChangeReason reason, std::int32_t quantity, std::int32_t balance,
                                const std::string& characterName) {
    // The detail names the character, since these tickets are counted per character. Only `U_CHAR`
    // is a use: spending 3 tickets sends -3 as the free change.
    if (quantity == 0) return;
    MoneyEvent("K_TICKET", NameOf(reason), characterName, 0,
               reason == CostumeTicketChangeReason::U_CHAR ? -quantity : quantity, 0, balance, "");
}

// Only opening a treasure box uses keys; the other reasons add them. There is no detail text and
// no stage label.
void W::TrackLeagueKeyEvent(LeagueKeyChangeReason reason, std::int32_t quantity, std::int32_t balance) {
    if (quantity == 0) return;
    MoneyEvent("KEY", NameOf(reason), "", 0, reason == LeagueKeyChangeReason::U_OPEN_TREASUREBOX ? -quantity : quantity,
               0, balance, "");
}

// ---- "ITEM" ----

namespace {

// The values of an item row that differ from event to event. The level and the time are missing
// here because `ItemBody` reads them when it builds the body.
struct ItemRow {
    std::string tag = "CHANGE";
    std::string category;
    std::int32_t item = 0;
    std::string itemName;
    std::int32_t count = 0;
    std::string reason;
    std::string reasonDetail;
    std::string str1, str2, str3, str4;
};

// Writes every key, with empty text for what the caller left unset, so items, badges and
// characters share one shape.
Json ItemBody(const ItemRow& row) {
    Json body = Json::object();
    body["L_TAG"] = row.tag;
    body["L_ULV"] = Text(Highest().stage);
    body["L_ICAT"] = row.category;
    body["L_ITEM"] = row.item;
    body["L_ITEM_NM"] = row.itemName;
    body["L_ITEM_C"] = row.count;
    body["L_RSN"] = row.reason;
    body["L_RSN_DTL"] = row.reasonDetail;
    body["L_CDT"] = W::NowText();
    body["L_STR1"] = row.str1;
    body["L_STR2"] = row.str2;
    body["L_STR3"] = row.str3;
    body["L_STR4"] = row.str4;
    return body;
}

// Fills only what follows from the item and the quantity. The caller must still set the reason and
// the `str` fields, which differ between the overloads.
ItemRow GameItemRow(W::ItemReason reason, proto::ItemCode code, std::int32_t quantity) {
    ItemRow row;
    row.category = W::NameOf(W::GetCategory(code));
    row.item = static_cast<std::int32_t>(code);
    row.itemName = ItemName(code);
    // `U_GAME_PLAY` is the one item reason that uses something up: 2 items used in a play are sent
    // as -2, the same 2 from a mission as 2.
    row.count = reason == W::ItemReason::U_GAME_PLAY ? -quantity : quantity;
    return row;
}

}  // namespace

// A scout ticket as an item is a money row of the tickets held.
void W::ScoutTicketItemEvent(ItemReason reason, std::int32_t quantity) {
    // The held count is read from the player's info and not passed in, so the tickets have to be
    // added there before the event is sent.
    const GlobalMyInfo* my = MyInfo();
    MoneyEvent("G_TICKET", NameOf(reason), kScoutTicketName, 0, quantity, 0,
               my ? my->GetItemQuantity(proto::ITEM_CODE_GACHA_TICKET_NORMAL) : 0, "");
}

// For items that change during a play. World, chapter and mode come from the caller, and the stage
// label from the map being played.
void W::TrackItemEvent(ItemReason reason, proto::ItemCode code, std::int32_t quantity, std::int32_t world,
                       std::int32_t chapter, SinglePlayMode mode) {
    const GlobalPlayInfo* play = PlayInfo();
    // Without a play and its map there is no stage to name, so the event is dropped rather than
    // sent with an empty label.
    if (play == nullptr || !play->PuxMapData || quantity == 0) return;
    ItemRow row = GameItemRow(reason, code, quantity);
    row.reason = NameOf(reason);
    row.str1 = Text(world);
    row.str2 = Text(chapter);
    row.str3 = mode == SinglePlayMode::NONE ? std::string() : NameOf(mode);
    row.str4 = CurrentStageLabel();
    Queue("ITEM", ItemBody(row));
}

// Takes the map type in place of the mode and does not need a running play: without one the label
// is empty and the event still goes out.
void W::TrackItemEvent(ItemReason reason, proto::ItemCode code, std::int32_t quantity, std::int32_t world,
                       std::int32_t chapter, proto::GameMapType mapType) {
    if (quantity == 0) return;
    // Scout tickets are kept as money, so they leave here for a "MONEY" row and never reach the
    // "ITEM" event through this overload. World and chapter are then taken from the highest stage.
    if (code == proto::ITEM_CODE_GACHA_TICKET_NORMAL) {
        ScoutTicketItemEvent(reason, quantity);
        return;
    }
    const SinglePlayMode mode = PlayModeOf(mapType);
    ItemRow row = GameItemRow(reason, code, quantity);
    row.reason = NameOf(reason);
    row.str1 = Text(world);
    row.str2 = Text(chapter);
    row.str3 = mode == SinglePlayMode::NONE ? std::string() : NameOf(mode);
    // A map type that has no single-play mode gets neither mode nor label, so the label of another
    // play still loaded is not attached to it.
    row.str4 = mode == SinglePlayMode::NONE ? std::string() : CurrentStageLabel();
    Queue("ITEM", ItemBody(row));
}

// For items gained outside a play. World and chapter are those of the player's highest stage, and
// mode and stage label stay empty.
void W::TrackItemEvent(ItemReason reason, proto::ItemCode code, std::int32_t quantity) {
    if (quantity == 0) return;
    if (code == proto::ITEM_CODE_GACHA_TICKET_NORMAL) {
        ScoutTicketItemEvent(reason, quantity);
        return;
    }
    // Both gacha kinds share the reason "G_GACHA", and the detail tells them apart: a pickup draw
    // sends "G_GACHA" with the detail "PICKUP_GACHA". Other reasons go out under their own name
    // with no detail.
    const bool gacha = reason == ItemReason::NORMAL_GACHA || reason == ItemReason::PICKUP_GACHA;
    const Progress p = Highest();
    ItemRow row = GameItemRow(reason, code, quantity);
    row.reason = gacha ? "G_GACHA" : NameOf(reason);
    row.reasonDetail = gacha ? NameOf(reason) : std::string();
    row.str1 = Text(p.world);
    row.str2 = Text(p.chapter);
    Queue("ITEM", ItemBody(row));
}

// A badge is logged as an item in a category of its own, with the tag "ADD_COLLECTION" in place of
// the default "CHANGE" and a fixed count of 1.
void W::TrackBadgeEvent(BadgeReason reason, proto::BadgeType code) {
    const Progress p = Highest();
    ItemRow row;
    row.tag = "ADD_COLLECTION";
    row.category = "BADGE";
    row.item = static_cast<std::int32_t>(code);
    row.itemName = EnumName(code);
    row.count = 1;
    row.reason = NameOf(reason);
    row.str1 = Text(p.world);
    row.str2 = Text(p.chapter);
    Queue("ITEM", ItemBody(row));
}

// The count is 1 however many copies came in; whether the character is new, grew or is complete is
// told by the tag. Gacha reasons are split into reason and detail as in the item event without a
// play mode.
void W::TrackCharacterEvent(CharacterTag tag, CharacterReason reason, proto::CharacterCode code) {
    const bool gacha = reason == CharacterReason::NORMAL_GACHA || reason == CharacterReason::PICKUP_GACHA;
    const Progress p = Highest();
    ItemRow row;
    row.tag = NameOf(tag);
    row.category = "CHARACTER";
    row.item = static_cast<std::int32_t>(code);
    row.itemName = EnumName(code);
    row.count = 1;
    row.reason = gacha ? "G_GACHA" : NameOf(reason);
    row.reasonDetail = gacha ? NameOf(reason) : std::string();
    row.str1 = Text(p.world);
    row.str2 = Text(p.chapter);
    Queue("ITEM", ItemBody(row));
}

// ---- Other events ----

void W::TrackSocialEvent(SocialActivity activity, FriendshipType friendship, const std::string& friendSnsUserId,
                         bool isMultipleFriendship) {
    const Progress p = Highest();
    // For these two activities the link type is left empty, as distinct from "NONE", which
    // `ConvertToSocialLinkType` gives when the friendship matches no known link.
    const bool noLink = activity == SocialActivity::SEND_INVITE_INGAME || activity == SocialActivity::ACCEPT_INVITE;
    Json body = Json::object();
    body["L_TAG"] = "SOCIAL";
    body["L_ULV"] = Text(p.stage);
    body["L_RSN"] = NameOf(activity);
    // The friend's id is sent only for a ZINNET friendship. For other kinds it is dropped even if
    // the caller supplied one.
    body["L_FRN_MID"] = friendship == FriendshipType::ZINNET ? friendSnsUserId : std::string();
    body["L_CDT"] = NowText();
    body["L_STR1"] = noLink ? std::string() : NameOf(ConvertToSocialLinkType(friendship, isMultipleFriendship));
    body["L_STR2"] = Text(p.world);
    body["L_STR3"] = Text(p.chapter);
    Queue("SOCIAL", body);
}

// The mission name is free text, so it goes through `CleanText`; the other values are names from
// the tables or numbers.
void W::TrackAchievementEvent(MissionCategory category, const std::string& missionName, MissionResult result) {
    Json body = Json::object();
    body["L_TAG"] = "MISSION";
    body["L_ULV"] = Text(Highest().stage);
    body["L_CAT"] = NameOf(category);
    body["L_ANM"] = CleanText(missionName);
    body["L_ARLT"] = NameOf(result);
    body["L_CDT"] = NowText();
    Queue("ACHIEVEMENT", body);
}

void W::TrackMatchingEvent(MatchingTag tag, MultiPlayMode playMode, float matchingTime, std::int32_t enemyMmrPoints) {
    const GlobalMyInfo* my = MyInfo();
    // Rounded to a tenth first, so the test for a whole number below sees the value that is sent:
    // 29.98 becomes 30 and is written as 30, while 12.34 is written as 12.3. The size limit there
    // keeps the cast to a 64-bit integer in range.
    const double time = MatchingTime(matchingTime);
    Json body = Json::object();
    body["L_TAG"] = NameOf(tag);
    body["L_GMOD"] = NameOf(playMode);
    body["L_CDT"] = NowText();
    // A whole number of seconds goes without a fraction.
    if (time == std::floor(time) && std::fabs(time) < 1e15) {
        body["L_NUM1"] = static_cast<std::int64_t>(time);
    } else {
        body["L_NUM1"] = time;
    }
    body["L_NUM2"] = enemyMmrPoints;
    body["L_STR1"] = my ? my->leagueGrade.Value() : 0;
    Queue("MATCHING", body);
}

void W::TrackInGameEventsEvent(InGameEventCategory category, InGameEventResult result, std::int32_t eventId,
                               std::int32_t progress) {
    // The tag only separates a reward from a play. Success and failure both go out as "PLAY", and
    // `L_STR2` tells which of them it was.
    Json body = Json::object();
    body["L_LOGTYPE"] = NameOf(category);
    body["L_TAG"] = result == InGameEventResult::REWARD ? "REWARD" : "PLAY";
    body["L_ULV"] = Text(Highest().stage);
    body["L_CDT"] = NowText();
    body["L_STR1"] = Text(eventId);
    body["L_STR2"] = NameOf(result);
    body["L_STR3"] = Text(progress);
    Queue("SPECIFIC", body);
}

// ---- Funnel and purchases ----

void W::TrackSequentialEvent(SequenceValueType v) {
    UlmeterManager::trackSequentialEvent(SequenceValueName(v));
    // Funnel steps are flushed one by one. `FlushEvents` flushes custom events only, so it would
    // not push out a step left waiting here.
    UlmeterManager::flushSequentialEvents();
}

// Takes the stage number itself, not the funnel number: stage 11 is sent as "STAGE_11", the same
// name `SequenceValueName` gives for value 25.
void W::TrackSequentialStageEvent(std::int32_t stage) {
    // The funnel has names for stages 1 to 20 only. Later stages are ignored, so callers may pass
    // any stage without checking.
    if (stage < 1 || stage > 20) return;
    UlmeterManager::trackSequentialEvent("STAGE_" + std::to_string(stage));
    UlmeterManager::flushSequentialEvents();
}

void W::TrackPurchaseEvent(const std::string& store, const std::string& productId, double price,
                           const std::string& currencyCode, const std::string& title, const std::string& description,
                           std::int64_t elapsedTime, bool bPurchaseSuccess) {
    PurchaseInfo info;
    // Fields not set below keep their defaults; the order number is sent empty. A failed purchase
    // is recorded too and differs from a successful one only in its status, "2" against "1".
    info.store = store;
    info.status = bPurchaseSuccess ? "1" : "2";
    info.product_id = productId;
    info.product_type = "1";
    info.price = price;
    info.currency = currencyCode;
    info.product_name = title;
    info.product_desc = description;
    info.txn_time = elapsedTime;
    UlmeterManager::trackPurchase(info);
}

// Pushes out what `Queue` and the play-end methods have handed over; funnel steps are flushed
// where they are tracked.
void W::FlushEvents() { UlmeterManager::flushCustomEvents(); }

// ---- Rewards ----

W::ItemCategory W::GetCategory(proto::ItemCode code) {
    const auto c = static_cast<std::int32_t>(code);
    // Ready items are codes 11001 to 11006 and, outside that run, 11013. Everything else counts as
    // an in-game item, so 11007 does, and so does an unknown code. A new ready item must be added
    // here.
    return (c >= 11001 && c <= 11006) || c == 11013 ? ItemCategory::READY_ITEM : ItemCategory::INGAME_ITEM;
}

// Needed when a reward turns out to be a currency: the caller has an item reason, while the money
// row wants a property reason. `U_GAME_PLAY` is the only result that counts as a use.
W::PropertyChangeReason W::ItemReasonToPropertyChangeReason(ItemReason reason) {
    switch (reason) {
        case ItemReason::NORMAL_GACHA:
        case ItemReason::PICKUP_GACHA: return PropertyChangeReason::G_GACHA;
        case ItemReason::G_MISSION_REWARD: return PropertyChangeReason::G_MISSION_REWARD;
        case ItemReason::G_DAILY_PRESENT: return PropertyChangeReason::G_DAILY_PRESENT;
        case ItemReason::G_TREASUREBOX: return PropertyChangeReason::G_TREASUREBOX;
        case ItemReason::G_ADMIN: return PropertyChangeReason::G_ADMIN;
        case ItemReason::G_EVENT_REWARD: return PropertyChangeReason::G_EVENT_REWARD;
        case ItemReason::U_GAME_PLAY: return PropertyChangeReason::U_GAME_PLAY;
        // The item reasons without a case of their own, such as `G_BUY_ITEM` or `G_UP_LEAGUE`,
        // become `G_GAME_PLAY`. They are then logged as gains and carry the stage label during a
        // single play.
        default: return PropertyChangeReason::G_GAME_PLAY;
    }
}

W::SocialLinkType W::ConvertToSocialLinkType(FriendshipType friendship, bool isMultipleFriendship) {
    // Takes precedence over the kind of friendship: a friend linked in several ways is
    // "COMBINED_ID" even when `friendship` says Facebook.
    if (isMultipleFriendship) return SocialLinkType::COMBINED_ID;
    switch (friendship) {
        case FriendshipType::GAME: return SocialLinkType::HALVERN;
        case FriendshipType::ZINNET: return SocialLinkType::ZINNET;
        case FriendshipType::FACEBOOK: return SocialLinkType::FACEBOOK;
        default: return SocialLinkType::NONE;
    }
}

// `NONE` means the map is not a single-play one. Callers use it to drop a play end or to leave
// mode and stage empty, so a new map type has to be added here before its plays are logged.
W::SinglePlayMode W::PlayModeOf(proto::GameMapType mapType) {
    switch (mapType) {
        case proto::GAME_MAP_TYPE_STAGE: return SinglePlayMode::SINGLE;
        case proto::GAME_MAP_TYPE_HIDDEN_STAGE: return SinglePlayMode::SINGLE_SPECIAL;
        case proto::GAME_MAP_TYPE_TUTORIAL: return SinglePlayMode::TUTORIAL;
        case proto::GAME_MAP_TYPE_EVENT_STAGE: return SinglePlayMode::EVENT;
        case proto::GAME_MAP_TYPE_BONUS_STAGE: return SinglePlayMode::SINGLE_BONUS;
        default: return SinglePlayMode::NONE;
    }
}

void W::GetItem(const std::vector<proto::ItemData>& items, ItemReason itemReason, SinglePlayMode playMode) {
    // Each item becomes an event of its own; nothing is summed or flushed.
    for (const proto::ItemData& item : items) GetItem(item, itemReason, playMode);
}

void W::GetItem(const std::vector<proto::RewardData>& rewards, ItemReason itemReason, SinglePlayMode playMode) {
    for (const proto::RewardData& reward : rewards) {
        // Rewards are copied into `ItemData` so that both kinds of list go through the same
        // dispatch. The id is a plain number there and is read as an item or a character code
        // according to the type.
        proto::ItemData item;
        item.set_itemtype(reward.itemtype());
        item.set_itemid(static_cast<proto::ItemCode>(reward.itemid()));
        item.set_quantity(reward.quantity());
        GetItem(item, itemReason, playMode);
    }
}

// Sends the event that fits the type of item, once the item has been added to the player's info.
// Types not listed in the switch send nothing.
void W::GetItem(const proto::ItemData& itemData, ItemReason itemReason, SinglePlayMode playMode) {
    const PropertyChangeReason reason = ItemReasonToPropertyChangeReason(itemReason);
    const GlobalMyInfo* my = MyInfo();
    // The user's current world and chapter, not those of the highest stage. They are used only for
    // game items gained in a play.
    const std::int32_t world = my ? my->singleGameInfo.GetUserWorldNumber() : 0;
    const std::int32_t chapter = my ? my->singleGameInfo.GetUserChapterNumber() : 0;
    const std::int32_t quantity = itemData.quantity();
    switch (itemData.itemtype()) {
        // The quantity is not used here. `TrackDiamondsEvent` works out the change from the
        // previous and current counts, so these must still differ when this runs.
        case proto::ITEM_TYPE_DIAMOND: TrackDiamondsEvent(reason, ""); break;
        case proto::ITEM_TYPE_COIN:
            // The balance is the one held now. If player info is missing it is 0, and a gain of 1
            // or more is then reported as invalid instead of being sent.
            TrackPropertyEvent(proto::COIN, reason, quantity, my ? my->coins.Value() : 0, "");
            break;
        case proto::ITEM_TYPE_HEART:
            TrackPropertyEvent(proto::HEART, reason, quantity, my ? my->hearts.Value() : 0, "");
            break;
        case proto::ITEM_TYPE_DOCTOR_MEDAL:
            TrackPropertyEvent(proto::DOCTOR_MEDAL, reason, quantity, my ? my->doctorMedals.Value() : 0, "");
            break;
        case proto::ITEM_TYPE_CHARACTER: {
            const auto code = static_cast<proto::CharacterCode>(itemData.itemid());
            const auto* info = my ? my->GetCharacterInfo(code) : nullptr;
            // Rank 0 stands for a character the player does not have, whether the record is
            // missing or the player info is. Such a character is tagged `CHANGE`, as a new one.
            const std::int32_t rank = info ? info->data.rank() : 0;
            CharacterTag tag = CharacterTag::COUNT_UP;
            if (rank == 0) {
                tag = CharacterTag::CHANGE;
            } else if (rank == 5) {
                const Global* root = Global::GetInstance();
                const auto* rankUp = root ? root->Master().GetRankUpData(code, 5) : nullptr;
                // At rank 5 the gauge decides. If the master data asks for 100, a gauge of 95 and
                // a quantity of 5 reach it and give `REACH_LIMIT`, while a quantity of 4 leaves
                // `COUNT_UP`. `info` cannot be null here, since a rank of 5 was read from it.
                if (rankUp != nullptr && info->data.rankupgauge() + quantity >= rankUp->gauge())
                    tag = CharacterTag::REACH_LIMIT;
            }
            // Only the two gacha kinds are carried over by name; every other item reason is logged
            // for characters as `G_GAME_PLAY`.
            const CharacterReason characterReason = itemReason == ItemReason::NORMAL_GACHA   ? CharacterReason::NORMAL_GACHA
                                                    : itemReason == ItemReason::PICKUP_GACHA ? CharacterReason::PICKUP_GACHA
                                                                                             : CharacterReason::G_GAME_PLAY;
            TrackCharacterEvent(tag, characterReason, code);
            break;
        }
        case proto::ITEM_TYPE_GAME_ITEM:
        case proto::ITEM_TYPE_GAME_ITEM_PIECE: {
            const auto code = static_cast<proto::ItemCode>(itemData.itemid());
            // A known mode selects the overload that records mode and stage, which needs a loaded
            // map. `NONE` selects the one without a play, which also sends scout tickets to the
            // money row.
            if (playMode != SinglePlayMode::NONE) {
                TrackItemEvent(itemReason, code, quantity, world, chapter, playMode);
            } else {
                TrackItemEvent(itemReason, code, quantity);
            }
            break;
        }
        default: break;
    }
}

// The event's name travels as the reason detail. It reaches the log for coins, hearts and
// diamonds; the item event called from `TrackRewardItem` takes no detail.
void W::TrackEventReward(const PuxEventRewardItem& reward, const std::string& eventName) {
    proto::ItemData item;
    item.set_itemid(reward.ItemId);
    item.set_itemtype(reward.ItemType);
    item.set_quantity(reward.Amount);
    TrackRewardItem(item, ItemReason::G_EVENT_REWARD, eventName);
}

void W::TrackRewardItem(const proto::ItemData& reward, ItemReason itemReason, const std::string& reasonDetail) {
    const GlobalMyInfo* my = MyInfo();
    const proto::ItemType type = reward.itemtype();
    // Depends on the numbering of `ItemType`: every type above `ITEM_TYPE_HEART` is logged as a
    // game item with its id read as an item code. Of the types up to it, coins, hearts and
    // diamonds have a branch and any other sends nothing.
    if (type > proto::ITEM_TYPE_HEART) {
        TrackItemEvent(itemReason, static_cast<proto::ItemCode>(reward.itemid()), reward.quantity());
    } else if (type == proto::ITEM_TYPE_COIN) {
        TrackPropertyEvent(proto::COIN, ItemReasonToPropertyChangeReason(itemReason), reward.quantity(),
                           my ? my->coins.Value() : 0, reasonDetail);
    } else if (type == proto::ITEM_TYPE_HEART) {
        TrackPropertyEvent(proto::HEART, ItemReasonToPropertyChangeReason(itemReason), reward.quantity(),
                           my ? my->hearts.Value() : 0, reasonDetail);
    } else if (type == proto::ITEM_TYPE_DIAMOND) {
        // Here the reward's own quantity is sent, as free diamonds. `GetItem` instead compares the
        // counts before and after, so this path does not depend on the previous counts.
        TrackFreeDiamondsEvent(ItemReasonToPropertyChangeReason(itemReason), reward.quantity(), reasonDetail);
    }
}

void W::TrackRewardItems(const std::vector<proto::ItemData>& rewards, ItemReason itemReason) {
    // The rewards carry no detail text on this path, and the events stay queued until a flush.
    for (const proto::ItemData& reward : rewards) TrackRewardItem(reward, itemReason, "");
}

// Runs after the rewards have been applied, as it reads balances and ranks from the player's info.
// Everything is logged under the treasure box reason.
void W::OnRewardsApplied(const std::vector<AppliedReward>& rewards) {
    const GlobalMyInfo* my = MyInfo();
    for (const AppliedReward& entry : rewards) {
        const proto::RewardData& reward = entry.reward;
        if (reward.itemtype() == proto::ITEM_TYPE_CHARACTER) {
            const auto code = static_cast<proto::CharacterCode>(reward.itemid());
            // Whether the character is new comes from the entry, because by now it is already in
            // the player's info and its rank no longer tells.
            TrackCharacterEvent(entry.isNewCharacter ? CharacterTag::CHANGE : CharacterTag::COUNT_UP,
                                CharacterReason::G_TREASUREBOX, code);
            // Each character also updates the profile, with an array holding just its own record.
            // The rank is the one after the reward.
            UpdateUserCharacterInfo(Json::array({GetCharacterInfo(code, my ? my->GetCharacterRank(code) : 0)}));
        } else {
            proto::ItemData item;
            item.set_itemtype(reward.itemtype());
            item.set_itemid(static_cast<proto::ItemCode>(reward.itemid()));
            item.set_quantity(reward.quantity());
            TrackRewardItem(item, ItemReason::G_TREASUREBOX, "");
        }
    }
    // One flush for the whole batch, after the loop, so a box with ten rewards does not flush ten
    // times.
    UlmeterManager::flushCustomEvents();
}

// ---- Play ends ----

namespace {

bool IsSubCharacter(proto::CharacterCode code) {
    // Main characters are codes 1 to 35; 0, 36 and anything beyond are "SUB". A new main character
    // outside this range needs the bound changed, and that affects both the play-end and the
    // profile records.
    const auto c = static_cast<std::int32_t>(code);
    return c < 1 || c > 35;
}

std::int32_t RankOf(proto::CharacterCode code) {
    // Rank 0 when there is no player info.
    const GlobalMyInfo* my = MyInfo();
    return my ? my->GetCharacterRank(code) : 0;
}

// Records for the characters equipped in the given mode, read when the event is built. Without
// player info or equipment the result is an empty array, not null.
Json UsedCharacters(proto::GameMode mode) {
    Json list = Json::array();
    const GlobalMyInfo* my = MyInfo();
    const CharacterEquip* equip = my ? my->GetAllCharacter(mode) : nullptr;
    if (equip == nullptr) return list;
    for (const auto& slot : equip->code) {
        // Empty slots are skipped, so the array may be shorter than the number of slots.
        if (slot.Value() != proto::CHARACTER_CODE_NONE) list.push_back(W::GetUsedCharacterInfo(slot.Value()));
    }
    return list;
}

// Where a play-end event was sent from (no call stacks on this platform).
std::string CallerText(const CallSite& caller) {
    // Gives "file:line function", which stands in for a call stack in the duplicate report.
    return std::string(caller.file) + ":" + std::to_string(caller.line) + " " + caller.function;
}

}  // namespace

// The rank is looked up now and written as text; the skill record writes it as a number. Readers
// of the log see these types, so they should not be unified casually.
Json W::GetUsedCharacterInfo(proto::CharacterCode code) {
    Json record = Json::object();
    record["L_CID"] = Text(static_cast<std::int32_t>(code));
    record["L_CAT"] = IsSubCharacter(code) ? "SUB" : "MAIN";
    record["L_LEV"] = Text(RankOf(code));
    return record;
}

Json W::GetUsedItemInfo(proto::ItemCode code, std::int32_t count) {
    Json record = Json::object();
    record["L_IID"] = Text(static_cast<std::int32_t>(code));
    record["L_CNT"] = count;
    return record;
}

// `L_SID` holds the character's code: a skill is identified by the character it belongs to, and
// its level is that character's rank.
Json W::GetUsedSkillInfo(proto::CharacterCode code, std::int32_t count) {
    Json record = Json::object();
    record["L_SID"] = Text(static_cast<std::int32_t>(code));
    record["L_LEV"] = RankOf(code);
    record["L_CNT"] = count;
    return record;
}

void W::TrackSinglePlayEndEvent(const MapInfo& mapInfo, const GlobalPlayInfo& playInfo, SinglePlayResult result,
                                std::int32_t score, std::int32_t rewardCoins, std::int32_t playTime,
                                const Json* usedItemList, const Json* usedSkillList, bool isInitialPlay,
                                std::int32_t continueCount, std::int32_t gainedStarsInTheWorld,
                                SingleStageEntry entryFee, CallSite caller) {
    const SinglePlayMode mode = PlayModeOf(mapInfo.mapType);
    // Play ends on maps outside single play are dropped before anything is read or recorded.
    if (mode == SinglePlayMode::NONE) return;
    // The default covers `CLEAR` and the three star results. Only running out of capsules, time or
    // space is a loss, and giving up is kept apart from both.
    PlayResult playResult = PlayResult::WIN;
    if (result == SinglePlayResult::CAPSULE_LACK || result == SinglePlayResult::TIME_OVER ||
        result == SinglePlayResult::SPACE_LACK) {
        playResult = PlayResult::LOSE;
    } else if (result == SinglePlayResult::GIVE_UP) {
        playResult = PlayResult::GIVE_UP;
    }
    std::int32_t timeLeft = 0, movesLeft = 0;
    // A stage is limited either by time or by moves, so only one of the two values is filled and
    // the other is sent as 0.
    if (mapInfo.rule.playType == 1) {
        timeLeft = playInfo.RemainGameTime();
    } else {
        movesLeft = playInfo.User[0].moveCountLimit.Value();
    }
    const GlobalMyInfo* my = MyInfo();
    const Progress p = Highest();
    Json body = Json::object();
    body["L_TAG"] = "PLAYEND";
    body["L_ULV"] = Text(p.stage);
    body["L_ULV_S"] = Text(my ? my->singleGameInfo.GetPreHighestStageIndex() : 0);
    body["L_GMOD"] = NameOf(mode);
    body["L_STG"] = StageText(mapInfo);
    body["L_PWIN"] = NameOf(playResult);
    // The detail says how a play was won or lost, as in "STAR3" or "TIME_OVER". For `CLEAR` and
    // `GIVE_UP` it is left empty, as it would add nothing to `L_PWIN`.
    body["L_PWIN_DTL"] =
        result == SinglePlayResult::CLEAR || result == SinglePlayResult::GIVE_UP ? std::string() : NameOf(result);
    body["L_SCR"] = score;
    body["L_GOLD_G"] = rewardCoins;
    body["L_PTM"] = PlayTimeText(playTime);
    body["L_REP"] = isInitialPlay ? "Y" : "N";
    // Any number of continues gives "Y"; the number itself is in `L_STR6`. With 2 continues the
    // two fields are "Y" and 2.
    body["L_IREP"] = continueCount >= 1 ? "Y" : "N";
    body["L_CHAR"] = UsedCharacters(proto::GAME_MODE_SINGLE);
    body["L_ITEM"] = EmptyArrayOr(usedItemList);
    body["L_SKILL"] = EmptyArrayOr(usedSkillList);
    body["L_CDT"] = NowText();
    body["L_STR1"] = EnumName(playInfo.User[0].characterInfo[0].characterCode.Value());
    body["L_STR2"] = Text(p.chapter);
    body["L_STR3"] = Text(p.world);
    body["L_STR4"] = "";
    body["L_STR5"] = "";
    body["L_STR6"] = continueCount;
    // Only bonus stages tell a free entry from a paid one; for other modes the argument is
    // ignored.
    body["L_STR7"] = mode == SinglePlayMode::SINGLE_BONUS ? NameOf(entryFee) : std::string();
    // The first four numbers hold the rating points in a multiplayer play end. They are sent as 0
    // here so that both kinds of "PLAYEND" have them.
    body["L_NUM1"] = 0;
    body["L_NUM2"] = 0;
    body["L_NUM3"] = 0;
    body["L_NUM4"] = 0;
    body["L_NUM5"] = movesLeft;
    body["L_NUM6"] = timeLeft;
    body["L_NUM7"] = gainedStarsInTheWorld;
    // Written to text once, so the text sent and the text given to the duplicate catcher are the
    // same, time stamp included.
    const std::string text = body.dump();
    UlmeterManager::trackCustomEvent("PLAYEND", text);
    // Comes after the send: a repeated event still goes out, and the catcher only reports it.
    DuplicatedUlmeterLogCatcher::StackPlayEndLogHistory(text, CallerText(caller));
}

void W::TrackMultiPlayEndEvent(MultiPlayMode mode, PlayResult result, std::int32_t rewardCoins, float playTime,
                               proto::CharacterCode mainCharacter, std::int32_t myMmrPoints,
                               std::int32_t myMmrPointsIncrease, std::int32_t enemyLeagueGrade,
                               std::int32_t enemyMmrPoints, std::int32_t enemyMmrPointsIncrease,
                               const Json* usedSkillList, bool isInitialPlay) {
    // The multiplayer form of "PLAYEND". It has no stage, score or items, and it does not go
    // through the duplicate catcher. League grade, world and chapter are read from the player's
    // info, while the rating values come from the caller.
    const GlobalMyInfo* my = MyInfo();
    const Progress p = Highest();
    Json body = Json::object();
    body["L_TAG"] = "PLAYEND";
    // The level fields are empty text here, as a multiplayer game is not tied to stage progress;
    // the highest chapter and world are still sent below.
    body["L_ULV"] = "";
    body["L_ULV_S"] = "";
    body["L_GMOD"] = NameOf(mode);
    body["L_STG"] = "";
    body["L_PWIN"] = NameOf(result);
    body["L_PWIN_DTL"] = "";
    body["L_SCR"] = 0;
    body["L_GOLD_G"] = rewardCoins;
    body["L_PTM"] = PlayTimeText(playTime);
    body["L_REP"] = isInitialPlay ? "Y" : "N";
    body["L_IREP"] = "N";
    body["L_CHAR"] = UsedCharacters(proto::GAME_MODE_MULTI);
    // Empty text, where the single-play event has an array under the same key.
    body["L_ITEM"] = "";
    body["L_SKILL"] = EmptyArrayOr(usedSkillList);
    body["L_CDT"] = NowText();
    body["L_STR1"] = EnumName(mainCharacter);
    body["L_STR2"] = Text(p.chapter);
    body["L_STR3"] = Text(p.world);
    body["L_STR4"] = Text(my ? my->leagueGrade.Value() : 0);
    body["L_STR5"] = Text(enemyLeagueGrade);
    body["L_STR6"] = "";
    body["L_NUM1"] = myMmrPoints;
    body["L_NUM2"] = myMmrPointsIncrease;
    body["L_NUM3"] = enemyMmrPoints;
    body["L_NUM4"] = enemyMmrPointsIncrease;
    body["L_NUM5"] = 0;
    body["L_NUM6"] = 0;
    UlmeterManager::trackCustomEvent("PLAYEND", body.dump());
}

// ---- Records and profiles ----

Json W::GetCharacterInfo(proto::CharacterCode code, std::int32_t rank, bool isEquip, bool isEquipOnSingleMode,
                         bool isEquipOnMultiMode) {
    const GlobalMyInfo* my = MyInfo();
    const auto c = static_cast<std::int32_t>(code);
    Json record = Json::object();
    // Joins the digits of the character code and the user number: code 7 of user 12345 gives
    // "712345". The code comes first, without a separator.
    record["L_CUID"] = Text(c) + Text(my ? my->UserNo() : 0);
    record["L_CID"] = Text(c);
    record["L_LEV"] = Text(rank);
    record["L_CAT"] = IsSubCharacter(code) ? "SUB" : "MAIN";
    record["L_STAT"] = isEquip ? "EQUIP" : "OWN";
    record["L_CDT"] = NowText();
    record["L_STR1"] = my != nullptr && my->HasCostume(code) ? "Y" : "N";
    record["L_STR2"] = isEquipOnSingleMode ? "Y" : "N";
    record["L_STR3"] = isEquipOnMultiMode ? "Y" : "N";
    return record;
}

Json W::GetCharacterInfo(proto::CharacterCode code, std::int32_t rank) {
    const GlobalMyInfo* my = MyInfo();
    // Looks up for each mode whether the character is equipped. `isEquip` is passed as false, so
    // `L_STAT` is "OWN" on this path and the equipped state shows only in `L_STR2` and `L_STR3`.
    return GetCharacterInfo(code, rank, false, my && my->IsEquippedCharacter(proto::GAME_MODE_SINGLE, code),
                            my && my->IsEquippedCharacter(proto::GAME_MODE_MULTI, code));
}

namespace {

std::string UserNoText() {
    // "0" when no player is loaded. Every profile is keyed by this value under `L_MID`.
    const GlobalMyInfo* my = MyInfo();
    return Text(my ? my->UserNo() : 0);
}

// `isUpdate` is true for the partial profiles, which hold only the keys that changed, and false
// for the full one from `SendUserInfo`.
void SendProfile(const Json& profile, bool isUpdate) { UlmeterManager::sendProfile(profile.dump(), isUpdate); }

}  // namespace

// Takes an array of character records. The counts of owned and of top-rank characters are read
// here, so call it after the player's info has changed.
void W::UpdateUserCharacterInfo(const Json& characterJson) {
    const GlobalMyInfo* my = MyInfo();
    Json profile = Json::object();
    profile["L_MID"] = UserNoText();
    profile["L_CHAR"] = characterJson;
    profile["L_NUM3"] = my ? my->GetMaxRankCharacterCount() : 0;
    profile["L_NUM4"] = my ? my->GetOwnedCharacterCount() : 0;
    SendProfile(profile, true);
}

void W::UpdateUserCharacterInfo(const Json& characterJson, std::int32_t ownedCharacterCount,
                                std::int32_t maxRankCharacterCount) {
    // The counts come from the caller, owned first and top rank second, while the keys run the
    // other way: `L_NUM3` is the top-rank count and `L_NUM4` the owned one. Both are integers, so
    // swapped arguments would compile. This form also sends the medals.
    const GlobalMyInfo* my = MyInfo();
    Json profile = Json::object();
    profile["L_MID"] = UserNoText();
    profile["L_CHAR"] = characterJson;
    profile["L_NUM3"] = maxRankCharacterCount;
    profile["L_NUM4"] = ownedCharacterCount;
    profile["L_NUM5"] = my ? my->doctorMedals.Value() : 0;
    SendProfile(profile, true);
}

void W::UpdateUserMultiInfo(std::int32_t coins, std::int32_t mmrPoints) {
    // Coins and rating are the caller's values, but the league grade is read from the player's
    // info, so that must be current at the time of the call.
    const GlobalMyInfo* my = MyInfo();
    Json profile = Json::object();
    profile["L_MID"] = UserNoText();
    profile["L_FGOLD"] = coins;
    profile["L_NUM1"] = mmrPoints;
    profile["L_STR4"] = Text(my ? my->leagueGrade.Value() : 0);
    SendProfile(profile, true);
}

void W::UpdateUserSingleInfo(std::int32_t totalDiamonds, std::int32_t freeDiamonds, std::int32_t coins) {
    const Progress p = Highest();
    Json profile = Json::object();
    profile["L_MID"] = UserNoText();
    profile["L_ULV"] = Text(p.stage);
    // The caller passes the total and the free part, and the paid part is what remains: 120 in
    // total with 50 free gives 70 paid.
    profile["L_PCASH"] = totalDiamonds - freeDiamonds;
    profile["L_FCASH"] = freeDiamonds;
    profile["L_FGOLD"] = coins;
    profile["L_STR2"] = Text(p.world);
    profile["L_STR3"] = Text(p.chapter);
    SendProfile(profile, true);
}

void W::SendUserInfo() {
    // Builds the complete profile, unlike the update methods, which send a few keys each. Every
    // source may be missing: its values then go out as 0 or empty text and the keys stay.
    const GlobalMyInfo* my = MyInfo();
    const Global* root = Global::GetInstance();
    const auto* friends = root ? dynamic_cast<const GlobalFriend*>(root->Friend()) : nullptr;
    SocialHalvern* halvern = SocialHalvern::GetInstance();
    const Progress p = Highest();
    Json ids = Json::object();
    ids["BAAS_ID"] = BaasUserId();
    ids["VEXA_ID"] = halvern ? halvern->GetUserInfo().HalvernAccountId : std::string();
    // The social links are callbacks set from outside, so each is tested before it is called. An
    // unset one gives an empty id, or "N" for the Facebook login.
    ids["ZINNET_ID"] = socialLinks.zinnetUserId ? socialLinks.zinnetUserId() : std::string();
    // The flag is the reverse of the setting: "Y" means the user has not opted out.
    ids["DATA_FLAG"] = Configuration::OptOut() ? "N" : "Y";
    ids["VEXA_DATE"] = AdvancedPlayerPrefs::GetString(PrefKeys::VexaLinkDate, "");
    ids["FB_YN"] = socialLinks.facebookLoggedIn && socialLinks.facebookLoggedIn() ? "Y" : "N";
    ids["FB_DATE"] = AdvancedPlayerPrefs::GetString(PrefKeys::FBLinkDate, "");
    ids["ZINNET_DATE"] = AdvancedPlayerPrefs::GetString(PrefKeys::ZinnetLinkDate, "");
    Json profile = Json::object();
    profile["L_MID"] = UserNoText();
    profile["L_ULV"] = Text(p.stage);
    profile["L_PCASH"] = my ? my->PaidDiamonds() : 0;
    profile["L_FCASH"] = my ? my->FreeDiamonds() : 0;
    profile["L_PGOLD"] = 0;
    profile["L_FGOLD"] = my ? my->coins.Value() : 0;
    profile["L_LFRN"] = friends ? friends->ZinnetFriendsCount : 0;
    // The tutorial counts as finished from stage 21 on, so a highest stage of 20 still gives "N".
    profile["L_TUTORIAL"] = p.stage >= 21 ? "Y" : "N";
    profile["L_CHAR"] = "";
    profile["L_CDT"] = NowText();
    // An array of one object, the same shape as the ids in the money event.
    profile["L_STR1"] = Json::array({ids});
    profile["L_STR2"] = Text(p.world);
    profile["L_STR3"] = Text(p.chapter);
    profile["L_STR4"] = Text(my ? my->leagueGrade.Value() : 0);
    profile["L_NUM1"] = my ? my->mmrPoints.Value() : 0;
    profile["L_NUM2"] = friends ? friends->FacebookFriendsCount : 0;
    profile["L_NUM3"] = my ? my->GetMaxRankCharacterCount() : 0;
    profile["L_NUM4"] = my ? my->GetOwnedCharacterCount() : 0;
    profile["L_NUM5"] = my ? my->doctorMedals.Value() : 0;
    SendProfile(profile, false);
}

// ---- Duplicate catcher ----

namespace {

std::map<std::int32_t, DuplicatedUlmeterLogCatcher::PlayEndLogHistory>& History() {
    // Created on first use and kept until the process ends, so it does not depend on the order in
    // which statics are initialised. Entries are added and not aged out. There is no lock, in line
    // with the main-thread rule of the analytics calls.
    static std::map<std::int32_t, DuplicatedUlmeterLogCatcher::PlayEndLogHistory> history;
    return history;
}

}  // namespace

std::int32_t DuplicatedUlmeterLogCatcher::StringHash(std::string_view text) {
    // 32-bit FNV-1a.
    std::uint32_t hash = 2166136261u;
    // Taken over the bytes of the text, so any difference, even in the time stamp, changes the
    // key. The text "a" gives 3826002220, which as a signed 32-bit number is -468965076.
    for (const char c : text) {
        // The cast matters for bytes of 0x80 and above: a signed `char` would be widened with ones
        // and change the upper bits of the hash, giving different results between platforms.
        hash ^= static_cast<unsigned char>(c);
        // Overflow is part of the algorithm, and it is defined because the type is unsigned.
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

void DuplicatedUlmeterLogCatcher::StackPlayEndLogHistory(const std::string& log, const std::string& stacktrace) {
    // The log includes its own time in seconds, so only equal events from the same second share a
    // key. The same result logged a second later has another `L_CDT` and becomes a new entry.
    const std::int32_t key = StringHash(log);
    const std::string now = UlmeterWrapper::NowText();
    auto& history = History();
    const auto it = history.find(key);
    // The report names both senders and both times. The first entry stays as it is, so a third
    // copy is again compared with the first and not with the second.
    if (it != history.end()) {
        LogReportHelper::SendReportWithMessage(ErrorCode::DUPLICATED_PLAY_END_LOG,
                                               "Time-1: " + it->second.time + ", Callstack-1: " + it->second.stacktrace +
                                                   ", Time-2: " + now + ", Callstack-2: " + stacktrace,
                                               false);
        return;
    }
    // Keeps only the time and the sender under the hash; the log text itself is not stored.
    history.emplace(key, PlayEndLogHistory{now, stacktrace});
}

// The history lasts as long as the process, so without this one test's play ends would count as
// duplicates in the next.
void DuplicatedUlmeterLogCatcher::ResetForTests() { History().clear(); }

}  // namespace tavor
