/*
 * Drives one row of the last bonus, from hidden to counted down. Init must run first, because it
 * finds the animation that the count-down plays and waits on; SetCount or SetData then fills the
 * texts and records the row kind that later picks the sound, icon and bonus map. Show only reveals
 * the row, while ShowPlayType also starts a task on the limit rows that eats the stored count unit
 * by unit and raises the end flag when it finishes.
 */
#include "stage/result/PuxsGameLastBonusList.h"

#include <string>

#include "app/player/SaturatingInt.h"
#include "assets/text/NumberExtensions.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "proto/rules/GameRuleConstants.h"

namespace tavor {

namespace {

using BonusTypes = PuxsGameLastBonusList::BonusTypes;

// A missing animation or state is skipped, so a row without the clip still counts, only without
// the speed change.
void SetStateSpeed(engine::Animation* animation, std::string_view state, float speed) {
    if (!animation) return;
    if (engine::AnimationState* s = animation->GetState(state)) s->speed = speed;
}

bool IsLimitRow(BonusTypes type) { return type == BonusTypes::REMAINING_PILL || type == BonusTypes::REMAINING_TIME; }

}  // namespace

// The services travel with the copy, but the animation, kind, count and task start at their
// defaults, so a copied row needs Init and its data again before it is shown.
PuxsGameLastBonusList::PuxsGameLastBonusList(const PuxsGameLastBonusList& other)
    : engine::Component(other),
      iconImg(other.iconImg),
      scoreText(other.scoreText),
      countText(other.countText),
      trPanel(other.trPanel),
      _services(other._services) {}

void PuxsGameLastBonusList::OnCopied(const engine::CopyMap& map) {
    iconImg = Remap(map, iconImg);
    scoreText = Remap(map, scoreText);
    countText = Remap(map, countText);
    trPanel = Remap(map, trPanel);
}

void PuxsGameLastBonusList::Init() {
    _animation = engine::Ref<engine::Animation>(GetComponent<engine::Animation>());
    gameObject().SetActive(false);
    _isEnd = false;
}

// The count stored here is what the count-down consumes, so this must run before ShowPlayType;
// with 0 the count-down ends without scoring.
void PuxsGameLastBonusList::SetCount(BonusTypes type, std::int32_t count) {
    _type = type;
    _remaingCount = count;
    if (engine::Text* text = countText.Get()) text->text = std::to_string(count);
    if (engine::Text* text = scoreText.Get()) text->text = "0";
}

// The kind is stored before the icon is chosen because SetIcon switches on it. The limit rows
// never get an icon here, whatever iconIdx says.
void PuxsGameLastBonusList::SetData(BonusTypes type, std::int32_t score, std::int32_t iconIdx) {
    _type = type;
    if (static_cast<std::int32_t>(type) > static_cast<std::int32_t>(BonusTypes::REMAINING_TIME) && iconIdx != -1) {
        SetIcon(iconIdx);
    }
    if (engine::Text* text = scoreText.Get()) text->text = NumberExtensions::ToLocalizedString(score);
}

void PuxsGameLastBonusList::SetIcon(std::int32_t iconIdx) {
    engine::Image* image = iconImg.Get();
    if (!image) return;
    // Holds the reference rather than the raw image, since the loader may answer after the image
    // is gone; Get is asked again at that moment.
    auto setLater = [ref = iconImg](engine::Sprite sprite) {
        if (engine::Image* img = ref.Get()) img->sprite = std::move(sprite);
    };
    switch (_type) {
        case BonusTypes::SUB_CHARACTER_1:
        case BonusTypes::SUB_CHARACTER_2:
            if (_services && _services->profileThumbnailIcon) _services->profileThumbnailIcon(iconIdx, setLater);
            return;
        case BonusTypes::ITEM: {
            if (_services) image->sprite = _services->items.Icon(static_cast<proto::ItemCode>(iconIdx));
            if (auto* rect = image->GetComponent<engine::RectTransform>()) {
                rect->sizeDelta = {kItemIconSize, kItemIconSize};
            }
            if (engine::Transform* parent = image->transform().parent()) parent->localScale = {1.0f, 1.0f, 1.0f};
            return;
        }
        default:
            if (_services && _services->characterSkillIcon) _services->characterSkillIcon(iconIdx, setLater);
            return;
    }
}

void PuxsGameLastBonusList::Show() {
    gameObject().SetActive(true);
    PlaySound(IsLimitRow(_type) ? SOUND_GAME_PUXS::Result_Bonus_Main : SOUND_GAME_PUXS::Result_Bonus_Sub);
}

void PuxsGameLastBonusList::ShowPlayType(engine::Animation* fireworkAni) {
    Show();
    if (!IsLimitRow(_type)) return;
    // Ends a count-down still running, so that two tasks never decrement the same count.
    StopTask(_coBonusListCount);
    _coBonusListCount = StartTask(CoBonusListCount(engine::Ref<engine::Animation>(fireworkAni)));
}

bool PuxsGameLastBonusList::IsCounting() const {
    return engine::Engine::Instance().tasks().IsRunning(_coBonusListCount);
}

// n is the 1-based position of the unit in the count-down, not the units left. Without a score
// table every unit is worth 0, and the count still runs to its end.
std::int32_t PuxsGameLastBonusList::UnitValue(std::int32_t n) const {
    const proto::DrQuilloBaseData::Score* table =
        _services && _services->scoreTable ? _services->scoreTable() : nullptr;
    if (!table) return 0;
    const bool pills = _type == BonusTypes::REMAINING_PILL;
    return OverflowValue(pills ? table->lastcapsulebonusmap() : table->lastsecondbonusmap(), n);
}

engine::Task PuxsGameLastBonusList::CoBonusListCount(engine::Ref<engine::Animation> fireworkAni) {
    if (engine::Text* text = scoreText.Get()) text->text = "0";
    auto animationPlays = [ref = _animation] {
        const engine::Animation* a = ref.Get();
        return a != nullptr && a->isPlaying();
    };
    {
        // Lets a clip that is already playing finish, since Play on the count clip would cut it
        // off.
        auto wait = engine::WaitWhile(animationPlays);
        co_await wait;
    }
    std::int32_t score = 0;
    const std::int32_t max = _remaingCount;
    const std::string_view countAni = _countAniName[_type == BonusTypes::REMAINING_PILL ? 0 : 1];
    SetStateSpeed(_animation.Get(), countAni, kCountSpeed);
    if (engine::Animation* firework = fireworkAni.Get()) {
        if (const engine::AnimationClip* clip = firework->clip()) SetStateSpeed(firework, clip->name, kFireworkSpeed);
        firework->Play();
        PlaySound(SOUND_GAME_PUXS::Result_Bonus_Fireworks_End);
    }
    std::int32_t slow = 0;
    while (_remaingCount >= 1) {
        // Units 1 to 7 play at 1.3 and the switch to 4.0 happens once, at the eighth; with 10
        // units, the last three run fast.
        if (++slow == LIMIT_SLOW_COUNT) SetStateSpeed(_animation.Get(), countAni, kCountFastSpeed);
        if (engine::Animation* animation = _animation.Get()) animation->Play(countAni);
        --_remaingCount;
        // The count was lowered just before, so with max 3 the three passes ask for units 1, 2 and
        // 3. The sum saturates instead of wrapping.
        score = SaturatingAdd(score, UnitValue(max - _remaingCount));
        if (engine::Text* text = countText.Get()) text->text = std::to_string(_remaingCount);
        if (engine::Text* text = scoreText.Get()) text->text = NumberExtensions::ToLocalizedString(score);
        PlaySound(SOUND_GAME_PUXS::Result_Bonus_Score);
        auto wait = engine::WaitWhile(animationPlays);
        co_await wait;
    }
    if (engine::Animation* firework = fireworkAni.Get()) firework->Stop();
    // Set only when the loop has run out, also for a count of 0; a task stopped early leaves it
    // false.
    _isEnd = true;
}

void PuxsGameLastBonusList::PlaySound(SOUND_GAME_PUXS key) const {
    if (_services) _services->sounds.Play(key, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
}

}  // namespace tavor
