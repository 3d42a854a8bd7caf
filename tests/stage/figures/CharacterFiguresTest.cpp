// The character figures and the result card over the recording character
// manager: what the Main controller is asked (location, code, costume,
// state, shown, render picture), the bonus-stage carpet by status and by
// the store's notice, and the card's grade, rank and level-up effects.
// A fresh engine per test; frames of 1/64 s.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "stage/figures/CharacterFigure.h"
#include "stage/figures/PuxsGameResultCharacterCard.h"
#include "support/FakeGameServer.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;
using Location = CharacterFigureModels::Location;
using State = CharacterFigureModels::CharacterState;
using Controller = CharacterFigureModels::ControllerType;

class CharacterFiguresTest : public ::testing::Test {
protected:
    // A power of two, so adding up frame times brings no rounding error and a delay ends on a
    // predictable frame.
    static constexpr double kFrame = 1.0 / 64.0;
    void SetUp() override {
        engine::Engine::ResetForTests();
        // The picture the models hand out. Tests compare the figure's texture with it to see that
        // the image was really connected.
        models.picture = engine::Texture::CreateRenderTarget("MainCharacter", 256, 256);
        // The one character the player owns. Costume 2 is not the default, so finding it in a
        // request shows that it was looked up here.
        auto& dr2 = characters[proto::CHARACTER_CODE_DR_02];
        dr2.set_charactercode(proto::CHARACTER_CODE_DR_02);
        dr2.set_rank(3);
        dr2.set_charactercostumetype(static_cast<proto::CharacterCostumeType>(2));
    }
    void TearDown() override { engine::Engine::ResetForTests(); }
    static engine::Engine& Eng() { return engine::Engine::Instance(); }
    void Step(int n = 1) { Eng().RunFrames(n, kFrame); }

    // The lookup returns a pointer into the fixture's map, or null for a character the player does
    // not own. Entries of a std::map do not move, so the pointer stays good while others are
    // added, and a test that changes a rank in place is seen at the next lookup.
    CharacterFigureServices Services() {
        CharacterFigureServices s;
        s.models = &models;
        s.characterInfo = [this](proto::CharacterCode code) -> const proto::CharacterData* {
            auto it = characters.find(code);
            return it == characters.end() ? nullptr : &it->second;
        };
        return s;
    }
    // Serves the plain and the bonus-stage figure alike. The picture and the services are set
    // before the figure is returned, so a test may call Init and SetCharacter right away.
    template <class T>
    T* MakeFigure(const char* name) {
        engine::GameObject* object = Eng().CreateObject(name);
        auto* figure = object->AddComponent<T>();
        figure->_renderTexture = Eng().CreateObject("Picture", &object->transform())->AddComponent<engine::RawImage>();
        figure->SetServices(Services());
        return figure;
    }

    RecordingFigureModels models;
    std::map<proto::CharacterCode, proto::CharacterData> characters;
};

TEST_F(CharacterFiguresTest, AFigurePlacesShowsForcesAndPicturesTheMainController) {
    auto* figure = MakeFigure<CharacterFigure>("Figure");
    figure->Init(true);
    EXPECT_TRUE(figure->fixedUI);
    figure->SetCharacter(proto::CHARACTER_CODE_DR_02, Location::StageReady, State::IDLE);
    EXPECT_THAT(models.locations, ElementsAre(Location::StageReady));
    ASSERT_EQ(models.shown.size(), 1u);
    EXPECT_EQ(models.shown[0].type, Controller::Main);
    EXPECT_EQ(models.shown[0].code, proto::CHARACTER_CODE_DR_02);
    EXPECT_EQ(models.shown[0].costume, static_cast<proto::CharacterCostumeType>(2)) << "the player's costume";
    EXPECT_EQ(models.shown[0].state, State::IDLE);
    // The figure forces the state, so the animation restarts even if the controller is already in
    // it. The result card asks for the opposite.
    EXPECT_TRUE(models.shown[0].forceSetState);
    EXPECT_THAT(models.activations, ElementsAre(std::pair{true, Controller::Main}));
    EXPECT_EQ(figure->_renderTexture.Get()->texture, models.picture);
}

class BonusFigureTest : public CharacterFiguresTest {
protected:
    void SetUp() override {
        // The base comes first because it resets the engine, and the store and the figures are
        // made after that.
        CharacterFiguresTest::SetUp();
        GlobalBonusStage::Services s;
        s.highestStageMainIndex = [] { return std::optional<std::int32_t>(10); };
        store = std::make_unique<GlobalBonusStage>(server, master, s);
        // Figures are thus built while the store says Free, and a later change to another status
        // can be told apart from the initial one.
        SetStatus(BonusStageSatus::Free);
    }
    void TearDown() override {
        store.reset();
        CharacterFiguresTest::TearDown();
    }
    CharacterFigure_BonusStage* MakeBonusFigure(bool fixed) {
        auto* figure = MakeFigure<CharacterFigure_BonusStage>("BonusFigure");
        engine::GameObject* carpet = Eng().CreateObject("Carpet", &figure->transform());
        carpet->AddComponent<engine::RectTransform>();
        figure->_carpet = carpet->AddComponent<engine::Image>();
        figure->_freeSprite = engine::Sprite::Create("carpet_free");
        figure->_paidSprite = engine::Sprite::Create("carpet_paid");
        figure->SetBonusStage(store.get());
        // Comes last, when the carpet, both sprites and the store are there, since the flag
        // decides whether the figure follows the store's notice.
        figure->Init(fixed);
        return figure;
    }
    // The store's info as the status reads it.
    void SetStatus(BonusStageSatus status) {
        auto& info = store->StageInfo();
        // The status is not stored but worked out from these values. Free has 0 of 1 free plays
        // used, Paid has the free one used and 0 of 1 paid, Inactive has both used up. For Invalid
        // the counts equal those of Paid, and the missing info alone makes the difference.
        info.bRecivedInfo = status != BonusStageSatus::Invalid;
        info.freeMax = 1;
        info.paidMax = 1;
        info.curFreeCount = status == BonusStageSatus::Free ? 0 : 1;
        info.curPaidCount = status == BonusStageSatus::Inactive ? 1 : 0;
        // Guards the setup: if the store's rules change, the test stops here and not at a puzzling
        // carpet.
        ASSERT_EQ(info.BonusStageStatus(), status);
    }
    // Goes back to false so that the next call is a change to true again. A value left at true
    // would make a second notice no change at all.
    void Notice() {
        store->OnNotifyBonusStage.SetValue(true);
        store->OnNotifyBonusStage.SetValue(false);
    }
    // Puts sprite, size and position into one text, so a single comparison covers them and a
    // failure shows all three. The casts cut off fractions, so a difference of less than one unit
    // goes unseen.
    static std::string CarpetOf(const CharacterFigure_BonusStage& figure) {
        const engine::Image* carpet = figure._carpet.Get();
        const auto* rect = carpet->gameObject().GetComponent<engine::RectTransform>();
        const engine::Vector3 at = carpet->transform().localPosition;
        return carpet->sprite.name() + " " + std::to_string(static_cast<int>(rect->sizeDelta.x)) + "x" +
               std::to_string(static_cast<int>(rect->sizeDelta.y)) + " at (" + std::to_string(static_cast<int>(at.x)) +
               "," + std::to_string(static_cast<int>(at.y)) + "," + std::to_string(static_cast<int>(at.z)) + ")";
    }

    // The server and the master are declared before the store that is built over them, and so are
    // destroyed after it.
    GlobalMaster master{"/nonexistent/tavor-figures-test", [] { return std::optional<std::string>(); }};
    FakeGameServer server;
    std::unique_ptr<GlobalBonusStage> store;
};

// Free has a carpet of its own. The other three share the paid one, which is larger and sits 13
// units lower, so Invalid and Inactive have no look of their own. One figure goes through all
// four, so size and position must be set along with the sprite.
TEST_F(BonusFigureTest, TheCarpetByStatus) {
    const std::vector<std::pair<BonusStageSatus, std::string>> cases = {
        {BonusStageSatus::Free, "carpet_free 411x135 at (0,0,0)"},
        {BonusStageSatus::Paid, "carpet_paid 448x168 at (0,-13,0)"},
        {BonusStageSatus::Inactive, "carpet_paid 448x168 at (0,-13,0)"},
        {BonusStageSatus::Invalid, "carpet_paid 448x168 at (0,-13,0)"},
    };
    auto* figure = MakeBonusFigure(true);
    for (const auto& [status, expected] : cases) {
        figure->SetUI(status);
        EXPECT_EQ(CarpetOf(*figure), expected) << static_cast<int>(status);
    }
}

TEST_F(BonusFigureTest, SetCharacterReadsTheStoreAndOnlyAFigureNotFixedFollowsItsNotice) {
    auto* fixed = MakeBonusFigure(true);
    auto* following = MakeBonusFigure(false);
    // Changed without a notice, so the paid carpet below can only come from SetCharacter reading
    // the store itself.
    SetStatus(BonusStageSatus::Inactive);
    fixed->SetCharacter(proto::CHARACTER_CODE_DR_02, Location::PuxsFullResult, State::JUMP);
    following->SetCharacter(proto::CHARACTER_CODE_DR_02, Location::StageReady, State::IDLE);
    EXPECT_EQ(CarpetOf(*fixed), "carpet_paid 448x168 at (0,-13,0)");
    EXPECT_EQ(CarpetOf(*following), "carpet_paid 448x168 at (0,-13,0)");
    EXPECT_EQ(models.shown.size(), 2u) << "the base figure's road first";

    SetStatus(BonusStageSatus::Free);
    Notice();
    EXPECT_EQ(CarpetOf(*fixed), "carpet_paid 448x168 at (0,-13,0)") << "a fixed figure keeps its carpet";
    EXPECT_EQ(CarpetOf(*following), "carpet_free 411x135 at (0,0,0)");
    // A second notice, to show that the figure's subscription is not used up by the first.
    SetStatus(BonusStageSatus::Paid);
    Notice();
    EXPECT_EQ(CarpetOf(*following), "carpet_paid 448x168 at (0,-13,0)") << "each time the notice turns true";
}

class ResultCardTest : public CharacterFiguresTest {
protected:
    PuxsGameResultCharacterCard* MakeCard() {
        engine::GameObject* object = Eng().CreateObject("Card");
        // Kept inactive while its parts are wired, so that the card first becomes active with
        // every image, text and effect in place. The frame at the end lets its start code run.
        object->SetActive(false);
        auto* card = object->AddComponent<PuxsGameResultCharacterCard>();
        auto child = [&](const char* name) { return Eng().CreateObject(name, &object->transform()); };
        card->mainCharacterTexture = child("Picture")->AddComponent<engine::RawImage>();
        card->imgRankFrame = child("Frame")->AddComponent<engine::Image>();
        card->imgRankStroke = child("Stroke")->AddComponent<engine::Image>();
        card->textRank = child("Rank")->AddComponent<engine::Text>();
        card->levelUpEffect = child("LevelUp");
        card->gaugeFullEffect = child("GaugeFull");
        card->expMaxImg = child("ExpMax");
        // Three grades, and the lists are indexed by grade, so position and name carry the same
        // number.
        for (int grade = 0; grade < 3; ++grade) {
            card->sprRankFrame.push_back(engine::Sprite::Create("frame" + std::to_string(grade)));
            card->sprRankStroke.push_back(engine::Sprite::Create("stroke" + std::to_string(grade)));
            card->rankFont.push_back(engine::Font::Create("font" + std::to_string(grade)));
        }
        card->SetServices(Services());
        object->SetActive(true);
        Step();
        return card;
    }
};

TEST_F(ResultCardTest, TheGradeOfTheRankPicksFrameStrokeAndFont) {
    auto* card = MakeCard();
    // The fixture leaves these three alone, so it is the card that hides them by its first frame.
    EXPECT_FALSE(card->levelUpEffect.Get()->activeSelf());
    EXPECT_FALSE(card->gaugeFullEffect.Get()->activeSelf());
    EXPECT_FALSE(card->expMaxImg.Get()->activeSelf());
    // Ranks 0 to 2 give grade 0, ranks 3 and 4 give 1, and 5 and 6 give 2. Both sides of each
    // border are in the table.
    const std::vector<std::pair<std::int32_t, std::int32_t>> rankToGrade = {{0, 0}, {1, 0}, {2, 0}, {3, 1},
                                                                             {4, 1}, {5, 2}, {6, 2}};
    for (const auto& [rank, grade] : rankToGrade) {
        SCOPED_TRACE(rank);
        // Changes the player's data in place. The card has to look it up on each call, otherwise
        // it would keep the first rank.
        characters[proto::CHARACTER_CODE_DR_02].set_rank(rank);
        card->SetResultCharacter(proto::CHARACTER_CODE_DR_02, 40);
        EXPECT_EQ(card->Grade(), grade);
        EXPECT_EQ(card->imgRankFrame.Get()->sprite.name(), "frame" + std::to_string(grade));
        EXPECT_EQ(card->imgRankStroke.Get()->sprite.name(), "stroke" + std::to_string(grade));
        EXPECT_EQ(card->textRank.Get()->font.name(), "font" + std::to_string(grade));
        EXPECT_EQ(card->textRank.Get()->text, std::to_string(rank));
        EXPECT_EQ(card->RemainingGainExp(), 40);
    }
    ASSERT_FALSE(models.shown.empty());
    EXPECT_EQ(models.locations.back(), Location::PuxsFullResult);
    EXPECT_EQ(models.shown.back().state, State::JUMP);
    // A state already playing is left to run on, unlike with the plain figure.
    EXPECT_FALSE(models.shown.back().forceSetState);
    EXPECT_EQ(models.shown.back().costume, static_cast<proto::CharacterCostumeType>(2));
    EXPECT_EQ(card->mainCharacterTexture.Get()->texture, models.picture);
}

TEST_F(ResultCardTest, ALevelUpWithNewDataRestartsTheGaugeEffectThenJumpsAndShowsTheLevelUpLater) {
    auto* card = MakeCard();
    // Switched on by hand, as after a character at its top experience, so that the check below
    // shows the level-up switching it off.
    card->expMaxImg.Get()->SetActive(true);
    card->OnLevelUp(characters[proto::CHARACTER_CODE_DR_02]);
    EXPECT_TRUE(card->gaugeFullEffect.Get()->activeSelf());
    EXPECT_FALSE(card->expMaxImg.Get()->activeSelf());
    EXPECT_FALSE(card->levelUpEffect.Get()->activeSelf());
    EXPECT_TRUE(models.states.empty());
    // Delay in seconds times 64 frames. The cast may cut off part of a frame, and the two added
    // frames make up for it.
    Step(static_cast<int>(PuxsGameResultCharacterCard::kLevelUpJumpDelay * 64) + 2);
    EXPECT_THAT(models.states, ElementsAre(State::JUMP));
    EXPECT_FALSE(card->levelUpEffect.Get()->activeSelf());
    // The jump's delay has already passed, so the difference of the two is what remains until the
    // effect.
    Step(static_cast<int>((PuxsGameResultCharacterCard::kLevelUpEffectDelay -
                           PuxsGameResultCharacterCard::kLevelUpJumpDelay) * 64) + 2);
    EXPECT_TRUE(card->levelUpEffect.Get()->activeSelf());

    card->levelUpEffect.Get()->SetActive(false);
    // Without new data there is no gauge to fill first. Jump and effect come in the same call,
    // with no frame in between.
    card->OnLevelUp();
    EXPECT_TRUE(card->levelUpEffect.Get()->activeSelf()) << "the plain level-up runs at once";
    EXPECT_THAT(models.states, ElementsAre(State::JUMP, State::JUMP));
}

}  // namespace
}  // namespace tavor::test
