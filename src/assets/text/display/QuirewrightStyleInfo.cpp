/*
 * Keeps a text's font and message in step with the language. Start applies the font and registers
 * SetFont, then does the same with SetText for fixed texts. The overloads of SetText end in the
 * one without parameters, which draws from the stored file name, label and arguments.
 */
#include "assets/text/display/QuirewrightStyleInfo.h"

#include <utility>

#include "assets/text/TextService.h"
#include "engine/GameObject.h"

namespace tavor {

void QuirewrightStyleInfo::Awake() {
    text = GetComponent<engine::Text>();
    // Arguments stored before Awake are dropped, while the file name and label stay.
    args.clear();
}

void QuirewrightStyleInfo::Start() {
    SetFont();
    const auto texts = TextService();
    if (texts) texts->AddLanguageChangeListener([this] { SetFont(); }).AddTo(lifetime());
    // Read once, here: setting isFixedText after Start registers no redraw.
    if (isFixedText) {
        SetText();
        if (texts) texts->AddLanguageChangeListener([this] { SetText(); }).AddTo(lifetime());
    }
}

void QuirewrightStyleInfo::OnCopied(const engine::CopyMap& map) {
    text = Remap(map, text);
    image = Remap(map, image);
    button = Remap(map, button);
}

void QuirewrightStyleInfo::SetFont() {
    const auto texts = TextService();
    if (!texts || !text || texts->language() == MS_LANG_TYPE::Max) return;
    const FONT_STYLE style = FontStyle == FONT_STYLE::QUILLO ? FONT_STYLE::QUILLO : FONT_STYLE::NORMAL;
    const engine::Font font = FontManager::Inst()->GetFont(style);
    if (!(text->font == font)) text->font = font;
}

void QuirewrightStyleInfo::SetText(std::string file, std::string messageLabel, std::vector<FormatArg> arguments) {
    fileName = std::move(file);
    label = std::move(messageLabel);
    args = std::move(arguments);
    SetText();
}

void QuirewrightStyleInfo::SetText(MS_FILE_TYPE type, std::string messageLabel, std::vector<FormatArg> arguments) {
    SetText(std::string(MsFileTypeName(type)), std::move(messageLabel), std::move(arguments));
}

void QuirewrightStyleInfo::SetText() {
    const auto texts = TextService();
    if (!texts || !text) return;
    const std::string rich = texts->GetRichText(fileName, label, text->fontSize);
    // Arguments are filled in after the message has become rich text, so message tags inside an
    // argument are not processed. Without arguments a "{0}" stays visible.
    text->text = args.empty() ? rich : FormatTextArgs(rich, args);
}

bool QuirewrightStyleInfo::SameStyle(const QuirewrightStyleInfo& other) const {
    // Both scales are compared exactly, and the per-language font names take no part.
    return StyleName == other.StyleName && FontStyle == other.FontStyle && NumberOfLines == other.NumberOfLines &&
           RegionWidth == other.RegionWidth && ScaleH == other.ScaleH && ScaleV == other.ScaleV;
}

}  // namespace tavor
