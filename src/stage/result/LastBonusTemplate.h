#pragma once
// The built-in last bonus, in the shape the stage scene's template gives it:
// the background animation (start clip "AN_LastBonus_BG_Start"), the five
// rows in BonusTypes order, each with its panel, icon, score and count
// texts and its own animation (a show clip played on enable and the two
// count clips), the gain effect at the HUD score's gain position, the
// firework pictures and the fireworks animation.
//
// Threading: main thread only.
#include "engine/GameObject.h"
#include "stage/result/PuxsGameLastBonus.h"

namespace tavor {

struct LastBonusTemplate {
    static constexpr double kStartClipSeconds = 1.0;
    static constexpr const char* kRowShowClip = "AN_LastBonus_A_List_Show";
    static constexpr double kRowShowSeconds = 0.25;
    static constexpr double kRowCountSeconds = 0.2;
    static constexpr const char* kFireworkClip = "AN_LastBonus_Firework";
    static constexpr double kFireworkSeconds = 1.0;
    static constexpr int kFireworks = 3;
};

// Gives `obj` the last bonus's children and points its component (added
// when `obj` has none) at them; returns the component, which still needs its
// services and OnInit.
PuxsGameLastBonus* BuildLastBonus(engine::GameObject& obj);

}  // namespace tavor
