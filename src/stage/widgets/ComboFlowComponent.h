#pragma once
// A floating combo count, coloured by tier (below 6, 6 to 10, 11 and up),
// "MAX" from `max` on; faded and moved once, then its object is destroyed.
//
// Threading: main thread only; the flow is a task of the component.
#include <array>
#include <cstdint>

#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/widgets/render/FlowUIComponent.h"
#include "ui/widgets/render/TextEffects.h"

namespace tavor {

class ComboFlowComponent : public FlowUIComponent {
public:
    static int Tier(std::int32_t combo) { return combo < 6 ? 0 : (combo <= 10 ? 1 : 2); }

    engine::TaskHandle Go(engine::Vector3 position, float scale, std::int32_t combo, std::int32_t max);

    std::array<engine::Color, 3> colors{engine::Color::white(), engine::Color::white(), engine::Color::white()};
    std::array<engine::Color, 3> deepColors{engine::Color::black(), engine::Color::black(), engine::Color::black()};
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Image> comboTextImage;
    engine::Ref<engine::Text> comboText;
    engine::Ref<Outline> comboTextOutline;

protected:
    void OnCopied(const engine::CopyMap& map) override {
        FlowUIComponent::OnCopied(map);
        image = Remap(map, image);
        comboTextImage = Remap(map, comboTextImage);
        comboText = Remap(map, comboText);
        comboTextOutline = Remap(map, comboTextOutline);
    }
};

}  // namespace tavor
