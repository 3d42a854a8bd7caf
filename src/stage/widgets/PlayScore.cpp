#include "stage/widgets/PlayScore.h"

#include <algorithm>

#include "assets/text/NumberExtensions.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace tavor {

void PlayScore::SetScore(std::int32_t Score) {
    curScore = goalScore = static_cast<float>(Score);
    if (engine::Text* text = textScore.Get()) text->text = NumberExtensions::ToLocalizedString(double{curScore}, {}, false);
}

void PlayScore::AddScore(std::int32_t score) {
    if (score == 0) return;
    startScore = curScore;
    goalScore += static_cast<float>(score);
}

void PlayScore::Update() {
    if (curScore == goalScore) return;
    const float dt = static_cast<float>(engine::Engine::Instance().time().deltaTime());
    // The rate shares the sign of the distance left, so the count only ever
    // moves towards the goal; min() makes a negative addition land at once.
    curScore = std::min(goalScore, curScore + (goalScore - startScore) * dt);
    if (engine::Text* text = textScore.Get()) {
        text->text = NumberExtensions::ToLocalizedString(static_cast<int>(curScore));
    }
}

void PlayScore::Place(engine::Vector3 localPosition) {
    engine::Text* text = textScore.Get();
    if (!text) return;
    text->transform().localPosition = localPosition;
    text->gameObject().SetActive(true);
}

void PlayScore::ShowOnlyScore() { Place(OnlyScorePosition); }

void PlayScore::ShowWithGauge() { Place(WithGaugePosition); }

void PlayScore::Hide() {
    if (engine::Text* text = textScore.Get()) text->gameObject().SetActive(false);
}

}  // namespace tavor
