#pragma once
// The per-player records of the play session: one `UserData` per player
// slot (0 the local player, 1 the versus opponent) with observable values
// the screens watch, and one `CharacterInfo` per character slot.
//
// Records hold observable properties, which cannot be shared: copying a
// record copies the values into new properties without the subscribers.
//
// Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Common.pb.h"
#include "Multi.pb.h"
#include "app/play/GameState.h"
#include "engine/tasks/Observable.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// How a versus opponent is related to the player.
enum class FriendshipType : std::int32_t { NONE = 0, GAME = 1, ZINNET = 2, FACEBOOK = 3 };
// "game", "Zinnet", "FACEBOOK" ... by the upper-cased text; anything else NONE.
FriendshipType ConvertFriendshipStringToEnum(std::string_view text);

enum class TEAM_TYPE : std::int32_t { TEAM_0 = 0, TEAM_1 = 1 };
enum class ENUM_CHARACTER_SET : std::int32_t { ENUM_COMBO = 0, ENUM_DEFAULT = 1 };
enum class MULTI_PLAYER_TYPE : std::int32_t { PLAYER = 0, ENEMY = 1 };
// The scout screen's phase.
enum class ScoutState : std::int32_t { Idle = 0, Scout_Wait = 1, Scout = 2, Result = 3 };
// The friend-battle popup's state.
enum class FRIEND_BATTLE_STATE : std::int32_t { None = 0, MatchingWait = 1 };
// The bonus stage's admission state.
enum class BonusStageSatus : std::int32_t { Free = 0, Paid = 1, Inactive = 2, Invalid = 3 };

inline constexpr int CharacterSlotCount = 3;
inline constexpr int MissionCounterCount = 3;

class CharacterInfo {
public:
    CharacterInfo() = default;
    CharacterInfo(const CharacterInfo& other) { *this = other; }
    CharacterInfo& operator=(const CharacterInfo& other);

    engine::ReactiveProperty<proto::CharacterCode> characterCode{proto::CHARACTER_CODE_NONE};
    engine::ReactiveProperty<float> sp{0.0f};
    engine::ReactiveProperty<float> maxSp{0.0f};
    engine::ReactiveProperty<std::int32_t> level{1};
    engine::ReactiveProperty<std::int32_t> rank{1};
    engine::ReactiveProperty<std::int32_t> attLine{1};
};

class UserData {
public:
    UserData() = default;
    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

    TEAM_TYPE teamType = TEAM_TYPE::TEAM_0;
    std::int32_t slotNo = 0;

    engine::ReactiveProperty<std::int64_t> userNo{0};
    engine::ReactiveProperty<std::string> nickname;
    engine::ReactiveProperty<std::string> skillDesc;
    engine::ReactiveProperty<std::int32_t> mmrPoints{0};

    engine::ReactiveProperty<std::int32_t> curMapIndex{0};
    engine::ReactiveProperty<GameState> gameState{GameState::None};
    engine::ReactiveProperty<std::int32_t> itemCount{0};
    engine::ReactiveProperty<float> score{0.0f};
    engine::ReactiveProperty<std::int32_t> totalScore{0};
    engine::ReactiveProperty<bool> feverMode{false};
    engine::ReactiveProperty<std::int32_t> curRank{1};

    // The assistant skills applied at the versus start.
    std::vector<proto::MultiSkillInfo> multiGameStartApplySubSkill;
    // The player's versus result.
    proto::MatchingEndInfo multiResultData;
    // Slot 0 the doctor, slots 1 and 2 the assistants.
    std::array<CharacterInfo, CharacterSlotCount> characterInfo;

    engine::ReactiveProperty<std::int32_t> attackPoint{0};
    engine::ReactiveProperty<std::int32_t> maxAttackPoint{0};

    std::int32_t difficulty = 0;

    engine::ReactiveProperty<ENUM_CHARACTER_SET> characterSet{ENUM_CHARACTER_SET::ENUM_COMBO};

    // Attack sequence numbers waiting to hit, and those cancelled.
    std::vector<std::int32_t> waitAttacked;
    std::vector<std::int32_t> removedAttacked;

    engine::ReactiveProperty<std::int32_t> totalVirusCount{0};
    engine::ReactiveProperty<std::int32_t> displayVirusCount{0};
    std::int32_t remainingItemCount = 0;
    engine::ReactiveProperty<std::int32_t> moveCountLimit{0};

    std::array<engine::ReactiveProperty<std::int32_t>, MissionCounterCount> missionCount;

    proto::UserBadgeData badge;
    std::string thumbnail;
    FriendshipType friendshipType = FriendshipType::NONE;
    std::string snsUserId;

    // Empties the character slots from `first` on (no character, rank 1):
    // a match card with fewer characters leaves none of an earlier match.
    void ClearCharacterSlotsFrom(std::size_t first);
};

}  // namespace tavor
