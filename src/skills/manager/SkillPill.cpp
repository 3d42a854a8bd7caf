// Pill, time and score skills: 1015 adds capsules or time when its icon
// lands on the play-limit display; 1034 adds score with the score gauge
// drawn above the cut-in.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "app/play/GlobalPlayInfo.h"
#include "assets/resources/AssetSource.h"
#include "assets/resources/CharacterAssetNames.h"
#include "engine/ui/Canvas.h"
#include "skills/manager/PuxSkillManager.h"
#include "skills/manager/PuxSkillShared.h"

namespace tavor {

namespace {

using skill_shared::kPlayTypeTime;
using skill_shared::kPlayTypeCapsules;
// Flight time in seconds of the trail that carries the icon to the play-limit display.
constexpr float kTrailAnimTime = 0.25f;
constexpr float kScoreGaugeRaised = 2.5f;
constexpr int kScoreGaugeSortingOrder = 50;
constexpr int kIconLoadAttempts = 3;

// Null for a play type other than capsules or time, and PreloadSkillIcon then starts no load.
const char* IconTag(std::int32_t playType) {
    return playType == kPlayTypeCapsules ? "_Skill_Pill" : playType == kPlayTypeTime ? "_Skill_Time" : nullptr;
}

}  // namespace

// Starts the load as its own task and returns without waiting for it. The early return depends on
// _sprSkillIconLoaded, which is set just when a real sprite came, so a load that failed is tried
// again on the next use.
void PuxSkillManager::PreloadSkillIcon(proto::CharacterCode character) {
    const MapInfo* map = PlayInfo() ? PlayInfo()->PuxMapData.get() : nullptr;
    if (!map || _sprSkillIconLoaded) return;
    const char* tag = IconTag(map->rule.playType);
    if (!tag) return;
    engine::Ref<PuxSkillManager> self(this);
    StartTask(OnLoadSkillSprite(character, tag, [self](engine::Sprite sprite) {
        // The load can end frames later, so the manager is looked up again before its fields are
        // written.
        PuxSkillManager* m = self.Get();
        if (!m) return;
        m->_sprSkillIcon = sprite;
        m->_sprSkillIconLoaded = static_cast<bool>(sprite);
        // Set when a load has ended, with or without a sprite; _sprSkillIconLoaded tells the two
        // apart. AddPillOrTime uses it to decide whether to give the load a frame.
        m->_preloadSkillIcon = true;
    }));
}

// The code and tag are taken by value because the coroutine still needs them after it suspends. A
// run that reaches its end calls callBack once, with an empty sprite if no request could be made.
engine::Task PuxSkillManager::OnLoadSkillSprite(proto::CharacterCode code, std::string tag,
                                                std::function<void(engine::Sprite)> callBack) {
    const std::string bundle = "character." + CharacterMemberNameLower(code);
    const std::string asset = CharacterMemberName(code) + tag;
    // Another attempt follows only when no request was made, one frame later. A request that was
    // made ends the loop whatever it delivers, so an empty sprite from it is passed on and not
    // retried.
    for (int attempt = 0; attempt < kIconLoadAttempts; ++attempt) {
        if (attempt > 0) co_await engine::NextFrame();
        std::unique_ptr<AssetRequest> request = Assets().LoadAssetAsync(AssetKind::Sprite, asset, bundle);
        if (!request) continue;
        co_await WaitForAsset(*request);
        if (callBack) callBack(request->AssetAs<engine::Sprite>());
        co_return;
    }
    if (callBack) callBack(engine::Sprite{});
}

// Builds the reward as a callback first, then plays the sound, waits and hands the callback to the
// trail. The icon load gets at most one frame here before the method goes on.
engine::Task PuxSkillManager::AddPillOrTime(proto::CharacterCode character, gameproto::SkillBaseData skillData,
                                            float waitTime) {
    PreloadSkillIcon(character);
    if (!_preloadSkillIcon) co_await engine::NextFrame();

    const MapInfo* map = PlayInfo() ? PlayInfo()->PuxMapData.get() : nullptr;
    const std::int32_t playType = map ? map->rule.playType : 0;
    engine::Vector2 target{};
    std::function<void()> onArrive;
    engine::Ref<PuxSkillManager> self(this);
    // The amount lands with the icon; a manager gone by then adds nothing.
    if (playType == kPlayTypeCapsules) {
        const std::int32_t capsules = SkillCount(skillData.rewardvalue());
        onArrive = [self, capsules] {
            PuxSkillManager* m = self.Get();
            GlobalPlayInfo* info = m ? m->PlayInfo() : nullptr;
            if (!info) return;
            auto& limit = info->User[0].moveCountLimit;
            // Summed in 64 bits so the clamp sees the true total: a limit of 2147483640 plus 10
            // gives 2147483650 and is stored as 2147483647 instead of wrapping round to a negative
            // number.
            const std::int64_t sum = static_cast<std::int64_t>(limit.Value()) + capsules;
            limit.SetValue(static_cast<std::int32_t>(
                std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max())));
        };
    } else if (playType == kPlayTypeTime) {
        // Cut to whole seconds before the change to milliseconds: 7.9 seconds gives 7, then 7000.
        const auto milliseconds = static_cast<std::int64_t>(std::trunc(SkillSeconds(skillData.rewardtime()))) * 1000;
        onArrive = [self, milliseconds] {
            PuxSkillManager* m = self.Get();
            if (GlobalPlayInfo* info = m ? m->PlayInfo() : nullptr) info->AddGameTime(milliseconds);
        };
    }
    if (playType == kPlayTypeCapsules || playType == kPlayTypeTime) {
        if (S().effects) {
            // Without a target from the effects, the trail keeps the zero vector as its end point.
            if (auto at = S().effects->PlayLimitTarget(playType == kPlayTypeTime)) target = *at;
        }
    }

    PlaySkillSound();
    co_await WaitTime(waitTime);

    if (S().effects) {
        // Takes the sprite as it stands after the wait, so an icon that loaded meanwhile is still
        // used.
        S().effects->ShowAddPillOrTimeTrail({}, target, 0.0f, kTrailAnimTime, _sprSkillIcon,
                                                  std::move(onArrive));
    } else if (onArrive) {
        // With no effects there is no trail to land, so the amount is added at once.
        onArrive();
    }
}

engine::Task PuxSkillManager::AddScore(proto::CharacterCode character, std::int32_t, std::int32_t score,
                                       float fxBgWaitTime) {
    // Stored before the waits because OnGaugeComplete reads it when the gauge fills; if several
    // characters used the skill, the latest one is shown.
    characterCodeUsingAddScoreSkill = character;
    const MapInfo* map = PlayInfo() ? PlayInfo()->PuxMapData.get() : nullptr;
    const bool stage = map && (map->mapType == proto::GAME_MAP_TYPE_STAGE || map->IsEventStage());
    engine::Ref<engine::Canvas> gaugeCanvas;
    // Only the gauge work depends on this test; the score further down is added on other maps too.
    if (stage && S().effects && S().effects->HasScoreBoard()) {
        // One listener per game: each completion shows the effect once
        // however often the skill was used.
        if (_scoreGaugeListener.IsDisposed()) {
            engine::Ref<PuxSkillManager> self(this);
            _scoreGaugeListener = S().effects->ListenScoreGaugeFinished([self](engine::Vector2 gaugePos) {
                if (PuxSkillManager* m = self.Get()) m->OnGaugeComplete(gaugePos);
            });
        }
        if (engine::Canvas* canvas = S().effects->ScoreGaugeCanvas()) {
            canvas->overrideSorting = true;
            canvas->sortingOrder = kScoreGaugeSortingOrder;
            // Held as a reference that can be tested, since the canvas may be gone after the two
            // waits below.
            gaugeCanvas = engine::Ref<engine::Canvas>(canvas);
        }
    }
    co_await WaitTime(fxBgWaitTime);
    // Read again after the wait, so a game that has ended meanwhile gets no score.
    if (GlobalPlayInfo* info = PlayInfo()) {
        auto& userScore = info->User[0].score;
        userScore.SetValue(userScore.Value() + static_cast<float>(score));
    }
    // Keeps the gauge raised for 2.5 seconds after the score is added, then gives up the sorting
    // override.
    co_await engine::WaitForSeconds(kScoreGaugeRaised);
    if (engine::Canvas* canvas = gaugeCanvas.Get()) canvas->overrideSorting = false;
}

void PuxSkillManager::OnGaugeComplete(engine::Vector2 gaugePos) {
    if (S().effects)
        S().effects->ShowSkillEffect(gaugePos, 1034, characterCodeUsingAddScoreSkill, 1.0f, 0, true);
}

}  // namespace tavor
