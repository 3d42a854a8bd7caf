// Versus attack skills: the attacker's view of an attack on the opponent's
// mini-board, the attack landing on the own board, the lasting attacks
// (rotation lock, pill speed, launcher speed, gauge lock) and their end
// signals. Every shot flies 0.35 s; the change runs when it lands.
//
// A lasting attack is timed by the server alone: it lasts from its shot's
// landing to its end signal. An end signal that overtakes a shot still in
// flight wins: the landing switches nothing on again.
#include <algorithm>
#include <limits>

#include "app/play/GlobalPlayInfo.h"
#include "board/field/PuxGameLauncher.h"
#include "board/game/PuxGameBoard.h"
#include "engine/Engine.h"
#include "foundation/logging/ErrorReport.h"
#include "skills/manager/PuxSkillManager.h"
#include "skills/manager/PuxSkillShared.h"

namespace tavor {

namespace {

// These codes arrive as the reward type of a skill, and the three entry points AttackSkill,
// AttackedSkill and EndSkillAttack switch on them. A code without a case there changes nothing on
// the board, but AttackedSkill still records it when its reward time is above zero.
constexpr std::int32_t kPillLock = 3004;
constexpr std::int32_t kPillSpeed = 3005;
constexpr std::int32_t kPillSpawn = 3009;
constexpr std::int32_t kBlockCloud = 3008;
constexpr std::int32_t kBubble = 3010;
constexpr std::int32_t kQuestion = 3011;
constexpr std::int32_t kIce = 3012;
constexpr std::int32_t kVirusBrick = 3013;
constexpr std::int32_t kDust = 3016;
constexpr std::int32_t kGaugeLock = 3017;
constexpr std::int32_t kRandomStatus = 3023;
constexpr std::int32_t kRegenLine = 3025;
constexpr std::int32_t kWoodBox = 3032;
constexpr std::int32_t kColorBrick = 3033;

// RewardValueType values.
constexpr std::int32_t kTypeInt = 1;
// With type 1 the reward value is stored as it comes; with type 2 it goes through ScaledByValue
// together with a base time. A value type other than these two leaves the stored speed-up as it
// was.
constexpr std::int32_t kTypeProbability = 2;

// The doctor whose 3025 shows an effect from its activation to its landing.
constexpr proto::CharacterCode kRegenEffectDoctor = proto::CHARACTER_CODE_DR_20;

// The order matters only as the index space of DrawRandomStatus, whose clamp to 0..4 is written
// for exactly these five entries. Adding or removing one means changing that clamp too.
constexpr std::array<proto::BlockStatus, 5> kRandomStatuses{proto::BLOCK_STATUS_BUBBLE, proto::BLOCK_STATUS_ICE,
                                                            proto::BLOCK_STATUS_VIRUS_BRICK, proto::BLOCK_STATUS_DUST,
                                                            proto::BLOCK_STATUS_CLOUD};

// AttackedSkill calls this only from the five case labels listed here, so a new status reward
// needs an entry both here and in that switch. Without the entry here it would be applied as
// BLOCK_STATUS_NONE.
proto::BlockStatus StatusOf(std::int32_t rewardType) {
    switch (rewardType) {
        case kBlockCloud: return proto::BLOCK_STATUS_CLOUD;
        case kBubble: return proto::BLOCK_STATUS_BUBBLE;
        case kIce: return proto::BLOCK_STATUS_ICE;
        case kVirusBrick: return proto::BLOCK_STATUS_VIRUS_BRICK;
        case kDust: return proto::BLOCK_STATUS_DUST;
        default: return proto::BLOCK_STATUS_NONE;
    }
}

using skill_shared::WorldOf;

void ReportAttacked(const char* message) { ErrorReport::Send(proto::UNKNOWN, message); }

}  // namespace

// ---- Set-up and helpers ----

void PuxSkillManager::ClearVersusAttack() {
    // AttackedSkill treats a type found in this list as already running and leaves early, so
    // entries of the last game would make the first attack of a new one look like a repeat.
    _listAttackedSkill.clear();
    _counters.pillSpeedUpVale = 0.0f;
    // Shots of the last game still in flight must not land on this one.
    for (auto& count : _attackEndCount) ++count;
}

// Ties a shot to the end count of its effect. The count is copied when the shot is fired and
// compared when it lands: fired at count 4, a shot runs onArrive if the count is still 4, and does
// nothing if an end signal has raised it to 5. Two shots fired at 4 with no end between them both
// land. Whoever ends an effect must therefore raise its count, not just reset its values.
void PuxSkillManager::FireAttackShot(AttackEffect effect, engine::Vector2 end, bool showHitEff,
                                     std::function<void()> onArrive) {
    engine::Ref<PuxSkillManager> self(this);
    // Taken before the shot starts and captured by value; reading it inside the callback would
    // compare the count with itself.
    const std::uint64_t firedAt = EndCount(effect);
    FireSkillShot(
        end,
        [self, effect, firedAt, onArrive = std::move(onArrive)] {
            // The shot can outlast the manager, so the callback holds a Ref and asks it again on
            // landing instead of capturing this.
            PuxSkillManager* m = self.Get();
            if (!m || m->EndCount(effect) != firedAt) return;
            onArrive();
        },
        showHitEff);
}

// Plays nothing when no table getter is set, when the getter returns null, or when the table
// answers Max, which stands for a character without a sound of that type.
void PuxSkillManager::PlayCharacterSkillSound(proto::CharacterCode character, SKILL_SOUND_TYPE type) const {
    const GlobalTable* table = S().table ? S().table() : nullptr;
    if (!table) return;
    const SOUND_GAME_PUX key = table->GetSkillSound(character, type);
    if (key != SOUND_GAME_PUX::Max)
        S().sounds.Play(SoundKeyText(key), SOUND_DATA_TYPE::EffectSingle, SOUND_PLAY_TYPE::Once);
}

void PuxSkillManager::PlayVersusSound(SOUND_GAME_PUXM key) const {
    S().sounds.Play(SoundKeyText(key), SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
}

// Picks the best target available for shots at the launcher: the launcher itself, then the spawn
// transform, then the middle position of the board object. Without a board the result is the zero
// vector, so callers need no check of their own.
engine::Vector2 PuxSkillManager::LauncherPosition() const {
    PuxGameBoard* board = _gameBoard.Get();
    if (!board) return {};
    if (const PuxGameLauncher* launcher = board->launcher.Get()) return WorldOf(launcher->transform());
    if (const engine::Transform* spawn = board->spawnTr.Get()) return WorldOf(*spawn);
    return BoardPosition();
}

// Collects the pill pieces that get or lose a lasting attack's look. twoOnly keeps whole two-part
// pills, and newOnly keeps pieces that can still be touched and whose block is marked new. The
// launcher pill is left out of the loop and added afterwards by its own rule, which spares it the
// newOnly test and keeps it from appearing twice.
std::vector<PuxGameBlockPillObj*> PuxSkillManager::LookPieces(bool newOnly, bool twoOnly) const {
    std::vector<PuxGameBlockPillObj*> pieces;
    PuxGameBoard* board = _gameBoard.Get();
    if (!board) return pieces;
    PuxGameBaseObj* spawn = board->SpawnBlockObj();
    for (const auto& ref : board->ListUseBlock()) {
        PuxGameBaseObj* obj = ref.Get();
        auto* pill = dynamic_cast<PuxGameBlockPillObj*>(obj);
        // Used pieces come from a pool, so the list can hold ones that are idle or carry no block;
        // the block checks must stay ahead of the reads of Type and newBlock below.
        if (!pill || obj == spawn || !pill->IsUsing() || !pill->Block() || !pill->Block()->IsPill()) continue;
        if (twoOnly && pill->Block()->Type() != proto::BLOCK_TYPE_PILL_TWO) continue;
        if (newOnly && (!pill->IsEnableTouchObject() || !pill->Block()->newBlock)) continue;
        pieces.push_back(pill);
    }
    // The launcher pill takes the look whatever its state, if it is whole.
    if (auto* pill = dynamic_cast<PuxGameBlockPillObj*>(spawn)) {
        if (pill->Block() && pill->Block()->Type() == proto::BLOCK_TYPE_PILL_TWO) pieces.push_back(pill);
    }
    return pieces;
}

// Draws one status for a whole use: AttackedSkill passes the result on as a single value, so all
// blocks hit by that attack get the same status. The draw is also kept in _lastRandomStatus.
proto::BlockStatus PuxSkillManager::DrawRandomStatus() {
    ReseedRand(static_cast<float>(engine::Engine::Instance().time().time()));
    const std::int32_t index = _rand.Range(0, static_cast<std::int32_t>(kRandomStatuses.size()));
    // The clamp keeps the array access within its five entries whether or not Range counts its
    // upper bound as a possible result.
    _lastRandomStatus = kRandomStatuses[static_cast<std::size_t>(std::clamp(index, 0, 4))];
    return _lastRandomStatus;
}

// ---- Entry points of the versus field ----

void PuxSkillManager::UseCharacterSkill(std::int32_t userIndex, proto::CharacterCode characterCode,
                                        const gameproto::SkillBaseData& skillData) {
    // FindSkill may return an empty action, which is tested before the call. The activation effect
    // is switched off in either case.
    if (const SkillAction action = FindSkill(characterCode, skillData)) action();
    ShowActiveSkillEffect_Immediately(userIndex, false, characterCode, skillData);
}

// Shows on the attacker's side what the opponent suffers. Only widgets and sounds are touched, not
// the own board, and each widget call is skipped when no versus widgets are set. Reward types
// without a case here still reach the effect switch-off at the end.
void PuxSkillManager::AttackSkill(std::int32_t userIndex, proto::CharacterCode useCharacter,
                                  const gameproto::SkillBaseData& skillData,
                                  const proto::GameNewLineSig* newLineData) {
    PuxVersusSkillWidgets* widgets = S().versusWidgets;
    switch (skillData.rewardtype()) {
        case kPillLock:
        case kPillSpeed:
        case kPillSpawn:
            if (widgets) widgets->SkillApplyMiniMap(skillData.rewardtype(), useCharacter);
            break;
        // For the ENEMY side the lock fires no shot: SetAttackGaugeLock plays the sound and locks
        // the gauge at once.
        case kGaugeLock: SetAttackGaugeLock(useCharacter, MULTI_PLAYER_TYPE::ENEMY, true); break;
        case kRegenLine:
            // The sound belongs to the new lines, so a missing or empty signal gives neither
            // picture nor sound. Unlike AttackedSkill, this side does not report it.
            if (newLineData && newLineData->newlines_size() > 0) {
                if (widgets) widgets->MiniMapNewLines(*newLineData);
                PlayCharacterSkillSound(useCharacter, SKILL_SOUND_TYPE::Multi_Active);
            }
            break;
        default: break;
    }
    ShowActiveSkillEffect_Immediately(userIndex, false, useCharacter, skillData);
}

// Applies an opponent's attack to the own board. The lasting cases and the block changes only
// launch shots here, so on return most of the effect is still 0.35 s away. A reward time above
// zero marks the attack as lasting and enters it in _listAttackedSkill until EndSkillAttack takes
// it out.
void PuxSkillManager::AttackedSkill(std::int32_t userIndex, proto::CharacterCode useCharacter,
                                    const gameproto::SkillBaseData& skillData,
                                    const proto::GameNewLineSig* newLineData) {
    const std::int32_t rewardType = skillData.rewardtype();
    // A whole count for the block changes. The speed and cool time cases pass the raw reward value
    // instead, because they use it as a float.
    const std::int32_t value = SkillCount(skillData.rewardvalue());
    switch (rewardType) {
        case kPillLock: SetLockRotation(true); break;
        case kPillSpeed: SetPillSpeedAcc(true, skillData.rewardvalue(), skillData.rewardvaluetype()); break;
        case kPillSpawn: SetPillCreateCoolTimeAcc(true, skillData.rewardvalue(), skillData.rewardvaluetype()); break;
        case kBlockCloud:
        case kBubble:
        case kIce:
        case kVirusBrick:
        case kDust: BlockStatusChangeByValue(useCharacter, rewardType, value, StatusOf(rewardType)); break;
        // Reward type 0 is handled like the question block, but 0 is what gets passed on and later
        // shown as the effect's reward type.
        case 0:
        case kQuestion:
            BlockTypeChangeByValue(useCharacter, rewardType, value, proto::BLOCK_TYPE_HELP_RANDOM,
                                   {proto::BLOCK_TYPE_VIRUS, proto::BLOCK_TYPE_MOVE_VIRUS});
            break;
        case kGaugeLock: SetAttackGaugeLock(useCharacter, MULTI_PLAYER_TYPE::PLAYER, true); break;
        // The status is drawn now, before the targets are chosen, because the choice leaves out
        // blocks by that status.
        case kRandomStatus: BlockStatusChangeByValue(useCharacter, rewardType, value, DrawRandomStatus()); break;
        case kRegenLine:
            // A repeated field cannot be missing once the signal is there, so
            // an absent signal and an empty list are the two faults left.
            if (!newLineData) {
                ReportAttacked("[PuxSkillManager.AttackedSkill] newLineData is null.");
            } else if (newLineData->newlines_size() == 0) {
                ReportAttacked("[PuxSkillManager.AttackedSkill] NewLines count is 0.");
            } else {
                if (S().versusWidgets) S().versusWidgets->OwnBoardNewLines(*newLineData);
                PlayCharacterSkillSound(useCharacter, SKILL_SOUND_TYPE::Multi_Active);
            }
            break;
        case kWoodBox:
            // This is a coroutine, so it has to go through StartTask; the wood box and the colour
            // brick differ only in block type and in the hit points derived from the reward type.
            StartTask(CreateBlockTypeInEmptySpace(useCharacter, rewardType, value, proto::BLOCK_TYPE_GIMMICK_WOOD_BOX));
            break;
        case kColorBrick:
            StartTask(
                CreateBlockTypeInEmptySpace(useCharacter, rewardType, value, proto::BLOCK_TYPE_GIMMICK_COLOR_BRICK));
            break;
        default: break;
    }
    // The switch above has already run, so a repeated attack still fires its shot. Only the
    // bookkeeping is skipped: a second 3004 before its end signal leaves one entry in the list and
    // returns before the effect call below.
    if (skillData.rewardtime() > 0.0f) {
        if (std::find(_listAttackedSkill.begin(), _listAttackedSkill.end(), rewardType) != _listAttackedSkill.end())
            return;
        _listAttackedSkill.push_back(rewardType);
    }
    ShowActiveSkillEffect_Immediately(userIndex, false, useCharacter, skillData);
}

// Ends a lasting attack on the side named by skillEndPlayer. For the opponent only the
// mini-board's display ends; for the own side the matching setter is called with false, which also
// cancels a shot still in flight. Types that do not last fall through to the list lookup, which
// finds nothing for them.
void PuxSkillManager::EndSkillAttack(proto::CharacterCode useCharacter, MULTI_PLAYER_TYPE skillEndPlayer,
                                     const gameproto::SkillBaseData& skillData) {
    const std::int32_t rewardType = skillData.rewardtype();
    const bool opponent = skillEndPlayer == MULTI_PLAYER_TYPE::ENEMY;
    switch (rewardType) {
        case kPillLock:
        case kPillSpeed:
        case kPillSpawn:
            if (opponent) {
                if (S().versusWidgets) S().versusWidgets->SkillEndMiniMap(rewardType);
            } else if (rewardType == kPillLock) {
                SetLockRotation(false);
            } else if (rewardType == kPillSpeed) {
                SetPillSpeedAcc(false, 0.0f, 0);
            } else {
                SetPillCreateCoolTimeAcc(false, 0.0f, 0);
            }
            break;
        case kGaugeLock: SetAttackGaugeLock(useCharacter, skillEndPlayer, false); break;
        default: break;
    }
    // Searches from the back and erases at most one entry. A reverse iterator's base() points one
    // element further on, hence std::next: in {3004, 3005} a match on 3005 has base() at end(),
    // and stepping once more gives the position of 3005 itself.
    const auto last = std::find(_listAttackedSkill.rbegin(), _listAttackedSkill.rend(), rewardType);
    if (last != _listAttackedSkill.rend()) _listAttackedSkill.erase(std::next(last).base());
}

// Works for one doctor and one reward type only and returns at once for the rest, which lets the
// entry points above call it for every skill. User index 0 selects the mini-map display, other
// indexes the regen arrow.
void PuxSkillManager::ShowActiveSkillEffect_Immediately(std::int32_t userIndex, bool isShow,
                                                        proto::CharacterCode characterCode,
                                                        const gameproto::SkillBaseData& skillData) {
    if (characterCode != kRegenEffectDoctor || skillData.rewardtype() != kRegenLine) return;
    PuxVersusSkillWidgets* widgets = S().versusWidgets;
    if (!widgets) return;
    if (userIndex != 0)
        widgets->RegenArrowShowSkillEffect(characterCode, isShow);
    else
        widgets->MiniMapSetSkillApply(isShow);
}

// ---- Lasting effects ----

void PuxSkillManager::SetAttackGaugeLock(proto::CharacterCode character, MULTI_PLAYER_TYPE attackedPlayer,
                                         bool isLock) {
    PuxVersusSkillWidgets* widgets = S().versusWidgets;
    // Locking the own gauge is the one path that waits for a shot, so it leaves here before the
    // immediate sound and widget call below.
    if (isLock && attackedPlayer == MULTI_PLAYER_TYPE::PLAYER) {
        const std::optional<engine::Vector2> gauge =
            widgets ? widgets->AttackGaugePosition(MULTI_PLAYER_TYPE::PLAYER) : std::nullopt;
        engine::Ref<PuxSkillManager> self(this);
        // Without widgets or a known gauge position the shot flies to the board instead, so that
        // the lock still comes with its usual delay.
        FireAttackShot(AttackEffect::GaugeLock, gauge.value_or(BoardPosition()), false, [self, character] {
            PuxSkillManager* m = self.Get();
            if (!m) return;
            m->PlayCharacterSkillSound(character, SKILL_SOUND_TYPE::Multi_Active);
            // Looked up again on landing, since the widgets may have been replaced or removed
            // during the flight.
            if (PuxVersusSkillWidgets* w = m->S().versusWidgets)
                w->AttackGagueLock(MULTI_PLAYER_TYPE::PLAYER, true);
        });
        return;
    }
    // Only the own gauge's lock flies; its end overtakes that shot.
    if (!isLock && attackedPlayer == MULTI_PLAYER_TYPE::PLAYER) ++EndCount(AttackEffect::GaugeLock);
    // Reached by both unlocks and by the lock of the opponent's gauge. The sound plays even when
    // there are no widgets.
    PlayCharacterSkillSound(character, isLock ? SKILL_SOUND_TYPE::Multi_Active : SKILL_SOUND_TYPE::Multi_Break);
    if (widgets) widgets->AttackGagueLock(attackedPlayer, isLock);
}

// Locking takes effect on landing, unlocking at once. Both directions set the board's flag and
// then the look of whole pills, new ones on the board and the one in the launcher.
void PuxSkillManager::SetLockRotation(bool isLock) {
    if (isLock) {
        const std::optional<engine::Vector2> effectPos =
            S().versusWidgets ? S().versusWidgets->LauncherEffectPosition() : std::nullopt;
        engine::Ref<PuxSkillManager> self(this);
        FireAttackShot(AttackEffect::LockRotation, effectPos.value_or(LauncherPosition()), false, [self] {
            PuxSkillManager* m = self.Get();
            PuxGameBoard* board = m ? m->_gameBoard.Get() : nullptr;
            if (!board) return;
            board->IsLockRotation(true);
            m->PlayVersusSound(SOUND_GAME_PUXM::Skill_Lock);
            for (PuxGameBlockPillObj* pill : m->LookPieces(true, true)) pill->StartEffectLock();
        });
        return;
    }
    // Raised ahead of the board check, so a lock in flight is cancelled even when there is no
    // board to unlock.
    ++EndCount(AttackEffect::LockRotation);
    PuxGameBoard* board = _gameBoard.Get();
    if (!board) return;
    board->IsLockRotation(false);
    for (PuxGameBlockPillObj* pill : LookPieces(true, true)) pill->EndEffectLock();
    board->PlayBoardSound(SOUND_GAME_PUX::Got_Skill_DrPanvo_Deactive, SOUND_DATA_TYPE::Effect);
}

void PuxSkillManager::SetPillSpeedAcc(bool isAcc, float value, std::int32_t valueType) {
    PuxGameBoard* board = _gameBoard.Get();
    // This flag follows the signal at once, unlike the speed value, which waits for the landing.
    // If the end overtakes the shot, the flag is already false and the value stays zero.
    if (board) board->IsSpeedUp(isAcc);
    if (isAcc) {
        engine::Ref<PuxSkillManager> self(this);
        FireAttackShot(AttackEffect::PillSpeed, LauncherPosition(), true, [self, value, valueType] {
            PuxSkillManager* m = self.Get();
            PuxGameBoard* b = m ? m->_gameBoard.Get() : nullptr;
            if (!b) return;
            m->PlayVersusSound(SOUND_GAME_PUXM::Skill_PillSpeedUp);
            // A value of 0.5 is stored as 0.5 with type 1, while with type 2 it is scaled against
            // the board's line move time as read on landing.
            if (valueType == kTypeInt)
                m->_counters.pillSpeedUpVale = value;
            else if (valueType == kTypeProbability)
                m->_counters.pillSpeedUpVale = ScaledByValue(b->PillMoveLineTime(), value);
            for (PuxGameBlockPillObj* pill : m->LookPieces(true, false)) pill->StartEffectSpeed();
        });
        return;
    }
    ++EndCount(AttackEffect::PillSpeed);
    _counters.pillSpeedUpVale = 0.0f;
    // A wider selection than at the start: a piece that got the look while it was new may since
    // have lost that mark, and would keep the effect if only new pieces were asked.
    for (PuxGameBlockPillObj* pill : LookPieces(false, false)) pill->EndEffectSpeed();
}

// Unlike the pill speed, this touches neither the board nor its pieces: the attack is nothing but
// the counter value, set on landing and zeroed by the end signal.
void PuxSkillManager::SetPillCreateCoolTimeAcc(bool isAcc, float value, std::int32_t valueType) {
    if (isAcc) {
        const std::optional<engine::Vector2> gauge =
            S().versusWidgets ? S().versusWidgets->LauncherCoolTimePosition() : std::nullopt;
        engine::Ref<PuxSkillManager> self(this);
        FireAttackShot(AttackEffect::PillCoolTime, gauge.value_or(LauncherPosition()), true,
                       [self, value, valueType] {
                           PuxSkillManager* m = self.Get();
                           if (!m) return;
                           // The map of the running play comes first and the logic's map is the
                           // fallback. With neither, the base cool time is 0, which only matters
                           // for type 2, as type 1 ignores the map.
                           const MapInfo* map = m->PlayInfo() ? m->PlayInfo()->PuxMapData.get() : nullptr;
                           if (!map && m->Logic()) map = m->Logic()->MapData().get();
                           const float coolTime = map ? map->rule.pillCreateCoolTime : 0.0f;
                           if (valueType == kTypeInt)
                               m->_counters.pillCoolTimeSpeedUpValue = value;
                           else if (valueType == kTypeProbability)
                               m->_counters.pillCoolTimeSpeedUpValue = ScaledByValue(coolTime, value);
                       });
        return;
    }
    // The count goes up with the reset; a reset alone would be overwritten by a shot landing
    // afterwards.
    ++EndCount(AttackEffect::PillCoolTime);
    _counters.pillCoolTimeSpeedUpValue = 0.0f;
}

}  // namespace tavor
