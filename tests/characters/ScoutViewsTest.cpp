// The scout's received-character view, result views, costume-ticket picker
// and rates grid over a small master table and player data.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "characters/scout/info/PopupScoutInfo.h"
#include "characters/scout/result/ScoutResult.h"
#include "characters/scout/reward/RewardCharacter.h"
#include "characters/scout/reward/ScoutViewServices.h"
#include "engine/Engine.h"
#include "ui/popup/PopupFixture.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds scout views out of bare engine objects, feeds them draws and rates, and checks what they
// display, store and report. The fixture fills a small master table, creates the player data and
// installs a ScoutViewServices whose callbacks write into fixture members, so a test reads
// outcomes from events, sounds, picked and the flags. The Make helpers wire each view's fields by
// hand, since no scene or prefab is loaded here. Tests then call a view's entry point and, where
// something finishes later, drive it themselves: Finish on a tween, Frame for input, or the
// pending callback for a costume pick.
constexpr auto kDoctor = static_cast<proto::CharacterCode>(1);
constexpr auto kOtherDoctor = static_cast<proto::CharacterCode>(2);
constexpr auto kAssistant = static_cast<proto::CharacterCode>(1000);
constexpr auto kCostumeTicket = static_cast<proto::ItemCode>(12001);

// Creates the object under the parent and gives it a RectTransform, which the list builders later
// fetch with GetComponent to set row sizes. Names may repeat under one parent: the card, cell and
// position loops reuse one name, so those parts are kept by pointer and not looked up.
engine::GameObject* RectObj(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
    go->AddComponent<engine::RectTransform>();
    return go;
}
// Returns the component and not its object. A caller that needs the object goes through
// gameObject(), as the gauge helper below does.
template <class T>
T* RectPart(engine::GameObject& parent, const std::string& name) {
    return RectObj(parent, name)->AddComponent<T>();
}

// Wires up the view that the direct character tests, the result view and the costume view all use.
// Each call builds a separate object with its own animator history, gauge tweens and active flags.
RewardCharacter* MakeRewardCharacter(engine::GameObject& parent) {
    engine::GameObject* go = RectObj(parent, "Reward");
    auto* v = go->AddComponent<RewardCharacter>();
    // The tween parameter is a reference to the view's pointer field, so one call fills two
    // fields: the image through the return value and its tween through the argument. Both
    // components sit on the same object.
    const auto gauge = [&](const char* name, TweenImageFill*& tween) {
        auto* image = RectPart<engine::Image>(*go, name);
        tween = image->gameObject().AddComponent<TweenImageFill>();
        // The tween starts disabled, so finding it enabled later means that SetResultCharacter
        // started a run. The tests for a new character and for the top rank rely on this when they
        // expect it to be still disabled.
        tween->SetEnabled(false);
        return image;
    };
    v->imgRankGauge = gauge("Gauge", v->tifRankGauge);
    v->imgRankGaugeLight = gauge("Light", v->tifRankGaugeLight);
    v->imgRankGaugeMask = gauge("Mask", v->tifRankGaugeMask);
    v->textRankValue = RectPart<engine::Text>(*go, "Rank");
    v->textCharacterName = RectPart<engine::Text>(*go, "Name");
    v->textRankMax = RectObj(*go, "RankMax");
    v->particleRewardGaugeEff = RectObj(*go, "Travel");
    // The moving tween lives on the particle object itself, so the object's active flag tells
    // whether the particle travels along the gauge.
    v->tpRewardGaugeEff = v->particleRewardGaugeEff->AddComponent<engine::TweenPosition>();
    v->animGetCharacter = RectPart<engine::Animator>(*go, "Anim");
    v->goMainCharacterDeco = RectObj(*go, "Deco");
    v->goNormalEffect = RectObj(*go, "Normal");
    v->goRareEffect = RectObj(*go, "Rare");
    v->goRareMark = RectObj(*go, "RareMark");
    v->subCharacter = RectPart<engine::Image>(*go, "Sub");
    v->mainCharacterRenderTexture = RectObj(*go, "Model");
    return v;
}

// Searches the animator's whole recorded history for a SetTrigger call of that name. Earlier
// triggers count too, so a check that a trigger did not fire needs an animator that has not fired
// it before.
bool Fired(const engine::Animator& animator, const std::string& trigger) {
    return std::any_of(animator.calls().begin(), animator.calls().end(), [&](const engine::AnimatorCall& call) {
        return call.kind == engine::AnimatorCall::Kind::SetTrigger && call.name == trigger;
    });
}

// Builds the input of RewardCharacter::SetResultCharacter: the state after the draw. The state
// before it comes from the player data, which a test sets with Own.
RewardCharacterRecord Row(proto::CharacterCode code, std::int32_t rank, std::int32_t gauge,
                          proto::CharacterCostumeType costume = proto::COSTUME_TYPE_NONE) {
    RewardCharacterRecord r;
    r.code = code;
    r.rank = rank;
    r.rankUpGauge = gauge;
    r.costume = costume;
    return r;
}

class ScoutViewsTest : public test::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        proto::MasterDataRes part;
        // Two doctors, 1 and 2, serve most tests, and 1000 is the assistant. Code 3 has a row here
        // as well, but the error-box test uses it without ever giving it to Own.
        for (const int code : {1, 2, 3, 1000}) {
            auto& row = (*part.mutable_characterbasedata())[code];
            row.set_charactercode(static_cast<proto::CharacterCode>(code));
            // The same gauge number stands on the character rows and on the rank rows below, which
            // ties these characters to the one set of five ranks.
            row.set_rankupgaugeno(7);
        }
        // Ranks 1 to 4 fill at 10; the top rank's row has no gauge.
        for (int rank = 1; rank <= 5; ++rank) {
            auto& row = (*part.mutable_characterrankbasedata())[rank];
            row.set_rankupgaugeno(7);
            row.set_rank(rank);
            row.set_gauge(rank == 5 ? 0 : 10);
        }
        master.SaveMaster(part);
        // The player data takes the master table by reference, so the table is filled first and
        // must outlive it.
        info = std::make_unique<GlobalMyInfo>(master, GlobalMyInfo::Services{});
        ScoutViewServices s{.sounds = sounds, .texts = texts, .items = NoItems()};
        // The callback reads the info member at each call and does not keep the pointer. Tests
        // that swap in a fresh GlobalMyInfo for each case depend on this, because the installed
        // services then return the new object.
        s.myInfo = [this] { return info.get(); };
        s.master = [this] { return &master; };
        s.languageCode = [this] { return language; };
        // Both sprite loaders drop their callback, so no sprite arrives during a test and the
        // checks cover only what the views do without waiting for one.
        s.characterNormal = [](std::int32_t, std::function<void(engine::Sprite)>) {};
        s.profileThumbnail = [](std::int32_t, std::function<void(engine::Sprite)>) {};
        s.showMainCharacter = [this](proto::CharacterCode code, proto::CharacterCostumeType) { shownModel = code; };
        s.deactivateMainCharacter = [this] { modelOff = true; };
        // Every reporting callback appends one line to the same list, so a test can check the
        // order between different kinds of report as well as their content. The item line keeps
        // only the number of items: two items give "items 2".
        s.trackGetItems = [this](const std::vector<proto::ItemData>& items, ScoutViewServices::ItemPlayMode) {
            events.push_back("items " + std::to_string(items.size()));
        };
        s.trackCharacter = [this](ScoutViewServices::CharacterTag tag, proto::CharacterCode code) {
            events.push_back("character " + std::to_string(static_cast<int>(tag)) + " " + std::to_string(code));
        };
        s.updateUserCharacterInfo = [this](proto::CharacterCode code, std::int32_t rank, std::int32_t owned,
                                           std::int32_t top) {
            events.push_back("user " + std::to_string(code) + " r" + std::to_string(rank) + " owned " +
                             std::to_string(owned) + " top " + std::to_string(top));
        };
        s.trackCostumeTicket = [this](proto::CharacterCode code) { events.push_back("ticket " + std::to_string(code)); };
        s.flush = [this] { events.push_back("flush"); };
        s.report = [this](std::int32_t code, const std::string& message) {
            events.push_back("report " + std::to_string(code) + " " + message);
        };
        s.showErrorBox = [this](std::int32_t code) { events.push_back("box " + std::to_string(code)); };
        // Keeps the completion callback and does not answer. The test plays the answer by calling
        // pending with true or false, so it can inspect both outcomes of the same pick.
        s.pickCostume = [this](proto::CharacterCode code, std::function<void(bool)> done) {
            picked.push_back(code);
            pending = std::move(done);
        };
        s.scoutIdle = [this] { idle = true; };
        s.skillText = [](proto::GameMode, proto::CharacterCode code) { return "skill " + std::to_string(code); };
        ScoutViewServices::Set(std::move(s));
        root = engine::GameObject::Create("Root");
    }
    void TearDown() override {
        // The installed callbacks capture this fixture, so they are removed before the player data
        // goes away. In the other order they could still hand out a null info.
        ScoutViewServices::Clear();
        info.reset();
        PopupFixture::TearDown();
    }
    // Records a character with no costume. Calling it again for the same code gives the new held
    // state, and the result test passes rank 0 to stand for a character not owned yet.
    void Own(proto::CharacterCode code, std::int32_t rank, std::int32_t gauge) {
        info->SetCharacterProgress(code, rank, gauge, proto::COSTUME_TYPE_NONE);
    }
    // The tests call this at most once for each GlobalMyInfo, so their starting count is exactly
    // n.
    void HoldTickets(std::int32_t n) {
        proto::ItemData item;
        item.set_itemtype(proto::ITEM_TYPE_GAME_ITEM);
        item.set_itemid(kCostumeTicket);
        item.set_quantity(n);
        info->AddItem(kCostumeTicket, item);
    }
    // A ticket with no entry counts as 0, so callers need no null check.
    std::int32_t Tickets() const {
        const auto* held = info->GetItem(kCostumeTicket);
        return held ? held->quantity() : 0;
    }

    // Declared before info, so it is destroyed after it, as the reference held by the player data
    // requires. The loader callback yields no string; the rows the tests use come from SaveMaster
    // in SetUp.
    GlobalMaster master{"/nonexistent/tavor-scout-test", [] { return std::optional<std::string>(); }};
    std::unique_ptr<GlobalMyInfo> info;
    engine::GameObject* root = nullptr;
    // Read through the languageCode callback at each call, so a test can switch the language
    // halfway by assigning to it.
    std::string language = "en-US";
    RecordingSounds sounds;
    RecordingTexts texts;
    std::vector<std::string> events;
    std::vector<proto::CharacterCode> picked;
    std::function<void(bool)> pending;
    // Empty until a model is shown, which keeps "nothing shown" apart from any character code.
    std::optional<proto::CharacterCode> shownModel;
    // This flag and idle are only ever set to true, so they tell that the call happened at some
    // point in the test, not when or how often.
    bool modelOff = false;
    bool idle = false;
};

// ---- The received character ----

TEST_F(ScoutViewsTest, TheGaugeRunsFromTheOldStateAndEndsAsTheNewRankWants) {
    struct Case {
        const char* name;
        std::int32_t heldRank, heldGauge, rank, gauge;
        float from, to;
        bool travels;  // the particle along the gauge
        // After the fill ends:
        float fill;
        std::string rankText;
        bool rankMax, rankUpSound, rankUpTrigger;
    };
    // The start is the held gauge over the rank's 10, so 4 gives 0.4 and 6 gives 0.6. A rank-up
    // runs to 1.0 whatever the new gauge is: from rank 2 with 6 to rank 3 with 1, the bar goes
    // from 0.6 to 1.0 and is then expected at 0.0. Without a rank-up it runs to the new gauge, so
    // 7 gives 0.7. Reaching rank 5 leaves the bar full, shows the maximum mark and plays no
    // Rank_Up sound.
    const Case cases[] = {
        {"4 to 5", 4, 4, 5, 0, 0.4f, 1.0f, true, 1.0f, "5", true, false, true},
        {"2 to 3", 2, 6, 3, 1, 0.6f, 1.0f, true, 0.0f, "3", false, true, true},
        {"gauge grows", 2, 3, 2, 7, 0.3f, 0.7f, true, 0.7f, "2", false, false, false},
        {"gauge unchanged", 2, 3, 2, 3, 0.3f, 0.3f, false, 0.3f, "2", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Own(kDoctor, c.heldRank, c.heldGauge);
        // A new view for each case, because trigger history and active flags would carry over from
        // the case before.
        RewardCharacter* view = MakeRewardCharacter(*root);
        // The sound recorder belongs to the fixture and is shared by the cases. Without clearing
        // it, the Rank_Up count and the check of the first sound would see earlier cases.
        sounds.played.clear();
        view->SetResultCharacter(Row(kDoctor, c.rank, c.gauge), false, true);
        // Until the fill ends, the label still shows the old rank, although the player data
        // already holds the new one.
        EXPECT_EQ(view->textRankValue->text, std::to_string(c.heldRank));
        EXPECT_FLOAT_EQ(view->imgRankGauge->fillAmount(), c.from);
        EXPECT_FLOAT_EQ(view->tifRankGauge->to, c.to);
        // The tween runs even when start and target are equal, as in the unchanged case at 0.3;
        // only the particle stays off there. The end-of-fill work below is thus reached in every
        // case.
        EXPECT_TRUE(view->tifRankGauge->enabled());
        EXPECT_EQ(view->particleRewardGaugeEff->activeSelf(), c.travels);
        // The doctor's decoration shows only without a rank-up.
        EXPECT_EQ(view->goMainCharacterDeco->activeSelf(), c.heldRank == c.rank);
        // Written after the old state was read.
        EXPECT_EQ(info->GetCharacterRank(kDoctor), c.rank);
        EXPECT_EQ(info->GetCharacterInfo(kDoctor)->data.rankupgauge(), c.gauge);
        // Ends the fill at once, with no frames run. The rank text, maximum mark, rank-up sound
        // and trigger checked below belong to the end of the fill.
        view->tifRankGauge->Finish();
        EXPECT_FLOAT_EQ(view->imgRankGauge->fillAmount(), c.fill);
        EXPECT_EQ(view->textRankValue->text, c.rankText);
        EXPECT_EQ(view->textRankMax->activeSelf(), c.rankMax);
        EXPECT_EQ(std::ranges::count(sounds.Keys(), "SOUND_SCOUT.Rank_Up"), c.rankUpSound ? 1 : 0);
        EXPECT_EQ(Fired(*view->animGetCharacter, "rankup"), c.rankUpTrigger);
        EXPECT_EQ(sounds.Keys().front(), "SOUND_SCOUT.Get_Main");
    }
}

TEST_F(ScoutViewsTest, ANewCharacterOrATopRankRowShowsTheGaugeWithoutARun) {
    Own(kDoctor, 1, 0);
    RewardCharacter* fresh = MakeRewardCharacter(*root);
    // The second argument marks the character as new and the third says that the result is real:
    // it plays the sound and writes the player data. The preview test passes false for the third.
    fresh->SetResultCharacter(Row(kDoctor, 1, 0), true, true);
    EXPECT_TRUE(Fired(*fresh->animGetCharacter, "new"));
    EXPECT_EQ(fresh->textRankValue->text, "1");
    EXPECT_FLOAT_EQ(fresh->imgRankGauge->fillAmount(), 0.0f);
    EXPECT_FALSE(fresh->tifRankGauge->enabled());

    // Rank 5 has a row gauge of 0: full at once.
    Own(kOtherDoctor, 5, 0);
    RewardCharacter* top = MakeRewardCharacter(*root);
    // Held and drawn state are both rank 5 with gauge 0, and that rank's table gauge is 0 too. The
    // ratio would be 0 over 0, so the full bar has to be a case of its own.
    top->SetResultCharacter(Row(kOtherDoctor, 5, 0), false, true);
    EXPECT_FLOAT_EQ(top->imgRankGauge->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(top->imgRankGaugeMask->fillAmount(), 1.0f);
    EXPECT_FALSE(top->tifRankGauge->enabled());
}

TEST_F(ScoutViewsTest, APreviewChangesNothingAndAnAssistantShowsItsCard) {
    Own(kAssistant, 2, 4);
    RewardCharacter* view = MakeRewardCharacter(*root);
    // The row says rank 3 while the player holds rank 2, so the unchanged 2 below shows that a
    // preview does not write.
    view->SetResultCharacter(Row(kAssistant, 3, 0), false, false);
    EXPECT_THAT(sounds.Keys(), IsEmpty());
    EXPECT_EQ(info->GetCharacterRank(kAssistant), 2);
    EXPECT_TRUE(view->subCharacter->gameObject().activeSelf());
    EXPECT_FALSE(view->mainCharacterRenderTexture->activeSelf());
    EXPECT_TRUE(modelOff);
    // The same row and view with the last argument true: now the assistant's sound plays, and it
    // is the only one recorded, which also confirms that the preview was silent.
    view->SetResultCharacter(Row(kAssistant, 3, 0), false, true);
    EXPECT_THAT(sounds.Keys(), ElementsAre("SOUND_SCOUT.Get_Sub"));
}

TEST_F(ScoutViewsTest, TheRareCostumeJoinsTheOwnedOnesOnce) {
    Own(kDoctor, 2, 3);
    RewardCharacter* view = MakeRewardCharacter(*root);
    // The same rare draw comes twice on purpose. The owned list must still hold one entry
    // afterwards, while the current costume and the rare marks stay set.
    for (int i = 0; i < 2; ++i) view->SetResultCharacter(Row(kDoctor, 2, 3, proto::COSTUME_TYPE_RARE), false, true);
    EXPECT_THAT(info->GetCharacterInfo(kDoctor)->costumList, ElementsAre(proto::COSTUME_TYPE_RARE));
    EXPECT_EQ(info->GetCharacterInfo(kDoctor)->data.charactercostumetype(), proto::COSTUME_TYPE_RARE);
    EXPECT_TRUE(view->goRareEffect->activeSelf());
    EXPECT_TRUE(view->goRareMark->activeSelf());
    EXPECT_FALSE(view->goNormalEffect->activeSelf());
    EXPECT_EQ(sounds.Keys().back(), "SOUND_SCOUT.Get_Main_Rare");
    EXPECT_EQ(shownModel, kDoctor);
}

// ---- Result views ----

struct ResultViews {
    ScoutResult* result = nullptr;
    ScoutResultCharacter* character = nullptr;
    ScoutResultItem* item = nullptr;
};

// Builds both result views under one ScoutResult, which chooses between them. iconSlots sets how
// many positions the item view has, and so how many icons it makes: with 3 slots and 2 items the
// third icon stays hidden.
ResultViews MakeResult(engine::GameObject& parent, int iconSlots) {
    engine::GameObject* go = RectObj(parent, "ScoutResult");
    ResultViews v;
    v.result = go->AddComponent<ScoutResult>();
    engine::GameObject* c = RectObj(*go, "Character");
    v.character = c->AddComponent<ScoutResultCharacter>();
    v.character->btnOk = RectPart<engine::Button>(*c, "OK");
    v.character->rewardCharacter = MakeRewardCharacter(*c);
    v.character->goTitle = RectObj(*c, "Title");
    v.character->textGetInfo = RectPart<engine::Text>(*v.character->goTitle, "Text");
    v.character->characterSkillInfo = RectPart<CharacterSkillInfo>(*c, "Skill");
    v.character->characterSkillInfo->textSkillDesc = RectPart<engine::Text>(*c, "SkillText");
    engine::GameObject* i = RectObj(*go, "Item");
    v.item = i->AddComponent<ScoutResultItem>();
    v.item->btnOk = RectPart<engine::Button>(*i, "OK");
    for (int n = 0; n < iconSlots; ++n) v.item->trItemPos.push_back(&RectObj(*i, "Pos")->transform());
    engine::GameObject* icon = RectObj(*i, "Icon");
    auto* get = icon->AddComponent<ScoutResultItem_GetItem>();
    get->textItemCount = RectPart<engine::Text>(*icon, "Count");
    v.item->iconTemplate = icon;
    v.result->scoutResultCharacter = v.character;
    v.result->scoutResultItem = v.item;
    return v;
}

// The server answer of a character draw, holding only the fields the result view is tested on.
// Whether the character is new is passed to SetScoutResultCharacter separately.
proto::ScoutRes1_2 Drawn(proto::CharacterCode code, std::int32_t rank, std::int32_t gauge) {
    proto::ScoutRes1_2 res;
    res.mutable_upgradecharacter()->set_charactercode(code);
    res.mutable_upgradecharacter()->set_rank(rank);
    res.mutable_upgradecharacter()->set_rankupgauge(gauge);
    return res;
}

TEST_F(ScoutViewsTest, ACharacterResultIsTitledAndReportedByWhatTheDrawChanged) {
    struct Case {
        const char* name;
        std::int32_t heldRank;  // 0: not owned (new)
        std::int32_t rank;
        std::optional<std::string> title;
        std::string tagLine;
        std::string userLine;
    };
    // Before each case: kOtherDoctor owned at rank 5.
    const Case cases[] = {
        {"new", 0, 1, "Scene_Scout.Scout_New", "character 0 1", "user 1 r1 owned 2 top 1"},
        {"rank up", 2, 3, "Scene_Scout.Scout_RankUp", "character 1 1", "user 1 r3 owned 2 top 1"},
        {"to the top", 4, 5, "Scene_Scout.Scout_RankUp", "character 2 1", "user 1 r5 owned 2 top 2"},
        {"same rank", 3, 3, std::nullopt, "character 1 1", "user 1 r3 owned 2 top 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh player data for each case, since the result is written into it and the counts in
        // userLine depend on what is owned.
        info = std::make_unique<GlobalMyInfo>(master, GlobalMyInfo::Services{});
        info->InitCharacter();
        Own(kOtherDoctor, 5, 0);
        Own(kDoctor, c.heldRank, 0);
        events.clear();
        ResultViews v = MakeResult(*root, 2);
        // The draw carries gauge 1 in each case, also for the new character, so the gauge of 0
        // expected at the end shows that the view resets it and did not just copy the answer.
        ASSERT_TRUE(v.result->SetScoutResultCharacter(Drawn(kDoctor, c.rank, 1), c.heldRank == 0));
        EXPECT_TRUE(v.character->gameObject().activeSelf());
        EXPECT_FALSE(v.item->gameObject().activeSelf());
        EXPECT_EQ(v.character->goTitle->activeSelf(), c.title.has_value());
        if (c.title) {
            EXPECT_EQ(v.character->textGetInfo->text, *c.title);
        }
        // The exact list also fixes the order: the character report, then the user's totals, then
        // the flush that follows both.
        EXPECT_THAT(events, ElementsAre(c.tagLine, c.userLine, "flush"));
        EXPECT_EQ(v.character->characterSkillInfo->textSkillDesc->text, "skill 1");
        // A new character starts with an empty gauge.
        EXPECT_EQ(v.result->CharacterData().rankUpGauge, c.heldRank == 0 ? 0 : 1);
    }
}

TEST_F(ScoutViewsTest, ACharacterTheDataDoesNotKnowClosesTheViewWithItsErrorBox) {
    ResultViews v = MakeResult(*root, 2);
    // Code 3 is drawn as not new although the test never recorded it as owned. The call fails,
    // reports, shows the error box, hides the view and returns the scout to idle.
    EXPECT_FALSE(v.result->SetScoutResultCharacter(Drawn(static_cast<proto::CharacterCode>(3), 1, 0), false));
    ASSERT_GE(events.size(), 2u);
    // Only the last two entries are compared, so reports made before the failure do not matter
    // here; the null case below fixes the whole list.
    EXPECT_EQ(events[events.size() - 2],
              "report 5032 ScoutResultCharacter.SetResultCharacter, There is no character code, code is "
              "CHARACTER_CODE_DR_03");
    EXPECT_EQ(events.back(), "box 5032");
    EXPECT_FALSE(v.character->gameObject().activeSelf());
    EXPECT_TRUE(idle);

    events.clear();
    // Goes straight to the inner view, because ScoutResult takes an answer by value and offers no
    // way to pass null.
    EXPECT_FALSE(v.character->SetResultCharacter(nullptr, true));
    EXPECT_THAT(events, ElementsAre("report 5035 ScoutResultCharacter.SetResultCharacter, characterData is null.",
                                    "box 5035"));
}

TEST_F(ScoutViewsTest, TheItemViewShowsOneIconPerItemAndAddsOnlyWhatTheWalletDidNot) {
    ResultViews v = MakeResult(*root, 3);
    // Stands for a wallet that was already updated by the answer: 4 hearts is the final amount.
    // Adding the 5 drawn hearts again would give 9.
    info->hearts.SetValue(4);
    HoldTickets(0);
    const auto item = [](proto::ItemType type, std::int32_t id, std::int32_t quantity) {
        proto::ItemData d;
        d.set_itemtype(type);
        d.set_itemid(static_cast<proto::ItemCode>(id));
        d.set_quantity(quantity);
        return d;
    };
    // Hearts and a ticket take different paths: the heart count stays at 4, while the ticket goes
    // from 0 to 1 through this call.
    v.result->SetScoutResultItem({item(proto::ITEM_TYPE_HEART, 0, 5), item(proto::ITEM_TYPE_GAME_ITEM, 12001, 1)});
    ASSERT_EQ(v.item->Icons().size(), 3u);
    EXPECT_TRUE(v.item->Icons()[0]->gameObject().activeSelf());
    EXPECT_TRUE(v.item->Icons()[1]->gameObject().activeSelf());
    EXPECT_FALSE(v.item->Icons()[2]->gameObject().activeSelf());
    EXPECT_EQ(v.item->Icons()[0]->textItemCount->text, "X5");
    // The answer's wallet set the hearts; the icon does not add them again.
    EXPECT_EQ(info->hearts.Value(), 4);
    EXPECT_EQ(Tickets(), 1);
    EXPECT_THAT(events, ElementsAre("items 2", "flush"));

    // A following one-item result shows one icon, on the same icons.
    const auto* first = v.item->Icons()[0];
    // Comparing the icon pointer shows that the icons are reused and not built again. The second
    // icon, shown for the last result, has to be hidden, and the ticket count goes on from 1 to 2.
    v.result->SetScoutResultItem({item(proto::ITEM_TYPE_GAME_ITEM, 12001, 1)});
    EXPECT_EQ(v.item->Icons()[0], first);
    EXPECT_TRUE(v.item->Icons()[0]->gameObject().activeSelf());
    EXPECT_FALSE(v.item->Icons()[1]->gameObject().activeSelf());
    EXPECT_EQ(Tickets(), 2);
}

TEST_F(ScoutViewsTest, OkOrTheBackKeyWhileOkShowsClosesAResult) {
    ResultViews v = MakeResult(*root, 1);
    Own(kDoctor, 1, 0);
    int done = 0;
    v.character->onOk = [&done] { ++done; };
    ASSERT_TRUE(v.result->SetScoutResultCharacter(Drawn(kDoctor, 1, 0), false));
    Frame();
    // The same key is sent twice and only the button's state differs. With OK hidden, the press
    // must neither call onOk nor be kept for later, since done is exactly 1 after the second
    // press.
    v.character->btnOk->gameObject().SetActive(false);
    engine().input().InjectBackKey();
    Frame();
    EXPECT_EQ(done, 0);
    v.character->btnOk->gameObject().SetActive(true);
    engine().input().InjectBackKey();
    Frame();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(v.character->gameObject().activeSelf());
    EXPECT_TRUE(idle);
    EXPECT_TRUE(modelOff);
    EXPECT_EQ(sounds.Keys().back(), "SOUND_COMMON.Click_1");
}

// ---- Costume-ticket picker ----

struct Picker {
    ScoutCostumeTicket* ticket = nullptr;
    ScoutCostumeTicketList* list = nullptr;
    ScoutResultCostume* costume = nullptr;
};

// Builds the picker and, as a sibling, the costume result it opens. They are separate objects so
// that one can hide while the other shows.
Picker MakePicker(engine::GameObject& parent) {
    Picker p;
    engine::GameObject* go = RectObj(parent, "Picker");
    p.ticket = go->AddComponent<ScoutCostumeTicket>();
    engine::GameObject* l = RectObj(*go, "List");
    p.list = l->AddComponent<ScoutCostumeTicketList>();
    p.list->scroller = l->AddComponent<RecyclingList>();
    // Room for ten rows of 200, more than these tests fill.
    p.list->scroller->viewportSize = 2000.0f;
    engine::GameObject* row = RectObj(*l, "Row");
    row->GetComponent<engine::RectTransform>()->sizeDelta = {700.0f, 200.0f};
    auto* slot = row->AddComponent<ScoutCostumeTicketSlotView>();
    for (int i = 0; i < 4; ++i) slot->characterCard.push_back(RectPart<PuxGameCharacterCard>(*row, "Card"));
    // The row is a template for the list, so it stays inactive itself. The cell height of 200
    // expected later matches the height set on it.
    row->SetActive(false);
    p.list->rowTemplate = row;
    p.ticket->costumeList = p.list;
    engine::GameObject* c = RectObj(parent, "Costume");
    p.costume = c->AddComponent<ScoutResultCostume>();
    p.costume->costumeCharacter = MakeRewardCharacter(*c);
    // Starts hidden, so finding it active after a pick means that the pick opened it.
    c->SetActive(false);
    p.ticket->resultCostume = p.costume;
    return p;
}

TEST_F(ScoutViewsTest, ThePickerOffersOwnedDoctorsWithoutACostumeInCodeOrder) {
    // Given out of order, so the sorted result below is the picker's work. Code 20 then gets a
    // costume and drops out, and the assistant is not a doctor, which leaves nine of the eleven.
    for (int code : {9, 3, 1, 12, 7, 2, 30, 35, 4, 20}) Own(static_cast<proto::CharacterCode>(code), 1, 0);
    info->SetCharacterProgress(static_cast<proto::CharacterCode>(20), 1, 0, proto::COSTUME_TYPE_RARE);
    Own(kAssistant, 1, 0);
    Picker p = MakePicker(*root);
    p.ticket->ShowScoutCostumeTicket();
    std::vector<int> codes;
    for (const auto& c : p.list->Characters()) codes.push_back(c.charactercode());
    EXPECT_THAT(codes, ElementsAre(1, 2, 3, 4, 7, 9, 12, 30, 35));
    RecyclingList& scroller = *p.list->scroller;
    // Nine doctors at four cards a row need three rows: 4, 4 and 1. The last row therefore shows
    // its first card and hides the rest.
    EXPECT_EQ(p.list->GetNumberOfCells(scroller), 3);
    EXPECT_FLOAT_EQ(p.list->GetCellViewSize(scroller, 0), 200.0f);
    engine::GameObject* last = p.list->GetCellView(scroller, 2, 2);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->name(), "ScoutCotumeCell_2");
    const auto& cards = last->GetComponent<ScoutCostumeTicketSlotView>()->characterCard;
    EXPECT_TRUE(cards[0]->gameObject().activeSelf());
    EXPECT_FALSE(cards[1]->gameObject().activeSelf());
}

TEST_F(ScoutViewsTest, WithEveryDoctorInACostumeThePickerStaysHiddenAndTheTicketHeld) {
    Own(kDoctor, 1, 0);
    info->SetCharacterProgress(kDoctor, 1, 0, proto::COSTUME_TYPE_RARE);
    HoldTickets(1);
    Picker p = MakePicker(*root);
    // Hidden beforehand, because a freshly built object would be visible and the check could not
    // tell whether the call had shown it.
    p.ticket->gameObject().SetActive(false);
    p.ticket->ShowScoutCostumeTicket();
    EXPECT_TRUE(p.list->Characters().empty());
    EXPECT_FALSE(p.ticket->gameObject().activeSelf()) << "a picker with no one to pick could never close";
    EXPECT_EQ(Tickets(), 1);
    // Once a doctor lacks one, the picker shows.
    Own(static_cast<proto::CharacterCode>(2), 1, 0);
    p.ticket->ShowScoutCostumeTicket();
    EXPECT_TRUE(p.ticket->gameObject().activeSelf());
}

TEST_F(ScoutViewsTest, APickSpendsATicketOnlyWhenOneIsHeldAndAFailureKeepsThePicker) {
    struct Case {
        const char* name;
        std::int32_t held;
        bool ok;
        std::int32_t left;
        bool reported;
    };
    // A successful pick gives the costume in both success cases, but a ticket is spent and
    // reported only when one is held: 2 becomes 1, and 0 stays 0 with no report. On failure
    // nothing is spent, and the picker stays open.
    const Case cases[] = {
        {"success with tickets", 2, true, 1, true},
        {"success without a ticket", 0, true, 0, false},
        {"failure", 2, false, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        info = std::make_unique<GlobalMyInfo>(master, GlobalMyInfo::Services{});
        Own(kDoctor, 2, 3);
        HoldTickets(c.held);
        events.clear();
        Picker p = MakePicker(*root);
        p.ticket->ShowScoutCostumeTicket();
        ASSERT_EQ(p.list->Characters().size(), 1u);
        p.ticket->SelectCharacter(p.list->Characters()[0]);
        ASSERT_THAT(picked, ::testing::Contains(kDoctor));
        ASSERT_TRUE(pending);
        // Plays the server's answer. Up to here nothing has been decided; spending, reporting and
        // switching views all follow from this value.
        pending(c.ok);
        EXPECT_EQ(p.ticket->gameObject().activeSelf(), !c.ok);
        EXPECT_EQ(p.costume->gameObject().activeSelf(), c.ok);
        EXPECT_EQ(Tickets(), c.left);
        EXPECT_EQ(std::count(events.begin(), events.end(), "ticket 1"), c.reported ? 1 : 0);
        EXPECT_EQ(info->HasCostume(kDoctor), c.ok);
    }
}

// ---- Rates ----

proto::ScoutPercentData Rate(std::int32_t code, double percent) {
    proto::ScoutPercentData r;
    r.set_charactercode(static_cast<proto::CharacterCode>(code));
    r.set_percent(percent);
    return r;
}

// Builds the grid list with one row template of four cells. A cell has a character part and an
// item part, so the same template serves both the rates and the product list.
ScoutInfoList* MakeRates(engine::GameObject& parent) {
    engine::GameObject* go = RectObj(parent, "Rates");
    auto* list = go->AddComponent<ScoutInfoList>();
    list->rt = go->GetComponent<engine::RectTransform>();
    list->scroller = go->AddComponent<RecyclingList>();
    // Large enough for all rows of these tests: at most three, none taller than 190.
    list->scroller->viewportSize = 5000.0f;
    engine::GameObject* row = RectObj(*go, "Row");
    row->GetComponent<engine::RectTransform>()->sizeDelta = {700.0f, 190.0f};
    auto* slot = row->AddComponent<ScoutInfoSlotView>();
    slot->goSeparate = RectObj(*row, "Separate");
    slot->textSparate = RectPart<engine::Text>(*slot->goSeparate, "Text");
    slot->goBottomText = RectObj(*row, "Bottom");
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* cellObj = RectObj(*row, "Cell");
        auto* cell = cellObj->AddComponent<ScoutInfoItem>();
        cell->rtTransform = cellObj->GetComponent<engine::RectTransform>();
        cell->goCharacter = RectObj(*cellObj, "Character");
        cell->textCharacterName = RectPart<engine::Text>(*cell->goCharacter, "Name");
        cell->textPercentage = RectPart<engine::Text>(*cell->goCharacter, "Percent");
        cell->goItem = RectObj(*cellObj, "Item");
        cell->textItemName = RectPart<engine::Text>(*cell->goItem, "Name");
        slot->scoutItem.push_back(cell);
    }
    row->SetActive(false);
    list->rowTemplate = row;
    return list;
}

// The codes of the grid, 0 for a filler.
std::vector<int> Codes(const ScoutInfoList& list) {
    std::vector<int> codes;
    // A filler is an empty entry that completes a row, so positions in the result map straight to
    // rows: index 8 is the first cell of row 2.
    for (const auto& e : list.Entries()) codes.push_back(e ? e->charactercode() : 0);
    return codes;
}

TEST_F(ScoutViewsTest, TheRatesGroupDoctorsThenAssistantsEachOnNewRows) {
    struct Case {
        const char* name;
        std::vector<int> codes;
        std::vector<int> grid;
        std::optional<int> doctorsAt, assistantsAt;
    };
    // Each group is padded to a multiple of four, so the next one starts on a new row. Six doctors
    // take 8 places and the assistants begin at index 8, which is row 2; their three are padded to
    // 12. Code 36 stays with the doctors in the order given. A group with no members has no header
    // row.
    const Case cases[] = {
        {"four doctors", {1, 2, 3, 4}, {1, 2, 3, 4}, 0, std::nullopt},
        {"one doctor, five assistants", {1, 1000, 1001, 1002, 1003, 1004}, {1, 0, 0, 0, 1000, 1001, 1002, 1003, 1004, 0, 0, 0}, 0, 1},
        {"six doctors, three assistants", {1, 2, 3, 4, 5, 6, 1000, 1001, 1002}, {1, 2, 3, 4, 5, 6, 0, 0, 1000, 1001, 1002, 0}, 0, 2},
        {"a code of neither group", {36, 1, 1000}, {36, 1, 0, 0, 1000, 0, 0, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoutInfoList* list = MakeRates(*root);
        std::vector<proto::ScoutPercentData> rates;
        for (int code : c.codes) rates.push_back(Rate(code, 1.0));
        list->SetData(rates, true);
        EXPECT_THAT(Codes(*list), ::testing::ElementsAreArray(c.grid));
        EXPECT_EQ(list->SeparateLine()[0], c.doctorsAt);
        EXPECT_EQ(list->SeparateLine()[1], c.assistantsAt);
        EXPECT_FLOAT_EQ(list->rt->sizeDelta.y, ScoutInfoList::CHARACTER_LIST_HEIGHT);
        RecyclingList& scroller = *list->scroller;
        // Adding 3 before dividing by 4 rounds up to whole rows.
        ASSERT_EQ(list->GetNumberOfCells(scroller), static_cast<int>(c.grid.size() + 3) / 4);
        for (int row = 0; row < list->GetNumberOfCells(scroller); ++row) {
            // Comparing a row with an empty optional gives false, so a case without assistants
            // needs no extra check. Rows with a header are taller, 190 against 132.
            const bool header = row == c.doctorsAt || row == c.assistantsAt;
            EXPECT_FLOAT_EQ(list->GetCellViewSize(scroller, row), header ? 190.0f : 132.0f);
        }
    }
}

TEST_F(ScoutViewsTest, RatesRowsShowHeadersNamesAndLocalizedRates) {
    ScoutInfoList* list = MakeRates(*root);
    // One doctor fills row 0 with three fillers, 1000 to 1003 fill row 1 and 1004 opens row 2.
    // That gives a doctor header, an assistant header and a plain row to compare.
    list->SetData({Rate(1, 12.5), Rate(1000, 0.0), Rate(1001, 3.0), Rate(1002, 1.0), Rate(1003, 1.0), Rate(1004, 2.0)},
                  true);
    RecyclingList& scroller = *list->scroller;
    engine::GameObject* doctors = list->GetCellView(scroller, 0, 0);
    ASSERT_NE(doctors, nullptr);
    EXPECT_EQ(doctors->name(), "ScoutInfoCell_0");
    auto* row = doctors->GetComponent<ScoutInfoSlotView>();
    EXPECT_TRUE(row->goSeparate->activeSelf());
    EXPECT_EQ(row->textSparate->text, "Scene_Scout.Scout_Dr");
    EXPECT_EQ(row->scoutItem[0]->textPercentage->text, "12.5%");
    EXPECT_EQ(row->scoutItem[0]->textCharacterName->text, "Glossary_Characters.CHARACTER_CODE_DR_01");
    // Cells sit lower in a row with a header, at -13, than in a plain one, at 10, which leaves the
    // space above them to the header.
    EXPECT_FLOAT_EQ(row->scoutItem[0]->rtTransform->anchoredPosition.y, -13.0f);
    EXPECT_FALSE(row->scoutItem[1]->gameObject().activeSelf());

    auto* assistants = list->GetCellView(scroller, 1, 1)->GetComponent<ScoutInfoSlotView>();
    EXPECT_EQ(assistants->textSparate->text, "Scene_Scout.Scout_Support");
    // A rate of 0 is shown as the maximum-rank text and not as a percentage.
    EXPECT_EQ(assistants->scoutItem[0]->textPercentage->text, "Scene_Scout.ScoutInfo_Rank_Max");
    auto* plain = list->GetCellView(scroller, 2, 2)->GetComponent<ScoutInfoSlotView>();
    EXPECT_FALSE(plain->goSeparate->activeSelf());
    EXPECT_FLOAT_EQ(plain->scoutItem[0]->rtTransform->anchoredPosition.y, 10.0f);

    // The rate text follows the language in use when the rows are filled: the same 12.5 gets a
    // decimal comma after the switch and a new SetData.
    language = "de-DE";
    list->SetData({Rate(1, 12.5)}, true);
    auto* german = list->GetCellView(scroller, 0, 0)->GetComponent<ScoutInfoSlotView>();
    EXPECT_EQ(german->scoutItem[0]->textPercentage->text, "12,5%");
}

TEST_F(ScoutViewsTest, TheItemModeListsProductsWithoutTheCostumeTicket) {
    ScoutInfoList* list = MakeRates(*root);
    proto::ScoutProduct ticket;
    ticket.set_itemtype(proto::ITEM_TYPE_GAME_ITEM);
    ticket.set_rewardcode(12001);
    proto::ScoutProduct coins;
    coins.set_itemtype(proto::ITEM_TYPE_COIN);
    // The explicit vector type selects the product overload of SetData, and false switches to the
    // item mode with its own list height.
    list->SetData(std::vector<proto::ScoutProduct>{ticket, coins}, false);
    EXPECT_FLOAT_EQ(list->rt->sizeDelta.y, ScoutInfoList::ITEM_LIST_HEIGHT);
    RecyclingList& scroller = *list->scroller;
    ASSERT_EQ(list->GetNumberOfCells(scroller), 1);
    EXPECT_FLOAT_EQ(list->GetCellViewSize(scroller, 0), 132.0f);
    auto* row = list->GetCellView(scroller, 0, 0)->GetComponent<ScoutInfoSlotView>();
    // The ticket keeps its place in the grid but its cell is hidden, so the coins appear in the
    // second cell and not the first. Both products fit in one row, which has no header in this
    // mode.
    EXPECT_FALSE(row->scoutItem[0]->gameObject().activeSelf());
    EXPECT_TRUE(row->scoutItem[1]->goItem->activeSelf());
    EXPECT_EQ(row->scoutItem[1]->textItemName->text, "Glossary_ItemName.ITEM_TYPE_COIN");
    EXPECT_FALSE(row->goSeparate->activeSelf());
}

}  // namespace
}  // namespace tavor
