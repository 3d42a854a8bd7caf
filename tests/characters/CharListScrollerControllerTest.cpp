/*
 * Checks the list as it is seen on screen: which lines it makes, their titles, heights and
 * colours, and what a tap on a place does. Each test gives the player characters, builds a list on
 * an inactive root, starts it with Init or SetFilterType, and then reads the views that the
 * recycling list made. Refresh is tested on a list that is already built. The fixture owns the
 * info and the recorders, which the list reaches through its services.
 */
#include "characters/list/CharListScrollerController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "characters/CharListLayout.h"
#include "engine/Engine.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;

class CharListScrollerControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine keeps its state outside the fixture, so it is reset before and after each
        // test to keep objects of one test from reaching the next.
        engine::Engine::ResetForTests();
        info = std::make_unique<GlobalMyInfo>(master, GlobalMyInfo::Services{});
    }
    void TearDown() override {
        info.reset();
        engine::Engine::ResetForTests();
    }
    // The rank decides ownership: 1 or more is owned, while 0 leaves the character known but not
    // owned.
    void Own(std::int32_t code, std::int32_t rank) {
        info->SetCharacterProgress(static_cast<proto::CharacterCode>(code), rank, 0, proto::COSTUME_TYPE_NONE);
    }
    // The root stays inactive until the services and the callback are set, so nothing that waits
    // for activation can run without them. The list is returned before Init, which lets a test
    // choose the mode or filter first.
    CharListScrollerController* MakeList() {
        engine::GameObject* root = engine::GameObject::Create("CharacterList");
        root->SetActive(false);
        CharListScrollerController* list = test::LayCharacterList(*root);
        CharListServices services{.texts = texts};
        services.myInfo = [this] { return info.get(); };
        list->SetServices(std::move(services));
        list->onSelectInfo = [this](const CharListScrollerData& r) { opened.push_back(r.characterCode); };
        root->SetActive(true);
        return list;
    }
    // Gives null when the list has no view for that line. The wide viewport of the layout is what
    // lets tests ask for each line directly.
    static CharacterListSlotView* Line(CharListScrollerController& list, int n) {
        engine::GameObject* view = list.scroller->ViewOf(n);
        return view ? view->GetComponent<CharacterListSlotView>() : nullptr;
    }

    GlobalMaster master{"/nonexistent/tavor-charlist-test", [] { return std::optional<std::string>(); }};
    std::unique_ptr<GlobalMyInfo> info;
    RecordingTexts texts;
    std::vector<std::int32_t> opened;
};

TEST_F(CharListScrollerControllerTest, LinesCarryTheirSectionTitlesAndOnlyCharactersTakeTaps) {
    Own(1, 2);
    Own(2, 1);
    Own(1000, 1);
    Own(3, 0);  // known, not owned
    CharListScrollerController* list = MakeList();
    list->Init();
    EXPECT_EQ(list->DivideLine(), (std::array<int, 3>{0, 1, 2}));
    ASSERT_EQ(list->scroller->NumberOfCells(), 4);
    EXPECT_EQ(list->scroller->OffsetOf(3), 3 * 355.0f);
    CharacterListSlotView* first = Line(*list, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "Cell 0 to 3");
    EXPECT_EQ(first->separateText->text, "Scene_Buddy.CharacterType_Doctor");
    EXPECT_FALSE(first->separate->activeSelf()) << "line 0 never shows the rule";
    EXPECT_TRUE(first->separate->transform().parent()->gameObject().activeSelf());
    EXPECT_EQ(Line(*list, 1)->separateText->text, "Scene_Buddy.CharacterType_Support");
    EXPECT_TRUE(Line(*list, 1)->separate->activeSelf());
    EXPECT_EQ(Line(*list, 2)->separateText->text, "Scene_Buddy.CharacterType_HaveNot");
    // The closing blank line belongs to no new section, so its title is hidden.
    EXPECT_FALSE(Line(*list, 3)->separateText->gameObject().activeSelf());
    EXPECT_EQ(first->slots[0]->RectTransform()->anchoredPosition.y, CharacterListSlotView::kHeaderSlotY);

    // Characters (owned or not) take taps; blanks do not.
    EXPECT_TRUE(first->slots[0]->selectBtn->interactable);
    // Two owned doctors fill places 0 and 1, which makes place 2 the first blank.
    EXPECT_FALSE(first->slots[2]->selectBtn->interactable);
    first->slots[2]->selectBtn->Click();
    Line(*list, 2)->slots[0]->selectBtn->Click();
    first->slots[0]->selectBtn->Click();
    // The three clicks were on a blank, on character 3 and on character 1. The blank leaves no
    // entry, and the order shows that the character not owned opens its information too.
    EXPECT_THAT(opened, ElementsAre(3, 1));
    EXPECT_EQ(list->FindSlot(static_cast<proto::CharacterCode>(1000)), Line(*list, 1)->slots[0]);
    ASSERT_NE(first->slots[0]->GetCharacterCard(), nullptr) << "a card is made on first use";
}

TEST_F(CharListScrollerControllerTest, AFilterRebuildsAndARefreshFollowsTheEquipSlots) {
    Own(1, 1);
    Own(1000, 1);
    Own(1001, 1);
    CharListScrollerController* list = MakeList();
    list->SetFilterType(CharacterFilterTypes::SUB_CHARACTERS);
    EXPECT_EQ(list->DivideLine(), (std::array<int, 3>{-1, 0, -1}));
    // Two assistants and two blanks fill one line, and the closing blank line adds four more.
    ASSERT_EQ(list->Data().size(), 8u);
    EXPECT_FALSE(list->FindData(static_cast<proto::CharacterCode>(1001))->equipped);
    ASSERT_TRUE(info->SetSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_2, static_cast<proto::CharacterCode>(1001)));
    list->Refresh(proto::GAME_MODE_SINGLE);
    // The record is looked up again after Refresh, which must carry over the slot set in between
    // without a new Init.
    EXPECT_TRUE(list->FindData(static_cast<proto::CharacterCode>(1001))->equipped);
}

// Sets the mode before Init, so new lines must start with the right colours, and changes it later
// through Refresh, so lines already made must follow.
TEST_F(CharListScrollerControllerTest, EveryLineTakesTheListsGameModeLook) {
    Own(1, 1);
    Own(1000, 1);
    CharListScrollerController* list = MakeList();
    // Kept before anything runs, to show at the end that styling the copies did not touch the
    // template.
    const engine::Color templateLook = list->lineTemplate->separateText->color;
    list->SetGameMode(proto::GAME_MODE_MULTI);
    list->Init();
    // One line of doctors, one of assistants and the closing blank line.
    ASSERT_EQ(list->scroller->NumberOfCells(), 3);
    for (int n = 0; n < 3; ++n) {
        CharacterListSlotView* line = Line(*list, n);
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->gameModeUIBases.size(), 1u);
        // Each line styles its own title, not the template's.
        EXPECT_EQ(&line->gameModeUIBases[0]->gameObject(), &line->separateText->gameObject()) << n;
        EXPECT_EQ(line->separateText->color, test::kTitleColors[proto::GAME_MODE_MULTI]) << n;
    }
    EXPECT_EQ(list->lineTemplate->separateText->color, templateLook) << "the template keeps its look";
    list->Refresh(proto::GAME_MODE_SINGLE);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(Line(*list, n)->separateText->color, test::kTitleColors[proto::GAME_MODE_SINGLE]) << n;
    }
}

}  // namespace
}  // namespace tavor
