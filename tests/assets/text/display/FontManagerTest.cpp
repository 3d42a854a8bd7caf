/*
 * Pins down which font resources FontManager asks for, when it lets them go and what it hands out
 * while nothing is loaded. A recording source takes the place of the engine's resources, so a test
 * can compare the exact order of loads and releases. LoadFont picks a pair of fonts by language
 * and GetFont then reads one of the two by style; where no LoadFont came first, GetFont takes the
 * language from the installed text service. The fixture resets the engine around each test,
 * because the manager is reached through a shared instance.
 */
#include "assets/text/display/FontManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/text/FakeTextService.h"
#include "engine/Engine.h"
#include "engine/render/Sprite.h"

namespace tavor {
namespace {

using FontType = FontManager::FontType;

// Fonts by resource name, with every load and release written down.
class RecordingFontSource final : public IFontSource {
public:
    engine::Font Load(std::string_view name) override {
        // The name is written down before the lookup, so a request for an unknown font shows up in
        // loads too, although it returns an empty font.
        loads.emplace_back(name);
        auto it = fonts.find(std::string(name));
        return it == fonts.end() ? engine::Font() : it->second;
    }
    void Release(const engine::Font& font) override { releases.push_back(font.name()); }

    // The font carries its resource name, which lets a test tell by name() what was loaded or
    // released.
    void Add(const std::string& name) { fonts[name] = engine::Font::Create(name); }

    std::map<std::string, engine::Font> fonts;
    std::vector<std::string> loads;
    std::vector<std::string> releases;
};

// Full resource names: the folder followed by the file name that GetFontFileName gives without an
// extension.
const std::string kDefaultQuillo = "Fonts/Halvern/QUILLO Font v3_2 Solid";
const std::string kDefaultNormal = "Fonts/Halvern/halvernP_Seurat-B_003";
const std::string kKoreanQuillo = "Fonts/Halvern/AsiaKPONM-R";
const std::string kKoreanNormal = "Fonts/Halvern/AsiaKGD17-R";

class FontManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        // No Chinese font is added, so a test that needs one has to supply it.
        for (const auto& name : {kDefaultQuillo, kDefaultNormal, kKoreanQuillo, kKoreanNormal}) _source->Add(name);
        Fonts().SetFontSource(_source);
    }
    void TearDown() override {
        // The text service is global, so it is removed after each test, including those that never
        // set one.
        SetTextService(nullptr);
        engine::Engine::ResetForTests();
    }
    static FontManager& Fonts() { return *FontManager::Inst(); }

    // Ownership is shared with the manager; the fixture keeps its own pointer to read the lists
    // while the manager uses the source.
    std::shared_ptr<RecordingFontSource> _source = std::make_shared<RecordingFontSource>();
};

TEST_F(FontManagerTest, FileNamesPerTypeAndStyle) {
    EXPECT_EQ(FontManager::GetFontFileName(FontType::Korean, FONT_STYLE::NORMAL, true), "AsiaKGD17-R.ttf");
    EXPECT_EQ(FontManager::GetFontFileName(FontType::Korean, FONT_STYLE::QUILLO, false), "AsiaKPONM-R");
    EXPECT_EQ(FontManager::GetFontFileName(FontType::Default, FONT_STYLE::QUILLO, true), "QUILLO Font v3_2 Solid.otf");
    EXPECT_EQ(FontManager::GetFontFileName(FontType::Default, FONT_STYLE::NORMAL, true), "halvernP_Seurat-B_003.otf");
    EXPECT_EQ(FontManager::GetFontFileName(FontType::SimplifiedChinese, FONT_STYLE::QUILLO, true), "DFP_GBHBC.ttf");
    EXPECT_EQ(FontManager::GetFontFileName(FontType::SimplifiedChinese, FONT_STYLE::NORMAL, true), "DFP_GB_Y7.ttf");
    EXPECT_EQ(FontManager::GetFontFileName(FontType::TraditionalChinese, FONT_STYLE::QUILLO, true), "DFPT_HB9.ttf");
    EXPECT_EQ(FontManager::GetFontFileName(FontType::TraditionalChinese, FONT_STYLE::NORMAL, false), "DFPT_R7");
    // Values outside the enums, the end markers and a cast -1 alike, give an empty name.
    EXPECT_EQ(FontManager::GetFontFileName(FontType::Max, FONT_STYLE::NORMAL, true), "");
    EXPECT_EQ(FontManager::GetFontFileName(FontType::Korean, FONT_STYLE::MAX, true), "");
    EXPECT_EQ(FontManager::GetFontFileName(static_cast<FontType>(-1), FONT_STYLE::QUILLO, false), "");
}

TEST_F(FontManagerTest, OnlyKoreanAndChineseHaveFontsOfTheirOwn) {
    EXPECT_EQ(FontManager::GetFontType(MS_LANG_TYPE::Korean), FontType::Korean);
    EXPECT_EQ(FontManager::GetFontType(MS_LANG_TYPE::SimplifiedChinese), FontType::SimplifiedChinese);
    EXPECT_EQ(FontManager::GetFontType(MS_LANG_TYPE::TraditionalChinese), FontType::TraditionalChinese);
    for (const auto language : {MS_LANG_TYPE::Japanese, MS_LANG_TYPE::English, MS_LANG_TYPE::French,
                                MS_LANG_TYPE::German, MS_LANG_TYPE::Italian, MS_LANG_TYPE::Portuguese,
                                MS_LANG_TYPE::Spanish, MS_LANG_TYPE::SpanishMx, MS_LANG_TYPE::Max}) {
        EXPECT_EQ(FontManager::GetFontType(language), FontType::Default) << static_cast<int>(language);
    }
}

TEST_F(FontManagerTest, LanguagesOfOneTypeShareTheLoadedPair) {
    Fonts().LoadFont(MS_LANG_TYPE::Japanese);
    EXPECT_EQ(_source->loads, (std::vector<std::string>{kDefaultQuillo, kDefaultNormal}));
    const engine::Font quillo = Fonts().GetFont(FONT_STYLE::QUILLO);
    const engine::Font normal = Fonts().GetFont(FONT_STYLE::NORMAL);
    EXPECT_EQ(quillo.name(), kDefaultQuillo);
    EXPECT_EQ(normal.name(), kDefaultNormal);

    // Japanese and French both map to the default type, so this call finds its pair in place: the
    // loads stay at two and nothing is released.
    Fonts().LoadFont(MS_LANG_TYPE::French);
    EXPECT_EQ(_source->loads.size(), 2u);
    EXPECT_TRUE(_source->releases.empty());
    EXPECT_TRUE(Fonts().GetFont(FONT_STYLE::QUILLO) == quillo);
    EXPECT_TRUE(Fonts().GetFont(FONT_STYLE::NORMAL) == normal);
}

TEST_F(FontManagerTest, SwitchingPairsReleasesTheOldAndKeepsTheDefaultDisplayFontForTheRun) {
    Fonts().LoadFont(MS_LANG_TYPE::Korean);
    // The default display font is loaded ahead of the Korean pair, which makes three loads. The
    // switch to English then needs just the default normal font, the fourth.
    EXPECT_EQ(_source->loads, (std::vector<std::string>{kDefaultQuillo, kKoreanQuillo, kKoreanNormal}));
    EXPECT_EQ(Fonts().GetFont(FONT_STYLE::NORMAL).name(), kKoreanNormal);

    Fonts().LoadFont(MS_LANG_TYPE::English);
    EXPECT_EQ(_source->releases, (std::vector<std::string>{kKoreanQuillo, kKoreanNormal}));
    EXPECT_EQ(_source->loads.size(), 4u);
    EXPECT_EQ(_source->loads.back(), kDefaultNormal);
    EXPECT_EQ(Fonts().GetFont(FONT_STYLE::QUILLO).name(), kDefaultQuillo);

    // Leaving the default pair releases its normal font only.
    Fonts().LoadFont(MS_LANG_TYPE::Korean);
    EXPECT_EQ(_source->releases, (std::vector<std::string>{kKoreanQuillo, kKoreanNormal, kDefaultNormal}));
    // One load across three switches shows that the default display font was kept, not released
    // and fetched again.
    EXPECT_EQ(std::count(_source->loads.begin(), _source->loads.end(), kDefaultQuillo), 1);
    EXPECT_EQ(Fonts().GetFont(FONT_STYLE::QUILLO).name(), kKoreanQuillo);
}

TEST_F(FontManagerTest, GetFontLoadsTheTextLanguageOnFirstUse) {
    auto texts = std::make_shared<test::FakeTextService>();
    SetTextService(texts);
    // An empty result here must not be remembered: the same call succeeds once the service has a
    // language.
    EXPECT_FALSE(Fonts().GetFont(FONT_STYLE::NORMAL));  // no language chosen yet
    EXPECT_TRUE(_source->loads.empty());
    texts->SetLanguage(MS_LANG_TYPE::Korean);
    EXPECT_EQ(Fonts().GetFont(FONT_STYLE::NORMAL).name(), kKoreanNormal);
    EXPECT_EQ(Fonts().LoadedFontType(), FontType::Korean);
    EXPECT_FALSE(Fonts().GetFont(FONT_STYLE::MAX));
    EXPECT_FALSE(Fonts().GetFont(static_cast<FONT_STYLE>(7)));
    // GetFontType maps Max to the default type, yet LoadFont ignores Max, so the Korean pair stays
    // loaded.
    Fonts().LoadFont(MS_LANG_TYPE::Max);
    EXPECT_EQ(Fonts().LoadedFontType(), FontType::Korean);
}

TEST_F(FontManagerTest, MissingFontsStayEmptyAndResourcesThatAreNotFontsCountAsMissing) {
    Fonts().SetFontSource(nullptr);  // the engine's resources
    auto& resources = engine::Engine::Instance().resources();
    resources.AddAsset(kDefaultQuillo, engine::Font::Create("display"));
    // A sprite under the display font's name: the lookup finds an asset of another type and has to
    // treat it as no font. The normal font of the same pair still loads, so one missing half does
    // not spoil the other.
    resources.AddAsset("Fonts/Halvern/DFP_GBHBC", engine::Sprite::Create("not a font"));
    resources.AddAsset("Fonts/Halvern/DFP_GB_Y7", engine::Font::Create("chinese"));
    Fonts().LoadFont(MS_LANG_TYPE::SimplifiedChinese);
    EXPECT_FALSE(Fonts().GetFont(FONT_STYLE::QUILLO));
    EXPECT_EQ(Fonts().GetFont(FONT_STYLE::NORMAL).name(), "chinese");
    Fonts().LoadFont(MS_LANG_TYPE::German);
    EXPECT_EQ(Fonts().GetFont(FONT_STYLE::QUILLO).name(), "display");
    // The default normal font was not registered in the engine's resources. The result must be
    // empty, not the Chinese font left from the pair before.
    EXPECT_FALSE(Fonts().GetFont(FONT_STYLE::NORMAL));
}

}  // namespace
}  // namespace tavor
