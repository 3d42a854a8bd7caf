#include "stage/score/PuxsGameScoreGauge.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace tavor {

PuxsGameScoreGauge::PuxsGameScoreGauge(const PuxsGameScoreGauge& other)
    : engine::Component(other),
      HookOwner(other),
      OnFinished(other.OnFinished),
      imgGauge(other.imgGauge),
      scoreGaugePoint(other.scoreGaugePoint) {}

void PuxsGameScoreGauge::OnCopied(const engine::CopyMap& map) {
    imgGauge = Remap(map, imgGauge);
    RemapAll(map, scoreGaugePoint);
}

std::int32_t PuxsGameScoreGauge::MaxScoreOf(const std::vector<std::int32_t>& goalScore) {
    if (goalScore.empty()) return 0;
    const float product = static_cast<float>(goalScore.back()) * MaxScoreRate;
    return static_cast<std::int32_t>(product);
}

const PuxsGameScoreGaugeServices& PuxsGameScoreGauge::S() const {
    static const PuxsGameScoreGaugeServices unset{.sounds = NoSounds()};
    return _services ? *_services : unset;
}

const MapInfo* PuxsGameScoreGauge::Map() const {
    return S().playInfo ? S().playInfo->PuxMapData.get() : nullptr;
}

float PuxsGameScoreGauge::PlayScoreValue() const {
    return S().playInfo ? S().playInfo->User[0].score.Value() : 0.0f;
}

bool PuxsGameScoreGauge::CanShow() const {
    return Map() != nullptr && maxScore > 0 && gameObject().activeInHierarchy();
}

void PuxsGameScoreGauge::SetFill(float fill) {
    // The image's own clamp, so a restart continues from what is shown.
    _fill = fill >= 0.0f ? std::min(fill, 1.0f) : 0.0f;
    if (engine::Image* img = imgGauge.Get()) img->SetFillAmount(_fill);
}

void PuxsGameScoreGauge::StopAnimation() {
    if (scoreAniEnumerator.valid()) StopTask(scoreAniEnumerator);
    scoreAniEnumerator = {};
}

PuxsGameScoreGaugePoint* PuxsGameScoreGauge::Point(std::int32_t i) const {
    if (i < 0 || i >= _pointCount) return nullptr;
    return scoreGaugePoint[static_cast<std::size_t>(i)].Get();
}

void PuxsGameScoreGauge::SetGaugeLength(float length) {
    if (!_rect) _rect = engine::Ref<engine::RectTransform>(gameObject().GetComponent<engine::RectTransform>());
    if (engine::RectTransform* rt = _rect.Get()) rt->sizeDelta.x = length;
    for (const auto& ref : scoreGaugePoint) {
        PuxsGameScoreGaugePoint* point = ref.Get();
        if (!point) continue;
        const engine::Vector2 origin = point->Origin();
        if (engine::RectTransform* rt = point->RectTransform()) {
            rt->anchoredPosition = {length / DefaultGaugeLength * origin.x, origin.y};
            rt->sizeDelta.x = length;
        }
    }
}

void PuxsGameScoreGauge::OnInit(float gaugeLength) {
    SetGaugeLength(gaugeLength);
    SetFill(0.0f);
    achieveCount = 0;
    _pointCount = 0;
    maxScore = 0;
    // An animation of the previous play must not run on into this one.
    StopAnimation();
    const MapInfo* map = Map();
    if (!map) return;
    for (const auto& ref : scoreGaugePoint) {
        if (PuxsGameScoreGaugePoint* point = ref.Get()) point->Hide();
    }
    const std::vector<std::int32_t>& goals = map->rule.goalScore;
    maxScore = MaxScoreOf(goals);
    if (goals.empty()) return;
    _pointCount = static_cast<std::int32_t>(std::min(scoreGaugePoint.size(), goals.size()));
    for (std::int32_t i = 0; i < _pointCount; ++i) {
        PuxsGameScoreGaugePoint* point = scoreGaugePoint[static_cast<std::size_t>(i)].Get();
        if (!point) continue;
        // A point may outlive its gauge: it reaches the sound through a handle.
        point->onAchieve = [self = engine::Ref<PuxsGameScoreGauge>(this)] {
            const PuxsGameScoreGauge* gauge = self.Get();
            if (gauge) gauge->S().sounds.Effect(SOUND_GAME_PUXS::Play_StarGauge);
        };
        point->OnInit(goals[static_cast<std::size_t>(i)], maxScore);
    }
}

bool PuxsGameScoreGauge::StarDue(float value) const {
    if (achieveCount >= MaxAnimatedStars || achieveCount >= _pointCount) return false;
    const PuxsGameScoreGaugePoint* point = Point(achieveCount);
    return point && value >= static_cast<float>(point->GoalScore);
}

void PuxsGameScoreGauge::SetScoreGauge() {
    if (!CanShow()) return;
    StopAnimation();
    scoreAniEnumerator = StartTask(ScoreAni(PlayScoreValue()));
}

engine::Task PuxsGameScoreGauge::ScoreAni(float goal) {
    const engine::Time& clock = engine::Engine::Instance().time();
    const auto max = static_cast<float>(maxScore);
    float value = _fill * max;
    // Bounded: the value grows to the goal, and each further frame lights
    // one of at most three stars.
    for (;;) {
        const bool reached = !(value < goal);
        // A frame that jumps past several thresholds leaves the stars after
        // the first for the frames that follow; the goal waits for them.
        if (reached && !StarDue(value)) break;
        if (!reached) {
            value = std::min(goal, value + static_cast<float>(clock.deltaTime()) * max * FillRate);
            SetFill(value / max);
        }
        if (StarDue(value)) {
            Point(achieveCount)->Achieve();
            ++achieveCount;
        }
        co_await engine::NextFrame();
    }
    scoreAniEnumerator = {};
    const engine::Transform& tip = imgGauge ? imgGauge->transform() : transform();
    engine::Vector3 position = tip.position();
    position.x += _fill * DefaultGaugeLength;
    // Dropped before the raise: a listener added by a listener hears the
    // next completed animation.
    GaugeCompleteEvent finished = std::move(OnFinished);
    OnFinished = GaugeCompleteEvent();
    finished.Invoke(position);
}

void PuxsGameScoreGauge::SetScoreGaugeFixed() {
    if (!CanShow()) return;
    // Set without animation: a running one would pull the fill back.
    StopAnimation();
    const float score = PlayScoreValue();
    SetFill(score / static_cast<float>(maxScore));
    std::int32_t leadingLit = 0;
    for (std::int32_t i = 0; i < _pointCount; ++i) {
        PuxsGameScoreGaugePoint* point = Point(i);
        if (!point || static_cast<float>(point->GoalScore) > score) continue;
        point->Achieve();
        if (leadingLit == i) ++leadingLit;
    }
    // Stars lit here are not lit (nor heard) again by a later animation.
    achieveCount = std::max(achieveCount, std::min(leadingLit, MaxAnimatedStars));
}

}  // namespace tavor
