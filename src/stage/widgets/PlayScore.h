#pragma once
// A score text that counts up to each new value: every addition is counted
// linearly in one second (scaled time) from the value shown when it came.
// A negative addition shows its new value in the next frame.
//
// States: arrived (`curScore` == `goalScore`) or counting. An unset text is
// skipped; the count runs all the same.
//
// Threading: main thread only; counting happens in Update.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

namespace tavor {

class PlayScore : public engine::Component {
public:
    static constexpr engine::Vector3 OnlyScorePosition{110.67f, -9.7f, 0.0f};
    static constexpr engine::Vector3 WithGaugePosition{110.67f, 8.939972f, 0.0f};

    // Shows `Score` at once.
    void SetScore(std::int32_t Score);
    // Counts up by `score`; 0 changes nothing.
    void AddScore(std::int32_t score);
    bool IsUpdatedScore() const { return curScore == goalScore; }
    void ShowOnlyScore();
    void ShowWithGauge();
    void Hide();

    engine::Ref<engine::Text> textScore;
    float curScore = 0.0f;
    float goalScore = 0.0f;
    float startScore = 0.0f;

protected:
    void Update() override;
    void OnCopied(const engine::CopyMap& map) override { textScore = Remap(map, textScore); }

private:
    void Place(engine::Vector3 localPosition);
};

}  // namespace tavor
