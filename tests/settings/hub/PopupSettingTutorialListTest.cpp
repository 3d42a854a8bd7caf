// The settings' tutorial list: only replayable entries, the versus-play
// lesson once the versus menu's tutorial is clear, sorted by type, numbered
// from 1, 85 high; the set of a popup is the one of its making.
#include "settings/hub/PopupSettingTutorialList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/master/TutorialWire.h"
#include "engine/Engine.h"
#include "tutorial/engine/TutorialManager.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// The table is built over a services object, so the tests need one. Both calls drop what they get,
// including the notice's callback, so a step that waited for that callback would not go on here.
struct SilentTableServices final : TutorialTableServices {
    void CompleteTutorial(const std::vector<std::int32_t>&, bool) override {}
    void ShowNotice(std::string_view, std::string_view, std::function<void()>) override {}
};

class PopupSettingTutorialListTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        manager = TutorialManager::Inst();
        RegisterPopup<PopupSettingTutorialList>({"exit"}, [](PopupSettingTutorialList& p) {
            auto* list = engine::GameObject::Create("Scroller", &p.gameObject().transform())->AddComponent<RecyclingList>();
            // Room for ten rows, so the three or four rows of these tests all lie in view and
            // ViewOf has a view for each index.
            list->viewportSize = PopupSettingTutorialList::kRowHeight * 10;
            p.scroller = engine::Ref<RecyclingList>(list);
            engine::GameObject* row = engine::GameObject::Create("Row", &p.gameObject().transform());
            auto* view = row->AddComponent<TutorialListSlotView>();
            view->txtNumber = engine::Ref<engine::Text>(row->AddComponent<engine::Text>());
            row->SetActive(false);
            p.rowTemplate = engine::Ref<engine::GameObject>(row);
        });
    }
    void TearDown() override {
        // The manager comes from Inst() and is only borrowed, while the table is a member of this
        // fixture. Taking the pointer back here keeps the manager from holding a table that is
        // gone.
        if (manager != nullptr) manager->SetTutorials(nullptr);
        PopupFixture::TearDown();
    }
    static gp::TutorialBaseData Row(int eventId, int type, int replay, int condition = 4) {
        auto row = TutorialRow(eventId, condition);
        row.set_tutorialtype(type);
        row.set_tutorialreplay(replay);
        return row;
    }
    // The rows are given out of type order, so the sort has work to do. 10011 and 20091 carry
    // replay 0, and `done` holds the ids that count as cleared.
    void Build(std::vector<std::int32_t> done) {
        table.SetData(TutorialTables({Row(25010, 3, 1), Row(20050, 2, 1, 1), Row(40010, 1, 1, 8), Row(10011, 1, 0, 1),
                                      Row(10010, 1, 1, 100), Row(20091, 1, 0)}),
                      done, 0);
        manager->SetTutorials(&table);
    }
    PopupSettingTutorialList* Open() {
        stack->Open<PopupSettingTutorialList>();
        Frame(2);
        return Active<PopupSettingTutorialList>();
    }

    TutorialManager* manager = nullptr;
    SilentTableServices services;
    TutorialTable table{services};
};

TEST_F(PopupSettingTutorialListTest, ReplayableEntriesSortedByTypeAndTheVersusLessonAfterItsMenu) {
    Build({});
    PopupSettingTutorialList* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Six rows come down to three: 10011 and 20091 are not replayable, and 40010 waits for 20091.
    // The rest have types 1, 2 and 3, which gives 10010, 20050, 25010.
    EXPECT_THAT(popup->TutorialList(), ElementsAre(10010, 20050, 25010));
    RecyclingList& list = *popup->scroller;
    ASSERT_EQ(list.NumberOfCells(), 3);
    EXPECT_FLOAT_EQ(list.ContentSize(), 3 * 85.0f);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* view = list.ViewOf(i);
        ASSERT_NE(view, nullptr) << i;
        EXPECT_EQ(view->name(), "Cell" + std::to_string(i));
        auto* row = view->GetComponent<TutorialListSlotView>();
        EXPECT_EQ(row->txtNumber->text, std::to_string(i + 1));
        EXPECT_EQ(row->CachedTutorialInfo()->baseData.eventid(), popup->TutorialList()[static_cast<std::size_t>(i)]);
    }
    // A popup keeps the set of its making, so this one has to go before the table changes and a
    // new one is opened.
    stack->CloseAllPopups();
    Frame(3);

    // Once the versus menu's tutorial is done, a new popup lists the lesson.
    Build({20091});
    popup = Open();
    ASSERT_NE(popup, nullptr);
    // The order among rows of one type is the list's own.
    const auto& ids = popup->TutorialList();
    ASSERT_EQ(ids.size(), 4u);
    // 10010 and 40010 both have type 1, so only their membership is checked. Types 2 and 3 have
    // one row each, which makes the second half exact.
    EXPECT_THAT(std::vector<std::int32_t>(ids.begin(), ids.begin() + 2), UnorderedElementsAre(10010, 40010));
    EXPECT_THAT(std::vector<std::int32_t>(ids.begin() + 2, ids.end()), ElementsAre(20050, 25010));
}

}  // namespace
}  // namespace tavor::test
