// The versus field's handling of what the players do to each other: the
// attacks and the regen lines, the guide of the coming lines, the hurry-up,
// both players' skills as they start, land, help and end, and the opponent's
// skill changes on the mini-map.
#include <string>
#include <utility>

#include "app/master/GlobalTable.h"
#include "app/player/SaturatingInt.h"
#include "engine/Debug.h"
#include "foundation/logging/CLog.h"
#include "proto/messages/MultiSkillMessages.h"
#include "skills/effects/PuxEffectManager.h"
#include "skills/manager/PuxSkillManager.h"
#include "versus/game/board/PuxmGameBoard.h"
#include "versus/game/board/PuxmGameBoardMiniMap.h"
#include "versus/game/field/PuxmGameField.h"
#include "versus/game/field/PuxmPanelPlay.h"

namespace tavor {

namespace {

using State = PuxmGameHud::CharacterState;
using EffectPos = PuxmGameHud::EffectPosType;

// The one `skilltarget` value that means the caster's own board; any other value is handled as a
// skill aimed at the other player.
constexpr std::int32_t kTargetMe = 1;

std::string WhoseBoard(int userIndex) { return userIndex == 0 ? "my board" : "the opponent's board"; }

// Index 0 is me and every other value comes out as ENEMY, so a -1 for an unknown user would pass
// as the opponent. Callers have to turn negative indexes away first.
MULTI_PLAYER_TYPE Side(int userIndex) { return userIndex == 0 ? MULTI_PLAYER_TYPE::PLAYER : MULTI_PLAYER_TYPE::ENEMY; }

// The gate for a whole new-line push: in any other state neither the cells nor the virus count of
// the push is taken.
bool TakesNewLines(GameState state) {
    return state == GameState::Play || state == GameState::Skill || state == GameState::Pause;
}

// Slots come off the wire as signed numbers and are cast to `std::size_t` to index
// `characterInfo`. A -1 would turn into a huge index, so this check has to come before the cast.
bool ValidSlot(std::int32_t slot) { return slot >= 0 && slot < CharacterSlotCount; }

// The default case serves four lines and more, but it would also catch 0 and negative counts;
// `PlayLineSound` keeps those out.
SOUND_GAME_PUXM LineSound(std::int32_t lines) {
    switch (lines) {
        case 1: return SOUND_GAME_PUXM::Add_BlockLine1;
        case 2: return SOUND_GAME_PUXM::Add_BlockLine2;
        case 3: return SOUND_GAME_PUXM::Add_BlockLine3;
        default: return SOUND_GAME_PUXM::Add_BlockLine4;
    }
}

// The sound of an opponent's skill as its shot leaves, by reward type.
std::optional<SOUND_GAME_PUX> IncomingSkillSound(std::int32_t rewardType) {
    // Reward types without a case here give no value, and the caller then plays nothing for that
    // row.
    switch (rewardType) {
        case 3004: return SOUND_GAME_PUX::Got_Skill_DrPanvo;
        case 3010: return SOUND_GAME_PUX::Got_Skill_KrelmotJr;
        case 3012: return SOUND_GAME_PUX::Got_Skill_Orsan;
        case 3013: return SOUND_GAME_PUX::Got_Skill_Pellis;
        default: return std::nullopt;
    }
}

}  // namespace

// Each handler goes through `Listen`, which holds the field by a reference it checks on every push
// and keeps the subscription id in `_listeners`. `Listen` uses the server door directly, so that
// door must be set before this runs.
void PuxmGameField::AddSkillListeners() {
    Listen<proto::MultiGameNewLineSigS>(
        [](PuxmGameField& f, const proto::MultiGameNewLineSigS& m) { f.OnNewLineSig_FromServer(m); });
    Listen<proto::newLinesGuideSigS>(
        [](PuxmGameField& f, const proto::newLinesGuideSigS& m) { f.OnNewLineGuideSig_FromServer(m); });
    // The alert's arrival is the whole message; its body isn't read.
    Listen<proto::MultiGameRegenMapAlertS>([](PuxmGameField& f, const auto&) { f.OnGameRegenMapAlert(); });
    Listen<proto::SkillActiveSigS>(
        [](PuxmGameField& f, const proto::SkillActiveSigS& m) { f.OnSkillActiveSig_FromServer(m); });
    Listen<proto::SkillSubSigS>([](PuxmGameField& f, const proto::SkillSubSigS& m) { f.OnSkillSubSig_FromServer(m); });
    Listen<proto::SkillEndSigS>([](PuxmGameField& f, const proto::SkillEndSigS& m) { f.OnSkillEndSig_FromServer(m); });
    Listen<proto::MultiGameSkillSigS>(
        [](PuxmGameField& f, const proto::MultiGameSkillSigS& m) { f.OnApplyEnemySkill_FromServer(m); });
    Listen<proto::MultiGameSkillSigS1_3_5>(
        [](PuxmGameField& f, const proto::MultiGameSkillSigS1_3_5& m) { f.OnApplyEnemySkill_FromServer1_3_5(m); });
    Listen<proto::MultiGameDebugSigS>(
        [](PuxmGameField& f, const proto::MultiGameDebugSigS& m) { f.OnDebugSig_FromServer(m); });
}

// ---- Helpers --------------------------------------------------------------------------------

float PuxmGameField::ShotDelay(int userIndex, int slot, bool skillShot) const {
    const GlobalPlayInfo* info = PlayInfo();
    // Both indexes are checked before they reach the arrays below. With 0 returned, a shot still
    // takes the trail time: 0 + 0.35 = 0.35 seconds until it lands.
    if (!Doors().table || !info || userIndex < 0 || userIndex > 1 || !ValidSlot(slot)) return 0.0f;
    const proto::CharacterCode code =
        info->User[static_cast<std::size_t>(userIndex)].characterInfo[static_cast<std::size_t>(slot)]
            .characterCode.Value();
    const CharacterSettingData row = Doors().table->GetCharacterSetting(code);
    return skillShot ? row.Skill_Shot_Effect_Delay : row.Attack_Shot_Effect_Delay;
}

engine::Vector3 PuxmGameField::EffectPos(int userIndex, PuxmGameHud::EffectPosType type) const {
    if (!Doors().hud) return {};
    // A side without a known position gives the zero vector, so a trail is still drawn, from or to
    // the origin.
    return Doors().hud->CharacterEffectPos(Side(userIndex), type).value_or(engine::Vector3{});
}

engine::Vector3 PuxmGameField::BoardPos(int userIndex) const {
    if (!Doors().hud) return {};
    return Doors().hud->BoardPosition(Side(userIndex)).value_or(engine::Vector3{});
}

// Shared by both directions of a skill shot: `side` is the player who is hit, not the one who
// cast. The sound plays even without a heads-up display.
void PuxmGameField::SkillShotHit(MULTI_PLAYER_TYPE side) {
    if (PuxmGameHud* hud = Doors().hud) {
        hud->ShakeBoard(side);
        // The hit pose is set only on an idle character, so that it doesn't cut off an attack or
        // skill motion still running.
        if (hud->IsCharacterIdle(side)) hud->SetCharacterState(side, State::HIT, true);
    }
    PlayVersus(SOUND_GAME_PUXM::Skill_Hit);
}

// The shot is counted before its task starts, so `ShotsInFlight` includes it as soon as this
// returns.
void PuxmGameField::LandShot(float seconds, std::function<void()> onLand) {
    ++_shotsInFlight;
    StartTask(LandShotAfter(seconds, std::move(onLand)));
}

// The callback is taken by value so that it lives in the coroutine's own frame during the wait; a
// reference would outlast the caller's object.
engine::Task PuxmGameField::LandShotAfter(float seconds, std::function<void()> onLand) {
    co_await engine::WaitForSeconds(seconds);
    // The count drops before the callback runs, so whatever the landing triggers sees only the
    // shots still under way.
    --_shotsInFlight;
    onLand();
}

void PuxmGameField::PlayVersus(SOUND_GAME_PUXM key) const {
    Doors().sounds.Effect(key);
}

void PuxmGameField::PlayLineSound(std::int32_t lines) const {
    // Zero lines must stay silent; without this check `LineSound` would answer with the four-line
    // sound.
    if (lines > 0) PlayVersus(LineSound(lines));
}

// ---- New lines ------------------------------------------------------------------------------

void PuxmGameField::OnNewLineSig_FromServer(const proto::MultiGameNewLineSigS& msg) {
    GlobalPlayInfo* info = PlayInfo();
    if (!info) return;
    // The receiver is the player whose board gets the lines, for regen lines and attacks alike; in
    // an attack the other player is the one who fired.
    const int receiver = info->GetUserIndex(msg.userno());
    if (receiver < 0) {
        CLog::WRN("versus field: new lines for user ", msg.userno(), ", who is neither player, dropped");
        return;
    }
    if (!TakesNewLines(info->gameState.Value())) return;
    // Only regen lines need cells. An attack without cells is meaningful and goes on: it is one
    // that was fended off.
    if (!msg.skillsig() && msg.newlines_size() == 0) {
        CLog::ERR("versus field: regen lines without cells, dropped");
        return;
    }
    UserData& user = info->User[static_cast<std::size_t>(receiver)];
    // The shown virus count rises on arrival, also for an attack whose cells land later. The
    // addition saturates, so a large count from the server stops at the limit instead of wrapping.
    user.displayVirusCount.SetValue(SaturatingAdd(user.displayVirusCount.Value(), msg.clientdisplayedviruscount()));

    PuxmGameBoard* board = puxmGameBoard();
    // The match's map decides the width, then my board; with neither it is 0, which the column
    // arithmetic further down has to guard against.
    const std::int32_t width = info->PuxMapData ? info->PuxMapData->width : (board ? board->gameLogic.Width() : 0);
    // The cells are copied out because an attack lands after this call, when the message may no
    // longer exist.
    std::vector<proto::BlockInfo> cells(msg.newlines().begin(), msg.newlines().end());
    const std::int32_t lines = NewLineCount(static_cast<std::int32_t>(cells.size()), width);

    // Regen lines go in at once, with no shot, no attack pose and no change to a gauge; this
    // branch returns before the attack part.
    if (!msg.skillsig()) {
        engine::Debug::Log("versus: " + std::to_string(lines) + " new lines on " + WhoseBoard(receiver));
        PlayLineSound(lines);
        const bool isAutoRegen = IsWallRegeneration(msg.newlines());
        if (receiver == 1) {
            if (PuxmGameBoardMiniMap* mini = enemyGameBoard.Get()) {
                google::protobuf::RepeatedPtrField<proto::BlockInfo> field(msg.newlines());
                mini->OnGameNewLineSig(field, isAutoRegen);
            }
            return;
        }
        if (board) {
            proto::GameNewLineSig sig;
            *sig.mutable_newlines() = msg.newlines();
            board->OnGameNewLineSig(sig, isAutoRegen);
        }
        // The width check also keeps the modulo below from dividing by zero.
        if (Doors().hud && width > 0) {
            for (std::size_t k = 0; k < cells.size(); ++k) {
                // The column comes from the cell's place in the push, not from its own position:
                // with a width of 8, the cell at k = 10 is in column 10 % 8 = 2. This relies on
                // the cells arriving row by row.
                if (cells[k].blocktype() == proto::BLOCK_TYPE_GIMMICK_WALL)
                    Doors().hud->RegenArrowMove(static_cast<std::int32_t>(k % static_cast<std::size_t>(width)));
            }
        }
        return;
    }

    // An attack, released by the other player's full gauge.
    const int attacker = 1 - receiver;
    if (Doors().hud) Doors().hud->SetCharacterState(Side(attacker), State::ATTACK_1, true);
    // The attacker's points are spent when the shot leaves, not when it lands, and also when the
    // attack is fended off.
    info->User[static_cast<std::size_t>(attacker)].attackPoint.SetValue(0);
    bool isDefense = false;
    if (cells.empty()) {
        // With this flag set the push ends here: the attacker's pose and the emptied gauge stand,
        // but no shot flies and no defense is shown. Without it, an empty attack still flies and
        // is met by the defense effect.
        if (msg.isregendefense()) return;
        isDefense = true;
    }
    const float wait = ShotDelay(receiver, 0, false);
    // The trail is only the picture. The landing below is timed separately, so the lines arrive
    // without an effect manager too.
    if (Doors().effects) {
        const engine::Sprite sprite = Doors().hud ? Doors().hud->AttackLineSprite(Side(attacker)) : engine::Sprite{};
        Doors().effects->ShowAttackShotTrail(lines, isDefense, EffectPos(attacker, EffectPos::ATTACK_START),
                                            EffectPos(receiver, EffectPos::SKILL_ACTIVE), wait, SKILL_TRAIL_DELAY,
                                            {}, 0.0f, sprite);
    }
    // The same wait and trail time that the effect was given, so that picture and lines meet: a
    // table delay of 0.5 lands the shot after 0.5 + 0.35 = 0.85 seconds.
    LandShot(wait + SKILL_TRAIL_DELAY,
             [alive = engine::Ref<PuxmGameField>(this), receiver, isDefense, lines, cells = std::move(cells)]() mutable {
                 // The scene can be torn down while the shot flies, so the field is looked up
                 // again here rather than held through `this`.
                 PuxmGameField* self = alive.Get();
                 if (!self) return;
                 if (!isDefense) {
                     self->LinesLanded(receiver, std::move(cells), lines);
                     return;
                 }
                 engine::Debug::Log("versus: attack fended off by " + WhoseBoard(receiver));
                 if (self->Doors().hud) self->Doors().hud->ShowDefenseEffect(Side(receiver));
                 // The defense animation belongs to my own panel; when the opponent defends, the
                 // effect above is all that shows.
                 if (receiver != 0) return;
                 if (auto* panel = dynamic_cast<PuxmPanelPlay*>(self->panelPlay.Get())) {
                     if (engine::GameObject* defense = panel->animDefense.Get()) {
                         // Switching off and on again makes a defense that follows closely on
                         // another start afresh, since the object may still be active from the
                         // last one.
                         defense->SetActive(false);
                         defense->SetActive(true);
                     }
                 }
             });
}

// Runs at the moment of landing, for attacks only, which is why both boards are told that this is
// no automatic regeneration. The cells are handed over by value and moved on.
void PuxmGameField::LinesLanded(int receiver, std::vector<proto::BlockInfo> cells, std::int32_t lines) {
    if (receiver == 0) {
        if (PuxmGameBoard* board = puxmGameBoard()) {
            proto::GameNewLineSig sig;
            for (proto::BlockInfo& cell : cells) *sig.add_newlines() = std::move(cell);
            board->OnGameNewLineSig(sig, false);
        }
    } else if (PuxmGameBoardMiniMap* mini = enemyGameBoard.Get()) {
        // The opponent's board takes them at the same moment of its own
        // clock; its reports of the push follow.
        google::protobuf::RepeatedPtrField<proto::BlockInfo> field;
        for (proto::BlockInfo& cell : cells) *field.Add() = std::move(cell);
        mini->OnGameNewLineSig(field, false);
    }
    engine::Debug::Log("versus: attack of " + std::to_string(lines) + " lines landed on " + WhoseBoard(receiver));
    const MULTI_PLAYER_TYPE side = Side(receiver);
    if (Doors().hud) Doors().hud->ShakeBoard(side);
    // Two sounds play together, the impact and the line count: 3 lines give Attack_Hit1 with
    // Add_BlockLine3, 5 lines give Attack_Hit2 with Add_BlockLine4.
    PlayVersus(lines < 4 ? SOUND_GAME_PUXM::Attack_Hit1 : SOUND_GAME_PUXM::Attack_Hit2);
    PlayLineSound(lines);
    if (Doors().hud && Doors().hud->IsCharacterIdle(side)) Doors().hud->SetCharacterState(side, State::HIT, receiver != 0);
}

void PuxmGameField::OnNewLineGuideSig_FromServer(const proto::newLinesGuideSigS& msg) {
    GlobalPlayInfo* info = PlayInfo();
    if (!info) return;
    const bool iAmAhead = info->GetUserIndex(msg.nowsuperiorityuserno()) == 0;
    // Each board is told whether its own player is ahead, hence the negated flag for the mini-map
    // in the next step.
    if (PuxmGameBoard* board = puxmGameBoard()) board->OnGameNewLineGuideSig(iAmAhead);
    if (PuxmGameBoardMiniMap* mini = enemyGameBoard.Get()) mini->OnGameNewLineGuideSig(!iAmAhead);
    const MULTI_PLAYER_TYPE behind = iAmAhead ? MULTI_PLAYER_TYPE::ENEMY : MULTI_PLAYER_TYPE::PLAYER;
    const MULTI_PLAYER_TYPE ahead = iAmAhead ? MULTI_PLAYER_TYPE::PLAYER : MULTI_PLAYER_TYPE::ENEMY;
    // The points empty with or without a gauge on the screen.
    info->User[static_cast<std::size_t>(behind)].attackPoint.SetValue(0);
    if (Doors().hud) {
        Doors().hud->AttackGaugeReset(behind);
        Doors().hud->SetCharacterState(ahead, State::JUMP, true);
        Doors().hud->SetCharacterState(behind, State::HIT, true);
    }
}

void PuxmGameField::OnGameRegenMapAlert() {
    engine::Debug::Log("versus: hurry-up");
    PlayVersus(SOUND_GAME_PUXM::Play_HurryUp);
    if (Doors().hud) Doors().hud->ShowHurryUp();
}

// ---- Skills ---------------------------------------------------------------------------------

void PuxmGameField::OnSkillActiveSig_FromServer(const proto::SkillActiveSigS& msg) {
    GlobalPlayInfo* info = PlayInfo();
    if (!info) return;
    const int user = info->GetUserIndex(msg.userno());
    // A push without rows is refused because the first row is read below for the log and for the
    // target. A refused push is not acknowledged.
    if (user < 0 || msg.skillbasedata_size() == 0 || !ValidSlot(msg.characterslot())) {
        CLog::ERR("versus field: skill activation of user ", msg.userno(), " slot ", msg.characterslot(), " with ",
                  msg.skillbasedata_size(), " rows dropped");
        return;
    }
    const std::int32_t slot = msg.characterslot();
    const proto::CharacterCode character =
        info->User[static_cast<std::size_t>(user)].characterInfo[static_cast<std::size_t>(slot)].characterCode.Value();
    const float wait = ShotDelay(user, slot, true);
    engine::Debug::Log(std::string(user == 0 ? "versus: my skill " : "versus: the opponent's skill ") +
                       std::to_string(msg.skillbasedata(0).rewardtype()));
    // Copied because the landing callbacks use the rows after the message's handler has returned.
    std::vector<proto::SkillBaseData> rows(msg.skillbasedata().begin(), msg.skillbasedata().end());
    PuxSkillManager* skills = Doors().skills;
    if (skills)
        for (const proto::SkillBaseData& row : rows) skills->ShowActiveSkillEffect_Immediately(user, true, character, row);
    // Shared rather than moved into the callback: `std::function` needs a copyable callable, and
    // copies of it then share one set of lines. The skill manager gets a plain pointer, kept valid
    // by the callback during the call.
    auto lineData = std::make_shared<proto::GameNewLineSig>();
    *lineData->mutable_newlines() = msg.newlines();
    // The first row decides the target for the whole push; the other rows are not asked.
    const bool aimsAtOwnBoard = rows.front().skilltarget() == kTargetMe;
    const MULTI_PLAYER_TYPE side = Side(user);
    const MULTI_PLAYER_TYPE other = Side(1 - user);
    // The motion plays for every accepted push, including one flagged as motion only; that flag
    // holds back just the shot and its landing.
    if (Doors().hud) Doors().hud->SetCharacterState(side, State::SKILL_MULTI_1, true);

    if (user == 1) {
        if (!aimsAtOwnBoard && !msg.onlyskillmotion()) {
            if (Doors().effects)
                Doors().effects->ShowSkillShotTrail(EffectPos(1, EffectPos::SKILL_START), BoardPos(0), wait,
                                                   SKILL_TRAIL_DELAY, {}, true);
            // These sounds go with the shot as it leaves, one for each row that has one; the sound
            // of the hit comes from `SkillShotHit` on landing.
            for (const proto::SkillBaseData& row : rows)
                if (auto sound = IncomingSkillSound(row.rewardtype())) Doors().sounds.Effect(*sound);
            LandShot(wait + SKILL_TRAIL_DELAY, [alive = engine::Ref<PuxmGameField>(this), user, character, rows,
                                                lineData, other] {
                PuxmGameField* self = alive.Get();
                if (!self) return;
                if (PuxSkillManager* m = self->Doors().skills)
                    for (const proto::SkillBaseData& row : rows) m->AttackedSkill(user, character, row, lineData.get());
                engine::Debug::Log("versus: the opponent's skill " + std::to_string(rows.front().rewardtype()) +
                                   " landed on my board");
                self->SkillShotHit(other);
            });
        }
    } else {
        ++info->mainSkillActiveCount;
        // The gauge takes the value the server sends instead of being zeroed here, so any
        // remainder the server grants is kept.
        info->User[0].characterInfo[0].sp.SetValue(msg.skillgauge());
        // A skill on my own board needs no shot, so its rows apply right away.
        if (aimsAtOwnBoard) {
            if (skills)
                for (const proto::SkillBaseData& row : rows) skills->UseCharacterSkill(user, character, row);
        } else if (!msg.onlyskillmotion()) {
            if (Doors().effects)
                Doors().effects->ShowSkillShotTrail(EffectPos(0, EffectPos::SKILL_START), BoardPos(1), wait,
                                                   SKILL_TRAIL_DELAY, {}, true);
            LandShot(wait + SKILL_TRAIL_DELAY, [alive = engine::Ref<PuxmGameField>(this), user, character, rows,
                                                lineData, other] {
                PuxmGameField* self = alive.Get();
                if (!self) return;
                self->SkillShotHit(other);
                if (PuxSkillManager* m = self->Doors().skills)
                    for (const proto::SkillBaseData& row : rows) m->AttackSkill(user, character, row, lineData.get());
            });
        }
    }
    // Sent on arrival for either player's skill, without waiting for a shot to land.
    // `SkillUsedAck` may yield nothing for the given rows, and then nothing is sent.
    if (auto ack = SkillUsedAck(msg.skillbasedata())) Send(*ack);
}

void PuxmGameField::OnSkillSubSig_FromServer(const proto::SkillSubSigS& msg) {
    GlobalPlayInfo* info = PlayInfo();
    if (!info || info->GetUserIndex(msg.userno()) != 0) return;
    if (!ValidSlot(msg.characterslot())) {
        CLog::WRN("versus field: assistant skill of slot ", msg.characterslot(), " ignored");
        return;
    }
    const proto::CharacterCode character =
        info->User[0].characterInfo[static_cast<std::size_t>(msg.characterslot())].characterCode.Value();
    // An empty slot has no skill to apply and no cut to show, but the push is still acknowledged
    // below.
    if (character != proto::CHARACTER_CODE_NONE) {
        if (Doors().skills) {
            const std::vector<proto::SkillBaseData> rows(msg.skillbasedata().begin(), msg.skillbasedata().end());
            const std::vector<proto::Position> positions(msg.pos().begin(), msg.pos().end());
            // The positions are passed as a pointer to a local vector, which is gone once this
            // block ends.
            Doors().skills->SetSubCharacterSkill(character, rows, &positions);
        }
        if (Doors().hud) Doors().hud->ShowSubStillCut(character);
    }
    if (auto ack = SkillUsedAck(msg.skillbasedata())) Send(*ack);
}

void PuxmGameField::OnSkillEndSig_FromServer(const proto::SkillEndSigS& msg) {
    GlobalPlayInfo* info = PlayInfo();
    if (!info || !Doors().skills) return;
    const int user = info->GetUserIndex(msg.userno());
    if (user < 0 || !ValidSlot(msg.characterslot())) {
        CLog::WRN("versus field: skill end of user ", msg.userno(), " slot ", msg.characterslot(), " ignored");
        return;
    }
    const proto::CharacterCode character =
        info->User[static_cast<std::size_t>(user)].characterInfo[static_cast<std::size_t>(msg.characterslot())]
            .characterCode.Value();
    // The character comes from the session's slot, not from the push, so the slot must still hold
    // the character that cast the skill.
    for (const proto::SkillBaseData& row : msg.skillbasedata()) Doors().skills->EndSkillAttack(character, Side(user), row);
}

void PuxmGameField::OnApplyEnemySkill_FromServer(const proto::MultiGameSkillSigS& msg) {
    PuxmGameBoardMiniMap* mini = enemyGameBoard.Get();
    if (!mini) return;
    // One block type and one status list apply to all the positions in this form of the message;
    // the newer form below carries them per cell.
    for (const proto::Position& pos : msg.pos())
        mini->SetBlock(Point(pos.posx(), pos.posy()), msg.blocktype(), msg.statusinfolist());
    // The texture is uploaded once after all the cells are set, not once per cell.
    mini->ApplyTexture();
}

void PuxmGameField::OnApplyEnemySkill_FromServer1_3_5(const proto::MultiGameSkillSigS1_3_5& msg) {
    PuxmGameBoardMiniMap* mini = enemyGameBoard.Get();
    if (!mini) return;
    auto draw = [mini](const proto::BlockInfo& cell) {
        mini->SetBlock(Point(cell.posx(), cell.posy()), cell.blocktype(), cell.statusinfolist(), cell.colortype1(),
                       proto::COLOR_TYPE_NONE, 1);
    };
    // The order matters for a cell named in both lists: one at (2, 3) is drawn first as added and
    // then overwritten by its entry in the after list, which is what remains.
    for (const proto::BlockInfo& cell : msg.addblocklist()) draw(cell);
    for (const proto::BlockInfo& cell : msg.afterblocklist()) draw(cell);
    mini->ApplyTexture();
}

void PuxmGameField::OnDebugSig_FromServer(const proto::MultiGameDebugSigS& msg) {
    GlobalPlayInfo* info = PlayInfo();
    // A signal that reports an error changes nothing, whatever its key.
    if (!info || msg.error() != proto::NONE) return;
    UserData& me = info->User[0];
    if (msg.sigkey() == "AttackFull") {
        me.attackPoint.SetValue(me.maxAttackPoint.Value());
    } else if (msg.sigkey() == "SkillFull") {
        // Only slot 0 is filled, the same slot whose gauge `OnSkillActiveSig_FromServer` sets from
        // the server's value.
        me.characterInfo[0].sp.SetValue(me.characterInfo[0].maxSp.Value());
    }
}

}  // namespace tavor
