#pragma once
// Gives its object's text the font chosen for each language: `fonts` holds
// one font per MS_LANG_TYPE (set up with the screen). Applied when started
// and after every language change; a language beyond the list, no language
// chosen (`Max`) or no text leaves the font as it is.
//
// Threading: main thread only. The language-change registration lasts from
// Start to destruction.
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Text.h"
#include "engine/render/Font.h"

namespace tavor {

class LocalizationFont : public engine::Component {
public:
    std::vector<engine::Font> fonts;

    void SetFont();

protected:
    void Awake() override;
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Ref<engine::Text> _text;
};

}  // namespace tavor
