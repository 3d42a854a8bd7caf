#pragma once
// A number text that counts to each new value in one second (scaled time)
// and calls back once on arrival. Every AddCount replaces the callback (an
// empty one clears it); the callback stays set after it has run.
//
// Threading: main thread only; counting happens in Update, which is also
// where the callback runs.
#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

namespace tavor {

class PlayCount : public engine::Component {
public:
    void SetCount(std::int32_t count);
    // Counts by `count` (either sign); 0 changes nothing, callback included.
    void AddCount(std::int32_t count, std::function<void()> callBack);
    bool IsArrived() const { return curCount == goalCount; }

    engine::Ref<engine::Text> textCount;
    float curCount = 0.0f;
    float goalCount = 0.0f;
    float startCount = 0.0f;
    std::function<void()> _callBack;

protected:
    void Update() override;
    void OnCopied(const engine::CopyMap& map) override { textCount = Remap(map, textCount); }
};

}  // namespace tavor
