/*
 * Tests the character information popup opened through the real popup stack. The fixture fills
 * small master tables, a player record and a set of services, then registers the popup with a
 * hand-built layout. A test sets the player's progress first, opens the popup with one list row,
 * and reads texts, colours and active flags from its parts. Clicks come back as recorded sounds,
 * costume requests, callbacks and the result id kept by the close callback. Progress and lesson
 * lists have to be in place before the popup opens, because the checks follow right after.
 */
#include "characters/info/PopupCharInfo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "roles/Sounds.h"
#include "roles/Tutorials.h"
#include "ui/popup/PopupFixture.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;

// Creates a child object and puts one component of type T on it; the returned pointer belongs to
// the child, so callers only wire it up.
template <class T>
T* Part(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent.transform())->AddComponent<T>();
}
engine::GameObject* Obj(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent.transform());
}

// Wires up the popup's parts before a test uses them. The nesting matters: stage texts sit under
// stageObj and versus parts under multiObj, so switching one block off hides its whole content,
// while the skill text and the buttons stay outside both.
void Lay(PopupCharInfo& p) {
    engine::GameObject& go = p.gameObject();
    p.okButton = Part<engine::Button>(go, "Use");
    p.exitButton = Part<engine::Button>(go, "Exit");
    p.selectButtonParent = Obj(go, "Select");
    p.selectButton = Part<engine::Button>(*p.selectButtonParent, "SelectButton");
    p.selectedButton = Part<engine::Button>(*p.selectButtonParent, "SelectedButton");
    p.equipBtnText = Part<engine::Text>(*p.selectButtonParent, "EquipText");
    p.unequipBtn = Part<engine::Button>(go, "Unequip");
    p.stageSkillToggle = Part<engine::Toggle>(go, "StageTab");
    p.multiSkillToggle = Part<engine::Toggle>(go, "MultiTab");
    p.skillText = Part<engine::Text>(go, "Skill");
    p.characterAreaButton = Part<engine::Button>(go, "Area");
    p.mainCharacterParent = Obj(go, "Main");
    p.subCharacterParent = Obj(go, "Sub");
    p.subCharacterImage = Part<engine::Image>(*p.subCharacterParent, "SubImage");
    p.stageObj = Obj(go, "Stage");
    p.characterTypeText = Part<engine::Text>(*p.stageObj, "Type");
    p.uiCharacterName = Part<engine::Text>(*p.stageObj, "Name");
    p.rankObj = Obj(*p.stageObj, "Rank");
    p.rankText = Part<engine::Text>(*p.rankObj, "RankText");
    p.rankBarObj = Obj(*p.stageObj, "RankBar");
    p.rankBarImg = Part<engine::Image>(*p.rankBarObj, "Fill");
    p.rankBarText = Part<engine::Text>(*p.rankBarObj, "BarText");
    p.multiObj = Obj(go, "Multi");
    p.objRankOfMulti = Obj(*p.multiObj, "RankMulti");
    p.attackLevelIconOfMulti = Part<engine::Image>(*p.multiObj, "AttackIcon");
    // Three bars, three sprites and three colours go together: attack level n is checked at index
    // n - 1 in each list.
    for (int i = 0; i < 3; ++i) p.attackLevelBarImagesOfMulti.push_back(Part<engine::Image>(*p.multiObj, "Bar"));
    p.attackLevelSpritesOfMulti = {engine::Sprite::Create("lv1"), engine::Sprite::Create("lv2"),
                                   engine::Sprite::Create("lv3")};
    p.attackLevelColorsOfMulti = {engine::Color(1, 0, 0), engine::Color(0, 1, 0), engine::Color(0, 0, 1)};
    p.uiCharacterNameOfMulti = Part<engine::Text>(*p.multiObj, "NameMulti");
    p.costumeBtn = Part<engine::Button>(go, "Costume");
    p.costumeBtnText = Part<engine::Text>(p.costumeBtn->gameObject(), "CostumeText");
    p.badgeObj = Obj(go, "Badge");
}

class PopupCharInfoTest : public test::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        proto::MasterDataRes part;
        // Codes 1 and 2 are the doctors of these tests and 1000 the assistant. All three name
        // gauge table 7, which the rank rows below fill.
        for (const int code : {1, 2, 1000}) {
            auto& row = (*part.mutable_characterbasedata())[code];
            row.set_charactercode(static_cast<proto::CharacterCode>(code));
            row.set_rankupgaugeno(7);
            // Character 1 gets the statistics row with an attack line, the others the row without
            // one.
            row.set_multistatno(code == 1 ? 1 : 2);
        }
        for (int rank = 1; rank <= 5; ++rank) {
            auto& row = (*part.mutable_characterrankbasedata())[rank];
            row.set_rankupgaugeno(7);
            row.set_rank(rank);
            // Rank 1 needs 2, rank 3 needs 6 and rank 5 needs 10, so the ranks can be told apart
            // by their gauge.
            row.set_gauge(rank * 2);
        }
        auto& stat = (*part.mutable_multistatbasedata())[1];
        stat.set_statno(1);
        stat.set_multiattackline(2);
        stat.set_multiattackpoint(30);
        // Its attack line is left unset and therefore reads 0, the protobuf default, which is the
        // case of a character without an attack level.
        auto& zero = (*part.mutable_multistatbasedata())[2];
        zero.set_statno(2);
        master.SaveMaster(part);
        info = std::make_unique<GlobalMyInfo>(master, GlobalMyInfo::Services{});
        CharInfoServices s{.sounds = sounds, .texts = texts, .tutorials = tutorials};
        // The services look the record up through the fixture at each call instead of keeping a
        // pointer, so TearDown can drop it once the services are cleared.
        s.myInfo = [this] { return info.get(); };
        s.mutableMyInfo = [this] { return info.get(); };
        s.master = [this] { return &master; };
        // Spells out its arguments so that a test can see them: mode 1, code 2 and rank 4 give
        // "skill 1 2 r4", and without a rank the last part is missing. A rank suffix thus proves
        // that the popup passed one.
        s.skillText = [](proto::GameMode mode, proto::CharacterCode code, std::optional<std::int32_t> rank) {
            return "skill " + std::to_string(mode) + " " + std::to_string(code) +
                   (rank ? " r" + std::to_string(*rank) : std::string());
        };
        // Neither picture loader calls back, so the popup has to work while its images are still
        // pending.
        s.characterNormal = [](std::int32_t, std::function<void(engine::Sprite)>) {};
        s.characterThumbnail = [](std::int32_t, std::function<void(engine::Sprite)>) {};
        s.characterColor = [](std::int32_t) { return engine::Color::white(); };
        s.isSpanishMx = [] { return false; };
        // Notes the request, puts the costume on in the player record and reports success before
        // returning. That is why the costume test can read the button's new text right after a
        // click, without running a frame.
        s.changeCostume = [this](proto::GameMode, proto::CharacterCode code, proto::CharacterCostumeType costume,
                                 std::function<void()> done) {
            costumes.push_back(costume);
            info->SetCurrentCostume(code, costume);
            done();
        };
        CharInfoServices::Set(std::move(s));
        RegisterPopup<PopupCharInfo>({}, [](PopupCharInfo& p) { Lay(p); });
    }
    void TearDown() override {
        // The services go first, since their functions reach into the fixture, then the player
        // record they handed out, and the popup fixture last.
        CharInfoServices::Clear();
        info.reset();
        PopupFixture::TearDown();
    }
    // Opens the popup and runs two frames before looking it up. Callers check the pointer before
    // use, since the lookup can come back null. The close callback overwrites the stored result,
    // so after two popups in one test it holds that of the later one.
    PopupCharInfo* Open(PopupCharInfo::Args args) {
        stack->Open<PopupCharInfo>(std::move(args), [this](PopupHandle& h) { closed = h.ResultId(); });
        Frame(2);
        return Active<PopupCharInfo>();
    }
    // Builds the list row the popup is opened with. Main or support follows from the code and not
    // from an argument, so a row cannot contradict its own character.
    static CharListScrollerData Row(std::int32_t code, std::int32_t rank, bool equipped = false) {
        CharListScrollerData row;
        row.characterCode = static_cast<proto::CharacterCode>(code);
        row.isMain = IsDoctorCode(code);
        row.rank = rank;
        row.equipped = equipped;
        return row;
    }

    // Gets a path that does not exist and a function that yields nothing; the rows the tests rely
    // on are those SetUp saves.
    GlobalMaster master{"/nonexistent/tavor-charinfo-test", [] { return std::optional<std::string>(); }};
    std::unique_ptr<GlobalMyInfo> info;
    // The character-list lesson counts as cleared from the start, so that the use button can
    // appear; a test that wants it hidden empties this list.
    RecordingTutorials tutorials = [] {
        RecordingTutorials lessons;
        lessons.clearedByManager = {PopupCharInfo::kAutoCharacterList2};
        return lessons;
    }();
    std::vector<proto::CharacterCostumeType> costumes;
    RecordingSounds sounds;
    RecordingTexts texts;
    // Empty until a popup has closed, which keeps "not closed yet" apart from every result id.
    std::optional<POPUP_RESULT_ID> closed;
};

TEST_F(PopupCharInfoTest, ACharacterNotOwnedShowsRankOneAndNothingToUse) {
    // No progress was recorded for character 2, and the row's rank is 0, yet the popup must show
    // rank 1. Everything that needs ownership stays hidden: the bar, the costume button and the
    // use button.
    PopupCharInfo* popup = Open({.Data = Row(2, 0), .GameMode = proto::GAME_MODE_SINGLE});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->rankText->text, "1");
    EXPECT_FALSE(popup->rankBarObj->activeSelf());
    EXPECT_FALSE(popup->costumeBtn->gameObject().activeSelf());
    EXPECT_FALSE(popup->okButton->gameObject().activeSelf());
    EXPECT_EQ(popup->equipBtnText->text, "Popup_CharacterInfo.Use");
    EXPECT_EQ(popup->skillText->text, "skill 1 2");
    EXPECT_EQ(popup->uiCharacterName->text, "Popup_CharacterSingle.Dr02");
}

TEST_F(PopupCharInfoTest, AnOwnedDoctorAtRankFiveShowsAFullBarAndTheUseButtonAfterItsLesson) {
    info->SetCharacterProgress(static_cast<proto::CharacterCode>(1), 5, 3, proto::COSTUME_TYPE_NONE);
    PopupCharInfo* popup = Open({.Data = Row(1, 5), .GameMode = proto::GAME_MODE_SINGLE});
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->rankBarObj->activeSelf());
    EXPECT_EQ(popup->rankBarText->text, "Scene_Scout.Scout_Rank_Max");
    // Rank 5 shows the maximum text and a full bar. The recorded 3 measured against that rank's
    // gauge of 10 would not fill it, so the fill comes from the rank being the last.
    EXPECT_EQ(popup->rankBarImg->fillAmount(), 1.0f);
    EXPECT_TRUE(popup->okButton->gameObject().activeSelf());
    EXPECT_EQ(popup->characterTypeText->text, "Popup_CharacterInfo.CharacterType_Doctor");
    EXPECT_FALSE(popup->multiObj->activeSelf());

    // The versus tab: the doctor's statistics, level 2 of three bars.
    EXPECT_TRUE(sounds.played.empty()) << "no tab sound while opening";
    popup->multiSkillToggle->SetIsOn(true);
    // Compares the whole list, so it also proves that switching the tab plays one sound and not
    // two.
    EXPECT_EQ(sounds.played, (std::vector<RecordingSounds::Played>{{"SOUND_COMMON.Click_Stage_Multi_Tap",
                                                                      SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once}}));
    EXPECT_FALSE(popup->stageObj->activeSelf());
    EXPECT_TRUE(popup->multiObj->activeSelf());
    // Character 1 uses statistics row 1, whose attack line is 2: the icon is sprite index 1, the
    // bar at index 1 has its colour and the bar at index 2 stays empty.
    EXPECT_EQ(popup->attackLevelIconOfMulti->sprite, popup->attackLevelSpritesOfMulti[1]);
    EXPECT_EQ(popup->attackLevelBarImagesOfMulti[1]->color, popup->attackLevelColorsOfMulti[1]);
    EXPECT_EQ(popup->attackLevelBarImagesOfMulti[2]->color, PopupCharInfo::COLOR_ATTACK_EMPTY_SLOT);
    EXPECT_EQ(popup->skillText->text, "skill 2 1");

    // The use button closes with OK, then hands the pick on.
    // Cleared in the login's table only: the manager decides.
    tutorials.clearedByManager.clear();
    tutorials.clearedInLoginTable = {PopupCharInfo::kAutoCharacterList2};
    bool used = false;
    // The first popup is closed and a second opened, so that the use button is worked out again
    // with the changed lesson lists.
    popup->OnExitButtonClicked();
    Frame(2);
    popup = Open({.Data = Row(1, 5), .GameMode = proto::GAME_MODE_SINGLE, .UseSelect = [&] { used = true; }});
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->okButton->gameObject().activeSelf()) << "not before the character-list lesson";
    // Called directly because the button is hidden at this point. The result id and the UseSelect
    // callback are both checked, since the caller depends on the two.
    popup->OnOkButtonClicked();
    Frame(2);
    EXPECT_EQ(closed, POPUP_RESULT_ID::OK);
    EXPECT_TRUE(used);
}

TEST_F(PopupCharInfoTest, AnAssistantKeepsTheStageBlockOnTheVersusTabAndAnEquippedOneCanBeTakenOut) {
    info->SetCharacterProgress(static_cast<proto::CharacterCode>(1000), 1, 0, proto::COSTUME_TYPE_NONE);
    int unequipped = 0;
    // Opened in versus mode from the start, so no tab is touched. For a doctor that mode shows the
    // versus block; an assistant keeps the stage block and only the skill text changes to mode 2.
    PopupCharInfo* popup = Open({.Data = Row(1000, 1, true), .GameMode = proto::GAME_MODE_MULTI,
                                 .UnequipEvent = [&] { ++unequipped; }});
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->stageObj->activeSelf());
    EXPECT_FALSE(popup->multiObj->activeSelf());
    EXPECT_EQ(popup->skillText->text, "skill 2 1000");
    EXPECT_EQ(popup->characterTypeText->text, "Popup_CharacterInfo.CharacterType_Support");
    EXPECT_TRUE(popup->selectedButton->gameObject().activeSelf());
    EXPECT_FALSE(popup->selectButton->gameObject().activeSelf());
    EXPECT_EQ(popup->equipBtnText->text, "Popup_CharacterInfo.Change");
    ASSERT_TRUE(popup->unequipBtn->gameObject().activeSelf());
    // Taking the character out raises the callback once and closes the popup with EXIT, so the
    // caller does not mistake it for a choice made with OK.
    popup->unequipBtn->Click();
    Frame(2);
    EXPECT_EQ(unequipped, 1);
    EXPECT_EQ(closed, POPUP_RESULT_ID::EXIT);
}

TEST_F(PopupCharInfoTest, TheRareCostumeGoesOnAndOffThroughTheRequest) {
    info->SetCharacterProgress(static_cast<proto::CharacterCode>(1), 2, 1, proto::COSTUME_TYPE_RARE);
    // The rare costume is owned but not worn. The button's text and the badge follow what is worn:
    // first "Equip" without a badge, then "Unequip" with one.
    info->SetCurrentCostume(static_cast<proto::CharacterCode>(1), proto::COSTUME_TYPE_NONE);
    PopupCharInfo* popup = Open({.Data = Row(1, 2), .GameMode = proto::GAME_MODE_SINGLE});
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->costumeBtn->gameObject().activeSelf());
    EXPECT_EQ(popup->costumeBtnText->text, "Popup_CharacterInfo.Equip_Costume");
    EXPECT_FALSE(popup->badgeObj->activeSelf());
    popup->costumeBtn->Click();
    EXPECT_EQ(popup->costumeBtnText->text, "Popup_CharacterInfo.Unequip_Costume");
    EXPECT_TRUE(popup->badgeObj->activeSelf());
    popup->costumeBtn->Click();
    // The second click asks for no costume instead of repeating the rare one; the order of the two
    // requests is part of the check.
    EXPECT_THAT(costumes, ElementsAre(proto::COSTUME_TYPE_RARE, proto::COSTUME_TYPE_NONE));
    EXPECT_FALSE(popup->badgeObj->activeSelf());
}

TEST_F(PopupCharInfoTest, AnOpponentsCharacterUsesItsGivenRankAndNoBar) {
    // The player owns the same doctor at rank 1 while the row says rank 4. The expected "r4"
    // therefore proves that an opponent's character takes its rank from the row and not from the
    // player's own record.
    info->SetCharacterProgress(static_cast<proto::CharacterCode>(2), 1, 0, proto::COSTUME_TYPE_NONE);
    PopupCharInfo* popup = Open({.Data = Row(2, 4), .GameMode = proto::GAME_MODE_SINGLE, .MatchCharacter = true,
                                 .UseButtonEnable = false});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->skillText->text, "skill 1 2 r4");
    EXPECT_FALSE(popup->rankBarObj->activeSelf());
    EXPECT_FALSE(popup->okButton->gameObject().activeSelf());
    // No stat row with an attack line: the last icon, every bar empty.
    popup->multiSkillToggle->SetIsOn(true);
    EXPECT_EQ(popup->attackLevelIconOfMulti->sprite, popup->attackLevelSpritesOfMulti.back());
    for (auto* bar : popup->attackLevelBarImagesOfMulti) EXPECT_EQ(bar->color, PopupCharInfo::COLOR_ATTACK_EMPTY_SLOT);
}

}  // namespace
}  // namespace tavor
