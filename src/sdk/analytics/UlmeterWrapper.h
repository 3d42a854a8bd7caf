#pragma once
// The analytics formatter: turns what happens in the game into the events,
// funnel steps, purchase records and profiles of the analytics SDK, written
// in its schema (compact JSON, fixed keys in a fixed order, enumerations as
// their member names, local times as "yyyyMMdd HHmmss") and handed to
// `UlmeterManager`. Track calls only queue; `FlushEvents` sends the queue.
// Funnel steps flush by themselves.
//
// It reads the player's progress and wallet from the root's stores, the
// back-end user id from the platform account, the advertising id from the
// attribution wrapper; absent stores read as 0 and the empty text.
// Numbers are always written with a decimal point, whatever the device's
// number format.
//
// Threading: main thread only. Process-wide (`Inst`; `ResetForTests` starts
// afresh; the duplicate play-end history has its own reset).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Common.pb.h"
#include "User.pb.h"
#include "foundation/Singleton.h"
#include "proto/rules/PuxEvent.h"

namespace tavor {

class GlobalPlayInfo;
class MapInfo;

// The funnel steps (STAGE_1 to STAGE_10 are 11 to 20, STAGE_11 to STAGE_20
// are 25 to 34).
enum class SequenceValueType : std::int32_t {
    SPLASH = 0,
    MAINTENANCE = 1,
    UPDATE = 2,
    LANGUAGE_SELECT_OPTIONAL = 3,
    DATA_RESTORE = 4,
    VEXA_LINK = 5,
    AGREEMENT_COUNTRY_SELECT = 6,
    TITLE = 7,
    INTRODUCTION_STORY_1 = 8,
    START_TUTORIAL = 9,
    AUTO_PLAY_TUTORIAL_STAGE1 = 10,
    STAGE_1 = 11,
    STAGE_10 = 20,
    MAP_VIRUS_CLEAR_HALF = 21,
    STORY_2 = 22,
    HALVERN_ACCOUNT_LINK = 23,
    NICKNAME = 24,
    STAGE_11 = 25,
    STAGE_20 = 34,
    MAP_VIRUS_CLEAR_ALL = 35,
    DATA_DOWNLOAD = 36,
    BUDDY = 37,
    CHAPTER_2 = 38,
    FRIEND_MULTI = 39,
};

// "UNKNOWN" for a number outside the list.
std::string SequenceValueName(SequenceValueType type);
// The step of a name as `SequenceValueName` gives it; none for any other.
std::optional<SequenceValueType> SequenceValueOf(std::string_view name);

// Where a call came from: the caller's place when taken as a default
// argument (both compilers' builtins; the standard header is not usable
// by every compiler here).
struct CallSite {
    const char* file = "";
    int line = 0;
    const char* function = "";
    static constexpr CallSite Here(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                                   const char* function = __builtin_FUNCTION()) {
        return {file, line, function};
    }
};

class UlmeterWrapper : public Singleton<UlmeterWrapper> {
public:
    using Json = nlohmann::ordered_json;

    enum class PropertyChangeReason : std::int32_t {
        G_BUY_AT_SHOP, G_BUY_BY_1ST, G_BUY_BY_COIN, G_GAME_PLAY, G_DAILY_PRESENT, G_SOCIAL_REWARD,
        G_EVENT_REWARD, G_AUTO_REGENERATION, G_MISSION_REWARD, G_TREASUREBOX, G_GACHA, G_ADMIN,
        G_BUY_PACKAGE, G_WORLD_REWARD, G_MAILBOX, G_LOGIN_BONUS, G_MMR_RESET, G_SNS_LINK,
        G_FIRST_USE_REWARD, G_TUTORIAL_REWARD, U_GAME_PLAY, U_BUY_HEART, U_BUY_READY_ITEM,
        U_BUY_INGAME_ITEM, U_OPEN_TREASUREBOX, U_GACHA, U_CHAR, U_GAME_CONTINUE, U_INITIALIZE_LEAGUE_BOX_CT
    };
    enum class ScoutTicketChangeReason : std::int32_t {
        G_BUY_BY_1ST, G_BUY_BY_COIN, G_GAME_PLAY, G_DAILY_PRESENT, G_SOCIAL_REWARD, G_EVENT_REWARD,
        G_MISSION_REWARD, G_TREASUREBOX, G_ADMIN, G_BUY_PACKAGE, G_MAILBOX, G_LOGIN_BONUS, G_TUTORIAL_REWARD, U_GACHA
    };
    enum class CostumeTicketChangeReason : std::int32_t {
        G_SOCIAL_REWARD, G_DAILY_PRESENT, G_EVENT_REWARD, G_MISSION_REWARD, G_TREASUREBOX, G_GACHA, G_ADMIN,
        G_BUY_PACKAGE, U_CHAR
    };
    enum class LeagueKeyChangeReason : std::int32_t {
        G_GAME_PLAY, G_DAILY_PRESENT, G_MISSION_REWARD, G_ADMIN, G_BUY_PACKAGE, U_OPEN_TREASUREBOX
    };
    enum class ItemReason : std::int32_t {
        G_BUY_ITEM, G_UP_LEAGUE, G_GAME_PLAY, NORMAL_GACHA, PICKUP_GACHA, G_MISSION_REWARD, G_DAILY_PRESENT,
        G_TREASUREBOX, G_ADMIN, G_EVENT_REWARD, G_MAILBOX, G_LOGIN_BONUS, U_GAME_PLAY, G_SNS_LINK, G_BUY_PACKAGE,
        G_TUTORIAL_REWARD
    };
    enum class ItemCategory : std::int32_t { INGAME_ITEM, READY_ITEM };
    enum class BadgeReason : std::int32_t { G_UP_LEAGUE, G_GAME_PLAY, G_GACHA, G_TREASUREBOX, G_EVENT_REWARD };
    enum class CharacterTag : std::int32_t { CHANGE, COUNT_UP, REACH_LIMIT };
    enum class CharacterReason : std::int32_t { G_GAME_PLAY, NORMAL_GACHA, PICKUP_GACHA, G_TREASUREBOX, G_BUY_PACKAGE };
    enum class SocialActivity : std::int32_t {
        SEND_INVITE, SEND_INVITE_INGAME, ACCEPT_INVITE, REQUEST_HEART, SEND_HEART, RECEIVE_HEART
    };
    enum class SocialLinkType : std::int32_t { NONE, HALVERN, ZINNET, FACEBOOK, COMBINED_ID };
    // The friendship types of the friend records, by number.
    enum class FriendshipType : std::int32_t { NONE, GAME, ZINNET, FACEBOOK };
    enum class MissionCategory : std::int32_t { NORMAL, SPECIAL };
    enum class MissionResult : std::int32_t { SUCCESS, GIVE_UP, PAGE_VIEW };
    enum class MatchingTag : std::int32_t { MATCH, CANCEL, TIMEOVER, TRANSACTION_ERROR };
    enum class MultiPlayMode : std::int32_t { MULTI_FB, MULTI_RB };
    enum class SinglePlayMode : std::int32_t { NONE, TUTORIAL, SINGLE, SINGLE_SPECIAL, EVENT, SINGLE_BONUS };
    enum class InGameEventCategory : std::int32_t { EVENT_STAGE, VIRUS, STAR_GATHERING };
    enum class EventAction : std::int32_t { PLAY, REWARD };
    enum class InGameEventResult : std::int32_t { SUCCESS, FAIL, REWARD };
    enum class SingleStageEntry : std::int32_t { FREE, PAID };
    enum class PlayResult : std::int32_t { WIN, LOSE, GIVE_UP };
    enum class SinglePlayResult : std::int32_t {
        CLEAR, STAR1, STAR2, STAR3, CAPSULE_LACK, TIME_OVER, SPACE_LACK, GIVE_UP
    };

    // The change reason of a heart added by time.
    static constexpr std::int32_t kAutoRegeneration = static_cast<std::int32_t>(PropertyChangeReason::G_AUTO_REGENERATION);
    static constexpr const char* DateFormat = "yyyyMMdd HHmmss";

    // Member names of the enumerations above; the number in decimal for one
    // outside the list.
    static std::string NameOf(PropertyChangeReason v);
    static std::string NameOf(ScoutTicketChangeReason v);
    static std::string NameOf(CostumeTicketChangeReason v);
    static std::string NameOf(LeagueKeyChangeReason v);
    static std::string NameOf(ItemReason v);
    static std::string NameOf(ItemCategory v);
    static std::string NameOf(BadgeReason v);
    static std::string NameOf(CharacterTag v);
    static std::string NameOf(CharacterReason v);
    static std::string NameOf(SocialActivity v);
    static std::string NameOf(SocialLinkType v);
    static std::string NameOf(MissionCategory v);
    static std::string NameOf(MissionResult v);
    static std::string NameOf(MatchingTag v);
    static std::string NameOf(MultiPlayMode v);
    static std::string NameOf(SinglePlayMode v);
    static std::string NameOf(InGameEventCategory v);
    static std::string NameOf(InGameEventResult v);
    static std::string NameOf(SingleStageEntry v);
    static std::string NameOf(PlayResult v);
    static std::string NameOf(SinglePlayResult v);
    // The reason of a name ("G_GAME_PLAY"); none for any other text.
    static std::optional<PropertyChangeReason> PropertyChangeReasonOf(std::string_view name);
    static std::optional<ItemReason> ItemReasonOf(std::string_view name);

    // The local time now as "yyyyMMdd HHmmss" (the platform's wall clock).
    static std::string NowText();

    // The social links' state, which the player profile carries; unset:
    // not signed in.
    struct SocialLinks {
        std::function<std::string()> zinnetUserId;  // empty when not signed in
        std::function<bool()> facebookLoggedIn;
    };
    void SetSocialLinks(SocialLinks links) { socialLinks = std::move(links); }

    // ---- Start and user ----
    // Starts the SDK once: phase REAL, debugging log off, init with the app
    // id, start. Later calls do nothing.
    void Init();
    bool IsInitialized() const { return isInitialized; }
    void SetUserId(const std::string& userId);
    Json GetIdsJson() const;

    // ---- "MONEY" ----
    void TrackPropertyEvent(proto::PropertyType property, PropertyChangeReason reason, std::int32_t quantity,
                            std::int32_t balance, const std::string& reasonDetail);
    void TrackDiamondsEvent(PropertyChangeReason reason, const std::string& reasonDetail);
    void TrackFreeDiamondsEvent(PropertyChangeReason reason, std::int32_t freeDifference, const std::string& reasonDetail);
    void TrackScoutTicketEvent(ScoutTicketChangeReason reason, std::int32_t quantity, std::int32_t balance);
    void TrackCostumeTicketEvent(CostumeTicketChangeReason reason, std::int32_t quantity, std::int32_t balance,
                                 const std::string& characterName);
    void TrackLeagueKeyEvent(LeagueKeyChangeReason reason, std::int32_t quantity, std::int32_t balance);

    // ---- "ITEM" ----
    void TrackItemEvent(ItemReason reason, proto::ItemCode code, std::int32_t quantity, std::int32_t world,
                        std::int32_t chapter, SinglePlayMode mode);
    void TrackItemEvent(ItemReason reason, proto::ItemCode code, std::int32_t quantity, std::int32_t world,
                        std::int32_t chapter, proto::GameMapType mapType);
    void TrackItemEvent(ItemReason reason, proto::ItemCode code, std::int32_t quantity);
    void TrackBadgeEvent(BadgeReason reason, proto::BadgeType code);
    void TrackCharacterEvent(CharacterTag tag, CharacterReason reason, proto::CharacterCode code);

    // ---- "SOCIAL", "ACHIEVEMENT", "MATCHING", "SPECIFIC" ----
    void TrackSocialEvent(SocialActivity activity, FriendshipType friendship, const std::string& friendSnsUserId,
                          bool isMultipleFriendship);
    void TrackAchievementEvent(MissionCategory category, const std::string& missionName, MissionResult result);
    void TrackMatchingEvent(MatchingTag tag, MultiPlayMode playMode, float matchingTime, std::int32_t enemyMmrPoints);
    void TrackInGameEventsEvent(InGameEventCategory category, InGameEventResult result, std::int32_t eventId,
                                std::int32_t progress);

    // ---- Funnel and purchases ----
    void TrackSequentialEvent(SequenceValueType v);
    // STAGE_1 to STAGE_20 for stages 1 to 20; any other stage sends nothing.
    void TrackSequentialStageEvent(std::int32_t stage);
    void TrackPurchaseEvent(const std::string& store, const std::string& productId, double price,
                            const std::string& currencyCode, const std::string& title, const std::string& description,
                            std::int64_t elapsedTime, bool bPurchaseSuccess);
    void FlushEvents();

    // ---- Rewards ----
    void GetItem(const std::vector<proto::ItemData>& items, ItemReason itemReason, SinglePlayMode playMode);
    void GetItem(const std::vector<proto::RewardData>& rewards, ItemReason itemReason, SinglePlayMode playMode);
    void GetItem(const proto::ItemData& itemData, ItemReason itemReason, SinglePlayMode playMode);
    void TrackEventReward(const PuxEventRewardItem& reward, const std::string& eventName);
    void TrackRewardItem(const proto::ItemData& reward, ItemReason itemReason, const std::string& reasonDetail);
    void TrackRewardItems(const std::vector<proto::ItemData>& rewards, ItemReason itemReason);
    // The rewards a treasure box applied: one event each, then a flush.
    struct AppliedReward {
        proto::RewardData reward;
        bool isNewCharacter = false;
    };
    void OnRewardsApplied(const std::vector<AppliedReward>& rewards);

    static ItemCategory GetCategory(proto::ItemCode code);
    static PropertyChangeReason ItemReasonToPropertyChangeReason(ItemReason reason);
    static SocialLinkType ConvertToSocialLinkType(FriendshipType friendship, bool isMultipleFriendship);
    static SinglePlayMode PlayModeOf(proto::GameMapType mapType);

    // ---- Play ends, records and profiles ----
    static Json GetUsedCharacterInfo(proto::CharacterCode code);
    static Json GetUsedItemInfo(proto::ItemCode code, std::int32_t count);
    static Json GetUsedSkillInfo(proto::CharacterCode code, std::int32_t count);
    void TrackSinglePlayEndEvent(const MapInfo& mapInfo, const GlobalPlayInfo& playInfo, SinglePlayResult result,
                                 std::int32_t score, std::int32_t rewardCoins, std::int32_t playTime,
                                 const Json* usedItemList, const Json* usedSkillList, bool isInitialPlay,
                                 std::int32_t continueCount, std::int32_t gainedStarsInTheWorld,
                                 SingleStageEntry entryFee,
                                 CallSite caller = CallSite::Here());
    void TrackMultiPlayEndEvent(MultiPlayMode mode, PlayResult result, std::int32_t rewardCoins, float playTime,
                                proto::CharacterCode mainCharacter, std::int32_t myMmrPoints,
                                std::int32_t myMmrPointsIncrease, std::int32_t enemyLeagueGrade,
                                std::int32_t enemyMmrPoints, std::int32_t enemyMmrPointsIncrease,
                                const Json* usedSkillList, bool isInitialPlay);
    static Json GetCharacterInfo(proto::CharacterCode code, std::int32_t rank, bool isEquip, bool isEquipOnSingleMode,
                                 bool isEquipOnMultiMode);
    static Json GetCharacterInfo(proto::CharacterCode code, std::int32_t rank);
    void UpdateUserCharacterInfo(const Json& characterJson);
    void UpdateUserCharacterInfo(const Json& characterJson, std::int32_t ownedCharacterCount,
                                 std::int32_t maxRankCharacterCount);
    void UpdateUserMultiInfo(std::int32_t coins, std::int32_t mmrPoints);
    void UpdateUserSingleInfo(std::int32_t totalDiamonds, std::int32_t freeDiamonds, std::int32_t coins);
    void SendUserInfo();

    // The play time as `L_PTM` writes it: one decimal, read back as a
    // 32-bit float, in its shortest form with a decimal point ("95",
    // "95.3").
    static std::string PlayTimeText(double seconds);
    // Seconds to the nearest tenth, halves to the even tenth.
    static double MatchingTime(float seconds);
    // Carriage returns, line feeds and backslashes removed.
    static std::string CleanText(std::string_view text);

private:
    void Queue(const char* eventName, const Json& body);
    void MoneyEvent(const std::string& tag, const std::string& reasonName, const std::string& detail,
                    std::int32_t paidChange, std::int32_t freeChange, std::int32_t paidHeld, std::int32_t freeHeld,
                    const std::string& str4);
    void ScoutTicketItemEvent(ItemReason reason, std::int32_t quantity);

    bool isInitialized = false;
    SocialLinks socialLinks;
};

// Watches for the same single-player play-end text sent twice and reports
// the repeat as a fault (code 17) with both times and both call stacks.
class DuplicatedUlmeterLogCatcher {
public:
    struct PlayEndLogHistory {
        std::string time;
        std::string stacktrace;
    };
    static void StackPlayEndLogHistory(const std::string& log, const std::string& stacktrace);
    // The 32-bit hash the history is keyed by.
    static std::int32_t StringHash(std::string_view text);
    static void ResetForTests();
};

}  // namespace tavor
