/*
 * Gives the marker's methods empty bodies; UpdateTimer returns false and changes nothing.
 */
#include "world/map/QuestionBoxIcon.h"

namespace tavor {

void QuestionBoxIcon::SetActive(bool /*value*/) {}

void QuestionBoxIcon::SetTimer() {}

bool QuestionBoxIcon::UpdateTimer() { return {}; }

void QuestionBoxIcon::Reactive() {}

}  // namespace tavor
