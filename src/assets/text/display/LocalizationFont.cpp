/*
 * Start and each language change lead to SetFont, which works on the text cached by Awake. It is
 * public so that QirTextNormal can call it after redrawing.
 */
#include "assets/text/display/LocalizationFont.h"

#include "assets/text/TextService.h"
#include "engine/GameObject.h"

namespace tavor {

void LocalizationFont::Awake() { _text = GetComponent<engine::Text>(); }

void LocalizationFont::Start() {
    if (const auto texts = TextService()) {
        texts->AddLanguageChangeListener([this] { SetFont(); }).AddTo(lifetime());
    }
    SetFont();
}

void LocalizationFont::OnCopied(const engine::CopyMap& map) { _text = Remap(map, _text); }

void LocalizationFont::SetFont() {
    const auto texts = TextService();
    if (!texts || !_text) return;
    const MS_LANG_TYPE language = texts->language();
    if (language == MS_LANG_TYPE::Max) return;
    const auto index = static_cast<std::size_t>(language);
    // With three fonts, language value 2 takes the last one and value 3 keeps the current font.
    if (index >= fonts.size()) return;
    if (!(_text->font == fonts[index])) _text->font = fonts[index];
}

}  // namespace tavor
