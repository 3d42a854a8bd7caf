#pragma once
// The pair of fonts of the text language: a display font (`QUILLO`, titles
// and buttons) and a normal font (running text). Korean and the two Chinese
// scripts have their own pairs; every other language uses the default pair.
//
// One pair is held at a time, plus the default display font, which is
// loaded once and kept for the whole run (switching to the default pair
// reuses it). Fonts are resources named "Fonts/Halvern/" and the file name
// without its extension; a missing resource, or one that is not a font,
// leaves that font empty.
//
// Threading: main thread only. The text service calls LoadFont when the
// language changes, before its listeners run.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "assets/text/LanguageType.h"
#include "engine/render/Font.h"
#include "foundation/MonoSingleton.h"

namespace tavor {

enum class FONT_STYLE : std::int32_t { QUILLO = 0, NORMAL = 1, MAX = 2 };

// Where the font manager gets and gives back its fonts; by default the
// engine's resources (a release just drops the handle).
class IFontSource {
public:
    virtual ~IFontSource() = default;
    // None when there is no font of that name.
    virtual engine::Font Load(std::string_view resourceName) = 0;
    virtual void Release(const engine::Font& font) = 0;
};

class FontManager : public MonoSingleton<FontManager> {
public:
    enum class FontType : std::int32_t { Default = 0, Korean = 1, SimplifiedChinese = 2, TraditionalChinese = 3, Max = 4 };

    static constexpr std::string_view FONT_FILE_PATH = "Fonts/Halvern/";

    // The font of that style, after loading the pair of the text language
    // (ITextService) when either font is missing; none for `MAX`.
    engine::Font GetFont(FONT_STYLE style);
    // Loads the pair of that language, unless it is the pair held already;
    // `Max` does nothing.
    void LoadFont(MS_LANG_TYPE language);

    static FontType GetFontType(MS_LANG_TYPE language);
    // The file name, with "." and its extension when asked; empty for a type
    // or style without a font.
    static std::string GetFontFileName(FontType type, FONT_STYLE style, bool withExtension);

    // nullptr restores the engine's resources.
    void SetFontSource(std::shared_ptr<IFontSource> source) { _source = std::move(source); }
    FontType LoadedFontType() const { return _fontType; }

private:
    IFontSource& Source();
    engine::Font LoadByName(FontType type, FONT_STYLE style);

    std::shared_ptr<IFontSource> _source;
    FontType _fontType = FontType::Max;
    engine::Font _quilloFont;
    engine::Font _normalFont;
    engine::Font _originalQuilloFont;
};

}  // namespace tavor
