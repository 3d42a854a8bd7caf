#include "app/stores/ContentManagement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ContentManagementTest : public ::testing::Test {
protected:
    void SetUp() override {
        contents.SetServices({[this](std::string_view label, std::function<void()> onAccept) {
                                  prompts.emplace_back(label);
                                  accept = std::move(onAccept);
                              },
                              [this] { ++restarts; }});
    }
    void CheckBoth() {
        contents.UpdateCharacterDataIfAvailable([this] { actions.push_back("character"); });
        contents.UpdateChapterDataIfAvailable([this] { actions.push_back("chapter"); });
    }

    ContentManagement contents;
    std::vector<std::string> prompts;
    std::vector<std::string> actions;
    std::function<void()> accept;
    int restarts = 0;
};

TEST_F(ContentManagementTest, WithoutBothVersionsTheActionsRunAtOnce) {
    CheckBoth();
    contents.SetContentsVersion("1234");  // invalid: still no version
    CheckBoth();
    EXPECT_FALSE(contents.CurrentVersion());
    EXPECT_THAT(actions, ElementsAre("character", "chapter", "character", "chapter"));
    EXPECT_THAT(prompts, IsEmpty());
}

TEST_F(ContentManagementTest, AChangedPartPromptsInsteadOfRunningTheAction) {
    contents.SetContentsVersion("1-1");
    contents.SetContentsVersion("2-1");
    CheckBoth();
    EXPECT_THAT(actions, ElementsAre("character"));
    EXPECT_THAT(prompts, ElementsAre(ContentManagement::ChapterRestartMessage));

    // Declined (the prompt's callback never runs): nothing changes.
    EXPECT_EQ(contents.CurrentVersion()->_versionString, "1-1");
    EXPECT_EQ(contents.LatestVersion()->_versionString, "2-1");
    EXPECT_EQ(restarts, 0);

    // Accepted: only the running version is forgotten, then the restart.
    accept();
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(contents.CurrentVersion());
    EXPECT_EQ(contents.LatestVersion()->_versionString, "2-1");
    contents.SetContentsVersion("2-1");
    CheckBoth();
    EXPECT_THAT(actions, ElementsAre("character", "character", "chapter"));
}

TEST_F(ContentManagementTest, TheCharacterPartIsTheSecondOnly) {
    contents.SetContentsVersion("5-3-1");
    contents.SetContentsVersion("5-3-9");
    contents.SetContentsVersion("5-4");
    contents.UpdateCharacterDataIfAvailable([this] { actions.push_back("character"); });
    EXPECT_THAT(prompts, ElementsAre(ContentManagement::CharacterRestartMessage));
    EXPECT_THAT(actions, IsEmpty());
    // Invalid texts leave both versions.
    for (const char* invalid : {"", "7", "12"}) contents.SetContentsVersion(invalid);
    EXPECT_EQ(contents.LatestVersion()->_versionString, "5-4");
    EXPECT_EQ(contents.CurrentVersion()->_versionString, "5-3-1");
}

}  // namespace
}  // namespace tavor
