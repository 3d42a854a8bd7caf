/*
 * Holds the session's values and applies the rules that tie them together, from preparing a game
 * to booking a versus result. OnAwake connects the master and player data and resets the counters.
 * For versus play, SetUserMatchingInfoData fills a player's record, and ApplyResultData_Multi
 * later reads the result kept in record 0 and passes points, rewards and badges on to the player
 * data. Attack numbers come from one shared counter and move between two lists in the record of
 * the player they wait on. Both data pointers may be null, so the methods that use them test them
 * first.
 */
#include "app/play/GlobalPlayInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Rank.pb.h"
#include "app/BusMessages.h"
#include "app/master/GlobalMaster.h"
#include "app/PubSubSystem.h"
#include "app/player/SaturatingInt.h"
#include "app/root/Global.h"
#include "app/root/PlayerDataAccess.h"
#include "foundation/logging/CLog.h"

namespace tavor {

GlobalPlayInfo::GlobalPlayInfo(GameServerRequests& server) : _server(server) {}

// The subscribed callback captures this object, so the subscription has to end before the object
// goes away.
GlobalPlayInfo::~GlobalPlayInfo() { EndListen(); }

void GlobalPlayInfo::OnAwake(Global* global) {
    GlobalBase::OnAwake(global);
    if (global != nullptr) {
        _master = &global->Master();
        _playerData = global->MyInfoData();
        // The function is copied into the lambda, so the display does not hold a reference into
        // the services object.
        if (const auto& add = Global::Services().addDisplayedValue) {
            SetDiamondGainDisplay([add](std::int32_t amount) { add(ControllerType::Diamond, amount, false); });
        }
    }
    // Runs without a root too; the pointers then keep what SetMaster and SetPlayerData gave them.
    InitData();
}

void GlobalPlayInfo::InitData() {
    userSeq = 0;
    roomSeq = 1;
    attackSeq = 0;
    isMatched.SetValue(false);
    usedItemCounts.clear();
    // Walks the protocol's enum descriptor, so a newly added item code gets its zero entry without
    // a change here.
    const auto* codes = proto::ItemCode_descriptor();
    for (int i = 0; i < codes->value_count(); ++i) {
        usedItemCounts[static_cast<proto::ItemCode>(codes->value(i)->number())] = 0;
    }
}

// ---- State ----

void GlobalPlayInfo::SetGameState(GameState state) {
    // Setting the same state again must not wake observers. On a real change the shared property
    // is set first, so its observers run while User[0] still shows the previous state.
    if (gameState.Value() == state) return;
    gameState.SetValue(state);
    User[0].gameState.SetValue(state);
}

// The reconnect handling leaves a versus scene alone in these states, so adding or removing one
// also changes what happens after a lost connection.
bool GlobalPlayInfo::IsGameEndState() const {
    switch (gameState.Value()) {
        case GameState::GameEnd:
        case GameState::LastBonus:
        case GameState::Finish:
        case GameState::OutEnemy:
        case GameState::Result:
        case GameState::TimesUp:
        case GameState::NetworkError_Lose: return true;
        default: return false;
    }
}

// Play and Pause are not in this list. The reconnect handling asks this when the server holds no
// room: a true answer keeps the player in the scene, a false one sends them to the lobby.
bool GlobalPlayInfo::IsPlayingSingleGame() const {
    switch (gameState.Value()) {
        case GameState::WaitingRoom:
        case GameState::Loading:
        case GameState::MissionCheck:
        case GameState::GameEnd:
        case GameState::LastBonus:
        case GameState::Result:
        case GameState::HiddenStageReward: return true;
        default: return false;
    }
}

bool GlobalPlayInfo::IsFail() const {
    const auto end = gameEndType.Value();
    return end == proto::GAME_END_TYPE_FAIL || end == proto::GAME_END_TYPE_PILLOVER ||
           end == proto::GAME_END_TYPE_TIMEOVER;
}

bool GlobalPlayInfo::IsMultiGameMode() const { return gameMode.Value() == proto::GAME_MODE_MULTI; }

// ---- Play time ----

void GlobalPlayInfo::SetGameTime(std::int64_t milliseconds) { gameTime = milliseconds; }

void GlobalPlayInfo::AddGameTime(std::int64_t milliseconds) {
    // The sum is stored before it is published, so a subscriber reading RemainGameTime sees the
    // new value. With 2500 ms left, adding -1000 stores 1500 and publishes 1 second. SetGameTime
    // stores without publishing.
    gameTime = SaturatingAdd(gameTime, milliseconds);
    PubSubSystem::Publish(GameRemainTimeChangedMessage::FromMilliseconds(gameTime));
}

std::int32_t GlobalPlayInfo::RemainGameTime() const {
    // Uses the message's own conversion, so this result and the published seconds cannot differ.
    return GameRemainTimeChangedMessage::FromMilliseconds(gameTime).RemainTime;
}

// ---- Characters ----

void GlobalPlayInfo::SetMyCharacterInfo() {
    const CharacterEquip* equip = _playerData != nullptr ? _playerData->GetAllCharacter(gameMode.Value()) : nullptr;
    if (equip == nullptr) return;
    // Copies codes only; rank and the other fields of the slot stay as they were. The equipment
    // must not have more slots than the player record, since the index is not checked.
    for (std::size_t i = 0; i < equip->code.size(); ++i) {
        User[0].characterInfo[i].characterCode.SetValue(equip->code[i].Value());
    }
}

// Reads the versus equipment whatever the current mode is. The slot is not checked here, so
// callers must pass one within range. Fields other than code and rank keep their defaults.
CharacterInfo GlobalPlayInfo::MyVersusCharacter(std::size_t slot) const {
    CharacterInfo info;
    const CharacterEquip* equip =
        _playerData != nullptr ? _playerData->GetAllCharacter(proto::GAME_MODE_MULTI) : nullptr;
    if (equip == nullptr) return info;
    const proto::CharacterCode code = equip->code[slot].Value();
    info.characterCode.SetValue(code);
    info.rank.SetValue(_playerData->GetCharacterRank(code));
    return info;
}

std::vector<proto::CharacterCode> GlobalPlayInfo::GetMainCharacter_FromMulti(int userIndex) const {
    std::vector<proto::CharacterCode> codes;
    if (!ValidUser(userIndex)) return codes;
    for (const auto& info : User[userIndex].characterInfo) codes.push_back(info.characterCode.Value());
    return codes;
}

std::vector<CharacterInfo> GlobalPlayInfo::GetCharacterInfo_FromMulti(int userIndex) const {
    std::vector<CharacterInfo> list;
    if (userIndex == 1) {
        for (const auto& info : User[1].characterInfo) list.push_back(info);
        return list;
    }
    if (_playerData == nullptr || _playerData->GetAllCharacter(proto::GAME_MODE_MULTI) == nullptr) return list;
    // User[0] only supplies the number of slots here; the characters themselves come from the
    // player's equipment.
    for (std::size_t slot = 0; slot < User[0].characterInfo.size(); ++slot) list.push_back(MyVersusCharacter(slot));
    return list;
}

CharacterInfo GlobalPlayInfo::GetCharacterInfoOnMultiMode(MULTI_PLAYER_TYPE type, proto::CharacterSlotType slot) const {
    const int index = static_cast<int>(slot);
    // The range is checked before either branch, because the slot value is used directly as an
    // array index.
    if (gameMode.Value() != proto::GAME_MODE_MULTI || index < 0 || index >= CharacterSlotCount) return {};
    if (type == MULTI_PLAYER_TYPE::ENEMY) return User[1].characterInfo[static_cast<std::size_t>(index)];
    if (type != MULTI_PLAYER_TYPE::PLAYER) return {};
    return MyVersusCharacter(static_cast<std::size_t>(index));
}

// ---- Versus ----

std::int32_t GlobalPlayInfo::AttackLineOf(proto::CharacterCode code) const {
    const auto* row = _master != nullptr ? _master->GetMultiStatData(code) : nullptr;
    // Without master data or a row for the character, one attack line is assumed.
    return row != nullptr ? row->multiattackline() : 1;
}

namespace {
// The gauge keeps whole points in [0, INT32_MAX], truncated toward zero; NaN gives 0.
std::int32_t WholeAttackPoints(float currentAp) {
    // NaN passes through clamp unchanged, and converting it to an integer is undefined, so it is
    // caught first.
    if (std::isnan(currentAp)) return 0;
    // Clamped as double because float cannot hold INT32_MAX exactly and would round it up past the
    // integer range. 12.9 gives 12, -3.5 gives 0 and 3e9 gives 2147483647.
    return static_cast<std::int32_t>(
        std::clamp(std::trunc(static_cast<double>(currentAp)), 0.0, static_cast<double>(INT32_MAX)));
}
}  // namespace

void GlobalPlayInfo::SetUserMatchingInfoData(int userIndex, const proto::MatchingInfo& info) {
    if (!ValidUser(userIndex)) {
        CLog::WRN("match info for player index ", userIndex, " ignored: there are ", UserCount, " players");
        return;
    }
    UserData& user = User[static_cast<std::size_t>(userIndex)];
    user.mmrPoints.SetValue(info.mmrpoints());
    user.nickname.SetValue(info.nickname());
    user.userNo.SetValue(info.userno());
    // Drops the result of an earlier match, so ApplyResultData_Multi cannot pick it up for this
    // one.
    user.multiResultData = proto::MatchingEndInfo();
    // An assistant skill without its master row has nothing to apply.
    user.multiGameStartApplySubSkill.clear();
    for (const proto::MultiSkillInfo& skill : info.multiskillinfo()) {
        if (skill.has_skillbasedata()) {
            user.multiGameStartApplySubSkill.push_back(skill);
        } else {
            CLog::WRN("match info: assistant skill of character ", skill.charactercode(), " without its row, skipped");
        }
    }
    user.badge = info.badge();
    user.thumbnail = info.thumbnail();
    user.snsUserId = info.snsuserid();
    user.friendshipType = ConvertFriendshipStringToEnum(info.friendshiptype());
    // The message may list more characters than a record has slots; taking the smaller count keeps
    // the index inside the array.
    const int count = std::min(info.characterdata_size(), CharacterSlotCount);
    for (int i = 0; i < count; ++i) {
        const proto::CharacterData& character = info.characterdata(i);
        CharacterInfo& slot = user.characterInfo[static_cast<std::size_t>(i)];
        slot.characterCode.SetValue(character.charactercode());
        slot.sp.SetValue(info.currentsp());
        slot.maxSp.SetValue(static_cast<float>(info.maxsp()));
        slot.rank.SetValue(character.rank());
        // Looked up in the master data at this moment, so the master has to be set before the
        // match info arrives.
        slot.attLine.SetValue(AttackLineOf(character.charactercode()));
        user.attackPoint.SetValue(WholeAttackPoints(info.currentap()));
        // A maximum of 0 counts as not given and leaves the present maximum in place.
        if (info.maxap() != 0) user.maxAttackPoint.SetValue(info.maxap());
    }
}

void GlobalPlayInfo::ApplyReward(const proto::RewardData& reward) {
    const std::int32_t quantity = reward.quantity();
    switch (reward.itemtype()) {
        // Coins are only summed up for the session here; unlike the other rewards they do not go
        // to the player data.
        case proto::ITEM_TYPE_COIN: multiGetCoin = SaturatingAdd(multiGetCoin, quantity); return;
        case proto::ITEM_TYPE_DIAMOND:
            if (_playerData != nullptr) _playerData->AddDiamonds(quantity);
            // The display is told even when there is no player data to credit.
            if (_diamondGain) _diamondGain(quantity);
            return;
        case proto::ITEM_TYPE_HEART:
            if (_playerData != nullptr) _playerData->AddHearts(quantity);
            return;
        case proto::ITEM_TYPE_DOCTOR_MEDAL:
            if (_playerData != nullptr) _playerData->AddDoctorMedals(quantity);
            return;
        default: break;
    }
    if (_playerData == nullptr) return;
    // Protocol enums are open: any item id is a valid ItemCode value.
    const auto code = static_cast<proto::ItemCode>(reward.itemid());
    if (const proto::ItemData* held = _playerData->GetItem(code)) {
        // Works on a copy of the held record so its other fields survive. With 3 held and a reward
        // of 2, the record handed back has quantity 5.
        proto::ItemData more = *held;
        more.set_quantity(SaturatingAdd(held->quantity(), quantity));
        _playerData->AddItem(code, more);
        return;
    }
    proto::ItemData item;
    item.set_itemid(code);
    item.set_itemtype(reward.itemtype());
    item.set_quantity(quantity);
    _playerData->AddItem(code, item);
}

void GlobalPlayInfo::ApplyResultData_Multi() {
    // A copy: applying may replace the record's result.
    const proto::MatchingEndInfo result = User[0].multiResultData;
    // Added in 64 bits so the sum cannot overflow, then held between 0 and the int32 maximum. 30
    // points with a change of -50 give 0.
    const std::int32_t points =
        ClampToInt32(std::max<std::int64_t>(0, std::int64_t{User[0].mmrPoints.Value()} + result.mmrpoints()));
    User[0].mmrPoints.SetValue(points);
    if (_playerData != nullptr) _playerData->SetMmrPoints(points);
    else CLog::WRN("versus result: no player data to apply it to; only the session took it");

    // Rewards add to what is already there, so a second call for the same result would grant them
    // twice.
    for (const auto& reward : result.rewarddata()) ApplyReward(reward);
    for (const auto& reward : result.gradeuprewarddata()) ApplyReward(reward);
    if (_playerData != nullptr) {
        for (const auto& badge : result.gainbadgedata()) _playerData->AddGainBadge(badge);
    }
    // Replaced rather than added to, unlike the coin total.
    getBoxKey = result.getkeycount();
    // Grades start at 1 here, so a result with grade 0 is stored as 1.
    if (_playerData != nullptr) _playerData->SetLeagueGrade(std::max(1, result.afterleaguegrade()));
}

int GlobalPlayInfo::GetUserIndex(std::int64_t userNo) const {
    for (int i = 0; i < UserCount; ++i) {
        if (User[static_cast<std::size_t>(i)].userNo.Value() == userNo) return i;
    }
    return -1;
}

void GlobalPlayInfo::SetMapIndex(int userIndex, std::int32_t mapIndex) {
    if (ValidUser(userIndex)) User[static_cast<std::size_t>(userIndex)].curMapIndex.SetValue(mapIndex);
}

// Increments before returning, so the first number after InitData is 1.
std::int32_t GlobalPlayInfo::GetNextUserSeq() { return ++userSeq; }

// ---- Attack bookkeeping ----

std::int32_t GlobalPlayInfo::GetNewAttackSeq(int userIndex) {
    if (!ValidUser(userIndex)) return -1;
    // One counter serves all players, so a number identifies an attack without its player. The
    // first after InitData is 1, which keeps -1 free to mean failure.
    ++attackSeq;
    User[static_cast<std::size_t>(userIndex)].waitAttacked.push_back(attackSeq);
    return attackSeq;
}

bool GlobalPlayInfo::IsActiveAttack(std::int32_t number) const {
    // Searches the waiting lists only; an attack moved away by RemoveAttack no longer counts as
    // active.
    return std::any_of(User.begin(), User.end(), [&](const UserData& user) {
        return std::find(user.waitAttacked.begin(), user.waitAttacked.end(), number) != user.waitAttacked.end();
    });
}

void GlobalPlayInfo::RemoveAttack(int userIndex) {
    if (!ValidUser(userIndex)) return;
    UserData& user = User[static_cast<std::size_t>(userIndex)];
    // The numbers are kept in the removed list instead of being dropped. If attack 3 waits on
    // player 1, RemoveAttack(1) makes IsActiveAttack(3) false, and EndAttack(1, 3) still finds and
    // erases it.
    user.removedAttacked.insert(user.removedAttacked.end(), user.waitAttacked.begin(), user.waitAttacked.end());
    user.waitAttacked.clear();
}

void GlobalPlayInfo::EndAttack(int userIndex, std::int32_t number) {
    if (!ValidUser(userIndex)) return;
    UserData& user = User[static_cast<std::size_t>(userIndex)];
    // The attack may have been removed before it ends, so both lists are searched. An unknown
    // number changes nothing.
    for (auto* list : {&user.waitAttacked, &user.removedAttacked}) {
        auto it = std::find(list->begin(), list->end(), number);
        if (it != list->end()) list->erase(it);
    }
}

// ---- League-rank display signal ----

void GlobalPlayInfo::StartListen() {
    // An id of 0 means not subscribed. The test keeps a repeated call from adding a second
    // subscription whose predecessor's id would be lost.
    if (_leagueRankListener != 0) return;
    _leagueRankListener = _server.Subscribe<proto::ChangeLeagueRankDisplayModeSig>(
        [this](const proto::ChangeLeagueRankDisplayModeSig& sig) { hideLeagueRankDisplay.SetValue(sig.deactivated()); });
}

void GlobalPlayInfo::EndListen() {
    if (_leagueRankListener == 0) return;
    _server.Unsubscribe(_leagueRankListener);
    // Cleared so that StartListen can subscribe again and a second EndListen does nothing.
    _leagueRankListener = 0;
}

}  // namespace tavor
