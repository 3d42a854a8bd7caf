// The tutorial list's row (number, label, what a tap opens by type), the
// replay button, the replay question's clearing of other popups and the
// child-account blocker.
#include "tutorial/runner/TutorialListViews.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/master/TutorialWire.h"
#include "engine/Engine.h"
#include "roles/Account.h"
#include "tutorial/engine/TutorialManager.h"
#include "ui/popup/PopupFixture.h"
#include "ui/popup/TextFixture.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Swallows completions and notices, so a TutorialTable can be built without a server or popup
// behind it. The callback given to ShowNotice is never run.
struct SilentTableServices final : TutorialTableServices {
    void CompleteTutorial(const std::vector<std::int32_t>&, bool) override {}
    void ShowNotice(std::string_view, std::string_view, std::function<void()>) override {}
};

class TutorialListViewsTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        Localization::Destroy();
        // The texts are in place before Localization::Inst() is called, so the row labels resolve
        // to these two messages.
        InstallBuiltInTextSet();
        AddBuiltInMessages("Popup_Setting", {{"AutoBasicPlay", "Basic rules"}, {"25010", "Downloading data"}});
        Localization::Inst();
        manager = TutorialManager::Inst();
        TutorialManagerServices s;
        // Records the closeAll argument of each replay request instead of opening a popup. The
        // result callback is dropped, so no answer to the question ever comes back.
        s.openReplayPopup = [this](bool closeAll, std::function<void(POPUP_RESULT_ID)>) {
            replayAsks.push_back(closeAll);
        };
        manager->SetServices(std::move(s));
        // The blocker test changes account.legalRequestUser after this point, so the services have
        // to refer to the fixture's account and not hold a copy.
        TutorialViewServices v{.account = account};
        v.openTipPopup = [this](const std::string& id) { tips.push_back(id); };
        v.openDemoReplayPopup = [this](TutorialInfo& entry) { demos.push_back(entry.baseData.eventid()); };
        TutorialViewServices::Set(std::move(v));
        engine().RunFrames(1);
    }
    void TearDown() override {
        // These services hold lambdas that capture the fixture, so they are dropped while its
        // vectors still exist.
        TutorialViewServices::Clear();
        PopupFixture::TearDown();
        Localization::Destroy();
    }
    // Builds the row on an inactive object and activates it last, so the row first becomes active
    // with its number, title and button already set.
    TutorialListSlotView* Row() {
        engine::GameObject* go = engine::GameObject::Create("row");
        go->SetActive(false);
        auto* row = go->AddComponent<TutorialListSlotView>();
        row->txtNumber = engine::Ref<engine::Text>(
            engine::GameObject::Create("number", &go->transform())->AddComponent<engine::Text>());
        row->txtTutorial = engine::Ref<engine::Text>(
            engine::GameObject::Create("title", &go->transform())->AddComponent<engine::Text>());
        row->btnLink = engine::Ref<engine::Button>(go->AddComponent<engine::Button>());
        go->SetActive(true);
        return row;
    }
    // Sets just the event id and type. The detail list stays empty, which the tip without a
    // message relies on.
    static TutorialInfo Entry(int eventId, int type) {
        TutorialInfo entry;
        entry.baseData.set_eventid(eventId);
        entry.baseData.set_tutorialtype(type);
        return entry;
    }

    TutorialManager* manager = nullptr;
    std::vector<bool> replayAsks;
    std::vector<std::string> tips;
    std::vector<std::int32_t> demos;
    RecordingAccount account;
};

// The index counts from 0 and the shown number from 1, so index 4 reads "5". The title goes
// through the event's key: 10010 finds the text stored under "AutoBasicPlay", while 25010 has no
// named key and uses its own digits.
TEST_F(TutorialListViewsTest, TheRowShowsItsNumberAndTheLabelOfItsEventKey) {
    struct Case {
        int eventId, index;
        const char *number, *title;
    };
    for (const Case& k : {Case{10010, 0, "1", "Basic rules"}, Case{25010, 4, "5", "Downloading data"}}) {
        SCOPED_TRACE(k.eventId);
        TutorialInfo entry = Entry(k.eventId, 1);
        TutorialListSlotView* row = Row();
        row->SetData(&entry, k.index);
        EXPECT_EQ(row->txtNumber->text, k.number);
        EXPECT_THAT(row->txtTutorial->text, HasSubstr(k.title));
        // Compares addresses: the row keeps the caller's pointer, so the entry must outlive the
        // row's use of it.
        EXPECT_EQ(row->CachedTutorialInfo(), &entry);
    }
    EXPECT_EQ(TutorialListSlotView::LabelOf(10081), "AutoPillPass2Pre");
    EXPECT_EQ(TutorialListSlotView::LabelOf(25010), "25010");
}

// Type 3 opens a tip with the message key of its detail, and type 2 a demo replay. Types 1 and 4
// between them ask for one replay, with closeAll false. The tip without details opens nothing.
TEST_F(TutorialListViewsTest, ATapOpensTheEntryByItsType) {
    TutorialInfo tip = Entry(25010, 3);
    tip.detailList.emplace_back().set_tutorialmsgkey("Tutorial_DownloadTip");
    TutorialInfo bareTip = Entry(25011, 3);
    TutorialInfo demo = Entry(20050, 2);
    TutorialInfo lesson = Entry(10010, 1);
    TutorialInfo flag = Entry(20080, 4);
    for (TutorialInfo* entry : {&tip, &bareTip, &demo, &lesson, &flag}) {
        TutorialListSlotView* row = Row();
        row->SetData(entry, 0);
        // The click itself must be accepted even for entries that open nothing; what was opened is
        // checked after the loop.
        ASSERT_TRUE(row->btnLink->Click());
    }
    EXPECT_THAT(tips, ElementsAre("Tutorial_DownloadTip"));
    EXPECT_THAT(demos, ElementsAre(20050));
    EXPECT_THAT(replayAsks, ElementsAre(false));
}

// Event 20110 starts out as completed. A click during a running tutorial must leave it clear; the
// same click afterwards unsets isClear and writes the button's clearedCount, 3, into the entry's
// clearCount.
TEST_F(TutorialListViewsTest, TheReplayButtonResetsOnlyWhileNoTutorialRuns) {
    SilentTableServices services;
    TutorialTable table(services);
    const std::vector<std::int32_t> done{20110};
    table.SetData(TutorialTables({TutorialRow(20110, 4)}), done, 0);
    manager->SetTutorials(&table);
    TutorialInfo* entry = table.GetTutorialInfo(20110);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isClear);
    engine::GameObject* go = engine::GameObject::Create("replay");
    go->SetActive(false);
    auto* button = go->AddComponent<engine::Button>();
    auto* replay = go->AddComponent<TutorialReplayButton>();
    replay->tutorialEventKey = 20110;
    replay->clearedCount = 3;
    go->SetActive(true);

    manager->SetOnTutorial(true);
    button->Click();
    EXPECT_TRUE(entry->isClear);
    manager->SetOnTutorial(false);
    button->Click();
    EXPECT_FALSE(entry->isClear);
    EXPECT_EQ(entry->clearCount, 3);
    // The table is a local variable, so the manager has to let go of it before the test returns.
    manager->SetTutorials(nullptr);
}

TEST_F(TutorialListViewsTest, TheReplayQuestionClosesTheOthersOnlyWhenAsked) {
    RegisterPopup<PopupA>({"exit"});
    RegisterPopup<TutorialReplayPopup>({"ok", "exit"});
    for (const bool closeAll : {false, true}) {
        SCOPED_TRACE(closeAll);
        ASSERT_NE(OpenAndShow<PopupA>(), nullptr);
        stack->Open<TutorialReplayPopup>(TutorialReplayPopup::Args{closeAll});
        // Gives the popup stack frames in which to show the question and, if asked, to close
        // PopupA.
        Frame(3);
        EXPECT_NE(Active<TutorialReplayPopup>(), nullptr);
        EXPECT_EQ(Active<PopupA>() != nullptr, !closeAll);
        // Empties the stack so that the second pass does not find popups of the first.
        stack->CloseAllPopups();
        Frame(3);
    }
}

// The flag is set before the component is added and no frame runs before the check, so the blocker
// has to decide while it is being added: false leaves the object active, true switches it off.
TEST_F(TutorialListViewsTest, TheChildBlockerShowsUnlessTheAccountIsAChilds) {
    for (const bool legal : {false, true}) {
        account.legalRequestUser = legal;
        engine::GameObject* go = engine::GameObject::Create("blocker");
        go->AddComponent<TutorialChildUserSnsBlocker>();
        EXPECT_EQ(go->activeSelf(), !legal);
    }
}

}  // namespace
}  // namespace tavor::test
