/*
 * Draws one message when started and again on each language change, looking it up by file name and
 * label every time. Draw rewrites the whole text, so a string shown by SetValue lasts only until
 * the next draw.
 */
#include "assets/text/display/QirTextNormal.h"

#include "assets/text/TextService.h"
#include "assets/text/display/LocalizationFont.h"
#include "engine/GameObject.h"

namespace tavor {

void QirTextNormal::Awake() { _text = GetComponent<engine::Text>(); }

void QirTextNormal::Start() {
    Draw();
    if (const auto texts = TextService()) {
        texts->AddLanguageChangeListener([this] { OnLanguageChanged(); }).AddTo(lifetime());
    }
}

void QirTextNormal::OnCopied(const engine::CopyMap& map) {
    _text = Remap(map, _text);
    _image = Remap(map, _image);
}

void QirTextNormal::Draw() {
    const auto texts = TextService();
    if (!texts || !_text) return;
    _text->text = texts->GetRichText(fileName, label, _text->fontSize);
}

void QirTextNormal::OnLanguageChanged() {
    Draw();
    if (auto* font = GetComponent<LocalizationFont>()) font->SetFont();
}

void QirTextNormal::SetValue(std::string_view value) {
    if (value.empty()) return;
    // Awake finds only the text; the image is looked up here, and only while both references are
    // empty.
    if (!_text && !_image) {
        _text = GetComponent<engine::Text>();
        _image = GetComponent<engine::Image>();
    }
    if (_text) _text->text = std::string(value);
}

}  // namespace tavor
