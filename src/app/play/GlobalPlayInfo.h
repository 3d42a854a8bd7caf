#pragma once
// The root's store of the game being played or prepared: the observable
// mode, state and end type that boards, skills, screens and the tutorial
// watch; the current stage and its limits; the items chosen and used; and,
// for versus play, one record per player, filled from the match info and
// applied to the player data at the end.
//
// Screens, boards and the scene flow write its values; the store keeps the
// few rules they share. Nothing resets it between games: each screen sets
// what it needs when a game is prepared.
//
// Threading and re-entrancy: main thread only. Observers of its properties
// run inside the setters; `AddGameTime` publishes on the message bus before
// it returns. The league-rank display signal arrives from the server's push
// between `StartListen` and `EndListen`.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "Multi.pb.h"
#include "Single.pb.h"
#include "rules/Define.h"
#include "app/root/GameServerRequests.h"
#include "app/root/GlobalBase.h"
#include "app/play/GameState.h"
#include "app/play/UserData.h"
#include "engine/tasks/Observable.h"
#include "rules/map/MapInfo.h"

namespace tavor {

class GlobalMaster;
class PlayerDataAccess;

class GlobalPlayInfo final : public GlobalBase {
public:
    static constexpr int UserCount = Define::MaxUserCount;

    // An item chosen on the stage-ready popup (not the protocol's ItemData).
    struct ItemData {
        proto::ItemCode itemCode = proto::ITEM_CODE_NONE;
        proto::PropertyType propertyType = proto::PROPERTY_TYPE_NONE;
        std::int32_t price = 0;
        bool isFree = false;
    };

    // The server must outlive the store.
    explicit GlobalPlayInfo(GameServerRequests& server);
    ~GlobalPlayInfo() override;
    GlobalPlayInfo(const GlobalPlayInfo&) = delete;
    GlobalPlayInfo& operator=(const GlobalPlayInfo&) = delete;

    // Takes the master data and the player data from the root (when given)
    // and runs InitData.
    void OnAwake(Global* global) override;

    // The master data (versus attack lines) and the player data; either may
    // be null, and what needs it then does without.
    void SetMaster(const GlobalMaster* master) { _master = master; }
    void SetPlayerData(PlayerDataAccess* playerData) { _playerData = playerData; }
    // The top bar's displayed diamond gain; unset, none is shown.
    void SetDiamondGainDisplay(std::function<void(std::int32_t)> display) { _diamondGain = std::move(display); }

    // ---- Session values ----
    engine::ReactiveProperty<proto::GameMode> gameMode{proto::GAME_MODE_NONE};
    engine::ReactiveProperty<GameState> gameState{GameState::None};
    engine::ReactiveProperty<proto::GameEndType> gameEndType{proto::GAME_END_TYPE_NONE};
    engine::ReactiveProperty<bool> noPassMode{false};
    ScoutState scoutState = ScoutState::Idle;
    std::int32_t multiMatchingStatus = -1;
    bool isMatchingComplete = false;
    std::shared_ptr<const MapInfo> PuxMapData;
    std::string singleMissionInfo;
    // Play time left, milliseconds.
    std::int64_t gameTime = 0;
    float pillCoolTimeValue = 0;
    bool isCoinGainMission = false;
    std::int32_t gameClearGainTotalMoney = 0;
    std::int32_t UserSkillRewardCoin = 0;
    std::int32_t continueLimitCount = 0;
    bool isContinueByPillCount = false;
    bool onUnlimitedHeart = false;
    std::int32_t mainSkillActiveCount = 0;
    std::int32_t subSkillActiveCount1 = 0;
    std::int32_t subSkillActiveCount2 = 0;
    std::map<proto::ItemCode, std::int32_t> usedItemCounts;
    std::vector<MapInfo::FixedPill> fixedPills;
    std::vector<proto::ItemCode> inGameApplyItem;
    std::vector<ItemData> equippedItem;
    // Where the server placed the play's item blocks (stage-ready answer).
    std::vector<proto::Position> itemBlockPositionList;
    proto::StageItemData randomBoxItem;
    proto::StageItemData failBonusItem;
    std::int32_t numPlayed = 0;
    proto::RewardData chapterClearReward;
    engine::ReactiveProperty<proto::GameMode> MultiDefaultSetting{proto::GAME_MODE_MULTI};
    proto::MultiGameEndSigS multiGameEnd;
    float gameCapsuleSpeedUpValue = 0;
    float gameCapsuleGenerateSpeedUpSecond = 0;
    engine::ReactiveProperty<std::int32_t> TreasureBoxRewardCount{0};
    std::int32_t getBoxKey = 0;
    std::int32_t multiGetCoin = 0;
    engine::ReactiveProperty<bool> matchTimeOut{false};
    engine::ReactiveProperty<bool> hideLeagueRankDisplay{false};
    bool isDebugStageClear = false;
    engine::ReactiveProperty<FRIEND_BATTLE_STATE> fbState{FRIEND_BATTLE_STATE::None};
    bool isFriendBattle = false;
    BonusStageSatus savedBonusStageStatus = BonusStageSatus::Free;
    std::array<UserData, UserCount> User;
    std::int32_t userSeq = 0;
    std::int32_t roomSeq = 1;
    std::int32_t attackSeq = 0;
    engine::ReactiveProperty<bool> isMatched{false};

    // Sequence counters to their start, a fresh used-item count of 0 for
    // every item code.
    void InitData();

    // ---- State ----
    // Nothing (and no notification) when the state is already current.
    void SetGameState(GameState state);
    bool IsGameEndState() const;
    bool IsPlayingSingleGame() const;
    bool IsFail() const;
    bool IsMultiGameMode() const;

    // ---- Play time ----
    void SetGameTime(std::int64_t milliseconds);
    // Adds (may be negative; held to the range of the counter) and publishes
    // GameRemainTimeChangedMessage with the whole seconds left, truncated.
    void AddGameTime(std::int64_t milliseconds);
    std::int32_t RemainGameTime() const;

    // ---- Characters ----
    // The player's characters equipped for the current mode into slot order.
    void SetMyCharacterInfo();
    // The three character codes of a player; none for an index out of range.
    std::vector<proto::CharacterCode> GetMainCharacter_FromMulti(int userIndex) const;
    // Index 1: copies of the opponent's records; any other: one new record
    // per versus slot of the player's equipment (all three, empty ones with
    // code NONE), with code and rank; none without player data.
    std::vector<CharacterInfo> GetCharacterInfo_FromMulti(int userIndex) const;
    // Versus play only; an empty record otherwise and for a slot outside the
    // three.
    CharacterInfo GetCharacterInfoOnMultiMode(MULTI_PLAYER_TYPE type, proto::CharacterSlotType slot) const;

    // ---- Versus ----
    // Fills the player's record from the match info (an index out of range
    // changes nothing; characters beyond three are ignored).
    void SetUserMatchingInfoData(int userIndex, const proto::MatchingInfo& info);
    // Applies the local player's versus result to the session and the player
    // data (once per result).
    void ApplyResultData_Multi();
    // The first index with that user number, or -1.
    int GetUserIndex(std::int64_t userNo) const;
    void SetMapIndex(int userIndex, std::int32_t mapIndex);
    std::int32_t GetNextUserSeq();
    std::int32_t GetCurRoomSeq() const { return roomSeq; }
    void SetNextRoomSeq() { ++roomSeq; }
    void SetRoomSeq(std::int32_t value) { roomSeq = value; }

    // ---- Attack bookkeeping ----
    // A new attack number, waiting on that player; -1 for an index out of
    // range.
    std::int32_t GetNewAttackSeq(int userIndex);
    bool IsActiveAttack(std::int32_t number) const;
    void RemoveAttack(int userIndex);
    void EndAttack(int userIndex, std::int32_t number);

    // ---- League-rank display signal ----
    void StartListen();
    void EndListen();

private:
    static bool ValidUser(int userIndex) { return userIndex >= 0 && userIndex < UserCount; }
    std::int32_t AttackLineOf(proto::CharacterCode code) const;
    // A new record with the character the player equipped in a versus slot
    // and its rank; an empty record without player data.
    CharacterInfo MyVersusCharacter(std::size_t slot) const;
    void ApplyReward(const proto::RewardData& reward);

    GameServerRequests& _server;
    const GlobalMaster* _master = nullptr;
    PlayerDataAccess* _playerData = nullptr;
    std::function<void(std::int32_t)> _diamondGain;
    GameServerRequests::SubscriptionId _leagueRankListener = 0;
};

}  // namespace tavor
