#pragma once
// The view the demo-replay popup shows: one text, written with the entry's
// lines one at a time, and a tap area that moves on to the next line. The
// popup loads it by the entry's event-key name.
//
// Threading: main thread only.
#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace tavor {

class ReplayDemoTutorial final : public engine::Component {
public:
    engine::Ref<engine::Button> tapButton;
    engine::Ref<engine::Text> text;

    engine::Button* TapButton() const { return tapButton.Get(); }
    engine::Text* Text() const { return text.Get(); }

protected:
    void OnCopied(const engine::CopyMap& map) override {
        tapButton = Remap(map, tapButton);
        text = Remap(map, text);
    }
};

}  // namespace tavor
