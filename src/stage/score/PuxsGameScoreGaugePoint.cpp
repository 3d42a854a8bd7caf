/*
 * Places one star along the gauge and switches between its unlit and lit objects, with the lit
 * object's active flag as the only record of achievement.
 */
#include "stage/score/PuxsGameScoreGaugePoint.h"

namespace tavor {

engine::Vector2 PuxsGameScoreGaugePoint::Origin() {
    // The flag keeps a later call from reading an x that OnInit has already moved.
    if (!_originTaken) {
        if (engine::RectTransform* rt = RectTransform()) OriginPosition = rt->anchoredPosition;
        _originTaken = true;
    }
    return OriginPosition;
}

void PuxsGameScoreGaugePoint::OnInit(std::int32_t goalScore, std::int32_t maxScore) {
    SetObjectActive(blankObj, true);
    SetObjectActive(starObj, false);
    engine::RectTransform* rt = RectTransform();
    if (maxScore < 1) {
        GoalScore = 0;
        if (rt) rt->anchoredPosition.x = 0.0f;
        return;
    }
    GoalScore = goalScore;
    // Float division keeps the fraction: 1000 of 3149 on a width of 350 gives x 111.1.
    if (rt) rt->anchoredPosition.x = static_cast<float>(goalScore) / static_cast<float>(maxScore) * rt->sizeDelta.x;
}

void PuxsGameScoreGaugePoint::Achieve() {
    SetObjectActive(blankObj, false);
    SetObjectActive(starObj, true);
    if (onAchieve) onAchieve();
}

void PuxsGameScoreGaugePoint::Hide() {
    SetObjectActive(blankObj, false);
    SetObjectActive(starObj, false);
}

bool PuxsGameScoreGaugePoint::IsAchieved() const {
    const engine::GameObject* star = starObj.Get();
    return star && star->activeSelf();
}

}  // namespace tavor
