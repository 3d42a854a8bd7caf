// The text debug panel on the popup stack and the built-in text set: the two
// "Debug" boxes, the label lookup with its error-file switch, the skill text
// by member name and mode, and the process-wide switch.
#include "ui/debug/QuirewrightDebugPanel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/popup/MsgBoxFixture.h"

namespace tavor::test {
namespace {

class QuirewrightDebugPanelTest : public MsgBoxFixture {
protected:
    void SetUp() override {
        MsgBoxFixture::SetUp();
        AddBuiltInMessages("Base_Common", {{"Notice", "Notice"}, {"Hello", "Hello there"}});
        // The label Hello exists in both files with different texts, so the text shown tells which
        // file a lookup used.
        AddBuiltInMessages("Base_Error", {{"Hello", "Error hello"}});
        // The panel test opens both kinds of box, so both templates are registered before any
        // button is clicked.
        Register<PopupMsgBox>();
        Register<PopupMsgErrorBox>();
    }

    template <class T>
    T* Make(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }
    // A component whose controls are set before it wakes.
    template <class T, class F>
    T* Build(F setUp) {
        // The object is inactive while the component is added, which holds back its wake-up until
        // SetActive(true). By then setUp has assigned the controls, so waking code finds them in
        // place. Assigning them after activation would be too late for anything the component does
        // on waking.
        engine::GameObject* go = engine::GameObject::Create("panel");
        go->SetActive(false);
        T* component = go->AddComponent<T>();
        setUp(*component);
        go->SetActive(true);
        Frame();
        return component;
    }
};

TEST_F(QuirewrightDebugPanelTest, ThePanelOpensBothDebugBoxesAndHidesItsControls) {
    // Starts active, so the inactive state checked at the end can come only from the hide button.
    auto* controls = engine::GameObject::Create("controls");
    auto* panel = Build<QuirewrightDebugPanel>([&](QuirewrightDebugPanel& p) {
        p.msgBoxButton = Make<engine::Button>("msg");
        p.errorBoxButton = Make<engine::Button>("error");
        p.hideButton = Make<engine::Button>("hide");
        p.controls = controls;
    });
    panel->msgBoxButton->Click();
    Frame();
    PopupMsgBox* box = Active<PopupMsgBox>();
    // A fatal check, because the lines below dereference box; an EXPECT would carry on into a null
    // pointer.
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->titleText->text.find("Debug"), std::string::npos) << box->titleText->text;
    ASSERT_EQ(stack->Handles().size(), 1u);
    EXPECT_EQ(stack->Handles()[0]->SortingOrder, POPUP_DEPTH::DEFAULT);
    EXPECT_TRUE(stack->Handles()[0]->Dimmed);
    // Closing the first box empties the way for the second: the message box is confirmed gone
    // before the error button is clicked, so back() below refers to the error box.
    box->okButton->Click();
    Frame();
    EXPECT_EQ(Active<PopupMsgBox>(), nullptr);

    panel->errorBoxButton->Click();
    Frame();
    PopupMsgErrorBox* error = Active<PopupMsgErrorBox>();
    ASSERT_NE(error, nullptr);
    EXPECT_NE(error->titleText->text.find("Debug"), std::string::npos) << error->titleText->text;
    EXPECT_TRUE(stack->Handles().back()->Dimmed);

    panel->hideButton->Click();
    EXPECT_FALSE(controls->activeSelf());
}

TEST_F(QuirewrightDebugPanelTest, TheInputKeyShowsTheRichTextOfTheTypedLabel) {
    // The second case drops both kinds of break: "Hel\nlo\r\n" becomes "Hello" and "Base_\nCommon"
    // becomes "Base_Common". In the third, isErrorPopup wins over the typed file name, so Hello
    // comes from Base_Error as "Error hello". In the last, a label with no entry is shown as
    // itself.
    struct Case {
        const char* name;
        const char* label;
        const char* file;
        bool isErrorPopup;
        const char* shown;
    } cases[] = {
        {"typed file", "Hello", "Base_Common", false, "Hello there"},
        {"line breaks dropped", "Hel\nlo\r\n", "Base_\nCommon", false, "Hello there"},
        {"the error file", "Hello", "Base_Common", true, "Error hello"},
        {"missing label", "Nobody", "Base_Common", false, "Nobody"},
    };
    for (const auto& c : cases) {
        auto* key = Build<QuirewrightDebug_InputKey>([&](QuirewrightDebug_InputKey& k) {
            k.labelField = Make<engine::InputField>("label");
            k.fileField = Make<engine::InputField>("file");
            k.button = Make<engine::Button>("show");
            k.text = Make<engine::Text>("text");
            // Set before the component wakes, like the controls; the two input fields are typed
            // into afterwards.
            k.isErrorPopup = c.isErrorPopup;
        });
        key->labelField->Type(c.label);
        key->fileField->Type(c.file);
        key->button->Click();
        // Looks for the expected words inside the result, so markup around them does not fail the
        // case.
        EXPECT_NE(key->text->text.find(c.shown), std::string::npos) << c.name << ": " << key->text->text;
    }
    // Without its message-file field nothing happens.
    auto* partial = Build<QuirewrightDebug_InputKey>([&](QuirewrightDebug_InputKey& k) {
        // fileField is left unassigned here; the other three controls are present, so the missing
        // field alone stops the click.
        k.labelField = Make<engine::InputField>("label");
        k.button = Make<engine::Button>("show");
        k.text = Make<engine::Text>("text");
    });
    partial->labelField->Type("Hello");
    // A marker text: if the click wrote anything, even an empty string, the comparison below would
    // fail.
    partial->text->text = "unchanged";
    partial->button->Click();
    EXPECT_EQ(partial->text->text, "unchanged");
}

TEST_F(QuirewrightDebugPanelTest, TheSkillButtonParsesTheMemberNameAndTheMode) {
    // The arguments of one call to the skill text source. An empty rank means the source was asked
    // without a particular rank.
    struct Asked {
        proto::GameMode mode;
        proto::CharacterCode character;
        std::optional<int> rank;
    };
    struct Case {
        const char* name;
        const char* character;
        int mode;  // 0 Single, 1 Multi
        const char* rank;
        // Empty means the source must not be called at all. Letter case in the name does not
        // matter: "dr01" and "DR02" both find their codes. An empty rank field still asks, with no
        // rank, while "x3" stops the request instead of counting as empty.
        std::optional<Asked> asked;
    } cases[] = {
        {"single, own rank", "dr01", 0, "", Asked{proto::GAME_MODE_SINGLE, proto::CHARACTER_CODE_DR_01, std::nullopt}},
        {"multi, typed rank", "DR02", 1, "3", Asked{proto::GAME_MODE_MULTI, proto::CHARACTER_CODE_DR_02, 3}},
        {"None", "None", 0, "", std::nullopt},
        {"unknown name", "nobody", 0, "", std::nullopt},
        {"unreadable rank", "Dr01", 1, "x3", std::nullopt},
    };
    for (const auto& c : cases) {
        std::vector<Asked> asked;
        auto* skill = Build<QuirewrightDebug_Skill>([&](QuirewrightDebug_Skill& s) {
            s.characterField = Make<engine::InputField>("character");
            s.rankField = Make<engine::InputField>("rank");
            s.modeDropdown = Make<engine::Dropdown>("mode");
            s.button = Make<engine::Button>("show");
            s.text = Make<engine::Text>("text");
            // The source holds a reference to asked, which lives for one pass of the loop, so it
            // must not be called after that pass. Each pass builds its own component and clicks
            // only that one's button.
            s.SetSkillTextSource([&asked](proto::GameMode mode, proto::CharacterCode character, const engine::Text&,
                                          std::optional<int> rank) {
                asked.push_back({mode, character, rank});
                return std::string("skill text");
            });
        });
        // The component fills the dropdown itself. The order matters, because Case::mode is passed
        // to Select as an index into these options.
        ASSERT_EQ(skill->modeDropdown->options(), (std::vector<std::string>{"Single", "Multi"})) << c.name;
        EXPECT_EQ(skill->modeDropdown->value(), 0) << c.name;
        skill->characterField->Type(c.character);
        skill->rankField->Type(c.rank);
        skill->modeDropdown->Select(c.mode);
        skill->button->Click();
        // Also catches a double call: a valid request must reach the source exactly once. It is
        // fatal because asked[0] is read below.
        ASSERT_EQ(asked.size(), c.asked ? 1u : 0u) << c.name;
        if (!c.asked) {
            // A refused request leaves the text empty, with no error message in its place.
            EXPECT_EQ(skill->text->text, "") << c.name;
            continue;
        }
        EXPECT_EQ(asked[0].mode, c.asked->mode) << c.name;
        EXPECT_EQ(asked[0].character, c.asked->character) << c.name;
        EXPECT_EQ(asked[0].rank, c.asked->rank) << c.name;
        EXPECT_EQ(skill->text->text, "skill text") << c.name;
    }
}

TEST_F(QuirewrightDebugPanelTest, TheToggleFlipsTheProcessWideSwitch) {
    // The switch is static and keeps its value between tests, so the start is set explicitly. Two
    // clicks go false, true, false and leave it off again.
    QuirewrightDebugToggle::EnableDebug = false;
    auto* toggle = Build<QuirewrightDebugToggle>([&](QuirewrightDebugToggle& t) { t.button = Make<engine::Button>("b"); });
    toggle->button->Click();
    EXPECT_TRUE(QuirewrightDebugToggle::EnableDebug);
    toggle->button->Click();
    EXPECT_FALSE(QuirewrightDebugToggle::EnableDebug);
}

}  // namespace
}  // namespace tavor::test
