#pragma once
// The developer panel of the versus game: closed when the scene opens; it
// writes the attack and skill gauge gains of this player's own breaks.
//
// Threading: main thread only.
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class PuxmDebugInfo : public MonoBehaviourUI {
public:
    PuxmDebugInfo() = default;
    PuxmDebugInfo(const PuxmDebugInfo&) = delete;

    engine::Ref<engine::Button> btnShow;
    engine::Ref<engine::GameObject> goInfo;
    engine::Ref<engine::Text> textGainAP;
    engine::Ref<engine::Text> textAP;
    engine::Ref<engine::Text> textGainSP;
    engine::Ref<engine::Text> testSP;
    engine::Ref<engine::Text> testRemainVirus;
    engine::Ref<engine::Button> btnAttackFull;
    engine::Ref<engine::Button> btnSkillFull;
    engine::Ref<engine::Button> btnCreateRainBow;

    void GainAP(int value);
    void GainSP(float value);

    // The value as the panel writes it ("3", "2.5").
    static std::string ValueText(float value);

protected:
    void Start() override;
};

}  // namespace tavor
