#include "assets/text/display/FontManager.h"

#include "assets/text/TextService.h"
#include "engine/Engine.h"

namespace tavor {

namespace {

struct FontFile {
    std::string_view name;
    std::string_view extension;
};

// By type, then style.
constexpr FontFile kFontFiles[4][2] = {
    {{"QUILLO Font v3_2 Solid", "otf"}, {"halvernP_Seurat-B_003", "otf"}},
    {{"AsiaKPONM-R", "ttf"}, {"AsiaKGD17-R", "ttf"}},
    {{"DFP_GBHBC", "ttf"}, {"DFP_GB_Y7", "ttf"}},
    {{"DFPT_HB9", "ttf"}, {"DFPT_R7", "ttf"}},
};

const FontFile* FindFile(FontManager::FontType type, FONT_STYLE style) {
    const auto t = static_cast<std::int32_t>(type);
    const auto s = static_cast<std::int32_t>(style);
    if (t < 0 || t >= 4 || s < 0 || s >= 2) return nullptr;
    return &kFontFiles[t][s];
}

class EngineFontSource final : public IFontSource {
public:
    engine::Font Load(std::string_view resourceName) override {
        return engine::Engine::Instance().resources().LoadAsset<engine::Font>(resourceName);
    }
    void Release(const engine::Font&) override {}
};

}  // namespace

FontManager::FontType FontManager::GetFontType(MS_LANG_TYPE language) {
    switch (language) {
        case MS_LANG_TYPE::Korean: return FontType::Korean;
        case MS_LANG_TYPE::SimplifiedChinese: return FontType::SimplifiedChinese;
        case MS_LANG_TYPE::TraditionalChinese: return FontType::TraditionalChinese;
        default: return FontType::Default;
    }
}

std::string FontManager::GetFontFileName(FontType type, FONT_STYLE style, bool withExtension) {
    const FontFile* file = FindFile(type, style);
    if (!file) return {};
    std::string out(file->name);
    if (withExtension) {
        out += '.';
        out += file->extension;
    }
    return out;
}

IFontSource& FontManager::Source() {
    if (!_source) _source = std::make_shared<EngineFontSource>();
    return *_source;
}

engine::Font FontManager::LoadByName(FontType type, FONT_STYLE style) {
    return Source().Load(std::string(FONT_FILE_PATH) + GetFontFileName(type, style, false));
}

engine::Font FontManager::GetFont(FONT_STYLE style) {
    if (!_quilloFont || !_normalFont) {
        const auto texts = TextService();
        LoadFont(texts ? texts->language() : MS_LANG_TYPE::Max);
    }
    switch (style) {
        case FONT_STYLE::QUILLO: return _quilloFont;
        case FONT_STYLE::NORMAL: return _normalFont;
        default: return {};
    }
}

void FontManager::LoadFont(MS_LANG_TYPE language) {
    if (language == MS_LANG_TYPE::Max) return;
    const FontType type = GetFontType(language);
    if (type == _fontType) return;
    _fontType = type;

    if (_quilloFont && !(_quilloFont == _originalQuilloFont)) Source().Release(_quilloFont);
    if (_normalFont) Source().Release(_normalFont);
    _quilloFont = {};
    _normalFont = {};

    if (!_originalQuilloFont) _originalQuilloFont = LoadByName(FontType::Default, FONT_STYLE::QUILLO);
    // The default display font is the one held for the run.
    _quilloFont = type == FontType::Default ? _originalQuilloFont : LoadByName(type, FONT_STYLE::QUILLO);
    _normalFont = LoadByName(type, FONT_STYLE::NORMAL);
}

}  // namespace tavor
