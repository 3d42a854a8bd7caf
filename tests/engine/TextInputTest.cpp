// The text input and the drop-down list: what a player's typing and picking
// change and deliver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Dropdown.h"
#include "engine/EngineFixture.h"
#include "engine/ui/InputField.h"

namespace tavor::engine::testing {
namespace {

TEST_F(EngineTest, TypingChangesTheTextAndEndsTheEditOnlyWhenInteractable) {
    auto* field = GameObject::Create("f")->AddComponent<InputField>();
    std::vector<std::string> changes, ends;
    Subscription a = field->onValueChanged.Subscribe([&](const std::string& t) { changes.push_back(t); });
    Subscription b = field->onEndEdit.Subscribe([&](const std::string& t) { ends.push_back(t); });
    EXPECT_TRUE(field->Type("abc"));
    EXPECT_TRUE(field->Type("abc"));  // no change, the edit still ends
    field->SetText("xyz");
    field->SetTextWithoutNotify("quiet");
    field->interactable = false;
    EXPECT_FALSE(field->Type("refused"));
    EXPECT_EQ(field->text(), "quiet");
    EXPECT_EQ(changes, (std::vector<std::string>{"abc", "xyz"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"abc", "abc"}));
}

TEST_F(EngineTest, ADropdownSelectsOnlyExistingOptionsAndClampsItsValue) {
    auto* list = GameObject::Create("d")->AddComponent<Dropdown>();
    std::vector<int> seen;
    Subscription sub = list->onValueChanged.Subscribe([&](const int& v) { seen.push_back(v); });
    EXPECT_EQ(list->SelectedText(), "");
    EXPECT_FALSE(list->Select(0)) << "no options yet";
    list->AddOptions({"Single", "Multi", "Other"});
    EXPECT_EQ(list->SelectedText(), "Single");
    EXPECT_TRUE(list->Select(2));
    EXPECT_FALSE(list->Select(3));
    EXPECT_FALSE(list->Select(-1));
    list->SetValue(7);  // clamped to the last: no change
    list->SetValue(-4);
    EXPECT_EQ(seen, (std::vector<int>{2, 0}));
    list->interactable = false;
    EXPECT_FALSE(list->Select(1));
    list->ClearOptions();
    EXPECT_EQ(list->value(), 0);
    EXPECT_TRUE(list->options().empty());
}

}  // namespace
}  // namespace tavor::engine::testing
