#pragma once
// The style and the message of a text of the screens. Its font follows the
// language from Start on (FontManager's display font for style `QUILLO`,
// the normal font for any other); the message `label` of `fileName` is drawn
// by SetText, and after every language change as well when `isFixedText`.
// The text shows the message as rich text at its font size, with `args`
// filled into its placeholders ("{0}", composite formatting) when there are
// any.
//
// Threading: main thread only. The language-change registrations last from
// Start to destruction; without a text service nothing is drawn and the font
// stays as it is.
#include <string>
#include <string_view>
#include <vector>

#include "assets/text/MsFileType.h"
#include "assets/text/display/FontManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/values/TextFormat.h"

namespace tavor {

class QuirewrightStyleInfo : public MonoBehaviourUI {
public:
    static constexpr std::string_view DefaultStyleName = "DefaultSyle";

    // Style.
    std::string StyleName{DefaultStyleName};
    FONT_STYLE FontStyle = FONT_STYLE::NORMAL;
    int NumberOfLines = 1;
    int RegionWidth = 100;
    float ScaleH = 0;
    float ScaleV = 0;
    std::string FontKorean;
    std::string FontJapanese;
    std::string FontEnglish;
    std::string FontSimplified;
    std::string FontTraditional;
    std::string DataName;
    std::string ObjectName;

    // Display.
    engine::Ref<engine::Text> text;
    bool isFixedText = false;
    std::string fileName;
    std::string label;
    std::vector<FormatArg> args;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Button> button;

    // Stores the message and its arguments, then draws it.
    void SetText(std::string fileName, std::string label, std::vector<FormatArg> args = {});
    // The same with the message file's name taken from its type.
    void SetText(MS_FILE_TYPE type, std::string label, std::vector<FormatArg> args = {});
    // Draws the stored message.
    void SetText();
    void SetFont();

    // Equal styles: name, font style, lines, width and both scales.
    bool SameStyle(const QuirewrightStyleInfo& other) const;

protected:
    void Awake() override;
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
