#pragma once
// The last bonus after a cleared stage: one row per leftover bonus (the
// remaining pills or seconds, up to two assistants' score skills, the
// score-bonus item), a trail from each row to the HUD's score that adds the
// row's amount to the displayed score when it lands, then the play state
// moves to Result.
//
// Threading: main thread only.
#include "engine/Component.h"

namespace tavor {

class PuxsGameField;

class PuxsGameLastBonus : public engine::Component {
public:
    // Hides the bonus and binds it to its field.
    void OnInit(PuxsGameField& gameField);
    // Starts the sequence with freshly computed amounts (true) or hides it.
    void ShowLastBonus(bool isShow);
};

}  // namespace tavor
