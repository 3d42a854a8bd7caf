// The character card over a real engine: a card object with every part,
// the player's records, rank-up rows and pictures behind the card's doors, a
// fake text service and a captured error-report sink.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../assets/text/FakeTextService.h"
#include "Result.pb.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "engine/ui/RectTransform.h"
#include "foundation/logging/ErrorReport.h"
#include "skills/characters/PuxGameCharacterCard.h"
#include "skills/characters/PuxGameCharacterCardInfo.h"

namespace tavor {
namespace {

// One code of each kind. The card treats a doctor as a main character and an assistant as a sub
// character, and most of its looks depend on that choice.
constexpr auto kDoctor = proto::CHARACTER_CODE_DR_01;
constexpr auto kAssistant = proto::CHARACTER_CODE_SUB_01;

// One call of the error-report sink, reduced to the code and message that the tests compare.
struct Report {
    int code;
    std::string message;
};

// Holds the data behind the card's doors as plain fields. A test changes them, fills the card, and
// reads the resulting parts, requests and reports.
class PuxGameCharacterCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine is a process-wide instance, so objects of an earlier test are cleared before
        // the card is built.
        engine::Engine::ResetForTests();
        text = std::make_shared<test::FakeTextService>();
        SetTextService(text);
        ErrorReport::SetSink([this](int code, std::string_view message, std::string_view) {
            // The message is copied into a string because a string_view does not own its
            // characters, and the tests read the reports after the call has returned.
            reports.push_back({code, std::string(message)});
        });
        card = MakeCard(nullptr);
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed;
        // a later report would otherwise run on a dead object.
        ErrorReport::SetSink({});
        SetTextService(nullptr);
        engine::Engine::ResetForTests();
    }

    engine::Engine& engine() { return engine::Engine::Instance(); }
    // Advances by fixed steps of 1/60 s, so Frame(30) is half a second whatever the speed of the
    // machine.
    void Frame(int n = 1) { engine().RunFrames(n, 1.0 / 60); }

    engine::GameObject* Child(engine::GameObject& parent, const char* name) {
        return engine().CreateObject(name, &parent.transform());
    }
    template <class T>
    T* ChildWith(engine::GameObject& parent, const char* name) {
        return Child(parent, name)->AddComponent<T>();
    }
    // Entry 0 is the doctor's look and entry 1 the assistant's, for sprites and colours alike. The
    // sprite name carries the part and the kind, so "BasicFrame_Assistant" tells a test which
    // entry was picked.
    ImageSelector* Selector(engine::GameObject& parent, const char* name) {
        auto* obj = Child(parent, name);
        auto* image = obj->AddComponent<engine::Image>();
        auto* selector = obj->AddComponent<ImageSelector>();
        selector->targetImage = image;
        selector->sprites = {engine::Sprite::Create(std::string(name) + "_Doctor"),
                             engine::Sprite::Create(std::string(name) + "_Assistant")};
        selector->colors = {engine::Color(1, 0, 0, 1), engine::Color(0, 0, 1, 1)};
        return selector;
    }

    // Builds a card with its parts assigned by hand, as a scene would supply them. A null parent,
    // as in SetUp, puts the card at the top level.
    PuxGameCharacterCard* MakeCard(engine::Transform* parent) {
        auto* root = engine().CreateObject("Card", parent);
        auto* c = root->AddComponent<PuxGameCharacterCard>();
        c->aniShaking = root->AddComponent<engine::Animation>();
        // The clips are registered under the card's own name constants, since the card starts them
        // by name.
        for (const char* clip : {PuxGameCharacterCard::ANIMATIONNAME_SHAKING01,
                                 PuxGameCharacterCard::ANIMATIONNAME_SHAKING02, PuxGameCharacterCard::ANIMATIONNAME_SELECT}) {
            c->aniShaking->AddClip({clip, 1.0, true});
        }
        c->btnCard = root->AddComponent<engine::Button>();
        c->emptyObj = Child(*root, "Empty");
        c->efFocusObj = Child(*root, "Focus");
        c->efCancelObj = Child(*root, "Cancel");
        c->basicCardObj = Child(*root, "Basic");
        c->disableCardObj = Child(*root, "Disable");
        c->equipCardObj = Child(*root, "Equip");
        c->imgBasicFrame = Selector(*root, "BasicFrame");
        c->imgPatternFrame = Selector(*root, "PatternFrame");
        c->imgDisableFrame = Selector(*root, "DisableFrame");
        c->txtBasicName = ChildWith<engine::Text>(*root, "BasicName");
        c->txtEquipMainCharacterName = ChildWith<engine::Text>(*root, "MainName");
        c->txtEquipSubCharacterName = ChildWith<engine::Text>(*root, "SubName");
        c->imgCharacterPortrait = ChildWith<engine::Image>(*root, "Portrait");
        c->lockObj = Child(*root, "Lock");
        c->imgMainRankFrame = Selector(*root, "RankFrame");
        c->txtMainRankLevel = ChildWith<engine::Text>(*root, "RankLevel");
        c->rankGaugeObj = Child(*root, "RankGauge");
        c->imgRankGaugeColor = Selector(*root, "GaugeColor");
        c->imgRankGauge = ChildWith<engine::Image>(*root, "GaugeFill");
        c->txtRankGauge = ChildWith<engine::Text>(*root, "GaugeText");
        // Set to a known value because the size reaches the text service: the gauge test looks for
        // a lookup ending in "@22".
        c->txtRankGauge->fontSize = 22;
        c->costumeBedge = Child(*root, "Badge");
        // Connected last, when the parts that a fill writes to are in place.
        c->SetDoors(Doors());
        return c;
    }

    // The lambdas read the fixture's fields at the time of the call, so a test can change records,
    // rank rows or modes between two fills without building a new card. The detail panel gets a
    // set of the same doors.
    PuxGameCharacterCard::Doors Doors() {
        PuxGameCharacterCard::Doors d;
        d.characterInfo = [this](proto::CharacterCode code) -> std::optional<PuxGameCharacterCard::Record> {
            auto it = records.find(code);
            // No record at all is a different answer from a record with rank 0: the first shows
            // nothing, the second can show the lock.
            if (it == records.end()) return std::nullopt;
            return it->second;
        };
        d.rankUpGauge = [this](proto::CharacterCode code, std::int32_t rank) -> std::optional<std::int32_t> {
            // The row is looked up by code and current rank together, so a row stored for rank 3
            // does not answer for rank 4.
            auto it = rankRows.find({code, rank});
            if (it == rankRows.end()) return std::nullopt;
            return it->second;
        };
        d.requestPicture = [this](int kind, proto::CharacterCode code, PuxGameCharacterCard::SpriteCallback done) {
            // The kind is noted before the answer, so requests that end up empty are counted as
            // well.
            requests.push_back(kind);
            if (emptyAnswers > 0) {
                // The first emptyAnswers requests get an empty sprite and later ones a real one.
                // With 2, the third request succeeds.
                --emptyAnswers;
                done({});
                return;
            }
            // The answer comes within the call itself. The name joins kind and code, so kind 1 for
            // code 1 gives "Picture1_1".
            done(engine::Sprite::Create("Picture" + std::to_string(kind) + "_" + std::to_string(code)));
        };
        d.isChangeMode = [this] { return changeMode; };
        return d;
    }

    static proto::CharacterData Data(proto::CharacterCode code, int rank, int gauge) {
        proto::CharacterData data;
        data.set_charactercode(code);
        data.set_rank(rank);
        data.set_rankupgauge(gauge);
        return data;
    }
    // Replaces the record of this code if there is one. Rank 0 stands for a character that is
    // recorded but not owned.
    void Own(proto::CharacterCode code, int rank, int gauge, std::vector<std::int32_t> costumes = {}) {
        records[code] = {Data(code, rank, gauge), std::move(costumes)};
    }

    // An unset reference counts as not shown, so the tests need no null check of their own.
    static bool Shown(const engine::Ref<engine::GameObject>& obj) { return obj && obj->activeSelf(); }
    template <class T>
    static bool Shown(const engine::Ref<T>& part) {
        return part && part->gameObject().activeSelf();
    }

    std::shared_ptr<test::FakeTextService> text;
    std::vector<Report> reports;
    std::map<proto::CharacterCode, PuxGameCharacterCard::Record> records;
    // A missing key means there is no rank-up row, while a stored 0 is a row with an empty gauge;
    // the card treats the two differently.
    std::map<std::pair<proto::CharacterCode, int>, int> rankRows;
    std::vector<int> requests;
    // Counts down as requests are answered, so a test sets it again before each fill.
    int emptyAnswers = 0;
    bool changeMode = false;
    PuxGameCharacterCard* card = nullptr;
};

TEST_F(PuxGameCharacterCardTest, CodeZeroShowsOnlyTheEmptyFrameAndKeepsTheNewTapAction) {
    Own(kDoctor, 2, 1);
    int first = 0;
    int second = 0;
    // This first fill shows a full card, so the second one has something to hide and an older
    // action to replace.
    card->SetCharacterCard(kDoctor, false, proto::GAME_MODE_SINGLE, [&](proto::CharacterCode) { ++first; });
    const auto none = Data(proto::CHARACTER_CODE_NONE, 0, 0);
    // The overload taking a data record has an action without arguments, unlike the overload
    // taking a code.
    card->SetCharacterCard(&none, false, proto::GAME_MODE_SINGLE, [&] { ++second; });

    EXPECT_TRUE(Shown(card->emptyObj));
    for (bool shown : {Shown(card->basicCardObj), Shown(card->disableCardObj), Shown(card->equipCardObj),
                       Shown(card->imgBasicFrame), Shown(card->imgPatternFrame), Shown(card->imgDisableFrame),
                       Shown(card->txtBasicName), Shown(card->txtEquipMainCharacterName),
                       Shown(card->txtEquipSubCharacterName), Shown(card->imgCharacterPortrait), Shown(card->lockObj),
                       Shown(card->imgMainRankFrame), Shown(card->rankGaugeObj), Shown(card->costumeBedge)}) {
        EXPECT_FALSE(shown);
    }
    EXPECT_EQ(card->CharacterCode, proto::CHARACTER_CODE_NONE);
    // Lets the card start before the click.
    Frame();
    card->btnCard->Click();
    // Only the newer action may run, which shows that a fill with code zero still replaces the
    // stored one.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(PuxGameCharacterCardTest, OwnershipCheckDecidesBetweenTheGreyedLookWithTheLockAndTheNormalLook) {
    Own(kDoctor, 0, 0);  // a record, not owned
    rankRows[{kDoctor, 0}] = 10;

    // The last argument switches the ownership check on. With rank 0 it gives the greyed look and
    // the lock and hides rank and gauge.
    card->SetCharacterCard(kDoctor, false, proto::GAME_MODE_SINGLE, nullptr, true);
    EXPECT_TRUE(Shown(card->disableCardObj));
    EXPECT_TRUE(Shown(card->imgDisableFrame));
    EXPECT_EQ(card->imgDisableFrame->targetImage->sprite.name(), "DisableFrame_Doctor");
    EXPECT_FALSE(Shown(card->basicCardObj));
    EXPECT_TRUE(Shown(card->lockObj));
    EXPECT_FALSE(Shown(card->imgMainRankFrame));
    EXPECT_FALSE(Shown(card->rankGaugeObj));
    ASSERT_EQ(requests, std::vector<int>{PuxGameCharacterCard::TYPE_THUMBNAIL_DISABLE});
    EXPECT_TRUE(Shown(card->imgCharacterPortrait));
    // Kind 0 and code 1: the picture for the disabled look was asked for and assigned.
    EXPECT_EQ(card->imgCharacterPortrait->sprite.name(), "Picture0_1");

    // Drops the first fill's request, so the comparison below sees the second one only.
    requests.clear();
    // The same record without the check is drawn as a normal card, with rank level "0" in view.
    // The greyed parts and the lock of the previous fill must be taken away again.
    card->SetCharacterCard(kDoctor, false, proto::GAME_MODE_SINGLE, nullptr, false);
    EXPECT_FALSE(Shown(card->disableCardObj));
    EXPECT_TRUE(Shown(card->basicCardObj));
    EXPECT_TRUE(Shown(card->imgBasicFrame));
    EXPECT_TRUE(Shown(card->imgPatternFrame));
    EXPECT_TRUE(Shown(card->txtBasicName));
    EXPECT_FALSE(Shown(card->lockObj));
    EXPECT_TRUE(Shown(card->imgMainRankFrame));
    EXPECT_EQ(card->txtMainRankLevel->text, "0");
    EXPECT_EQ(requests, std::vector<int>{PuxGameCharacterCard::TYPE_THUMBNAIL_CHARACTER});
    EXPECT_EQ(card->imgCharacterPortrait->sprite.name(), "Picture1_1");
}

TEST_F(PuxGameCharacterCardTest, AnOwnedAssistantUsesTheAssistantEntriesAndItsProfilePicture) {
    Own(kAssistant, 2, 1);
    card->SetCharacterCard(kAssistant, false, proto::GAME_MODE_SINGLE, nullptr);
    EXPECT_FALSE(card->IsMainCharacter());
    EXPECT_EQ(card->imgBasicFrame->targetImage->sprite.name(), "BasicFrame_Assistant");
    EXPECT_EQ(card->imgMainRankFrame->targetImage->sprite.name(), "RankFrame_Assistant");
    // The gauge selector picks a colour instead of a sprite; blue is entry 1, the assistant's.
    EXPECT_EQ(card->imgRankGaugeColor->targetImage->color, engine::Color(0, 0, 1, 1));
    EXPECT_EQ(requests, std::vector<int>{PuxGameCharacterCard::TYPE_THUMBNAIL_PROFILE});
    // The basic and the equipped name hold the same text, so switching between the two looks needs
    // no new lookup.
    EXPECT_EQ(card->txtBasicName->text, card->txtEquipSubCharacterName->text);
    // Comparing rfind(..., 0) with 0 tests for a prefix: the first lookup must start with this
    // group, whatever key follows.
    EXPECT_EQ(text->lookups.front().rfind("Popup_CharacterList/", 0), 0u);
}

TEST_F(PuxGameCharacterCardTest, RankGaugeFollowsTheRankUpRow) {
    text->AddText(MS_LANG_TYPE::Max, "Scene_Scout/Scout_Rank_Max", "<b>MAX</b>");
    struct Case {
        int rank;
        int gauge;
        std::optional<int> row;
        const char* text;
        float fill;
    };
    const Case cases[] = {
        {5, 10, 10, "<b>MAX</b>", 1.0f},
        {4, 3, 10, "3/10", 0.3f},
        {1, 0, 2, "0/2", 0.0f},
        {3, 4, std::nullopt, "", 0.0f},
        {2, 4, 0, "4/0", 0.0f},  // a row without a gauge shows an empty one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        // Without this, a row from an earlier case could remain and hide a mistake in the case
        // that has none.
        rankRows.clear();
        if (c.row) rankRows[{kDoctor, c.rank}] = *c.row;
        Own(kDoctor, c.rank, c.gauge);
        card->SetCharacterCard(kDoctor, false, proto::GAME_MODE_SINGLE, nullptr);
        EXPECT_TRUE(Shown(card->rankGaugeObj));
        EXPECT_EQ(card->txtMainRankLevel->text, std::to_string(c.rank));
        // Rank 4 with 3 of 10 gives "3/10" and a fill of 0.3. With no row the text is empty. With
        // a row of 0 the text is "4/0" and the fill has to be 0, since dividing by the row would
        // not give a usable number.
        EXPECT_EQ(card->txtRankGauge->text, c.text);
        EXPECT_FLOAT_EQ(card->imgRankGauge->fillAmount(), c.fill);
    }
    // The label has to be fetched with the font size of the gauge text, the 22 set in MakeCard.
    EXPECT_NE(std::find(text->lookups.begin(), text->lookups.end(), "Scene_Scout/Scout_Rank_Max@22"),
              text->lookups.end());
}

TEST_F(PuxGameCharacterCardTest, AWrongKindInAnEquipSlotIsReportedAndNotShown) {
    Own(kDoctor, 1, 0);
    Own(kAssistant, 1, 0);
    struct Case {
        bool mainSlot;
        proto::CharacterCode code;
        const char* message;
    };
    const Case cases[] = {
        {true, kAssistant,
         "PuxGameChracterCard.SetCharacterCard, Trying to install a Sub Character in the Main Character Slot."},
        {false, kDoctor,
         "PuxGameChracterCard.SetCharacterCard, Trying to install a Main Character in the Sub Character Slot."},
    };
    Frame();  // the card starts, clearing the slot marks
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        reports.clear();
        int oldTaps = 0;
        card->SetEquipSlotCard(c.mainSlot);
        // A fitting character goes in first, so there is a visible look and a stored action that
        // the refused fill can be measured against.
        const auto right = c.mainSlot ? kDoctor : kAssistant;
        card->SetCharacterCard(right, false, proto::GAME_MODE_SINGLE, [&](proto::CharacterCode) { ++oldTaps; });
        ASSERT_TRUE(reports.empty());
        EXPECT_TRUE(Shown(card->basicCardObj));

        int newTaps = 0;
        card->SetCharacterCard(c.code, false, proto::GAME_MODE_SINGLE, [&](proto::CharacterCode) { ++newTaps; });
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].code, 9999);
        EXPECT_EQ(reports[0].message, c.message);
        // The card takes over the refused code although it draws nothing for it, so CharacterCode
        // alone does not tell whether a character is shown.
        EXPECT_EQ(card->CharacterCode, c.code);
        EXPECT_FALSE(Shown(card->basicCardObj));
        EXPECT_FALSE(Shown(card->imgCharacterPortrait));
        EXPECT_FALSE(Shown(card->txtBasicName));
        // A refused character leaves the card blank; it does not fall back to the empty-slot
        // frame.
        EXPECT_FALSE(Shown(card->emptyObj));
        card->btnCard->Click();
        // The refused fill stops before it stores its action, so the tap still runs the one from
        // the fitting character.
        EXPECT_EQ(oldTaps, 1);
        EXPECT_EQ(newTaps, 0);
    }
}

TEST_F(PuxGameCharacterCardTest, RareCostumeBadgeOnlyForAnOwnedDoctor) {
    struct Case {
        proto::CharacterCode code;
        int rank;
        std::vector<std::int32_t> costumes;
        bool badge;
    };
    // The first case has all three conditions: a doctor, a rank above 0 and the rare costume in
    // its list. Each later case lacks one of them, and that is enough to hide the badge.
    const Case cases[] = {
        {kDoctor, 1, {proto::COSTUME_TYPE_NONE, proto::COSTUME_TYPE_RARE}, true},
        {kDoctor, 1, {proto::COSTUME_TYPE_NONE}, false},
        {kDoctor, 0, {proto::COSTUME_TYPE_RARE}, false},
        {kAssistant, 1, {proto::COSTUME_TYPE_RARE}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.code << " rank " << c.rank);
        records.clear();
        Own(c.code, c.rank, 0, c.costumes);
        card->SetCharacterCard(c.code, false, proto::GAME_MODE_SINGLE, nullptr);
        EXPECT_EQ(Shown(card->costumeBedge), c.badge);
    }
}

TEST_F(PuxGameCharacterCardTest, TapsRunTheActionOfTheCurrentState) {
    Own(kDoctor, 3, 0);
    std::vector<std::string> taps;
    card->SetCharacterCard(kDoctor, false, proto::GAME_MODE_SINGLE,
                           [&](proto::CharacterCode code) { taps.push_back("card " + std::to_string(code)); });
    Frame();
    card->btnCard->Click();
    // The empty slot has an action of its own, and while the slot is empty a tap runs that one and
    // not the card action.
    card->SetEmptySlot(true, [&] { taps.push_back("empty"); });
    EXPECT_TRUE(Shown(card->emptyObj));
    EXPECT_FALSE(Shown(card->imgCharacterPortrait));
    card->btnCard->Click();
    // A fill replaces the stored action, here with none.
    card->SetCharacterCard(kDoctor, false, proto::GAME_MODE_SINGLE, nullptr);
    card->btnCard->Click();
    EXPECT_EQ(taps, (std::vector<std::string>{"card 1", "empty"}));

    // A code without a record leaves the old action in place.
    records.clear();
    card->SetCharacterCard(kDoctor, false, proto::GAME_MODE_SINGLE,
                           [&](proto::CharacterCode) { taps.push_back("never"); });
    EXPECT_EQ(card->CharacterCode, kDoctor);
    EXPECT_FALSE(Shown(card->basicCardObj));
    card->btnCard->Click();
    EXPECT_EQ(taps.size(), 2u);
}

TEST_F(PuxGameCharacterCardTest, AMissingPictureIsAskedForAgainOncePerFixedStepUpToTwoEmptyAnswers) {
    Own(kDoctor, 1, 0);
    struct Case {
        int emptyAnswers;
        std::size_t requests;
        bool shown;
    };
    // The first request plus at most two retries make 3. One empty answer leads to 2 requests and
    // a picture; three or nine lead to 3 requests and no picture, so a picture that never arrives
    // is not asked for forever.
    for (const Case& c : {Case{1, 2, true}, Case{2, 3, true}, Case{3, 3, false}, Case{9, 3, false}}) {
        SCOPED_TRACE(c.emptyAnswers);
        requests.clear();
        emptyAnswers = c.emptyAnswers;
        card->SetCharacterCard(kDoctor, false, proto::GAME_MODE_SINGLE, nullptr);
        // Half a second leaves room for the retries and also for extra ones that must not happen.
        Frame(30);
        EXPECT_EQ(requests.size(), c.requests);
        // The third case follows one that did show a picture, so the new fill has to hide the old
        // portrait for this to be false.
        EXPECT_EQ(Shown(card->imgCharacterPortrait), c.shown);
        if (c.shown) {
            EXPECT_EQ(card->imgCharacterPortrait->sprite.name(), "Picture1_1");
        }
    }
}

TEST_F(PuxGameCharacterCardTest, ChangeModeShakesAtTheEndOfTheFrameAndAFillOutsideItStops) {
    Own(kDoctor, 1, 0);
    changeMode = true;
    card->SetCharacterCard(kDoctor, false, proto::GAME_MODE_SINGLE, nullptr);
    // The shake is only scheduled by the fill and starts when the frame ends, so it must not play
    // yet.
    EXPECT_FALSE(card->aniShaking->isPlaying());
    Frame();
    EXPECT_TRUE(card->aniShaking->IsPlaying(PuxGameCharacterCard::ANIMATIONNAME_SHAKING01));

    card->Shake(true, 1);  // already playing: unchanged
    EXPECT_TRUE(card->aniShaking->IsPlaying(PuxGameCharacterCard::ANIMATIONNAME_SHAKING01));
    changeMode = false;
    card->SetCharacterCard(kDoctor, false, proto::GAME_MODE_SINGLE, nullptr);
    // Stopping is immediate, unlike starting: no frame runs between the fill and this check.
    EXPECT_FALSE(card->aniShaking->isPlaying());
    card->Shake(true, 1);
    // Index 1 selects the second clip. It takes effect now because nothing is playing, whereas the
    // same call above was ignored.
    EXPECT_TRUE(card->aniShaking->IsPlaying(PuxGameCharacterCard::ANIMATIONNAME_SHAKING02));
}

TEST_F(PuxGameCharacterCardTest, EquipShowsTheEquippedLookAndTheNameOfItsKind) {
    // Set before the fill, because the fill reads it: a regular character gets the equipped look
    // without a call to Equip.
    card->isRegular = true;
    Own(kDoctor, 1, 0);
    card->SetCharacterCard(kDoctor, false, proto::GAME_MODE_SINGLE, nullptr);
    EXPECT_TRUE(Shown(card->equipCardObj));
    EXPECT_TRUE(Shown(card->txtEquipMainCharacterName));
    EXPECT_FALSE(Shown(card->txtEquipSubCharacterName));
    EXPECT_FALSE(Shown(card->basicCardObj));
    // Takes the equipped look away again, together with the name that belongs to it.
    card->Equip(false, true);
    EXPECT_FALSE(Shown(card->equipCardObj));
    EXPECT_FALSE(Shown(card->txtEquipMainCharacterName));
}

TEST_F(PuxGameCharacterCardTest, DetailPanelMakesItsCardsOnceAndTintsTheSkillPartByMode) {
    Own(kDoctor, 2, 1);
    auto* panelObj = engine().CreateObject("Info");
    auto* panel = panelObj->AddComponent<PuxGameCharacterCardInfo>();
    // The card serves as a template here, so it is switched off and the panel has to work with
    // copies of it.
    card->gameObject().SetActive(false);
    panel->characterCardTemplate = card;
    panel->cardDoors = Doors();
    panel->skillText = [](proto::GameMode mode, proto::CharacterCode code, int size) {
        // Joins the arguments into the text, so one comparison checks mode, code and font size:
        // "2:1@14" is mode 2, code 1, size 14.
        return std::to_string(mode) + ":" + std::to_string(code) + "@" + std::to_string(size);
    };
    panel->trInfoCharacterPos = &Child(*panelObj, "Pos")->transform();
    panel->trInfoHighLiteCharacterPos = &Child(*panelObj, "HighPos")->transform();
    // Entry 0 belongs to the single mode and entry 1 to the multi mode, and the skill sprites
    // follow the same order.
    panel->frame = {Child(*panelObj, "SingleFrame"), Child(*panelObj, "MultiFrame")};
    // The two sprites differ in size so that the icon's size can be traced to its picture: a
    // height of 60 can only come from the multi sprite.
    panel->sprSkill = {engine::Sprite::Create("Skill_Single", {}, engine::Rect(0, 0, 40, 30)),
                       engine::Sprite::Create("Skill_Multi", {}, engine::Rect(0, 0, 50, 60))};
    auto* icon = Child(*panelObj, "Icon");
    icon->AddComponent<engine::RectTransform>();
    panel->imgSkillIcon = icon->AddComponent<engine::Image>();
    panel->imgSkillBackGround = ChildWith<engine::Image>(*panelObj, "SkillBack");
    panel->textSkill = ChildWith<engine::Text>(*panelObj, "SkillText");
    panel->objStat = Child(*panelObj, "Stat");
    panel->btnCloseInfo = ChildWith<engine::Button>(*panelObj, "Close");

    // No tapped card is passed, so the panel makes the info card alone and HighliteCard() stays
    // null.
    panel->ShowCharacterInfo(proto::GAME_MODE_MULTI, kDoctor, nullptr);
    PuxGameCharacterCard* info = panel->InfoCard();
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info, card);
    EXPECT_EQ(&info->transform().parent()->gameObject(), &panel->trInfoCharacterPos->gameObject());
    EXPECT_FLOAT_EQ(info->transform().localScale.x, 0.9f);
    EXPECT_EQ(info->CharacterCode, kDoctor);
    EXPECT_EQ(panel->HighliteCard(), nullptr);
    EXPECT_FALSE(Shown(panel->frame[0]));
    EXPECT_TRUE(Shown(panel->frame[1]));
    EXPECT_FALSE(Shown(panel->objStat));
    EXPECT_EQ(panel->imgSkillIcon->sprite.name(), "Skill_Multi");
    EXPECT_EQ(icon->GetComponent<engine::RectTransform>()->sizeDelta.y, 60.0f);
    EXPECT_EQ(panel->imgSkillBackGround->color, engine::Color(engine::Color32(255, 192, 24, 255)));
    EXPECT_EQ(panel->textSkill->color, engine::Color(engine::Color32(120, 85, 32, 255)));
    EXPECT_EQ(panel->textSkill->text, "2:1@14");

    auto* tapped = engine().CreateObject("Tapped");
    tapped->transform().localPosition = {5, 7, 0};
    // The second call must reuse the info card and make the highlight card for the first time. The
    // tapped object has no parent, so its local position (5, 7) is also the world position
    // expected of the highlight card.
    panel->ShowCharacterInfo(proto::GAME_MODE_SINGLE, kDoctor, &tapped->transform());
    EXPECT_EQ(panel->InfoCard(), info);
    PuxGameCharacterCard* high = panel->HighliteCard();
    ASSERT_NE(high, nullptr);
    EXPECT_TRUE(high->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(high->transform().position().x, 5.0f);
    EXPECT_FLOAT_EQ(high->transform().position().y, 7.0f);
    EXPECT_TRUE(Shown(panel->frame[0]));
    EXPECT_EQ(panel->textSkill->color, engine::Color(engine::Color32(12, 46, 73, 255)));

    panel->ShowCharacterInfo(proto::GAME_MODE_SINGLE, kDoctor, nullptr);
    // Without a tapped card the highlight card is kept and only hidden, so a later tap can use it
    // again.
    EXPECT_EQ(panel->HighliteCard(), high);
    EXPECT_FALSE(high->gameObject().activeSelf());

    // A frame passes before the click, as in the card tests, so that the panel has started; the
    // close button then hides the whole panel object.
    Frame();
    panel->btnCloseInfo->Click();
    EXPECT_FALSE(panelObj->activeSelf());
}

}  // namespace
}  // namespace tavor
