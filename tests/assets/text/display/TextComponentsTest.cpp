#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/text/FakeTextService.h"
#include "assets/text/display/FontManager.h"
#include "assets/text/display/LocalizationFont.h"
#include "assets/text/display/QirTextNormal.h"
#include "assets/text/display/QuirewrightStyleInfo.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Text.h"

namespace tavor {
namespace {

using engine::Font;

class TextComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        _texts->SetLanguage(MS_LANG_TYPE::English);
        _texts->AddText(MS_LANG_TYPE::English, "Popup_Shop/Shop_Title", "<size=120%>Shop</size>");
        _texts->AddText(MS_LANG_TYPE::Korean, "Popup_Shop/Shop_Title", "\xEC\x83\x81\xEC\xA0\x90");
        _texts->AddText(MS_LANG_TYPE::English, "Popup_Shop/Shop_Buy", "Buy {0} for {1}");
        _texts->AddText(MS_LANG_TYPE::Korean, "Popup_Shop/Shop_Buy", "{0} / {1}");
        SetTextService(_texts);
        auto& resources = engine::Engine::Instance().resources();
        for (const char* name : {"QUILLO Font v3_2 Solid", "halvernP_Seurat-B_003", "AsiaKPONM-R", "AsiaKGD17-R"}) {
            resources.AddAsset(std::string(FontManager::FONT_FILE_PATH) + name, Font::Create(name));
        }
    }
    void TearDown() override {
        SetTextService(nullptr);
        engine::Engine::ResetForTests();
    }

    // An object with a text (font size 30) and a component of type T, started.
    template <class T>
    T* Make(const std::function<void(T&)>& setUp = {}) {
        engine::GameObject* go = engine::GameObject::Create("label");
        _text = go->AddComponent<engine::Text>();
        _text->text = "as placed";
        _text->fontSize = 30;
        T* component = go->AddComponent<T>();
        if (setUp) setUp(*component);
        engine::Engine::Instance().RunFrames(1);
        return component;
    }
    static void RunFrame() { engine::Engine::Instance().RunFrames(1); }

    std::shared_ptr<test::FakeTextService> _texts = std::make_shared<test::FakeTextService>();
    engine::Text* _text = nullptr;
};

TEST_F(TextComponentsTest, LocalizationFontFollowsTheLanguageWithinItsList) {
    const Font korean = Font::Create("ko"), japanese = Font::Create("ja"), english = Font::Create("en");
    auto* component = Make<LocalizationFont>([&](LocalizationFont& f) { f.fonts = {korean, japanese, english}; });
    EXPECT_TRUE(_text->font == english);
    _texts->SetLanguage(MS_LANG_TYPE::Korean);
    EXPECT_TRUE(_text->font == korean);
    _texts->SetLanguage(MS_LANG_TYPE::French);  // beyond the list
    EXPECT_TRUE(_text->font == korean);
    _texts->SetLanguage(MS_LANG_TYPE::Max);
    EXPECT_TRUE(_text->font == korean);

    EXPECT_EQ(_texts->ListenerCount(), 1u);
    engine::Engine::Instance().Destroy(&component->gameObject());
    RunFrame();
    EXPECT_EQ(_texts->ListenerCount(), 0u);
    _texts->SetLanguage(MS_LANG_TYPE::Japanese);  // nothing left to call
}

TEST_F(TextComponentsTest, QirTextNormalDrawsItsMessageAndRedrawsOnLanguageChange) {
    auto* component = Make<QirTextNormal>([](QirTextNormal& t) {
        t.fileName = "Popup_Shop";
        t.label = "Shop_Title";
    });
    EXPECT_EQ(_text->text, "<size=120%>Shop</size>");
    EXPECT_EQ(_texts->lookups.back(), "Popup_Shop/Shop_Title@30");

    // The object's LocalizationFont chooses the font after the redraw.
    const Font korean = Font::Create("ko");
    auto* font = component->gameObject().AddComponent<LocalizationFont>();
    font->fonts = {korean};
    _texts->SetLanguage(MS_LANG_TYPE::Korean);
    EXPECT_EQ(_text->text, "\xEC\x83\x81\xEC\xA0\x90");
    EXPECT_TRUE(_text->font == korean);

    component->SetValue("plain words");
    EXPECT_EQ(_text->text, "plain words");
    component->SetValue("");
    EXPECT_EQ(_text->text, "plain words");
}

TEST_F(TextComponentsTest, StyleInfoWithoutFixedTextFollowsTheFontButDrawsOnlyWhenAsked) {
    auto* style = Make<QuirewrightStyleInfo>([](QuirewrightStyleInfo& s) {
        s.fileName = "Popup_Shop";
        s.label = "Shop_Title";
    });
    EXPECT_EQ(_text->text, "as placed");
    EXPECT_EQ(_text->font.name(), "halvernP_Seurat-B_003");
    EXPECT_TRUE(_texts->lookups.empty());

    FontManager::Inst()->LoadFont(MS_LANG_TYPE::Korean);  // the service does this before its listeners
    _texts->SetLanguage(MS_LANG_TYPE::Korean);
    EXPECT_EQ(_text->font.name(), "AsiaKGD17-R");
    EXPECT_EQ(_text->text, "as placed");

    style->SetText("Popup_Shop", "Shop_Buy", {3, "120"});
    EXPECT_EQ(_text->text, "3 / 120");
    EXPECT_EQ(_texts->lookups.back(), "Popup_Shop/Shop_Buy@30");
    style->SetText("Popup_Shop", "Shop_Title");
    EXPECT_EQ(_text->text, "\xEC\x83\x81\xEC\xA0\x90");
}

TEST_F(TextComponentsTest, FixedStyleInfoDrawsAtStartAndAfterEveryLanguageChange) {
    auto* style = Make<QuirewrightStyleInfo>([](QuirewrightStyleInfo& s) {
        s.isFixedText = true;
        s.FontStyle = FONT_STYLE::QUILLO;
        s.fileName = "Popup_Shop";
        s.label = "Shop_Title";
    });
    EXPECT_EQ(_text->text, "<size=120%>Shop</size>");
    EXPECT_EQ(_text->font.name(), "QUILLO Font v3_2 Solid");
    EXPECT_EQ(_texts->ListenerCount(), 2u);

    FontManager::Inst()->LoadFont(MS_LANG_TYPE::Korean);
    _texts->SetLanguage(MS_LANG_TYPE::Korean);
    EXPECT_EQ(_text->text, "\xEC\x83\x81\xEC\xA0\x90");
    EXPECT_EQ(_text->font.name(), "AsiaKPONM-R");

    engine::Engine::Instance().Destroy(style);
    RunFrame();
    EXPECT_EQ(_texts->ListenerCount(), 0u);
}

TEST_F(TextComponentsTest, WithoutATextServiceNothingIsDrawn) {
    SetTextService(nullptr);
    Make<QuirewrightStyleInfo>([](QuirewrightStyleInfo& s) {
        s.isFixedText = true;
        s.fileName = "Popup_Shop";
        s.label = "Shop_Title";
    });
    EXPECT_EQ(_text->text, "as placed");
    EXPECT_FALSE(_text->font);
}

TEST_F(TextComponentsTest, StylesCompareByTheirStyleFields) {
    engine::GameObject* go = engine::GameObject::Create("styles");
    auto* a = go->AddComponent<QuirewrightStyleInfo>();
    auto* b = go->AddComponent<QuirewrightStyleInfo>();
    EXPECT_EQ(a->StyleName, QuirewrightStyleInfo::DefaultStyleName);
    b->fileName = "Popup_Shop";  // display fields do not count
    b->FontKorean = "other";
    EXPECT_TRUE(a->SameStyle(*b));
    b->ScaleV = 0.5f;
    EXPECT_FALSE(a->SameStyle(*b));
    b->ScaleV = 0;
    b->NumberOfLines = 2;
    EXPECT_FALSE(a->SameStyle(*b));
    b->NumberOfLines = 1;
    b->FontStyle = FONT_STYLE::QUILLO;
    EXPECT_FALSE(a->SameStyle(*b));
}

}  // namespace
}  // namespace tavor
