#pragma once
// The tutorial tip popup: the tip of a tutorial id, its text the label of
// that id in the tutorial texts (Tutorial_Explain), closed with its buttons
// or the back key.
//
// Threading: main thread only.
#include <string>

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupTutorial : public PopupBase {
public:
    struct Args {
        std::string TutorialId;
    };

    engine::Ref<engine::Text> messageText;

    void OnShow(const PopupParam& param) override;
    const std::string& TutorialId() const { return _tutorialId; }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::string _tutorialId;
};

}  // namespace tavor
