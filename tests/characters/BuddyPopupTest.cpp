/*
 * Drives the whole buddy screen through a real popup stack, with the services behind it replaced
 * by lambdas that record each call and answer at once. A test gives the player characters and
 * slots, opens the screen, runs frames until it is ready, then taps rows, cards and toggles. It
 * then checks the selection mode, the stored slots and the recorded calls. The information popup
 * is replaced by a recorder, so a test can run the use or take-out action that the screen handed
 * over.
 */
#include "characters/buddy/BuddyPopup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "characters/BuddyLayout.h"
#include "characters/CharListLayout.h"
#include "assets/sound/SoundKeys.h"
#include "characters/info/PopupCharInfo.h"
#include "engine/animation/ParticleSystem.h"
#include "ui/popup/PopupFixture.h"

namespace tavor {
namespace buddy_popup_test {

using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::UnorderedElementsAre;

constexpr auto kDoctor1 = static_cast<proto::CharacterCode>(1);
constexpr auto kDoctor2 = static_cast<proto::CharacterCode>(2);
constexpr auto kSub1000 = static_cast<proto::CharacterCode>(1000);
constexpr auto kSub1001 = static_cast<proto::CharacterCode>(1001);


// Stands in for the information popup: keeps what it was opened with.
class PopupCharInfo : public PopupBase {
public:
    // Static because the popup stack, not the test, creates the object. It points at the fixture's
    // vector while a test runs and is null otherwise, in which case OnShow records nothing.
    static inline std::vector<tavor::PopupCharInfo::Args>* opened = nullptr;
    void OnShow(const PopupParam& param) override {
        // The pointer form of any_cast gives null instead of throwing when the parameter holds
        // another type. The qualified name is needed, as the bare name means this class inside the
        // namespace.
        if (const auto* args = std::any_cast<tavor::PopupCharInfo::Args>(&param); args && opened) {
            opened->push_back(*args);
        }
    }
};

// A task with nothing to wait for, returned by the asset loader once it has already delivered its
// result.
engine::Task Nothing() { co_return; }

using test::Lay;

// Owns the player info, the recorders and the services. The service lambdas capture the fixture
// itself, so they must not outlive it, and TearDown removes them before the info they read.
class BuddyPopupTest : public test::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        BuddyCharacterList::ResetForTests();
        info = std::make_unique<GlobalMyInfo>(master, GlobalMyInfo::Services{});
        PopupCharInfo::opened = &infos;
        stageBg = engine::GameObject::Create("StageBgAsset");
        stageBg->SetActive(false);
        BuddyServices s{.sounds = sounds, .indicator = busy, .list = {.texts = NoTexts()}};
        s.myInfo = [this] { return info.get(); };
        // Plays the server's part: the request is logged first and then written straight into the
        // info. A test can therefore check both the call and the new slot right after a click, and
        // a request that SetSlot turned down would still appear in the log.
        s.changeSlot = [this](proto::GameMode mode, proto::CharacterSlotType slot, proto::CharacterCode code) {
            sent.emplace_back(mode, static_cast<int>(slot), static_cast<int>(code));
            return info->SetSlot(mode, slot, code);
        };
        s.list.cardDoors = [this] { return PuxGameCharacterCard::FromStores(*info, master, nullptr); };
        s.playGameMode = [] { return proto::GAME_MODE_SINGLE; };
        s.multiDefaultSetting = [] { return proto::GAME_MODE_MULTI; };
        s.userWorldNumber = [] { return 2; };
        // Calls back before it returns, so the background is there without waiting for a load.
        // Each request is logged as bundle and asset, which lets a test check both the path and
        // the number of loads.
        s.loadAsset = [this](std::string bundle, std::string asset, AssetHelper::TemplateCallback done) {
            loads.push_back(bundle + "/" + asset);
            done(stageBg);
            return Nothing();
        };
        s.mainScene = [] { return SCENE_TYPE::LobbyScene; };
        s.refreshLobbyWorld = [this] { ++lobbyRefreshes; };
        s.setTutorialCondition = [this](std::int32_t c) { conditions.push_back(c); };
        // Runs the action on the spot, so whatever the screen defers through this service has
        // happened by the time the call returns.
        s.updateCharacterDataIfAvailable = [](std::function<void()> action) { action(); };
        s.updateUserCharacterInfo = [this](const std::vector<GlobalMyInfo::UlmeterCharacterData>& changed) {
            reports.push_back(changed);
        };
        BuddyServices::Set(std::move(s));
        // Lay is handed over as the setup step for the popup, so each screen that is opened gets
        // its own freshly built tree.
        RegisterPopup<BuddyPopup>({}, [](BuddyPopup& p) { Lay(p); });
        RegisterPopup<PopupCharInfo>({"exit"});
    }
    void TearDown() override {
        // The services go before the info, because their lambdas dereference it. The static
        // recorder pointer is cleared too, since it points into this fixture and would otherwise
        // dangle into the next test.
        BuddyServices::Clear();
        PopupCharInfo::opened = nullptr;
        info.reset();
        PopupFixture::TearDown();
    }
    // Rank 1 makes the character an owned one; a rank of 0 would list it as known but not owned.
    void Own(proto::CharacterCode code) { info->SetCharacterProgress(code, 1, 0, proto::COSTUME_TYPE_NONE); }
    // Doctors 1 and 2, assistants 1000 and 1001; doctor 1 in the stage slot.
    BuddyPopup* OpenScreen(BuddyPopup::Args args = {}) {
        // Characters and the doctor's slot are set before the popup opens, so its first draw
        // already shows them. A test that needs an assistant equipped sets that slot before
        // calling this.
        for (auto code : {kDoctor1, kDoctor2, kSub1000, kSub1001}) Own(code);
        EXPECT_TRUE(info->SetSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_1, kDoctor1));
        stack->Open<BuddyPopup>(args);
        // Ten frames are enough for the seven start-up steps, which run one a frame.
        Frame(10);
        BuddyPopup* popup = Active<BuddyPopup>();
        // EXPECT is used because a fatal assertion cannot stand in a function that returns a
        // value. The result may therefore be null, and callers must check it before use.
        EXPECT_TRUE(popup && popup->IsInitialized());
        return popup;
    }
    // Finds the place that currently shows the character, so the row has to be in the list under
    // the active filter. A failed ASSERT leaves only this helper, and the test itself goes on.
    void TapRow(BuddyPopup& p, proto::CharacterCode code) {
        CharacterListSlot* slot = p.characterList->FindCharacterSlot(code);
        ASSERT_NE(slot, nullptr) << "no row shows " << code;
        slot->selectBtn->Click();
    }
    // Closes the information popup with its use or take-out action.
    void Use(std::function<void()> tavor::PopupCharInfo::Args::*action) {
        // The caller names the action by a member pointer, so one helper serves both UseSelect and
        // UnequipEvent.
        ASSERT_FALSE(infos.empty());
        // Copied out before the popup closes, so the action stays valid even if running it records
        // another opening and the vector moves its elements.
        const auto run = infos.back().*action;
        stack->Close<PopupCharInfo>();
        Frame(2);
        // An action that was never set fails here with a message instead of throwing when it is
        // called.
        ASSERT_TRUE(run);
        run();
        Frame();
    }
    // Index 0 is the doctor, 1 and 2 are the assistants. It reads the stored slots rather than the
    // cards, so a test can compare the two.
    std::array<proto::CharacterCode, 3> Slots(proto::GameMode mode = proto::GAME_MODE_SINGLE) const {
        const auto* equip = info->GetAllCharacter(mode);
        return {equip->code[0].Value(), equip->code[1].Value(), equip->code[2].Value()};
    }
    static CharacterListMode ModeOf(BuddyPopup& p) { return p.characterList->CharListMode().Value(); }

    // Declared before the info that is built from it, so it is destroyed after it.
    GlobalMaster master{"/nonexistent/tavor-buddy-test", [] { return std::optional<std::string>(); }};
    std::unique_ptr<GlobalMyInfo> info;
    std::vector<tavor::PopupCharInfo::Args> infos;
    // Mode, slot and character code of each change request. Slots count from 0 here, so
    // SLOT_TYPE_2 shows up as 1, and a code of 0 empties the slot.
    std::vector<std::tuple<proto::GameMode, int, int>> sent;
    RecordingSounds sounds;
    RecordingBusyIndicator busy;
    std::vector<std::string> loads;
    std::vector<std::int32_t> conditions;
    std::vector<std::vector<GlobalMyInfo::UlmeterCharacterData>> reports;
    engine::GameObject* stageBg = nullptr;
    int lobbyRefreshes = 0;
};

// Opens the popup itself instead of through OpenScreen, because it has to count single frames. The
// first assistant slot is left empty and the second filled, which shows that each card follows its
// own slot and that assistants are not moved up.
TEST_F(BuddyPopupTest, StartsOverFramesThenShowsTheModesSlotsAndReportsItsStay) {
    for (auto code : {kDoctor1, kSub1000}) Own(code);
    ASSERT_TRUE(info->SetSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_1, kDoctor1));
    ASSERT_TRUE(info->SetSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_3, kSub1000));
    stack->Open<BuddyPopup>();
    // Frames from the one that showed the screen until it is ready.
    int frames = 0;
    std::optional<int> shownAt;
    BuddyPopup* popup = nullptr;
    // The limit of 20 ends the loop if the screen never gets ready; the assertions after it then
    // fail.
    while (frames < 20 && !(popup && popup->IsInitialized())) {
        // Looked at before the frame runs, so it holds the number of frames done when the location
        // changed. If the third frame shows the screen, shownAt is 3, and being ready after the
        // ninth gives 9 - 3 = 6: the first step shares the showing frame and six more follow.
        if (!shownAt && info->Location().Value() == proto::BUDDY) shownAt = frames;
        Frame();
        ++frames;
        popup = Active<BuddyPopup>();
    }
    ASSERT_TRUE(popup && popup->IsInitialized());
    ASSERT_TRUE(shownAt);
    EXPECT_EQ(frames - *shownAt, 6) << "seven steps, one a frame";
    EXPECT_EQ(busy.shows, std::vector<INDICATOR_TYPE>{INDICATOR_TYPE::MINI}) << "the small spinner while it starts";
    EXPECT_FALSE(busy.shown) << "hidden once ready";
    EXPECT_THAT(conditions, ElementsAre(BuddyPopup::kConditionBuddySceneStay));
    EXPECT_EQ(popup->GameMode().Value(), proto::GAME_MODE_SINGLE);
    EXPECT_TRUE(popup->selectMode->adventure->isOn());
    BuddyCharacterSlot& slots = *popup->characterSlot;
    EXPECT_EQ(slots.equipMainCard[0]->CharacterCode, kDoctor1);
    EXPECT_EQ(slots.equipSubCard[0]->CharacterCode, proto::CHARACTER_CODE_NONE);
    EXPECT_TRUE(slots.equipSubCard[0]->emptyObj->activeSelf());
    EXPECT_EQ(slots.equipSubCard[1]->CharacterCode, kSub1000);
    // Both parts of the path carry the world number 2 that the userWorldNumber service returned,
    // and there is just one load.
    EXPECT_THAT(loads, ElementsAre("worldmap.world2/BG_stage_w2"));
    EXPECT_NE(popup->sceneBG->CurrentStageBg(), nullptr);
    EXPECT_TRUE(reports.empty()) << "opening changes no equip";
}

// Follows the long way in: a row that is not equipped opens the information popup, its use action
// starts the selection, and a click on a card completes it.
TEST_F(BuddyPopupTest, AnAssistantUsedFromItsInformationGoesIntoTheFirstEmptySlot) {
    BuddyPopup* p = OpenScreen();
    ASSERT_NE(p, nullptr);
    TapRow(*p, kSub1000);
    Frame(2);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].Data.characterCode, kSub1000);
    EXPECT_TRUE(infos[0].CallByCharacterList);
    Use(&tavor::PopupCharInfo::Args::UseSelect);
    EXPECT_EQ(ModeOf(*p), CharacterListMode::USE_SUB_CHARACTER);
    EXPECT_EQ(p->characterList->charListScrollerController->FilterType(), CharacterFilterTypes::SUB_CHARACTERS);
    EXPECT_TRUE(p->characterSlot->equipSubCard[1]->efFocusObj->activeSelf());

    // The second (empty) card: the assistant goes into slot 1, shown on the first card.
    p->characterSlot->equipSubCard[1]->btnCard->Click();
    // The second card was clicked, yet the request names slot 1, because the assistant goes to the
    // first empty slot and not to the clicked one.
    EXPECT_THAT(sent, ElementsAre(std::make_tuple(proto::GAME_MODE_SINGLE, 1, 1000)));
    EXPECT_EQ(Slots()[1], kSub1000);
    EXPECT_EQ(p->characterSlot->equipSubCard[0]->CharacterCode, kSub1000);
    ASSERT_NE(p->characterSlot->SubChangeEffect(), nullptr);
    EXPECT_TRUE(p->characterSlot->SubChangeEffect()->activeSelf());
    EXPECT_EQ(ModeOf(*p), CharacterListMode::NONE);
    // Ending the selection also drops the assistants-only filter that using one had set.
    EXPECT_EQ(p->characterList->charListScrollerController->FilterType(), CharacterFilterTypes::ALL_CHARACTERS);
    EXPECT_TRUE(p->characterList->charListScrollerController->FindData(kSub1000)->equipped);
    // Only the character whose state changed is reported; the doctor, who stayed equipped, is not
    // in it.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], ElementsAre(AllOf(Field(&GlobalMyInfo::UlmeterCharacterData::characterCode, kSub1000),
                                              Field(&GlobalMyInfo::UlmeterCharacterData::singleEquip, true))));
}

// The assistant is placed before the screen opens, so its card is filled and a click on it opens
// the information instead of starting a selection.
TEST_F(BuddyPopupTest, TakingAnAssistantOutEmptiesItsSlotWithTheUnequipEffect) {
    ASSERT_TRUE(info->SetSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_2, kSub1000));
    BuddyPopup* p = OpenScreen();
    ASSERT_NE(p, nullptr);
    p->characterSlot->equipSubCard[0]->btnCard->Click();
    Frame(2);
    ASSERT_EQ(infos.size(), 1u) << "an equip card always opens the information";
    EXPECT_TRUE(infos[0].Data.equipped);
    EXPECT_TRUE(infos[0].Data.regularCard);
    Use(&tavor::PopupCharInfo::Args::UnequipEvent);
    // Taking out uses the same request as putting in, with the code 0 for slot 1.
    EXPECT_THAT(sent, ElementsAre(std::make_tuple(proto::GAME_MODE_SINGLE, 1, 0)));
    EXPECT_EQ(Slots()[1], proto::CHARACTER_CODE_NONE);
    EXPECT_TRUE(p->characterSlot->equipSubCard[0]->emptyObj->activeSelf());
    ASSERT_NE(p->characterSlot->UnequipEffect(), nullptr);
    EXPECT_TRUE(p->characterSlot->UnequipEffect()->activeSelf());
    EXPECT_EQ(ModeOf(*p), CharacterListMode::NONE);
}

// Covers three ways a pick can come to nothing: a card of the wrong kind, the same doctor again,
// and an empty doctor slot. Each must end in mode NONE with no request sent and no change
// reported.
TEST_F(BuddyPopupTest, RefusedPicksEndTheSelectionWithoutAChange) {
    BuddyPopup* p = OpenScreen();
    ASSERT_NE(p, nullptr);
    // A doctor card against an assistant being used.
    TapRow(*p, kSub1001);
    Frame(2);
    Use(&tavor::PopupCharInfo::Args::UseSelect);
    ASSERT_EQ(ModeOf(*p), CharacterListMode::USE_SUB_CHARACTER);
    p->characterSlot->equipMainCard[0]->btnCard->Click();
    EXPECT_EQ(ModeOf(*p), CharacterListMode::NONE);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Slots()[0], kDoctor1);
    Frame(2);  // the list scrolls back to the assistants

    // The equipped doctor's row starts a change at once; the same doctor ends it.
    infos.clear();
    // The recorder was emptied just above, because the first part of the test had opened the
    // information popup and the check for no opening would fail on that old entry.
    TapRow(*p, kDoctor1);
    EXPECT_EQ(ModeOf(*p), CharacterListMode::CHANGE_MAIN_CHARACTER);
    EXPECT_EQ(p->characterList->charListScrollerController->FilterType(), CharacterFilterTypes::MAIN_CHARACTERS);
    Frame(2);
    EXPECT_TRUE(infos.empty()) << "no information for an equipped list row";
    TapRow(*p, kDoctor1);
    EXPECT_EQ(ModeOf(*p), CharacterListMode::NONE);
    EXPECT_TRUE(sent.empty());

    // An empty doctor slot is never filled from the list.
    ASSERT_TRUE(info->SetSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_1, proto::CHARACTER_CODE_NONE));
    // The slot was emptied directly in the info and not through the screen, so the cards are made
    // to read the slots again before the empty one is clicked.
    p->characterSlot->SetSlot(proto::GAME_MODE_SINGLE);
    p->characterSlot->equipMainCard[0]->btnCard->Click();
    EXPECT_EQ(ModeOf(*p), CharacterListMode::CHANGE_MAIN_CHARACTER_FROM_NONE);
    TapRow(*p, kDoctor2);
    EXPECT_EQ(ModeOf(*p), CharacterListMode::NONE);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(reports.empty());
}

// An equipped row starts a change at once, so each swap takes two taps: the character to replace,
// then the new one.
TEST_F(BuddyPopupTest, ReplacingAnAssistantReportsBothAndADoctorChangePlaysItsEffect) {
    ASSERT_TRUE(info->SetSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_2, kSub1000));
    BuddyPopup* p = OpenScreen();
    ASSERT_NE(p, nullptr);
    TapRow(*p, kSub1000);
    ASSERT_EQ(ModeOf(*p), CharacterListMode::CHANGE_SUB_CHARACTER);
    EXPECT_TRUE(p->characterSlot->equipSubCard[0]->efFocusObj->activeSelf());
    // Both assistant cards exist, but only the one holding the tapped assistant is in focus, since
    // that is the slot to be replaced.
    EXPECT_FALSE(p->characterSlot->equipSubCard[1]->efFocusObj->activeSelf());
    TapRow(*p, kSub1001);
    Frame(2);
    EXPECT_THAT(sent, ElementsAre(std::make_tuple(proto::GAME_MODE_SINGLE, 1, 1001)));
    ASSERT_EQ(reports.size(), 1u);
    using D = GlobalMyInfo::UlmeterCharacterData;
    // Two entries in a single report: 1000 leaves with singleEquip false and 1001 enters with
    // true. The matcher ignores their order.
    EXPECT_THAT(reports[0], UnorderedElementsAre(
                                AllOf(Field(&D::characterCode, kSub1000), Field(&D::singleEquip, false)),
                                AllOf(Field(&D::characterCode, kSub1001), Field(&D::singleEquip, true))));

    TapRow(*p, kDoctor1);
    TapRow(*p, kDoctor2);
    EXPECT_EQ(Slots()[0], kDoctor2);
    EXPECT_EQ(p->characterSlot->equipMainCard[0]->CharacterCode, kDoctor2);
    ASSERT_NE(p->characterSlot->MainChangeEffect(), nullptr);
    EXPECT_TRUE(p->characterSlot->MainChangeEffect()->activeSelf());
    // One request for the assistant and one for the doctor; the first tap of each pair sends
    // nothing.
    EXPECT_EQ(sent.size(), 2u);
}

// The same key has two meanings that depend on the mode: during a selection it ends the selection,
// and in mode NONE it closes the screen.
TEST_F(BuddyPopupTest, TheBackKeyCancelsASelectionFirstThenLeavesRestoringTheLobby) {
    BuddyPopup* p = OpenScreen();
    ASSERT_NE(p, nullptr);
    Frame(10);  // past the stack's back-key guard
    // A click on an empty assistant card starts a selection without the information popup, which
    // gives the back key something to cancel.
    p->characterSlot->equipSubCard[0]->btnCard->Click();
    ASSERT_EQ(ModeOf(*p), CharacterListMode::CHANGE_SUB_CHARACTER_FROM_NONE);
    EXPECT_TRUE(stack->OnBackButtonClicked());
    EXPECT_EQ(ModeOf(*p), CharacterListMode::NONE);
    // One frame passes before the check, so that a close begun by mistake would have a chance to
    // show.
    Frame();
    EXPECT_EQ(Active<BuddyPopup>(), p) << "the first back key only cancels";
    EXPECT_EQ(lobbyRefreshes, 0);
    EXPECT_TRUE(stack->OnBackButtonClicked());
    Frame(2);
    EXPECT_EQ(Active<BuddyPopup>(), nullptr);
    EXPECT_EQ(lobbyRefreshes, 1);
    // The last condition set must be the world map's, replacing the one the screen set when it
    // opened.
    EXPECT_EQ(conditions.back(), BuddyPopup::kConditionWorldMapStay);
}

TEST_F(BuddyPopupTest, TheVersusBackgroundFollowsTheLeagueGradeAndBothAreReused) {
    // Set before the screen opens. Grades count from 1, so 3 means the third template, at index 2
    // of multiBgTemplates.
    info->leagueGrade.SetValue(3);
    BuddyPopup* p = OpenScreen();
    ASSERT_NE(p, nullptr);
    p->selectMode->multi->SetIsOn(true);
    EXPECT_EQ(p->GameMode().Value(), proto::GAME_MODE_MULTI);
    engine::GameObject* versus = p->sceneBG->CurrentMultiBg();
    ASSERT_NE(versus, nullptr);
    EXPECT_EQ(versus->name(), "League3(Clone)") << "a copy of the third template";
    // The copy must hang below the versus position, not beside the template it was made from.
    EXPECT_EQ(&versus->transform().parent()->gameObject(), &p->sceneBG->positionMultiBg->gameObject());
    EXPECT_FALSE(p->sceneBG->CurrentStageBg()->activeSelf());
    EXPECT_EQ(p->characterList->CurGameMode(), proto::GAME_MODE_MULTI);

    p->selectMode->adventure->SetIsOn(true);
    EXPECT_FALSE(p->selectMode->multi->isOn());
    EXPECT_TRUE(p->sceneBG->CurrentStageBg()->activeSelf());
    EXPECT_FALSE(versus->activeSelf());
    // Going back to versus mode must show the same object again; a second copy would have another
    // address.
    p->selectMode->multi->SetIsOn(true);
    EXPECT_EQ(p->sceneBG->CurrentMultiBg(), versus);
    EXPECT_EQ(p->sceneBG->StageBgLoads(), 1) << "the stage background is loaded once";
    const std::vector<std::string> keys = sounds.Keys();
    // Three switches were made, to versus, back and to versus again. Each one flips two toggles
    // but must sound only once, and opening the screen must not sound at all.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), SoundKeyText(SOUND_COMMON::Click_Stage_Multi_Tap)), 3);
}

// There are three templates, so grade 7 matches none. The background is then left out, but the
// mode must still change, which shows that the switch does not depend on it.
TEST_F(BuddyPopupTest, NoVersusBackgroundForAGradeWithoutATemplate) {
    info->leagueGrade.SetValue(7);
    BuddyPopup* p = OpenScreen();
    ASSERT_NE(p, nullptr);
    p->selectMode->multi->SetIsOn(true);
    EXPECT_EQ(p->sceneBG->CurrentMultiBg(), nullptr);
    EXPECT_EQ(p->GameMode().Value(), proto::GAME_MODE_MULTI);
}

}  // namespace buddy_popup_test
}  // namespace tavor
