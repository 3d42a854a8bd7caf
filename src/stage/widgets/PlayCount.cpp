#include "stage/widgets/PlayCount.h"

#include "assets/text/NumberExtensions.h"
#include "engine/Engine.h"

namespace tavor {

void PlayCount::SetCount(std::int32_t count) {
    curCount = goalCount = static_cast<float>(count);
    if (engine::Text* text = textCount.Get()) text->text = NumberExtensions::ToLocalizedString(count);
}

void PlayCount::AddCount(std::int32_t count, std::function<void()> callBack) {
    if (count == 0) return;
    startCount = curCount;
    _callBack = std::move(callBack);
    goalCount += static_cast<float>(count);
}

void PlayCount::Update() {
    if (curCount == goalCount) return;
    const float dt = static_cast<float>(engine::Engine::Instance().time().deltaTime());
    const bool up = goalCount >= startCount;
    curCount += (goalCount - startCount) * dt;
    // "Passed" is judged in the direction of the count, so a count down also
    // takes its second instead of landing at once.
    const bool arrived = up ? curCount >= goalCount : curCount <= goalCount;
    if (arrived) {
        curCount = goalCount;
        // A copy: the callback may start the next count.
        if (auto callBack = _callBack) callBack();
    }
    if (engine::Text* text = textCount.Get()) {
        text->text = NumberExtensions::ToLocalizedString(static_cast<int>(curCount));
    }
}

}  // namespace tavor
