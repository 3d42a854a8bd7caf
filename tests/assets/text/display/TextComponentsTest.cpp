/*
 * Drives the components that put localized messages, fonts and the contents of sample files on an
 * engine Text. A fake text service holds the messages per language and tells its listeners when
 * the language changes; a component started through Make reads the service and FontManager and
 * writes to the Text beside it. The second fixture adds a Localization, so that the sample
 * components can load binary message and flow files. Those files are built in memory with the
 * writers of the same formats and registered as text resources before the component starts. What a
 * component wrote is read back from _text, from the service's lookups and from the debug log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/text/FakeTextService.h"
#include "assets/text/Localization.h"
#include "assets/text/display/FontManager.h"
#include "assets/text/display/LocalizationFont.h"
#include "assets/text/display/QirFlowText.h"
#include "assets/text/display/QirTextNormal.h"
#include "assets/text/display/QirTextTag.h"
#include "assets/text/display/QuirewrightStyleInfo.h"
#include "assets/text/qir/QirFlow.h"
#include "assets/text/qir/QirMessage.h"
#include "assets/text/tags/QirTags.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace tavor {
namespace {

using engine::Font;

class TextComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first, so that the fonts below are added to the fresh engine.
        engine::Engine::ResetForTests();
        _texts->SetLanguage(MS_LANG_TYPE::English);
        // The size tag lets a test see that markup in a message reaches the Text unchanged.
        _texts->AddText(MS_LANG_TYPE::English, "Popup_Shop/Shop_Title", "<size=120%>Shop</size>");
        _texts->AddText(MS_LANG_TYPE::Korean, "Popup_Shop/Shop_Title", "\xEC\x83\x81\xEC\xA0\x90");
        _texts->AddText(MS_LANG_TYPE::English, "Popup_Shop/Shop_Buy", "Buy {0} for {1}");
        _texts->AddText(MS_LANG_TYPE::Korean, "Popup_Shop/Shop_Buy", "{0} / {1}");
        SetTextService(_texts);
        auto& resources = engine::Engine::Instance().resources();
        for (const char* name : {"QUILLO Font v3_2 Solid", "halvernP_Seurat-B_003", "AsiaKPONM-R", "AsiaKGD17-R"}) {
            // The resource name has the folder, the font's own name does not, so the tests compare
            // short names.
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
        // The fields are set before the first frame, the one in which the component starts, so
        // they are in place when its start reads them.
        if (setUp) setUp(*component);
        engine::Engine::Instance().RunFrames(1);
        return component;
    }
    static void RunFrame() { engine::Engine::Instance().RunFrames(1); }

    std::shared_ptr<test::FakeTextService> _texts = std::make_shared<test::FakeTextService>();
    // Owned by the engine's object, not by the fixture. Each Make points it at the newest label,
    // so in a loop the assertions look at the current round's object.
    engine::Text* _text = nullptr;
};

TEST_F(TextComponentsTest, LocalizationFontFollowsTheLanguageWithinItsList) {
    const Font korean = Font::Create("ko"), japanese = Font::Create("ja"), english = Font::Create("en");
    // Positions in the list stand for languages, here Korean, Japanese and English in that order;
    // the test starts in English and so gets the third font.
    auto* component = Make<LocalizationFont>([&](LocalizationFont& f) { f.fonts = {korean, japanese, english}; });
    EXPECT_TRUE(_text->font == english);
    _texts->SetLanguage(MS_LANG_TYPE::Korean);
    EXPECT_TRUE(_text->font == korean);
    _texts->SetLanguage(MS_LANG_TYPE::French);  // beyond the list
    // A language without an entry keeps the font set last; it neither clears the font nor falls
    // back to another entry.
    EXPECT_TRUE(_text->font == korean);
    _texts->SetLanguage(MS_LANG_TYPE::Max);
    EXPECT_TRUE(_text->font == korean);

    EXPECT_EQ(_texts->ListenerCount(), 1u);
    engine::Engine::Instance().Destroy(&component->gameObject());
    // A frame runs between Destroy and the count, which gives the engine the chance to carry out a
    // deferred removal.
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
    // A lookup is recorded as file/label@size; 30 is the font size that Make gave the Text, so the
    // component passes the size on with the request.
    EXPECT_EQ(_texts->lookups.back(), "Popup_Shop/Shop_Title@30");

    // The object's LocalizationFont chooses the font after the redraw.
    const Font korean = Font::Create("ko");
    auto* font = component->gameObject().AddComponent<LocalizationFont>();
    font->fonts = {korean};
    // No frame runs after the font component was added, so both the text and the font have to
    // follow the change without waiting for one.
    _texts->SetLanguage(MS_LANG_TYPE::Korean);
    EXPECT_EQ(_text->text, "\xEC\x83\x81\xEC\xA0\x90");
    EXPECT_TRUE(_text->font == korean);

    component->SetValue("plain words");
    EXPECT_EQ(_text->text, "plain words");
    // An empty value is ignored and does not blank the label.
    component->SetValue("");
    EXPECT_EQ(_text->text, "plain words");
}

TEST_F(TextComponentsTest, StyleInfoWithoutFixedTextFollowsTheFontButDrawsOnlyWhenAsked) {
    auto* style = Make<QuirewrightStyleInfo>([](QuirewrightStyleInfo& s) {
        s.fileName = "Popup_Shop";
        s.label = "Shop_Title";
    });
    // Without isFixedText the start sets the font and leaves the placed text alone; it does not
    // even look the message up, although a file and a label are set.
    EXPECT_EQ(_text->text, "as placed");
    EXPECT_EQ(_text->font.name(), "halvernP_Seurat-B_003");
    EXPECT_TRUE(_texts->lookups.empty());

    FontManager::Inst()->LoadFont(MS_LANG_TYPE::Korean);  // the service does this before its listeners
    // The Korean pair is already loaded here, so the listener finds the Korean normal font. In the
    // other order it would still read the default pair.
    _texts->SetLanguage(MS_LANG_TYPE::Korean);
    EXPECT_EQ(_text->font.name(), "AsiaKGD17-R");
    EXPECT_EQ(_text->text, "as placed");

    // The arguments fill the numbered places of the message and may mix numbers and strings: the
    // Korean pattern "{0} / {1}" with 3 and "120" becomes "3 / 120".
    style->SetText("Popup_Shop", "Shop_Buy", {3, "120"});
    EXPECT_EQ(_text->text, "3 / 120");
    EXPECT_EQ(_texts->lookups.back(), "Popup_Shop/Shop_Buy@30");
    style->SetText("Popup_Shop", "Shop_Title");
    EXPECT_EQ(_text->text, "\xEC\x83\x81\xEC\xA0\x90");
    // By message-file type: its name is stored and looked up.
    style->SetText(MS_FILE_TYPE::Popup_Shop, "Shop_Buy", {4, "90"});
    EXPECT_EQ(style->fileName, "Popup_Shop");
    EXPECT_EQ(_text->text, "4 / 90");
    EXPECT_EQ(_texts->lookups.back(), "Popup_Shop/Shop_Buy@30");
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
    // A fixed style holds two registrations with the service; the end of the test checks that both
    // are dropped.
    EXPECT_EQ(_texts->ListenerCount(), 2u);

    FontManager::Inst()->LoadFont(MS_LANG_TYPE::Korean);
    _texts->SetLanguage(MS_LANG_TYPE::Korean);
    EXPECT_EQ(_text->text, "\xEC\x83\x81\xEC\xA0\x90");
    EXPECT_EQ(_text->font.name(), "AsiaKPONM-R");

    // This destroys the component alone and leaves its object alive, so the registrations have to
    // end with the component, not with the object.
    engine::Engine::Instance().Destroy(style);
    RunFrame();
    EXPECT_EQ(_texts->ListenerCount(), 0u);
}

// Even a fixed style does nothing here: with no service there is no language by which to choose a
// message or a font, and the start must cope with that.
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
    // Each field is put back before the next one is changed, so that every mismatch rests on a
    // single field. The values restored, 0 and 1, have to equal the defaults that the other style
    // still holds.
    b->ScaleV = 0;
    b->NumberOfLines = 2;
    EXPECT_FALSE(a->SameStyle(*b));
    b->NumberOfLines = 1;
    b->FontStyle = FONT_STYLE::QUILLO;
    EXPECT_FALSE(a->SameStyle(*b));
}

// ---- Samples ----------------------------------------------------------------

// The sample components read built-in resources through the loader the text
// service installs.
class SampleComponentsTest : public TextComponentsTest {
protected:
    void SetUp() override {
        TextComponentsTest::SetUp();
        // Built once the base set-up has reset the engine. The log is cleared last, so Logged sees
        // what the test itself causes and nothing from the set-up.
        _service = std::make_unique<Localization>();
        engine::Debug::Clear();
    }
    static void AddResource(const std::string& name, const Result<std::vector<std::uint8_t>>& bytes) {
        // ASSERT_TRUE needs a function returning void and on failure leaves just this helper; the
        // test goes on without the resource.
        ASSERT_TRUE(bytes) << bytes.Error().Describe();
        // The string is built from a range because the file bytes can hold zeros, at which a
        // conversion from a C string would stop.
        engine::Engine::Instance().resources().AddText(name, std::string(bytes->begin(), bytes->end()));
    }
    static bool Logged(engine::LogKind kind, const std::string& text) {
        for (const auto& e : engine::Debug::Entries()) {
            // Compares the start of an entry, so a test need not know what follows the part it
            // names.
            if (e.kind == kind && e.text.starts_with(text)) return true;
        }
        return false;
    }
    static std::vector<std::uint8_t> Plain(std::u16string_view text) {
        qir::TaggedTextWriter w;
        w.Chars(text);
        return w.Finish();
    }

    // Destroyed with the fixture, which happens after TearDown has reset the engine.
    std::unique_ptr<Localization> _service;
};

TEST_F(SampleComponentsTest, QirTextTagShowsOneTextOfAFileAndLogsWhatItHolds) {
    qir::TaggedTextWriter w;
    w.Chars(u"Hi ");
    // The two bytes are 150 with the low byte first, a percentage of the label's font size: 30 *
    // 150 / 100 gives the 45 in the expected tag.
    w.Tag(0, qir::kSizeTag, std::vector<std::uint8_t>{150, 0});
    w.Chars(u"there");
    const std::vector<std::uint8_t> tagged = w.Finish();
    qir::QirMessageContent content;
    content.withStyles = true;
    content.texts.push_back({"first", Plain(u"one"), -1, {}});
    // The third value is the text's style, logged below as 2; the first text has -1 instead.
    // Different labels and styles show which of the two texts was read.
    content.texts.push_back({"second", tagged, 2, {}});
    AddResource("SampleTag", qir::WriteQirMessage(content));

    Make<QirTextTag>([](QirTextTag& t) {
        t.FileName = "SampleTag";
        // Counted from zero, so 1 is the text labelled "second" and 2, used below, is the first
        // index past the end.
        t.Index = 1;
    });
    EXPECT_EQ(_text->text, "Hi <size=45>there");
    EXPECT_TRUE(Logged(engine::LogKind::Log, "Label : second"));
    // The size counts the encoded bytes, tag included, not the characters shown.
    EXPECT_TRUE(Logged(engine::LogKind::Log, "TextSize : " + std::to_string(tagged.size())));
    EXPECT_TRUE(Logged(engine::LogKind::Log, "StyleBlock : TSY1"));
    EXPECT_TRUE(Logged(engine::LogKind::Log, "Style : 2"));

    // An index beyond the file, and a file that is not there, leave the text.
    for (const auto& [file, index] : {std::pair<const char*, int>{"SampleTag", 2}, {"SampleTag", -1}, {"Missing", 0}}) {
        SCOPED_TRACE(std::string(file) + " " + std::to_string(index));
        // The log is emptied in each round, so the warning checked after the loop comes from the
        // last round, the one with the missing file.
        engine::Debug::Clear();
        Make<QirTextTag>([file = file, index = index](QirTextTag& t) {
            t.FileName = file;
            t.Index = index;
        });
        EXPECT_EQ(_text->text, "as placed");
    }
    EXPECT_TRUE(Logged(engine::LogKind::Warning, "QirTextTag: cannot load Missing"));
}

// An entry, then a branch on the platform with `caseCount` cases, each a
// message node naming text `case` of "SampleText".
qir::QirFlow PlatformFlow(std::uint16_t caseCount) {
    qir::QirFlow flow;
    qir::LQIRFlowNodeData entry;
    entry.NodeType = qir::LQIRFlowNodeType::Entry;
    // The node that follows, by index: 1 is the branch. The message nodes below carry kNoFlowNode
    // in the same field, since nothing comes after them.
    entry.Rawdata0 = 1;
    qir::LQIRFlowNodeData branch;
    branch.NodeType = qir::LQIRFlowNodeType::Branch;
    branch.ParamType = qir::LQIRFlowParamType::Text;
    branch.ParamValue = flow.AddParamText("by platform");
    // An arbitrary number that comes back in the log as "QuetyID : 7".
    branch.Rawdata1 = 7;
    branch.Rawdata2 = caseCount;
    branch.Rawdata3 = 0;
    flow.nodes = {entry, branch};
    for (std::uint16_t c = 0; c < caseCount; ++c) {
        qir::LQIRFlowNodeData message;
        message.NodeType = qir::LQIRFlowNodeType::Message;
        message.Rawdata0 = qir::kNoFlowNode;
        message.Rawdata2 = c;
        // The index is taken before the node is added. Entry and branch are nodes 0 and 1, so the
        // first case points at node 2; five cases point at nodes 2 to 6, and the flow has seven
        // nodes.
        flow.cases.push_back(static_cast<std::uint16_t>(flow.nodes.size()));
        flow.nodes.push_back(message);
    }
    flow.entries = {{"Entry", 0}};
    return flow;
}

TEST_F(SampleComponentsTest, QirFlowTextShowsTheTextOfThePlatformsCase) {
    AddResource("SampleFlow", qir::WriteQirFlow(PlatformFlow(5)));
    qir::QirMessageContent content;
    // A text's position is its case number: 0 for any other platform, then Windows 1, macOS 2, iOS
    // 3 and Android 4. Reordering this list would break the match with the flow's cases.
    for (const char16_t* name : {u"other", u"windows", u"mac", u"ios", u"android"}) {
        content.texts.push_back({"", Plain(name), -1, {}});
    }
    AddResource("SampleText", qir::WriteQirMessage(content));

    using engine::RuntimePlatform;
    const std::pair<RuntimePlatform, const char*> cases[] = {{RuntimePlatform::Linux, "other"},
                                                             {RuntimePlatform::Windows, "windows"},
                                                             {RuntimePlatform::MacOS, "mac"},
                                                             {RuntimePlatform::IOS, "ios"},
                                                             {RuntimePlatform::Android, "android"}};
    for (const auto& [platform, expected] : cases) {
        SCOPED_TRACE(expected);
        // The platform is set before Make, because the component chooses its case when it starts.
        engine::Engine::Instance().application().SetPlatform(platform);
        Make<QirFlowText>();
        EXPECT_EQ(_text->text, expected);
    }
    EXPECT_TRUE(Logged(engine::LogKind::Log, "Node Num : 7"));
    EXPECT_TRUE(Logged(engine::LogKind::Log, "Node Type : Branch"));
    EXPECT_TRUE(Logged(engine::LogKind::Log, "QuetyID : 7"));
    EXPECT_TRUE(Logged(engine::LogKind::Log, "Param : by platform"));

    // A branch without the platform's case leaves the text.
    AddResource("SampleFlow", qir::WriteQirFlow(PlatformFlow(2)));
    Make<QirFlowText>();
    EXPECT_EQ(_text->text, "as placed");
    EXPECT_TRUE(Logged(engine::LogKind::Warning, "QirFlowText: the branch has no case 4"));
}

}  // namespace
}  // namespace tavor
