/*
 * Works out the bonus amounts at the end of a game, shows them row by row and sends each one as a
 * trail into the score. ShowLastBonus resets the parts, fills _bonusScore and starts
 * CoStartLastBonus, which reads those amounts for both the rows and the trails. An amount reaches
 * the player's score only when its trail lands, or at once if no trail can fly. The sequence ends
 * by setting the game state to Result. Services come from outside, and those left unset are passed
 * over or replaced by defaults.
 */
#include "stage/result/PuxsGameLastBonus.h"

#include <memory>
#include <utility>

#include "app/player/SaturatingInt.h"
#include "board/game/PuxGameBoard.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "foundation/values/Truncate.h"
#include "stage/field/PuxsGameField.h"

namespace tavor {

namespace {

using BonusTypes = PuxsGameLastBonusList::BonusTypes;

// These numbers index both bonusList and _bonusScore. The loops from kSubRow1 to kItemRow rely on
// the assistant rows and the item row following one another.
constexpr int kPillRow = static_cast<int>(BonusTypes::REMAINING_PILL);
constexpr int kTimeRow = static_cast<int>(BonusTypes::REMAINING_TIME);
constexpr int kSubRow1 = static_cast<int>(BonusTypes::SUB_CHARACTER_1);
constexpr int kSubRow2 = static_cast<int>(BonusTypes::SUB_CHARACTER_2);
constexpr int kItemRow = static_cast<int>(BonusTypes::ITEM);
constexpr std::int32_t kPillPlayType = 2;

// The amount of one applied assistant skill; none for a skill that takes no
// row.
std::optional<std::int32_t> SubSkillScore(const gameproto::SkillBaseData& skill, double displayedScore,
                                          bool pillStage, std::int32_t remainingCount) {
    switch (skill.rewardtype()) {
        case proto::A_BONUS_SCORE_PERCENT:
            // A displayed score of 12000 with a reward value of 5 gives 600.
            return TruncateToInt32(displayedScore / 100.0 * skill.rewardvalue());
        case proto::A_BONUS_SCORE:
            return TruncateToInt32(skill.rewardvalue());
        case proto::A_BONUS_LASTBONUS:
            if (!pillStage) return std::nullopt;
            // The reward value is truncated before the multiplication: 7 remaining at 2.5 gives 7
            // * 2 = 14. The product is formed in 64 bits and clamped, so a large one cannot wrap.
            return ClampToInt32(std::int64_t{remainingCount} * TruncateToInt32(skill.rewardvalue()));
        default:
            return std::nullopt;
    }
}

bool Contains(const std::vector<proto::ItemCode>& items, proto::ItemCode code) {
    for (proto::ItemCode item : items) {
        if (item == code) return true;
    }
    return false;
}

}  // namespace

// Only the references to the parts are taken over. Services, the field, the amounts and the
// running tasks are not, so a copy needs its own SetServices and OnInit.
PuxsGameLastBonus::PuxsGameLastBonus(const PuxsGameLastBonus& other)
    : engine::Component(other),
      HookOwner(other),
      animLastBonus(other.animLastBonus),
      bonusList(other.bonusList),
      lastBonusGainEffect(other.lastBonusGainEffect),
      fireworkAni(other.fireworkAni),
      objFirework(other.objFirework) {}

void PuxsGameLastBonus::OnCopied(const engine::CopyMap& map) {
    animLastBonus = Remap(map, animLastBonus);
    RemapAll(map, bonusList);
    lastBonusGainEffect = Remap(map, lastBonusGainEffect);
    fireworkAni = Remap(map, fireworkAni);
    RemapAll(map, objFirework);
}

void PuxsGameLastBonus::SetServices(PuxsGameLastBonusServices services) {
    _services.emplace(std::move(services));
    // Rows already in the list get their services at once; InitRows hands them out again, which
    // covers rows added later.
    for (const auto& ref : bonusList) {
        if (PuxsGameLastBonusList* row = ref.Get()) row->SetServices(_services->list);
    }
}

const PuxsGameLastBonusServices& PuxsGameLastBonus::Services() const {
    static const PuxsGameLastBonusServices unset{.sounds = NoSounds(), .items = NoItems()};
    return _services ? *_services : unset;
}

// ---- Showing and hiding ----

void PuxsGameLastBonus::OnInit(PuxsGameField& gameField) {
    gameObject().SetActive(false);
    // The background is switched through its animator's own object, so it has to be hidden
    // separately from this component's object.
    SetBackgroundShown(false);
    _puxsGameField = engine::Ref<PuxsGameField>(&gameField);
    _bonusScore.fill({});
    InitRows();
}

void PuxsGameLastBonus::ShowLastBonus(bool isShow) {
    for (const auto& ref : objFirework) {
        if (engine::GameObject* obj = ref.Get()) obj->SetActive(false);
    }
    if (engine::GameObject* gain = lastBonusGainEffect.Get()) {
        gain->SetActive(false);
        // Asked at every show, so the effect follows a gain position that has moved; with no
        // answer it stays where it is.
        const std::optional<engine::Vector2> pos =
            Services().lastBonusGainEffectPos ? Services().lastBonusGainEffectPos() : std::nullopt;
        if (pos) {
            engine::Transform& t = gain->transform();
            // Only x and y change, and the depth is kept.
            t.localPosition = {pos->x, pos->y, t.localPosition.z};
            if (auto* rect = gain->GetComponent<engine::RectTransform>()) rect->anchoredPosition = *pos;
        }
    }
    if (!isShow) {
        gameObject().SetActive(false);
        SetBackgroundShown(false);
        return;
    }
    _isShowRemainingTrail.fill(false);
    gameObject().SetActive(true);
    // ComputeBonusScore writes only the assistant rows it has a skill for, so without this an
    // amount from an earlier show would come up again.
    _bonusScore.fill({});
    InitRows();

    const MapInfo* map = Services().playInfo ? Services().playInfo->PuxMapData.get() : nullptr;
    // Without a map or play info the time row is used.
    const int limitRow = map && map->rule.playType == kPillPlayType ? kPillRow : kTimeRow;
    // Done before the sequence starts, so percentages are taken from the score as it stood before
    // any trail added to it.
    ComputeBonusScore(limitRow);

    // Two sequences running together would both launch trails and count the same amounts twice.
    StopTask(_coStartLastBonus);
    _coStartLastBonus = StartTask(CoStartLastBonus(limitRow));
}

bool PuxsGameLastBonus::IsRunning() const { return engine::Engine::Instance().tasks().IsRunning(_coStartLastBonus); }

// ---- Amounts ----

void PuxsGameLastBonus::ComputeBonusScore(int limitRow) {
    const LastBonusRemaining remaining = Remaining();
    if (PuxsGameLastBonusList* row = Row(limitRow)) {
        row->SetCount(static_cast<BonusTypes>(limitRow), remaining.pillOrTimeCount);
    }
    _bonusScore[static_cast<std::size_t>(limitRow)] = {limitRow, remaining.remainingBonusScore};

    // Taken once, so the skills and the item bonus all work from the same score.
    const double displayed = Services().playInfo ? Services().playInfo->User[0].score.Value() : 0.0;
    const bool pillStage = limitRow == kPillRow;
    int next = kSubRow1;
    if (Services().subSkillApplyData) {
        for (const PuxSkillManager::SkillInfo& info : Services().subSkillApplyData()) {
            const std::optional<std::int32_t> score =
                SubSkillScore(info.skillData, displayed, pillStage, remaining.pillOrTimeCount);
            // A skill without an amount uses up no row: with results none, 600 and 50, the rows
            // hold 600 and 50. An amount of 0 does take a row, though the sequence later passes
            // over it.
            if (!score) continue;
            _bonusScore[static_cast<std::size_t>(next)] = {static_cast<std::int32_t>(info.characterCode), *score};
            // There are two assistant rows, so the skills after the second amount are ignored and
            // the item row is never overwritten.
            if (++next > kSubRow2) break;
        }
    }

    std::int32_t item = 0;
    if (Services().playInfo) {
        const GlobalPlayInfo& play = *Services().playInfo;
        // The applied item gives a tenth, rounded down, and the random box adds its own
        // percentage. At a score of 12345 with an applied value of 20 that is 1234 + 2469 = 3703.
        if (Contains(play.inGameApplyItem, proto::ITEM_CODE_BONUS_SCORE)) item = TruncateToInt32(displayed) / 10;
        if (play.randomBoxItem.itemid() == proto::ITEM_CODE_BONUS_SCORE) {
            item = SaturatingAdd(item, TruncateToInt32(displayed * play.randomBoxItem.appliedvalue() / 100.0));
        }
    }
    _bonusScore[static_cast<std::size_t>(kItemRow)] = {0, item};
}

LastBonusRemaining PuxsGameLastBonus::Remaining() const {
    // A supplied service takes precedence over the field's board, so the amounts can be had
    // without one.
    if (Services().remaining) return Services().remaining();
    const PuxsGameField* field = _puxsGameField.Get();
    const PuxGameBoard* board = field ? field->GameBoard() : nullptr;
    if (!board) return {};
    return {board->GetPillOrTimeCount(), board->GetRemainingBonusScore()};
}

// ---- The sequence ----

engine::Task PuxsGameLastBonus::CoStartLastBonus(int limitRow) {
    SetBackgroundShown(true);
    // The fireworks sound waits on its own timer beside the rows; stopping the earlier task keeps
    // a replay from sounding twice.
    StopTask(_coFireworkSounds);
    _coFireworkSounds = StartTask(CoFireworkSounds());
    InitRows();
    PlaySound(SOUND_GAME_PUXS::Result_LastBonus_Start);
    // The first row waits for the background's start clip to end; without that clip the wait is 0
    // seconds.
    co_await engine::WaitForSeconds(StartClipSeconds());

    // The limit row shows even at 0; the other rows only with an amount.
    ShowRow(limitRow, -1);
    co_await engine::WaitForSeconds(kRowWait);
    for (int row = kSubRow1; row <= kItemRow; ++row) {
        const BonusInfo& info = _bonusScore[static_cast<std::size_t>(row)];
        // Skipped before the wait, so empty rows leave no gap in the rhythm.
        if (info.score == 0) continue;
        // Assistant rows pass their character code as the icon index, while the item row passes
        // the bonus item's code because its stored type is just 0.
        ShowRow(row, row == kItemRow ? static_cast<std::int32_t>(proto::ITEM_CODE_BONUS_SCORE) : info.type);
        co_await engine::WaitForSeconds(kRowWait);
    }
    co_await engine::WaitForSeconds(kBeforeTrailsWait);

    // Read when each trail is launched, so it uses the panel's position at that moment. A row
    // without a panel starts from the origin, shifted by kTrailStartRight.
    auto startPoint = [this](int row) {
        const PuxsGameLastBonusList* list = Row(row);
        const engine::Transform* panel = list ? list->trPanel.Get() : nullptr;
        engine::Vector3 p = panel ? panel->position() : engine::Vector3{};
        p.x += kTrailStartRight;
        return p;
    };
    // The limit row sends its trail even for an amount of 0, matching its row, which is also shown
    // at 0.
    ShowLastBonusTrail(kFirstTrailDelay, startPoint(limitRow), _bonusScore[static_cast<std::size_t>(limitRow)].score);
    co_await engine::WaitForSeconds(kTrailWait);
    for (int row = kSubRow1; row <= kItemRow; ++row) {
        const std::int32_t amount = _bonusScore[static_cast<std::size_t>(row)].score;
        if (amount == 0) continue;
        ShowLastBonusTrail(0.0f, startPoint(row), amount);
        co_await engine::WaitForSeconds(kTrailWait);
    }

    PlaySound(SOUND_GAME_PUXS::Result_Score_Loop, SOUND_DATA_TYPE::EffectLoop, SOUND_PLAY_TYPE::Loop);
    co_await engine::WaitForSeconds(kScoreLoopWait);

    // Cancelled before the sounds are stopped, so a fireworks sound still waiting cannot start
    // afterwards.
    StopTask(_coFireworkSounds);
    StopSounds();
    // Has to come after StopSounds, which stops one-shot effects as well as the loop and would cut
    // this one off.
    PlaySound(SOUND_GAME_PUXS::Result_Score_End);
    co_await engine::WaitForSeconds(kScoreEndWait);

    if (Services().playInfo) Services().playInfo->SetGameState(GameState::Result);
    SetBackgroundShown(false);
}

engine::Task PuxsGameLastBonus::CoFireworkSounds() {
    co_await engine::WaitForSeconds(kFireworkSoundWait);
    PlaySound(SOUND_GAME_PUXS::Result_Bonus_Fireworks_Start);
}

engine::Task PuxsGameLastBonus::CoLastBonusSkip() {
    // Closes in the same order as the full sequence: sounds off, end sound, wait, Result state,
    // background off. It launches no trails and adds no amounts itself.
    StopSounds();
    PlaySound(SOUND_GAME_PUXS::Result_Score_End);
    co_await engine::WaitForSeconds(kSkipWait);
    if (Services().playInfo) Services().playInfo->SetGameState(GameState::Result);
    SetBackgroundShown(false);
}

void PuxsGameLastBonus::ShowRow(int row, std::int32_t iconIdx) {
    PuxsGameLastBonusList* list = Row(row);
    if (list) {
        list->SetData(static_cast<BonusTypes>(row), _bonusScore[static_cast<std::size_t>(row)].score, iconIdx);
        list->Show();
    }
    // Marked even when the row's widget is missing; ShowLastBonus clears the marks for the next
    // show.
    _isShowRemainingTrail[static_cast<std::size_t>(row)] = true;
}

// ---- Trails ----

void PuxsGameLastBonus::ShowLastBonusTrail(float startDelay, engine::Vector3 start, std::int32_t amount) {
    PlaySound(SOUND_GAME_PUXS::Result_Bonus_Trail);
    const engine::GameObject* gain = lastBonusGainEffect.Get();
    const engine::Vector3 end = gain ? gain->transform().position() : engine::Vector3{};
    // Whatever the door does with it, the amount counts once.
    auto landed = std::make_shared<bool>(false);
    // The closure may be copied and called late. The shared flag is common to all copies, and the
    // reference, unlike a plain this, can be tested for a component that has gone.
    auto land = [ref = engine::Ref<PuxsGameLastBonus>(this), landed, amount] {
        if (*landed) return;
        *landed = true;
        if (PuxsGameLastBonus* self = ref.Get()) self->OnTrailLanded(amount);
    };
    const bool flying =
        Services().showLastBonusTrail && Services().showLastBonusTrail(start, end, startDelay, kTrailSeconds, land);
    // With no service, or one that declines, the amount is added at once and startDelay has no
    // effect.
    if (!flying) land();
}

void PuxsGameLastBonus::OnTrailLanded(std::int32_t amount) {
    if (engine::GameObject* gain = lastBonusGainEffect.Get()) {
        // Switching off and on enables the effect afresh for each landing, even if the last one
        // left it active.
        gain->SetActive(false);
        gain->SetActive(true);
    }
    if (!Services().playInfo) return;
    engine::ReactiveProperty<float>& score = Services().playInfo->User[0].score;
    score.SetValue(score.Value() + static_cast<float>(amount));
}

// ---- Parts ----

PuxsGameLastBonusList* PuxsGameLastBonus::Row(int row) const {
    // A list shorter than kRows is allowed: the missing rows yield null, and their amounts still
    // count.
    if (row < 0 || static_cast<std::size_t>(row) >= bonusList.size()) return nullptr;
    return bonusList[static_cast<std::size_t>(row)].Get();
}

void PuxsGameLastBonus::InitRows() {
    for (const auto& ref : bonusList) {
        if (PuxsGameLastBonusList* row = ref.Get()) {
            // Services go in before Init so that a row has them when it resets itself.
            row->SetServices(Services().list);
            row->Init();
        }
    }
}

void PuxsGameLastBonus::SetBackgroundShown(bool shown) {
    if (engine::Animator* anim = animLastBonus.Get()) anim->gameObject().SetActive(shown);
}

double PuxsGameLastBonus::StartClipSeconds() const {
    const engine::Animator* anim = animLastBonus.Get();
    const engine::AnimatorController* controller = anim ? anim->runtimeAnimatorController() : nullptr;
    // Looked up by name at run time, so a different clip length in the scene changes the wait
    // without a change here.
    const engine::AnimationClip* clip = controller ? controller->FindClip(kStartClip) : nullptr;
    return clip ? clip->length : 0.0;
}

void PuxsGameLastBonus::PlaySound(SOUND_GAME_PUXS key, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) const {
    Services().sounds.Play(key, type, play);
}

void PuxsGameLastBonus::StopSounds() const {
    Services().sounds.Stop(SOUND_DATA_TYPE::EffectLoop);
    Services().sounds.Stop(SOUND_DATA_TYPE::Effect);
}

}  // namespace tavor
