#pragma once
// The remaining-time label on the icon of a timed heart item: minutes below
// an hour ("{0} min", size 18), else the total hours ("{0} h", size 23; a
// day or more counts its days as hours). The label keeps its colour and
// takes the alpha given.
//
// Threading: main thread only.
#include <cstdint>
#include <string>

#include "assets/resources/SpriteResource.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

namespace tavor {

class HeartTimeItemInfo : public HeartTimeDisplay {
public:
    static constexpr int kMinuteFontSize = 18;
    static constexpr int kHourFontSize = 23;

    HeartTimeItemInfo() = default;
    HeartTimeItemInfo(const HeartTimeItemInfo& other) = default;

    engine::Ref<engine::Text> txtTime;

    void SetHeartTime(std::int32_t seconds, float alpha) override;
    static std::string GetHeartTime(std::int64_t seconds);
    static int GetHeartTimeFontSize(std::int64_t seconds);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
