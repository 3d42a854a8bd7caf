#pragma once
// Shows the message `label` of message file `fileName` in its object's text,
// as rich text at the text's font size, in the language in use: drawn when
// started and again after every language change (then the object's
// LocalizationFont, if any, chooses the font). `SetValue` shows a plain
// string instead.
//
// Threading: main thread only. The language-change registration lasts from
// Start to destruction; without a text service nothing is drawn.
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tavor {

class QirTextNormal : public engine::Component {
public:
    std::string fileName;
    std::string label;

    // A non-empty string goes into the text (nothing happens for an object
    // with an image and no text). The text and image are looked up on the
    // object first when neither is known yet.
    void SetValue(std::string_view value);

protected:
    void Awake() override;
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void Draw();
    void OnLanguageChanged();

    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Image> _image;
};

}  // namespace tavor
