// The clear and fail results: the stars and their timing, the event
// stage's first round, the heart, the badges of types 300001 and 300002,
// the loads, the buttons that hand over to the result panel, the bonus
// stage's counting and wallet, and the fail popup's picture and text.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "popups/results/ResultPopupsFixture.h"
#include "popups/stage/results/PopupGameResultClear.h"
#include "popups/stage/results/PopupGameResultClear_BonusStage.h"
#include "popups/stage/results/PopupGameResultFail.h"
#include "stage/figures/CharacterFigureModels.h"
#include "ui/util/GamePopupHelper.h"
#include "ui/widgets/icons/BadgeGainHelper.h"

namespace tavor::test {
namespace {

// Fills the fields that the three clear popups have in common. The caller keeps the object
// inactive meanwhile and activates it afterwards; the returned component lets the bonus builder
// add its own fields first.
template <class T>
T* FillClear(engine::GameObject& go) {
    T* clear = go.AddComponent<T>();
    clear->background = AddObject(go, "Background")->AddComponent<engine::Image>();
    // Three stars, one for each goal score in StageWithGoals. The picture and the animation are
    // separate objects, so a test can check what is shown and what was triggered independently.
    for (int i = 0; i < 3; ++i) {
        PopupGameResultClear::Star star;
        star.image = AddObject(go, "Star")->AddComponent<engine::Image>();
        star.animationObject = AddObject(go, "StarAnimation");
        star.animator = star.animationObject->AddComponent<engine::Animator>();
        clear->stars.push_back(star);
    }
    clear->starParticle = AddObject(go, "StarParticle");
    // The two sprites differ in name, which is how the tests tell which one the popup picked.
    clear->defaultStar = engine::Sprite::Create("star_default");
    clear->eventStageStar = engine::Sprite::Create("star_event");
    clear->defaultStageHud = AddObject(go, "DefaultHud");
    clear->eventStage1RoundHud = AddObject(go, "Round1Hud");
    clear->stageText = AddText(go, "Stage");
    clear->scoreText = AddText(go, "Score");
    clear->coinText = AddText(go, "Coin");
    clear->heartGroup = AddObject(go, "Heart");
    // Placed inside the heart group, so the number is hidden together with it.
    clear->heartText = AddText(*clear->heartGroup, "Text");
    clear->characterHolder = &AddObject(go, "CharacterHolder")->transform();
    clear->nextButton = AddObject(go, "Next")->AddComponent<engine::Button>();
    clear->retryButton = AddObject(go, "Retry")->AddComponent<engine::Button>();
    clear->exitButton = AddObject(go, "Exit")->AddComponent<engine::Button>();
    return clear;
}

engine::GameObject* BuildClear(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("PopupGameResultClear", parent);
    go->SetActive(false);
    FillClear<PopupGameResultClear>(*go);
    go->SetActive(true);
    return go;
}

// The ending 3 is the world id that the event world test installs, and the template is registered
// under a path with the same ending.
engine::GameObject* BuildAstrineClear(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("PopupGameResultClear_3", parent);
    go->SetActive(false);
    FillClear<PopupGameResultClear_AstrineEventWorld>(*go);
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildBonusClear(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("PopupGameResultClear_BonusStage", parent);
    go->SetActive(false);
    auto* clear = FillClear<PopupGameResultClear_BonusStage>(*go);
    clear->resultAnimator = go->AddComponent<engine::Animator>();
    // Walks over the addresses of the two row fields, so the objects land in the popup's own rows
    // and not in copies.
    for (auto* row : {&clear->_coinUi, &clear->_medalUi}) {
        row->quantity = AddText(*go, "Quantity");
        row->hightlightEffect = AddObject(*go, "Highlight");
        row->bonusTag = AddObject(*go, "BonusTag");
        row->bonusTagText = AddText(*row->bonusTag, "Text");
    }
    clear->countingEffect = AddObject(*go, "CountingEffect");
    clear->startButton = AddObject(*go, "Start")->AddComponent<engine::Button>();
    clear->okButton = AddObject(*go, "Ok")->AddComponent<engine::Button>();
    clear->freeCoinObject = AddObject(*go, "FreeCoin");
    clear->paidCoinObject = AddObject(*go, "PaidCoin");
    clear->missionHolder = &AddObject(*go, "Mission")->transform();
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildFail(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("PopupGameResultFail", parent);
    go->SetActive(false);
    auto* fail = go->AddComponent<PopupGameResultFail>();
    fail->stageText = AddText(*go, "Stage");
    // A RawImage takes a texture, not a sprite; the fail test reads the texture's name from it.
    fail->characterImage = AddObject(*go, "Character")->AddComponent<engine::RawImage>();
    fail->retryButton = AddObject(*go, "Retry")->AddComponent<engine::Button>();
    fail->scoutButton = AddObject(*go, "Scout")->AddComponent<engine::Button>();
    fail->exitButton = AddObject(*go, "Exit")->AddComponent<engine::Button>();
    go->SetActive(true);
    return go;
}

// Takes a plain number so that tests can write badge types as 300001 or 500001 without needing an
// enum name for them.
proto::UserBadgeData Badge(std::int32_t type) {
    proto::UserBadgeData badge;
    badge.set_badgetype(static_cast<proto::BadgeType>(type));
    return badge;
}

class PopupGameResultClearTest : public ResultPopupsFixture {
protected:
    void SetUp() override {
        // The base comes first: the services below take addresses inside myInfo.
        ResultPopupsFixture::SetUp();
        auto& resources = engine::Engine::Instance().resources();
        resources.RegisterTemplate("Prefabs/Common/PopupGameResultClear", BuildClear);
        resources.RegisterTemplate("Prefabs/Common/PopupGameResultClear_BonusStage", BuildBonusClear);
        resources.RegisterTemplate("Prefabs/Common/PopupGameResultFail", BuildFail);
        // Some tests call TearDown and SetUp again on the same object, so lists recorded earlier
        // would otherwise still be here.
        gainOpened.clear();
        BadgeGainHelper::Services badges;
        // Points at the player's own list, so badges that the helper takes out of it are gone from
        // myInfo too, which the badge test checks.
        badges.pending = &myInfo->gainBadgeList;
        badges.collection = &myInfo->badge;
        // Opens nothing. It keeps the list and the closing callback, so the badge step stays
        // pending until the test calls gainClose.
        badges.openGainPopup = [this](BadgeGainHelper::EGainRoot, const BadgeGainHelper::BadgeList& list,
                                      std::function<void()> onClosed) {
            gainOpened.push_back(list);
            gainClose = std::move(onClosed);
        };
        badges.recordBadgeEvent = [this](BadgeGainHelper::BadgeReason, std::int32_t type) {
            badgeEvents.push_back(type);
        };
        badges.flushAnalytics = [] {};
        BadgeGainHelper::SetServices(std::move(badges));
    }
    void TearDown() override {
        // The helper's services are set on the class and hold pointers into myInfo and this
        // fixture, so they are emptied before the base tears those down.
        BadgeGainHelper::SetServices({});
        ResultPopupsFixture::TearDown();
    }

    // Goals of 100, 200 and 300 give one star each. The id stays "1-5-0" whatever type is passed;
    // the type argument alone makes it an event or hidden stage.
    MapInfo StageWithGoals(proto::GameMapType type = proto::GAME_MAP_TYPE_STAGE) {
        MapInfo map = Map("1-5-0", type, 5);
        map.rule.goalScore = {100, 200, 300};
        return map;
    }
    // Sets the game up, then the score, then opens the popup, since the popup works from both. The
    // result is null when the active popup is not a T, so callers assert on it first.
    template <class T>
    T* OpenClear(MapInfo map, std::int32_t score, proto::GameEndType end = proto::GAME_END_TYPE_CLEAR) {
        Play(std::move(map), end);
        playInfo->User[0].totalScore.SetValue(score);
        GamePopupHelper::OpenClearPopup(
            *playInfo->PuxMapData, PopupGameResultClearArgs{panel, playInfo->PuxMapData, proto::CHARACTER_CODE_DR_02});
        Step();
        return Active<T>();
    }
    // Gathers the frame of each GetStar trigger and skips other animator calls. The frames come in
    // the order of the stars, not sorted by time, so a difference between neighbours also shows
    // that the stars came in sequence.
    static std::vector<std::int64_t> StarFrames(const PopupGameResultClear& clear) {
        std::vector<std::int64_t> frames;
        for (const auto& star : clear.stars)
            for (const auto& call : star.animator->calls())
                if (call.kind == engine::AnimatorCall::Kind::SetTrigger && call.name == "GetStar")
                    frames.push_back(call.frame);
        return frames;
    }
    static int ShownStars(const PopupGameResultClear& clear) {
        return static_cast<int>(std::count_if(clear.stars.begin(), clear.stars.end(),
                                              [](const auto& s) { return s.image->gameObject().activeSelf(); }));
    }
    static std::int64_t Frame() { return engine::Engine::Instance().time().frame(); }

    std::vector<BadgeGainHelper::BadgeList> gainOpened;
    // Empty until a badge popup has been requested; calling it before that throws.
    std::function<void()> gainClose;
    std::vector<std::int32_t> badgeEvents;
};

// ---- Stars ----

TEST_F(PopupGameResultClearTest, AScoreBetweenTheSecondAndThirdGoalGetsTwoStarsTwoTenthsApart) {
    // 250 reaches the goals 100 and 200 but not 300, hence two stars.
    auto* clear = OpenClear<PopupGameResultClear>(StageWithGoals(), 250);
    ASSERT_NE(clear, nullptr);
    const std::int64_t start = Frame();
    EXPECT_TRUE(clear->IsAnimating());
    EXPECT_TRUE(stack->IsBlocking()) << "no button reacts while the stars come";
    // Each wait ends on the first frame at or past its length.
    const int toParticle = 2 * FramesOf(0.2) + FramesOf(0.3);
    // Stops one frame short, so the next two checks pin the particle to its exact frame: two star
    // waits of 0.2 s and one of 0.3 s, about 0.7 s in all.
    Step(toParticle - 1);
    EXPECT_FALSE(clear->starParticle->activeSelf());
    Step(1);
    EXPECT_TRUE(clear->starParticle->activeSelf()) << "the particle 0.3 s after the last star step";
    const auto frames = StarFrames(*clear);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1] - frames[0], FramesOf(0.2));
    // The first star comes at once; the 0.2 s wait follows a star and does not precede it.
    EXPECT_LE(frames[0] - start, 1);
    EXPECT_EQ(ShownStars(*clear), 2);
    EXPECT_EQ(CountSound("SOUND_GAME_PUXS.Result_Star"), 2);
    // One more wait of 0.2 s closes the sequence, and the buttons are released after it.
    Step(FramesOf(0.2) + 1);
    EXPECT_FALSE(clear->IsAnimating());
    EXPECT_FALSE(stack->IsBlocking());
}

TEST_F(PopupGameResultClearTest, StarsFollowTheGoalsTheTotalReaches) {
    struct Case {
        std::int32_t score;
        int stars;
    };
    // The scores sit on the edges: 99 misses the first goal while exactly 100 reaches it, and 299
    // stays at two stars while 300 gets the third.
    for (const Case c : {Case{99, 0}, Case{100, 1}, Case{299, 2}, Case{300, 3}}) {
        SCOPED_TRACE(c.score);
        // Each case gets a fresh fixture. The pair is called in this order because the framework
        // has already run SetUp once and will run TearDown once more at the end.
        TearDown();
        SetUp();
        auto* clear = OpenClear<PopupGameResultClear>(StageWithGoals(), c.score);
        ASSERT_NE(clear, nullptr);
        // Longer than the fullest sequence: three stars take 3 × 0.2 + 0.3 + 0.2 = 1.1 s.
        Step(FramesOf(1.5));
        EXPECT_EQ(ShownStars(*clear), c.stars);
        // Expected for the case without stars as well, so the particle depends on the clear and
        // not on the score.
        EXPECT_TRUE(clear->starParticle->activeSelf());
        EXPECT_FALSE(clear->IsAnimating());
    }
}

TEST_F(PopupGameResultClearTest, AnEndOtherThanClearShowsNoStarsButTheBadgesStillCome) {
    myInfo->gainBadgeList = {Badge(300001)};
    // 999 is above all three goals, so it is the end type that keeps the stars away here.
    auto* clear = OpenClear<PopupGameResultClear>(StageWithGoals(), 999, proto::GAME_END_TYPE_GAMEEND);
    ASSERT_NE(clear, nullptr);
    // One second and two spare frames are enough, as without the star sequence the wait before the
    // badges starts right away.
    Step(FramesOf(1.0) + 2);
    EXPECT_EQ(ShownStars(*clear), 0);
    EXPECT_FALSE(clear->starParticle->activeSelf());
    ASSERT_EQ(gainOpened.size(), 1u);
}

TEST_F(PopupGameResultClearTest, AnEventStagesFirstRoundShowsItsHudNoStarsAndACentredNextButton) {
    eventRoundOne = true;
    // The score would earn three stars in an ordinary clear, so the zero below comes from the
    // first round.
    auto* clear = OpenClear<PopupGameResultClear>(StageWithGoals(proto::GAME_MAP_TYPE_EVENT_STAGE), 999);
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->eventStage1RoundHud->activeSelf());
    EXPECT_FALSE(clear->defaultStageHud->activeSelf());
    EXPECT_FALSE(clear->retryButton->gameObject().activeSelf());
    // With the retry button hidden, the next button moves to the middle; the following test shows
    // its usual offset of 169.6.
    EXPECT_FLOAT_EQ(clear->nextButton->gameObject().transform().localPosition.x, 0.0f);
    EXPECT_EQ(clear->stars[0].image->sprite.name(), "star_event");
    Step(FramesOf(1.5));
    EXPECT_EQ(ShownStars(*clear), 0);
}

TEST_F(PopupGameResultClearTest, ALaterRoundOrMainStageKeepsRetryAndTheNextButtonAside) {
    auto* clear = OpenClear<PopupGameResultClear>(StageWithGoals(), 150);
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->defaultStageHud->activeSelf());
    EXPECT_TRUE(clear->retryButton->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(clear->nextButton->gameObject().transform().localPosition.x, 169.6f);
    EXPECT_EQ(clear->stars[0].image->sprite.name(), "star_default");
    // The expected text is the key followed by its argument, here the main index 5.
    EXPECT_EQ(clear->stageText->text, "Scene_Game_Single/Single_Stage_Result 5");
}

TEST_F(PopupGameResultClearTest, TheEventWorldsClearKeepsItsHudAndCentresNextOnlyForRewards) {
    engine::Engine::Instance().resources().RegisterTemplate("Prefabs/Common/PopupGameResultClear_3", BuildAstrineClear);
    // Makes the helper look for the clear popup of world 3, which leads to the template registered
    // on the line above.
    const engine::Subscription world = GamePopupHelper::worldId.Install([] { return std::string("3"); });
    eventRoundOne = true;
    // A single empty reward is enough, since what counts here is that the list is not empty.
    myInfo->singleGameInfo.rewardsList = {proto::RewardData()};
    MapInfo map = StageWithGoals(proto::GAME_MAP_TYPE_EVENT_WORLD);
    Play(map, proto::GAME_END_TYPE_CLEAR);
    playInfo->User[0].totalScore.SetValue(150);
    GamePopupHelper::OpenClearPopup(*playInfo->PuxMapData, PopupGameResultClearArgs{panel, playInfo->PuxMapData});
    Step();
    // Looked up by the name that belongs to the type; the cast then gives null if a different
    // class sits under that name.
    auto* clear = dynamic_cast<PopupGameResultClear_AstrineEventWorld*>(stack->GetActivePopup(
        PopupNameOf<PopupGameResultClear_AstrineEventWorld>()));
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->defaultStageHud->activeSelf()) << "no head-up swap, even in a first round";
    EXPECT_FALSE(clear->retryButton->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(clear->nextButton->gameObject().transform().localPosition.x, 0.0f);
    // FillClear leaves the star pictures without a sprite, so an empty name proves that the popup
    // did not assign one.
    EXPECT_TRUE(clear->stars[0].image->sprite.name().empty()) << "no star-sprite choice";
    Step(FramesOf(1.5));
    // 150 reaches the first goal, and the star is shown although this is a first round, unlike in
    // the event stage test above.
    EXPECT_EQ(ShownStars(*clear), 1);
}

// ---- Heart ----

TEST_F(PopupGameResultClearTest, TheHeartShowsOneOnlyForANewClearBeyondTheUnlimitedRange) {
    struct Case {
        const char* name;
        proto::GameMapType type;
        bool clearedNew;
        bool beyondUnlimited;
        bool shown;
    };
    // The last row shows that an event stage gives the heart without a highest stage being set,
    // where a main stage in the same state does not.
    const Case cases[] = {
        {"new clear beyond the range", proto::GAME_MAP_TYPE_STAGE, true, true, true},
        {"new clear inside the range", proto::GAME_MAP_TYPE_STAGE, true, false, false},
        {"no new clear", proto::GAME_MAP_TYPE_STAGE, false, true, false},
        {"event stage inside the range", proto::GAME_MAP_TYPE_EVENT_STAGE, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        myInfo->singleGameInfo.clearedNewStage = c.clearedNew;
        if (c.beyondUnlimited) {
            auto highest = std::make_shared<SingleGameInfo::StageData>();
            // A main index of 500 puts the player beyond the unlimited range; without a highest
            // stage the player counts as inside it.
            highest->mainIndex = 500;
            myInfo->singleGameInfo.highestStage = highest;
        }
        auto* clear = OpenClear<PopupGameResultClear>(StageWithGoals(c.type), 10);
        ASSERT_NE(clear, nullptr);
        EXPECT_EQ(clear->heartGroup->activeSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(clear->heartText->text, "1");
        }
    }
}

// ---- Badges ----

TEST_F(PopupGameResultClearTest, OnlyBadges300001And300002AreShownOneSecondAfterTheStars) {
    myInfo->gainBadgeList = {Badge(300001), Badge(300003), Badge(500001), Badge(300002)};
    auto* clear = OpenClear<PopupGameResultClear>(StageWithGoals(), 0);
    ASSERT_NE(clear, nullptr);
    const double stars = 0.3 + 0.2;  // no star reached: only the closing waits
    // Stops two frames before 0.5 + 1.0 = 1.5 s, when nothing may have opened yet. The three
    // frames after that cross the mark.
    Step(FramesOf(stars + 1.0) - 2);
    EXPECT_TRUE(gainOpened.empty());
    Step(3);
    ASSERT_EQ(gainOpened.size(), 1u);
    // Two of the four pending badges pass the filter, and they keep their order even though others
    // stood between them.
    ASSERT_EQ(gainOpened[0].size(), 2u);
    EXPECT_EQ(gainOpened[0][0].badgetype(), 300001);
    EXPECT_EQ(gainOpened[0][1].badgetype(), 300002);
    EXPECT_TRUE(stack->IsBlocking());
    // Plays the player closing the badge popup; up to here the stack still blocks input.
    gainClose();
    Step(2);
    EXPECT_EQ(badgeEvents, (std::vector<std::int32_t>{300001, 300002}));
    ASSERT_EQ(myInfo->gainBadgeList.size(), 2u) << "the other badges wait for their own screens";
    EXPECT_EQ(myInfo->gainBadgeList[0].badgetype(), 300003);
    EXPECT_EQ(myInfo->gainBadgeList[1].badgetype(), 500001);
    // A shown badge has moved from the pending list into the player's collection.
    EXPECT_NE(myInfo->badge.GetBadgeData(static_cast<proto::BadgeType>(300002)), nullptr);
    EXPECT_FALSE(clear->IsAnimating());
    EXPECT_FALSE(stack->IsBlocking());
}

// ---- Loads and buttons ----

TEST_F(PopupGameResultClearTest, TheLoadsFillBackgroundAndFigureAndAMissingOneStillOpens) {
    RecordingFigureModels models;
    // The hook only takes effect with InstallServices below, and that has to come before the popup
    // opens. It captures models by reference, so models is declared first.
    customize = [&models](ResultPopupServices& s) {
        s.loadBackground = [](const MapInfo&, std::function<void(std::optional<engine::Sprite>)> done) {
            // Answers within the call, so the picture can be checked straight after opening,
            // without extra frames.
            done(engine::Sprite::Create("bg_stage"));
        };
        // A null answer stands for an overlay that could not be loaded; the popup still has to
        // open.
        s.loadBackgroundOverlay = [](const MapInfo&, engine::Transform*,
                                     std::function<void(engine::GameObject*)> done) { done(nullptr); };
        s.loadCharacterFigure = [&models](const MapInfo&, engine::Transform* parent,
                                          std::function<void(CharacterFigure*)> done) {
            auto* figure = engine::GameObject::Create("Figure", parent)->AddComponent<CharacterFigure>();
            figure->SetServices(CharacterFigureServices{&models, {}});
            done(figure);
        };
    };
    InstallServices();
    auto* clear = OpenClear<PopupGameResultClear>(StageWithGoals(), 10);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->background->sprite.name(), "bg_stage");
    ASSERT_NE(clear->Figure(), nullptr);
    // The loader created the object as "Figure", so the popup has renamed it.
    EXPECT_EQ(clear->Figure()->gameObject().name(), "CharacterFigure");
    ASSERT_FALSE(models.shown.empty());
    EXPECT_EQ(models.shown.back().code, proto::CHARACTER_CODE_DR_02);
    EXPECT_EQ(models.shown.back().state, CharacterFigure::CharacterState::JUMP);
}

TEST_F(PopupGameResultClearTest, TheButtonsHandOverToTheResultPanel) {
    auto* clear = OpenClear<PopupGameResultClear>(StageWithGoals(), 10);
    ASSERT_NE(clear, nullptr);
    // A score of 10 earns no star, so the sequence ends after 0.3 + 0.2 = 0.5 s; one second is
    // well past the time when the buttons are blocked.
    Step(FramesOf(1.0));
    clear->nextButton->Click();
    EXPECT_EQ(link->leaves.size(), 1u) << "next leaves the room first";
    // The scene change waits for this answer. A click alone only sends the request to leave.
    ASSERT_TRUE(link->AnswerLeave(PuxsStageLink::LeaveRoomResult::LEAVE_ROOM_SUCCESS));
    EXPECT_EQ(doors.Count("goToScene"), 1) << "then back to the lobby";
}

// ---- The bonus stage ----

TEST_F(PopupGameResultClearTest, BonusCountingOfSevenOverTwoSecondsReachesSevenAfterAThirdOfASecond) {
    Play(Map("7-1-0", proto::GAME_MAP_TYPE_BONUS_STAGE, 1));
    GamePopupHelper::OpenClearPopup(*playInfo->PuxMapData, PopupGameResultClearArgs{panel, playInfo->PuxMapData});
    Step();
    auto* clear = Active<PopupGameResultClear_BonusStage>();
    ASSERT_NE(clear, nullptr);
    // Stops the popup's own opening sequence, whose counting and sounds would mix with the one
    // started below. The sound list is cleared for the same reason.
    clear->StopAllTasks();
    engine::Text* text = AddText(clear->gameObject(), "Count");
    text->text = "0";
    sounds.played.clear();
    // Two seconds hold 40 steps of 0.05 s, far more than the 7 units to count. The number is
    // expected to rise by a whole unit at each step, so it is done after 7 × 0.05 = 0.35 s and
    // does not stretch over the two seconds.
    clear->StartTask(clear->CoCountingAnimation(7, 2.0, text));
    const double start = engine::Engine::Instance().time().time();
    std::vector<std::pair<double, std::string>> changes;
    // Frames of exactly one counting step, so the steps do not drift.
    for (int i = 0; i < 10; ++i) {
        engine::Engine::Instance().RunFrames(1, 0.05);
        // The conditional yields a temporary string, which this reference keeps alive, so adding
        // to the list on the next line cannot invalidate it.
        const std::string& last = changes.empty() ? std::string("0") : changes.back().second;
        if (text->text != last) changes.emplace_back(engine::Engine::Instance().time().time() - start, text->text);
    }
    // The ten frames cover 0.5 s, so three of them come after the end and would reveal a count
    // that runs past 7.
    ASSERT_EQ(changes.size(), 7u) << "one rise per 0.05-s step";
    for (std::size_t i = 0; i < changes.size(); ++i) EXPECT_EQ(changes[i].second, std::to_string(i + 1));
    EXPECT_NEAR(changes.back().first, 0.35, 1e-9) << "7 after 0.35 s";
    EXPECT_EQ(CountSound("SOUND_EVENT_STAGE.Event_Stage_BonusResult_Loop"), 1);
    Step(FramesOf(0.1));
    EXPECT_EQ(text->text, "7");
    // At least one stop, because other steps may stop the looping sound as well.
    EXPECT_GE(Stops(SOUND_DATA_TYPE::EffectLoop), 1);
}

TEST_F(PopupGameResultClearTest, ABonusClearPaysTheChapterCoinsAndMedalsAndCountsTheRewards) {
    myInfo->coins.SetValue(100);
    myInfo->singleGameInfo.chapterClearGainCoin = 40;
    proto::RewardData coin;
    coin.set_itemtype(proto::ITEM_TYPE_COIN);
    coin.set_quantity(6);
    proto::RewardData medal;
    medal.set_itemtype(proto::ITEM_TYPE_DOCTOR_MEDAL);
    medal.set_quantity(3);
    myInfo->singleGameInfo.rewardsList = {coin, medal};
    playInfo->UserSkillRewardCoin = 2;
    Play(Map("7-1-0", proto::GAME_MAP_TYPE_BONUS_STAGE, 1));
    GamePopupHelper::OpenClearPopup(*playInfo->PuxMapData, PopupGameResultClearArgs{panel, playInfo->PuxMapData});
    Step();
    auto* clear = Active<PopupGameResultClear_BonusStage>();
    ASSERT_NE(clear, nullptr);
    // 100 + 40: the chapter coins go into the wallet on opening, while the 6 reward coins and the
    // 2 skill coins are not added to it here.
    EXPECT_EQ(myInfo->coins.Value(), 140);
    EXPECT_EQ(barCoins, (std::vector<std::int32_t>{40}));
    // Emptied once paid, so the same coins cannot be paid a second time.
    EXPECT_EQ(myInfo->singleGameInfo.chapterClearGainCoin, 0);
    EXPECT_EQ(myInfo->doctorMedals.Value(), 3);
    ASSERT_EQ(propertyEvents.size(), 2u);
    // Each event holds the property, the change and the balance after it: 40 coins leading to 140,
    // then 3 medals leading to 3.
    EXPECT_EQ(propertyEvents[0], (std::array<int, 3>{proto::COIN, 40, 140}));
    EXPECT_EQ(propertyEvents[1], (std::array<int, 3>{proto::DOCTOR_MEDAL, 3, 3}));
    EXPECT_TRUE(clear->freeCoinObject->activeSelf());
    EXPECT_FALSE(clear->paidCoinObject->activeSelf());
    // The waits of the whole counting sequence add up to 6.8 s. The four extra frames allow for
    // each wait ending on a frame boundary.
    Step(FramesOf(1.5 + 2.0 + 0.25 + 0.25 + 2.0 + 0.25 + 0.55) + 4);
    // 6 from the reward plus 2 from UserSkillRewardCoin.
    EXPECT_EQ(clear->_coinUi.quantity->text, "8") << "the skill coins join the coin reward";
    EXPECT_EQ(clear->_medalUi.quantity->text, "3");
    EXPECT_EQ(CountSound("SOUND_EVENT_STAGE.Event_Stage_BonusResult_Out"), 1);
    clear->okButton->Click();
    // The flag is set together with the request to leave, so the choice to go to the shop outlives
    // this popup.
    EXPECT_TRUE(myInfo->singleGameInfo.isGotoShopFromBonusStage);
    EXPECT_EQ(link->leaves.size(), 1u);
}

// ---- Fail ----

TEST_F(PopupGameResultClearTest, TheFailPopupShowsTheGroggyCharacterAndTheStageText) {
    RecordingFigureModels models;
    models.picture = engine::Texture::Create("render_main", 4, 4);
    customize = [&models](ResultPopupServices& s) { s.models = &models; };
    InstallServices();
    struct Case {
        proto::GameMapType type;
        const char* text;
    };
    // Both cases use the same id and index, so the type alone decides the text; the hidden stage's
    // text carries no number.
    for (const Case c : {Case{proto::GAME_MAP_TYPE_STAGE, "Scene_Game_Single/Single_Stage_Fail 5"},
                         Case{proto::GAME_MAP_TYPE_HIDDEN_STAGE, "Scene_Game_Single/Single_HiddenStage"}}) {
        Play(Map("1-5-0", c.type, 5), proto::GAME_END_TYPE_FAIL);
        GamePopupHelper::OpenFailPopup(
            PopupGameResultFailArgs{panel, playInfo->PuxMapData, proto::CHARACTER_CODE_DR_02});
        Step();
        auto* fail = Active<PopupGameResultFail>();
        ASSERT_NE(fail, nullptr);
        EXPECT_EQ(fail->stageText->text, c.text);
        EXPECT_EQ(fail->characterImage->texture.name(), "render_main");
        ASSERT_FALSE(models.shown.empty());
        EXPECT_EQ(models.shown.back().state, CharacterFigureModels::CharacterState::GROGGY);
        EXPECT_EQ(models.locations.back(), CharacterFigureModels::Location::PuxsStageFail);
        // Closes the popup before the next round, and the step lets the closing finish, so the
        // next lookup finds the newly opened one.
        stack->Close("PopupGameResultFail", POPUP_RESULT_ID::FORCE);
        Step();
    }
}

TEST_F(PopupGameResultClearTest, TheFailButtonsRetryThroughThePanelAndOpenTheScout) {
    Play(Map("1-5-0", proto::GAME_MAP_TYPE_STAGE, 5), proto::GAME_END_TYPE_FAIL);
    GamePopupHelper::OpenFailPopup(PopupGameResultFailArgs{panel, playInfo->PuxMapData, proto::CHARACTER_CODE_DR_02});
    Step();
    auto* fail = Active<PopupGameResultFail>();
    ASSERT_NE(fail, nullptr);
    // The scout click leaves the other buttons usable: the retry click after it still gets
    // through.
    fail->scoutButton->Click();
    EXPECT_EQ(CountSound("SOUND_COMMON.Click_1"), 1);
    fail->retryButton->Click();
    EXPECT_EQ(link->leaves.size(), 1u) << "retry leaves the room first";
    // The retry request has not been answered yet, so this click comes while the first button is
    // still pending and must not send a second one.
    fail->exitButton->Click();
    EXPECT_EQ(link->leaves.size(), 1u) << "one button at a time";
}

}  // namespace
}  // namespace tavor::test
