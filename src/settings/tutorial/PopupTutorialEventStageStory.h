#pragma once
// The class of every event stage's story popup (each opened under its
// event's name): while the popup prepares, the background
// "FirstEnterPopupBackground" of the event's skin bundle replaces what the
// background holder holds; without it the laid-out background stays. The
// rest of the look and the buttons come with the event's own popup.
//
// Threading: main thread only.
#include <string>

#include "engine/Object.h"
#include "engine/Transform.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupTutorialEventStageStory : public PopupBase {
public:
    struct Args {
        std::string SkinId;
    };
    static constexpr const char* BackgroundAsset = "FirstEnterPopupBackground";

    engine::Ref<engine::Transform> backgroundHolder;

    engine::Task OnInit(const PopupParam& param) override;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
