// Map objects: coins, friend icons, the castle, the player's marker, the
// question-box marker, pipes and the hidden-stage node.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "NodeFixture.h"
#include "engine/animation/Animation.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/tasks/Observable.h"
#include "engine/tasks/TaskRunner.h"
#include "app/Error.h"
#include "proto/rules/ServerClockText.h"
#include "roles/BusyIndicator.h"
#include "roles/Sounds.h"
#include "world/map/LobbyCharacter.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/chapters/LobbyCastle.h"
#include "world/map/chapters/LobbyChapter.h"
#include "world/map/chapters/LobbyPipe.h"
#include "world/map/nodes/LobbyCoin.h"
#include "world/map/nodes/LobbyFriends.h"
#include "world/map/nodes/LobbyHiddenStageBase.h"
#include "world/map/nodes/QuestionBoxIcon.h"
#include "ui/widgets/icons/ProfileIcon.h"

namespace tavor::test {
namespace {

// Tests the objects placed on the lobby map: each is built by hand, given services that record or
// hold back their answers, and then driven by taps and frames. The node fixture supplies the lobby
// world and the game state they share, and taps that reach the world show up in its collects and
// opened lists. Long-running behaviour runs as engine tasks, so a test starts a task, checks what
// happened before its first wait, then runs frames until it ends. Helpers count recorded animation
// plays and search the log, because much of the behaviour is visible only there.
class ObjectsMapTest : public NodeFixture {
public:
    static engine::Animation* AnimationWith(engine::GameObject* obj, const std::vector<std::string>& clips,
                                            double length = 0.5) {
        auto* anim = obj->AddComponent<engine::Animation>();
        // Automatic play is off so that the recorded plays are those the object under test asked
        // for. The clips do not loop, so a wait for their end finishes.
        anim->playAutomatically = false;
        for (const auto& name : clips) anim->AddClip(engine::AnimationClip{name, length, false});
        return anim;
    }
    static int Plays(const engine::Animation* anim, const std::string& name) {
        int n = 0;
        // Counts the recorded Play calls, finished or not. A call made without a clip name is
        // recorded under an empty name, which is how the friend icon's changes are counted.
        for (const auto& call : anim->calls()) n += call.kind == engine::AnimationCall::Kind::Play && call.name == name;
        return n;
    }
    static bool Warned(const std::string& part) {
        for (const auto& entry : engine::Debug::Entries()) {
            // Matches part of a warning anywhere in the log, so a test that checks several inputs
            // in turn has to clear the log between them.
            if (entry.kind == engine::LogKind::Warning && entry.text.find(part) != std::string::npos) return true;
        }
        return false;
    }
    engine::Engine& E() { return engine::Engine::Instance(); }
};

// ---- Coins ----

TEST_F(ObjectsMapTest, ACoinTapCollectsThroughTheLobbyWorld) {
    auto* a = E().CreateObject("Coin5");
    // The test never assigns the coin's button: the coin takes the Button found on its own object,
    // so the Button is added first.
    a->AddComponent<engine::Button>();
    auto* coin5 = a->AddComponent<LobbyCoin>();
    coin5->Init(5, 30);
    coin5->SetIsUsing(true);
    coin5->OnStart(world);
    auto* b = E().CreateObject("Coin2");
    b->AddComponent<engine::Button>();
    auto* coin2 = b->AddComponent<LobbyCoin>();
    coin2->Init(2, 10);
    coin2->SetIsUsing(true);
    coin2->OnStart(world);
    auto* c = E().CreateObject("Coin0");
    c->AddComponent<engine::Button>();
    auto* coin0 = c->AddComponent<LobbyCoin>();
    // This coin gets no Init, so it has no number of its own, and its tap must not send a request.
    coin0->SetIsUsing(true);
    coin0->OnStart(world);

    coin0->button->Click();
    EXPECT_TRUE(collects.empty());
    // Each request carries the whole mask after its own bit.
    coin5->button->Click();
    coin2->button->Click();
    ASSERT_EQ(collects.size(), 2u);
    // Coin n sets bit n - 1. Coin 5 gives 1 << 4 = 0b10000; coin 2 then adds 1 << 1, and the mask
    // becomes 0b10010. The first number of each pair is the second argument of that coin's Init.
    EXPECT_EQ(collects[0], (std::pair<std::int32_t, std::int32_t>{30, 0b10000}));
    EXPECT_EQ(collects[1], (std::pair<std::int32_t, std::int32_t>{10, 0b10010}));
}

// ---- Friend icons ----

class FriendIconTest : public ObjectsMapTest {
public:
    LobbyFriends* MakeIcon() {
        auto* obj = E().CreateObject("FriendIcon");
        // Inactive until the animation and the services are set, so the icon does not become
        // active half wired.
        obj->SetActive(false);
        auto* icon = obj->AddComponent<LobbyFriends>();
        icon->animationComp = AnimationWith(obj, {"AN_WorldMap_Profile_Friend"}, 0.1);
        LobbyFriends::Services s;
        // Notes the address and drops the callback, so no picture ever arrives. The cycling must
        // go on without waiting for one.
        s.loadPicture = [this](std::string_view url, auto) { loads.emplace_back(url); };
        icon->SetServices(std::move(s));
        obj->SetActive(true);
        return icon;
    }
    static FriendStageInfo Shown(const std::string& thumbnail, FriendshipType friendship, const std::string& url) {
        FriendStageInfo info;
        info.thumbnail = thumbnail;
        info.friendship = friendship;
        info.snsProfileImageUrl = url;
        return info;
    }
    // This combination of thumbnail and friendship is the one that makes the icon load its
    // address, as the game friend further down shows by contrast.
    static FriendStageInfo Sns(const std::string& url) { return Shown("3", FriendshipType::ZINNET, url); }
    std::vector<std::string> loads;
};

TEST_F(FriendIconTest, ThreeFriendsCycleEveryDisplayTime) {
    LobbyFriends* icon = MakeIcon();
    icon->SetData({Sns("https://p/0"), Sns("https://p/1"), Sns("https://p/2")});
    // The first picture is requested inside SetData, before any frame runs.
    EXPECT_EQ(loads, std::vector<std::string>{"https://p/0"});
    // 20 frames a second: 5 s and the 0.15 s change animation.
    E().RunFrames(110, 0.05);
    EXPECT_EQ(loads.size(), 2u);
    // One round takes 5 s + 0.15 s = 5.15 s. The 110 frames so far made 5.5 s and one change;
    // these bring the clock to 10.5 s, past the second change at about 10.3 s.
    E().RunFrames(100, 0.05);
    EXPECT_EQ(loads.size(), 3u);
    // Now at 15.5 s, just past the third change at about 15.45 s, where the list wraps round to
    // the first friend.
    E().RunFrames(100, 0.05);
    EXPECT_EQ(loads, (std::vector<std::string>{"https://p/0", "https://p/1", "https://p/2", "https://p/0"}));
    // Four loads but three changes, because the first picture appears without the animation.
    EXPECT_EQ(Plays(icon->animationComp, ""), 3);
}

TEST_F(FriendIconTest, OneFriendNeverPlaysTheChange) {
    LobbyFriends* icon = MakeIcon();
    icon->SetData({Sns("https://p/0")});
    // 400 frames are 20 s, long enough for three rounds if there were someone to change to. The
    // single picture is not loaded again either.
    E().RunFrames(400, 0.05);
    EXPECT_EQ(loads, std::vector<std::string>{"https://p/0"});
    EXPECT_EQ(Plays(icon->animationComp, ""), 0);
}

TEST_F(FriendIconTest, PicturesLoadOnlyFromHttpsAddresses) {
    LobbyFriends* icon = MakeIcon();
    // Another scheme and a missing scheme are refused alike: the check is for https itself, not
    // for a list of bad schemes.
    for (const char* url : {"http://p/0", "file:///etc/passwd", "ftp://p/1", "p/2"}) {
        SCOPED_TRACE(url);
        // Without this, the warning of the first address would satisfy the check for all the
        // others.
        engine::Debug::Clear();
        icon->SetData({Sns(url)});
        EXPECT_TRUE(loads.empty());
        EXPECT_TRUE(Warned("not an https address"));
    }
    // A game friend's address is not a picture to load either.
    icon->SetData({Shown("", FriendshipType::GAME, "https://p/3")});
    EXPECT_TRUE(loads.empty());
}

// ---- Castle ----

class CastleTest : public ObjectsMapTest {
public:
    LobbyCastle* MakeCastle() {
        auto* obj = E().CreateObject("Castle");
        auto* castle = obj->AddComponent<LobbyCastle>();
        castle->anim = AnimationWith(obj, {"AN_WorldMap_Castle_Idle", "AN_WorldMap_Castle_Clear"});
        castle->flagObj = Child(obj, "Flag");
        castle->flag = castle->flagObj->AddComponent<engine::Image>();
        castle->flagChangeObj = Child(obj, "FlagChange");
        // The changed flag starts hidden, so the clear test can see the moment it takes over from
        // the old one.
        castle->flagChangeObj->SetActive(false);
        castle->flagChange = Child(castle->flagChangeObj, "Image")->AddComponent<engine::Image>();
        LobbyCastle::Services s{.sounds = sounds};
        // The request is only noted and its callback held, so a test can let frames pass before
        // the flag arrives. Just the latest callback is kept.
        s.getCharacterFlagIcon = [this](proto::CharacterCode code, std::function<void(engine::Sprite)> cb) {
            asked.push_back(code);
            pending = std::move(cb);
        };
        castle->SetServices(std::move(s));
        return castle;
    }
    std::vector<proto::CharacterCode> asked;
    std::function<void(engine::Sprite)> pending;
    RecordingSounds sounds;
};

TEST_F(CastleTest, AWorldWithoutClearCharacterShowsTheIdleCastleWithoutAFlag) {
    LobbyCastle* castle = MakeCastle();
    // With no character to show there is nothing to wait for, so the task is over before StartTask
    // returns and no frame is needed.
    auto h = castle->StartTask(castle->OnStart(false, proto::CHARACTER_CODE_NONE));
    EXPECT_FALSE(E().tasks().IsRunning(h));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Plays(castle->anim, "AN_WorldMap_Castle_Idle"), 1);
}

TEST_F(CastleTest, ANewClearWaitsForTheFlagThenChangesIt) {
    LobbyCastle* castle = MakeCastle();
    // The flag is requested before the task's first wait, so the request is visible without a
    // frame. The true marks a new clear, which plays the clear clip before the idle one.
    auto h = castle->StartTask(castle->OnStart(true, static_cast<proto::CharacterCode>(3)));
    ASSERT_EQ(asked.size(), 1u);
    // Three frames without an answer: the clear animation must not start while its flag is still
    // unknown.
    E().RunFrames(3);
    EXPECT_EQ(Plays(castle->anim, "AN_WorldMap_Castle_Clear"), 0);
    pending(engine::Sprite::Create("flag3"));
    // These frames let the waiting task notice the answer, set the sprite and start the clear clip
    // with its sound.
    E().RunFrames(2);
    EXPECT_EQ(castle->flagChange->sprite.name(), "flag3");
    EXPECT_EQ(Plays(castle->anim, "AN_WorldMap_Castle_Clear"), 1);
    EXPECT_EQ(sounds.Keys(), std::vector<std::string>{"SOUND_LOBBY.Gate_Flag"});
    // While the clear clip plays the flags are not swapped yet. The swap and the idle clip follow
    // once the half-second clip is over.
    EXPECT_FALSE(castle->flagChangeObj->activeSelf());
    ASSERT_TRUE(E().RunUntil([&] { return !E().tasks().IsRunning(h); }, 120));
    EXPECT_TRUE(castle->flagChangeObj->activeSelf());
    EXPECT_FALSE(castle->flagObj->activeSelf());
    EXPECT_EQ(Plays(castle->anim, "AN_WorldMap_Castle_Idle"), 1);
}

TEST_F(CastleTest, AMissingFlagDisablesTheChangedFlagAndTheCastleGoesOn) {
    LobbyCastle* castle = MakeCastle();
    auto h = castle->StartTask(castle->OnStart(false, static_cast<proto::CharacterCode>(4)));
    // The request is answered, but with an empty sprite. The castle disables that image instead of
    // showing it blank, and still goes on to its idle clip.
    pending(engine::Sprite());
    ASSERT_TRUE(E().RunUntil([&] { return !E().tasks().IsRunning(h); }, 10));
    EXPECT_FALSE(castle->flagChange->enabled());
    EXPECT_EQ(Plays(castle->anim, "AN_WorldMap_Castle_Idle"), 1);
}

// ---- Player's marker ----

TEST_F(ObjectsMapTest, TheMarkerStandsOnThePlayersStage) {
    auto s1 = AddStage(1, 0, true, 3);
    auto s2 = AddStage(2, 0, false, 0, std::pair{1, 0});
    // Both stages are entered under chapter 1, the same number the chapter object and the map's
    // dicChapter use below. The marker finds its place through these matching numbers.
    single.chapterStage[1] = {s1, s2};

    auto* mapObj = E().CreateObject("Map");
    auto* map = mapObj->AddComponent<LobbyWorldMap>();
    LobbyWorldMap::Services ms{
        .sounds = NoSounds(), .indicator = NoBusyIndicator(), .tutorials = NoTutorials(), .popups = NoPopups(),
            .account = NoAccount()};
    ms.singleGameInfo = &single;
    ms.master = &master;
    map->SetServices(std::move(ms));
    auto* chapterObj = E().CreateObject("Chapter1");
    auto* chapter = chapterObj->AddComponent<LobbyChapter>();
    chapter->world = world;
    chapter->chapterNumber = 1;
    // Two places with different x values, so each position check below can tell which stage the
    // marker stands on. The list is in stage order: entry 0 is stage 1, entry 1 is stage 2.
    for (float x : {100.0f, 250.0f}) {
        auto* anchor = Child(chapterObj, "Base");
        anchor->transform().localPosition = {x, 40, 0};
        chapter->baseData.push_back({&anchor->transform(), {}, nullptr, {}});
    }
    map->dicChapter[1] = chapter;

    Node node = MakeNode();
    node.base->Init(s2, world, false);
    node.base->SetState(LobbyStageBase::State::Current);
    // Only the second place gets a node, so the later tap can reach a node only through the
    // player's own stage.
    chapter->baseData[1].stageBase = node.base;

    auto* markerObj = E().CreateObject("Marker");
    auto* marker = markerObj->AddComponent<LobbyCharacter>();
    marker->selectButton = Child(markerObj, "Select")->AddComponent<engine::Button>();
    auto* effect = Child(markerObj, "Effect");
    marker->effects = {effect};
    marker->anim = AnimationWith(markerObj, {"AN_WorldMap_Profile_Idle", "AN_WorldMap_Profile_In"});
    // The marker's start runs as a task, but the checks do not wait for it to end. The handle is
    // therefore not used.
    auto start = marker->StartTask(marker->OnStart(map));
    (void)start;

    // Moving the marker also moves the player: the call takes a plain pointer, and afterwards the
    // game state holds the shared stage object for it.
    marker->SetStageAndPos(s2.get());
    EXPECT_EQ(single.userStage, s2);
    EXPECT_EQ(marker->Chapter(), chapter);
    EXPECT_FLOAT_EQ(marker->transform().position().x, 250);
    EXPECT_TRUE(marker->IsShow());
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_EQ(Plays(marker->anim, "AN_WorldMap_Profile_Idle"), 1);

    // A tap on the marker is a tap on the player's node (lobby world's entry).
    marker->selectButton->Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, s2->stage.mapid());

    // Without a current stage: chapter 1, stage 1.
    single.userStage.reset();
    // This has no stage argument and goes by the game state. With userStage empty it falls back to
    // entry 0, so x becomes 100 and not the 250 of before.
    marker->SetCharacterPos();
    EXPECT_FLOAT_EQ(marker->transform().position().x, 100);

    // A stage of a chapter the map does not hold hides the marker.
    auto far = AddStage(41, 0, false);
    // dicChapter holds chapter 1 only, so the lookup for stage 41 finds no chapter object to stand
    // on.
    marker->SetStageAndPos(far.get());
    EXPECT_FALSE(marker->IsShow());

    marker->PlayAnimation(LobbyCharacter::AnimationType::In, 2.0f);
    // The speed argument ends up on the state of that one clip, not on the whole animation
    // component.
    EXPECT_FLOAT_EQ(marker->anim->GetState("AN_WorldMap_Profile_In")->speed, 2.0f);
    EXPECT_EQ(marker->_curAnimationType, LobbyCharacter::AnimationType::In);
    marker->ResetPosition();
    EXPECT_FLOAT_EQ(marker->transform().localPosition.x, 0);
}

TEST_F(ObjectsMapTest, TheMarkersPictureIsRefusedFromAPlainHttpAddress) {
    auto* markerObj = E().CreateObject("Marker");
    auto* marker = markerObj->AddComponent<LobbyCharacter>();
    auto* iconObj = Child(markerObj, "Icon");
    marker->profileIcon = iconObj->AddComponent<ProfileIcon>();
    RecordingPlayerData player;
    player.thumbnail = "http://pictures.example/me.png";
    LobbyCharacter::Services s{.indicator = NoBusyIndicator(), .player = player};
    marker->SetServices(std::move(s));
    // The marker's own picture follows the same https rule as the friend icons, and the refusal is
    // seen through the log.
    marker->RefreshCharacterImage();
    EXPECT_TRUE(Warned("not an https address"));
}

// The marker's wait for the thumbnails shows the small spinner until they
// load; a spinner already up stays as it was, neither shown again nor taken
// down.
TEST_F(ObjectsMapTest, TheMarkersThumbnailWaitShowsTheSmallSpinnerOnlyWhenNoneIsUp) {
    struct Case {
        const char* name;
        // Empty means the test shows no spinner itself before the wait starts.
        std::optional<INDICATOR_TYPE> upBefore;
        // The full list of recorded shows, including the test's own call before the wait. In the
        // second case the single FULL is that call, so the marker added none.
        std::vector<INDICATOR_TYPE> shows;
        int hides;
        bool shownAfter;
    };
    const std::vector<Case> cases = {
        {"no spinner before", std::nullopt, {INDICATOR_TYPE::MINI}, 1, false},
        {"the full panel up before", INDICATOR_TYPE::FULL, {INDICATOR_TYPE::FULL}, 0, true},
    };
    // Sized once and never grown, because the services and lambdas below keep references to the
    // elements, and a marker from an earlier case is still alive while the next one runs.
    std::vector<RecordingBusyIndicator> indicators(cases.size());
    // Ints and not bools: a vector of bool has no real bool elements that a reference could be
    // bound to.
    std::vector<int> loaded(cases.size(), 0);
    engine::TaskRunner& runner = E().tasks();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        RecordingBusyIndicator& indicator = indicators[i];
        if (c.upBefore) indicator.Show(*c.upBefore);
        int& thumbnailsLoaded = loaded[i];
        auto* marker = E().CreateObject("Marker")->AddComponent<LobbyCharacter>();
        LobbyCharacter::Services s{.indicator = indicator, .player = NoPlayerData()};
        s.isThumbnailLoaded = [&thumbnailsLoaded] { return thumbnailsLoaded != 0; };
        marker->SetServices(std::move(s));
        const engine::TaskHandle wait = marker->StartTask(marker->WaitForThumbnailSpriteLoaded());
        // The thumbnails are not loaded yet, so the wait must still be running, with a spinner up
        // in both cases.
        E().RunFrames(3);
        EXPECT_TRUE(indicator.IsShown());
        EXPECT_TRUE(runner.IsRunning(wait));
        thumbnailsLoaded = 1;
        // The wait checks again each frame, so one frame after loading is enough to end it and
        // take down a spinner it had shown itself.
        E().RunFrames(1);
        EXPECT_FALSE(runner.IsRunning(wait));
        EXPECT_EQ(indicator.shows, c.shows);
        EXPECT_EQ(indicator.hides, c.hides);
        EXPECT_EQ(indicator.IsShown(), c.shownAfter);
    }
}

// ---- Question-box marker ----

class QuestionBoxTest : public ObjectsMapTest {
public:
    QuestionBoxIcon* MakeMarker() {
        auto* obj = E().CreateObject("QuestionBox");
        auto* box = obj->AddComponent<QuestionBoxIcon>();
        box->textTimer = Child(obj, "Timer")->AddComponent<engine::Text>();
        QuestionBoxIcon::Services s;
        s.singleGameInfo = &single;
        // Server time is a fixed start plus the engine's clock, so running frames moves the
        // countdown. Twenty frames of 0.05 s are one server second.
        s.serverNowMs = [this] { return baseMs + static_cast<std::int64_t>(E().time().time() * 1000); };
        s.subscribeEventListChanged = [this](std::function<void()> cb) {
            return eventListChanged.Subscribe(std::move(cb));
        };
        // Read afresh at each call, so flipping eventOpen has no effect until the box asks again.
        s.isQuestionBoxEventOpen = [this] { return eventOpen; };
        box->SetServices(std::move(s));
        return box;
    }
    std::int64_t baseMs = 1'700'000'000'000;
    bool eventOpen = true;
    engine::Subject<engine::Unit> eventListChanged;
};

TEST_F(QuestionBoxTest, TheTimerCountsDownEverySecondAndStopsAtZero) {
    QuestionBoxIcon* box = MakeMarker();
    // Half a second off the tick on purpose: the end falls between two ticks, which shows when the
    // timer notices it.
    single.questionBoxEndTime = ServerTimeFromEpochMilliseconds(baseMs + 2500);
    EXPECT_TRUE(box->UpdateTimer());
    box->SetTimer();
    // The handle doubles as the timer's state: it is valid while the countdown runs and is cleared
    // when it stops.
    EXPECT_TRUE(box->disposable.valid());
    EXPECT_TRUE(E().tasks().IsRunning(box->disposable));
    ASSERT_TRUE(E().RunUntil([&] { return !box->disposable.valid(); }, 400, 0.05));
    EXPECT_GE(E().time().time(), 2.5);
    // Ticks come about every second, so after those near 1 s and 2 s the first one past the end at
    // 2.5 s falls near 3 s. The limit of 3.1 s leaves room for a frame or two.
    EXPECT_LE(E().time().time(), 3.1);
    EXPECT_FALSE(box->UpdateTimer());

    // Past its end nothing starts.
    box->SetTimer();
    EXPECT_FALSE(box->disposable.valid());
}

// The remaining time as the event popup's text shows it.
class RemainTimeText : public ITextLookup {
public:
    std::string GetText(int msFileType, std::string_view label) override {
        // Only the label of the remaining time gets a pattern. Anything else comes back as its own
        // name, so a wrong label would show up in the checked text.
        if (msFileType == static_cast<int>(MS_FILE_TYPE::Popup_Event) && label == "EventQuestionBoxRemainTime") {
            return "{0}:{1}:{2}";
        }
        return std::string(label);
    }
};

TEST_F(QuestionBoxTest, TheTimerTextShowsHoursMinutesAndSecondsLeft) {
    RemainTimeText texts;
    Error::SetTextLookup(&texts);
    // The lookup is a global pointer to a local object. This guard is declared after texts and so
    // is destroyed before it, which clears the pointer in time even when a failed ASSERT leaves
    // the test early.
    struct Restore {
        ~Restore() { Error::SetTextLookup(nullptr); }
    } restore;
    QuestionBoxIcon* box = MakeMarker();
    // 26 h, 3 min and 7 s make (26 * 60 + 3) * 60 + 7 = 93787 seconds. More than a day is used on
    // purpose: the hours must run on to 26 and not wrap at 24.
    single.questionBoxEndTime = ServerTimeFromEpochMilliseconds(baseMs + ((26 * 60 + 3) * 60 + 7) * 1000LL);
    box->SetTimer();
    // SetTimer writes the text at once, without waiting for the first tick. Minutes and seconds
    // are filled up to two digits.
    EXPECT_EQ(box->textTimer->text, "26:03:07");
    // 21 frames are 1.05 s, just enough for one tick.
    E().RunFrames(21, 0.05);
    EXPECT_EQ(box->textTimer->text, "26:03:06");
    // Without an end time the box counts nothing and starts no timer.
    single.questionBoxEndTime = ServerTime{};
    // The timer started above is still running. Its next tick finds no end time, writes zeros and
    // clears the handle.
    E().RunFrames(21, 0.05);
    EXPECT_EQ(box->textTimer->text, "00:00:00");
    EXPECT_FALSE(box->disposable.valid());
}

TEST_F(QuestionBoxTest, ReactiveShowsTheMarkerAgainAfterASecondOnlyWhenActive) {
    QuestionBoxIcon* box = MakeMarker();
    // Besides showing the object this sets the box's active field, which Reactive goes by when it
    // decides whether to show the marker again.
    box->SetActive(true);
    box->Reactive();
    EXPECT_FALSE(box->gameObject().activeSelf());
    // 0.5 s have passed here and 1.1 s after the next twelve frames, so the two checks lie on
    // either side of the one-second delay.
    E().RunFrames(10, 0.05);
    EXPECT_FALSE(box->gameObject().activeSelf());
    E().RunFrames(12, 0.05);
    EXPECT_TRUE(box->gameObject().activeSelf());

    // Only the field is changed, so the object is still visible when Reactive hides it. Two
    // seconds later it must not have come back.
    box->active = false;
    box->Reactive();
    E().RunFrames(40, 0.05);
    EXPECT_FALSE(box->gameObject().activeSelf());
}

TEST_F(QuestionBoxTest, AClosedEventHidesTheMarkerAndClearsTheStage) {
    QuestionBoxIcon* box = MakeMarker();
    box->SetActive(true);
    single.questionBoxStageId = "1-7-0";
    // The list can change for reasons that do not concern this event. While the event is open, the
    // marker and the stage it marks must be left alone.
    eventListChanged.OnNext(engine::Unit{});
    EXPECT_TRUE(box->gameObject().activeSelf());
    EXPECT_EQ(single.questionBoxStageId, "1-7-0");
    eventOpen = false;
    eventListChanged.OnNext(engine::Unit{});
    EXPECT_FALSE(box->gameObject().activeSelf());
    // The stage id goes together with the marker, so the game state does not go on naming a
    // question-box stage after the event has closed.
    EXPECT_TRUE(single.questionBoxStageId.empty());
}

// The lobby keeps the marker's template under an inactive holder and places
// copies: a closed event hides the copy in play, never the template the next
// copy is made from.
TEST_F(QuestionBoxTest, OnlyAMarkerInPlayAnswersTheEventListNotItsTemplate) {
    engine::GameObject* templates = E().CreateObject("Templates");
    // The template's own flag stays on while its holder is off. That makes it inactive in the
    // hierarchy, and this is what keeps it from reacting to the event list.
    templates->SetActive(false);
    single.questionBoxStageId = "1-7-0";
    // Closed before anything is made, so any marker that hears the event list would hide itself
    // and clear the stage.
    eventOpen = false;
    QuestionBoxIcon* templateBox = nullptr;
    {
        engine::GameObject* object = E().CreateObject("QuestionBoxTemplate");
        // The parent is set before the component is added, so the box is never active in the
        // hierarchy, not even for a moment in which it could start listening.
        object->transform().SetParent(&templates->transform());
        templateBox = object->AddComponent<QuestionBoxIcon>();
        QuestionBoxIcon::Services s;
        s.singleGameInfo = &single;
        s.serverNowMs = [this] { return baseMs; };
        s.subscribeEventListChanged = [this](std::function<void()> cb) { return eventListChanged.Subscribe(std::move(cb)); };
        s.isQuestionBoxEventOpen = [this] { return eventOpen; };
        templateBox->SetServices(std::move(s));
    }
    eventListChanged.OnNext(engine::Unit{});
    EXPECT_TRUE(templateBox->gameObject().activeSelf()) << "the template stays as made";
    EXPECT_EQ(single.questionBoxStageId, "1-7-0");

    engine::GameObject* parent = E().CreateObject("Map");
    // The copy goes under an active parent and so is in play. The test sets no services on it, yet
    // it answers the event list below, so they come along with the copy.
    auto* copy = engine::Instantiate(templateBox->gameObject(), &parent->transform())->GetComponent<QuestionBoxIcon>();
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->gameObject().activeSelf());
    eventListChanged.OnNext(engine::Unit{});
    // The same notice that left the template alone hides the copy and clears the stage id.
    EXPECT_FALSE(copy->gameObject().activeSelf());
    EXPECT_TRUE(single.questionBoxStageId.empty());
    EXPECT_TRUE(templateBox->gameObject().activeSelf());
}

// ---- Pipe ----

TEST_F(ObjectsMapTest, APipeHidesItsDustAndPlaysItsCreation) {
    auto* obj = E().CreateObject("Pipe");
    auto* pipe = obj->AddComponent<LobbyPipe>();
    pipe->animator = AnimationWith(obj, {"AN_WorldMap_Gate_Creation"});
    pipe->effect_dust = Child(obj, "Dust");
    // The dust child is on when made; OnStart is what switches it off, before any animation is
    // played.
    pipe->OnStart(1, world);
    EXPECT_FALSE(pipe->effect_dust->activeSelf());
    pipe->PlayAnimation(LobbyPipe::AnimationType::Creation);
    // A value other than Creation must be ignored. The single play counted below comes from the
    // call above.
    pipe->PlayAnimation(static_cast<LobbyPipe::AnimationType>(5));
    EXPECT_EQ(Plays(pipe->animator, "AN_WorldMap_Gate_Creation"), 1);
}

// ---- Hidden-stage node ----

class HiddenStageNodeTest : public ObjectsMapTest {
public:
    LobbyHiddenStageBase* MakeHidden() {
        auto* obj = E().CreateObject("Hidden");
        // Inactive until its parts and services are set, and switched on only at the end, so the
        // node becomes active complete.
        obj->SetActive(false);
        auto* node = obj->AddComponent<LobbyHiddenStageBase>();
        node->StageButton = obj->AddComponent<engine::Button>();
        node->box = Child(obj, "Box");
        node->openObjects = {Child(obj, "Open")};
        for (int i = 0; i < 3; ++i) node->starObj.push_back(Child(obj, "Star" + std::to_string(i)));
        auto* bubbleObj = Child(obj, "Bubble");
        node->rewardBubble = bubbleObj->AddComponent<LobbyHiddenStageRewardBubble>();
        LobbyHiddenStageBase::Services s{.sounds = sounds};
        s.openStarSpecialStage = [this](std::int32_t, std::int32_t, const MapInfo& map, std::function<void()> onClosed) {
            starPopups.push_back(map.id);
            // Keeps the popup "open" until the test calls this, which makes the locked button in
            // between visible.
            closeStarPopup = std::move(onClosed);
        };
        node->SetServices(std::move(s));
        obj->SetActive(true);
        return node;
    }
    SingleGameInfo::StagePtr HiddenStage(bool clear, std::int32_t stars) {
        auto map = std::make_shared<MapInfo>();
        // The same id goes into the map and the stage. The star popup records the map's id while
        // the tests compare with the stage's, so the two must agree.
        map->id = MapInfo::MakeMapID(proto::GAME_MAP_TYPE_HIDDEN_STAGE, 20, 0);
        map->mapType = proto::GAME_MAP_TYPE_HIDDEN_STAGE;
        map->mainIndex = 20;
        map->worldIndex = 1;
        map->chapterNumber = 1;
        auto stage = std::make_shared<SingleGameInfo::StageData>();
        stage->stage.set_mapid(map->id);
        stage->stage.set_clear(clear);
        stage->stage.set_star(stars);
        stage->mainIndex = 20;
        stage->mapInfo = map;
        return stage;
    }
    RecordingSounds sounds;
    std::vector<std::string> starPopups;
    std::function<void()> closeStarPopup;
};

TEST_F(HiddenStageNodeTest, TheRewardBubbleAsksForEachNewCharacterOnce) {
    auto* obj = E().CreateObject("Bubble");
    auto* bubble = obj->AddComponent<LobbyHiddenStageRewardBubble>();
    bubble->characterImage = Child(obj, "Image")->AddComponent<engine::Image>();
    std::vector<proto::CharacterCode> asked;
    LobbyHiddenStageRewardBubble::Services s;
    s.getCharacterNormal = [&](proto::CharacterCode code, std::function<void(engine::Sprite)> cb) {
        asked.push_back(code);
        // Answers inside the request itself, so the picture is set when SetRewardCharacterImage
        // returns and no frame is needed.
        cb(engine::Sprite::Create("normal" + std::to_string(static_cast<int>(code))));
    };
    bubble->SetServices(std::move(s));
    // No character asks for nothing. The two calls with 7 that follow make one request, because
    // the bubble remembers whom it last asked for.
    bubble->SetRewardCharacterImage(proto::CHARACTER_CODE_NONE);
    bubble->SetRewardCharacterImage(static_cast<proto::CharacterCode>(7));
    bubble->SetRewardCharacterImage(static_cast<proto::CharacterCode>(7));
    EXPECT_EQ(asked, std::vector<proto::CharacterCode>{static_cast<proto::CharacterCode>(7)});
    EXPECT_EQ(bubble->characterImage->sprite.name(), "normal7");
}

TEST_F(HiddenStageNodeTest, TappingAClosedHiddenStageDisablesItUntilTheStarPopupCloses) {
    LobbyHiddenStageBase* node = MakeHidden();
    auto stage = HiddenStage(false, 0);
    // A closed node keeps its open parts hidden and shows the reward bubble instead.
    node->OnStart(world, stage, LobbyHiddenStageBase::State::Disabled);
    EXPECT_FALSE(node->openObjects[0]->activeSelf());
    EXPECT_TRUE(node->rewardBubble->gameObject().activeSelf());
    EXPECT_TRUE(Logged("lobby node " + stage->stage.mapid() + ": Disabled"));

    node->StageButton->Click();
    EXPECT_EQ(starPopups, std::vector<std::string>{stage->stage.mapid()});
    EXPECT_EQ(sounds.Keys(), std::vector<std::string>{"SOUND_COMMON.SFX_Button_Pay_Fail01"});
    EXPECT_FALSE(node->StageButton->interactable);
    // Click returns false on a button that is not interactable, so a second tap cannot stack
    // another popup on the first.
    EXPECT_FALSE(node->StageButton->Click());
    // Checked first because calling an empty std::function throws.
    ASSERT_TRUE(closeStarPopup);
    closeStarPopup();
    EXPECT_TRUE(node->StageButton->interactable);
    // A closed node leads to the star popup alone; the request to open the stage must not have
    // reached the lobby world.
    EXPECT_TRUE(opened.empty());
}

TEST_F(HiddenStageNodeTest, AnOpenHiddenStageOpensTheReadyPopup) {
    LobbyHiddenStageBase* node = MakeHidden();
    auto stage = HiddenStage(false, 0);
    node->OnStart(world, stage, LobbyHiddenStageBase::State::Activated);
    EXPECT_TRUE(node->openObjects[0]->activeSelf());
    // The same tap as on the closed node now goes through the lobby world and records the stage's
    // id there, while the star popup stays out of it.
    node->StageButton->Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, stage->stage.mapid());
    EXPECT_TRUE(starPopups.empty());
}

TEST_F(HiddenStageNodeTest, TheClearSequenceShowsTheStarsOneByOne) {
    LobbyHiddenStageBase* node = MakeHidden();
    auto stage = HiddenStage(true, 2);
    node->OnStart(world, stage, LobbyHiddenStageBase::State::Activated);
    // StartTask runs the sequence up to its first wait, so the state change and the hiding of box
    // and bubble can be checked without a frame.
    auto h = node->StartTask(node->OnClear());
    EXPECT_EQ(node->state, LobbyHiddenStageBase::State::DramaClear);
    EXPECT_FALSE(node->box->activeSelf());
    EXPECT_FALSE(node->rewardBubble->gameObject().activeSelf());
    // A tap during the sequence does nothing.
    node->StageButton->Click();
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(E().RunUntil([&] { return !E().tasks().IsRunning(h); }, 200));
    // One sound for each star earned, in order. With two stars the third sound is not played and
    // the third star stays hidden.
    EXPECT_EQ(sounds.Keys(), (std::vector<std::string>{"SOUND_LOBBY.Achieve_Bronze", "SOUND_LOBBY.Achieve_Silver"}));
    // The state leaves DramaClear only at the end of the sequence. Until then it is what makes the
    // node ignore taps.
    EXPECT_EQ(node->state, LobbyHiddenStageBase::State::Cleared);
    EXPECT_TRUE(node->starObj[0]->activeSelf());
    EXPECT_TRUE(node->starObj[1]->activeSelf());
    EXPECT_FALSE(node->starObj[2]->activeSelf());
}

}  // namespace
}  // namespace tavor::test
