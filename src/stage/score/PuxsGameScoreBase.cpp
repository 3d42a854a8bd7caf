/*
 * Keeps the last total in _prevScore so that each new total can be passed to the number widget as
 * a difference.
 */
#include "stage/score/PuxsGameScoreBase.h"

namespace tavor {

const PuxsGameScoreServices& PuxsGameScoreBase::S() const {
    static const PuxsGameScoreServices unset{.sounds = NoSounds()};
    return _services ? *_services : unset;
}

void PuxsGameScoreBase::OnInit(float gaugeLength) {
    (void)gaugeLength;
    _prevScore = 0;
    if (PlayScore* score = playScore.Get()) {
        score->SetScore(0);
        score->Hide();
    }
}

void PuxsGameScoreBase::AddScore(std::int32_t score) {
    // The argument is the new total, not a gain: after 300, a call with 450 adds 150.
    if (PlayScore* shown = playScore.Get()) shown->AddScore(score - _prevScore);
    _prevScore = score;
}

void PuxsGameScoreBase::SetFixedScore() {
    // Stored as the new base, so the next AddScore counts on from the score shown here.
    _prevScore = S().playInfo ? static_cast<std::int32_t>(S().playInfo->User[0].score.Value()) : 0;
    if (PlayScore* shown = playScore.Get()) shown->SetScore(_prevScore);
}

}  // namespace tavor
