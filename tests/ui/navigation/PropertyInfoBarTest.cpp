/*
 * Exercises PropertyInfoBar with its surroundings supplied as lambdas, so a test changes a fixture
 * field, runs frames and watches labels, buttons and displayed balances react. The services and
 * the connection flag are process-wide: SetUp sets them before MakeBar builds the bar, and
 * TearDown clears them because the lambdas point into the fixture. Heart tests step the engine
 * clock at 60 frames a second and compare due moments with Now(). Shop tests open no popup; they
 * keep its close callback in closeShop and call it with the result they want.
 */
#include "ui/navigation/PropertyInfoBar.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/root/GameServerConnection.h"
#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UiFixture.h"

namespace tavor {
namespace {

class PropertyInfoBarTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameServerConnected().SetValue(true);
        PropertyInfoBar::Services s;
        s.myInfo = &info;
        // The cap used by the heart tests: at 5 hearts the full label replaces the timer.
        s.maxHeart = [] { return 5; };
        s.heartUnlimitedStage = [] { return 10; };
        // Read from the field at each call, so a test can choose its interval before making the
        // bar. The value is in seconds.
        s.baseHeartInterval = [this] { return interval; };
        s.highestClearedMainIndex = [this] { return clearedMain; };
        s.scoutState = [this] { return scout; };
        s.currentGameMode = [this] { return mode; };
        s.mainScene = [this] { return scene; };
        s.recordHeartRegeneration = [this](std::int32_t balance) { regenerated.push_back(balance); };
        s.playClickSound = [this] { ++clicks; };
        s.refreshBadges = [this](const std::vector<proto::NotificationType>& list) { badgeRefreshes.push_back(list); };
        s.openShop = [this](ShopType landing, PropertyInfoBar::PopupClosed onClose) {
            shopOpened.push_back(landing);
            // Each opening overwrites the last callback, so closeShop answers for the most recent
            // shop.
            closeShop = std::move(onClose);
        };
        s.showGainEffect = [this](ControllerType type, engine::Vector3) { effects.push_back(type); };
        // The two text services leave different traces, P[label] for plain and file[label@size]
        // for rich, so an expected string also proves which one was used and at what size. The bar
        // fills {0} and {1} itself.
        s.plainText = [](std::string_view, std::string_view label) { return "P[" + std::string(label) + "]{0}:{1}"; };
        s.richText = [](std::string_view file, std::string_view label, int size) {
            return std::string(file) + "[" + std::string(label) + "@" + std::to_string(size) + "]{0}:{1}";
        };
        PropertyInfoBar::SetServices(std::move(s));
    }
    void TearDown() override {
        PropertyInfoBar::SetServices({});
        GameServerConnected().SetValue(false);
        UiFixture::TearDown();
    }

    engine::Text* Label(engine::GameObject* parent, const char* name) {
        return engine().CreateObject(name, &parent->transform())->AddComponent<engine::Text>();
    }
    engine::Button* Btn(engine::GameObject* parent, const char* name) {
        auto* go = engine().CreateObject(name, &parent->transform());
        // Added along with the button so that the alpha test has an image to read.
        go->AddComponent<engine::Image>();
        return go->AddComponent<engine::Button>();
    }
    // The bar as its template sets it up; active (awake) at the end.
    PropertyInfoBar* MakeBar() {
        // Built inactive so that the labels, buttons and controllers are all assigned before the
        // bar wakes. A test that needs a starting balance or mode sets it before calling this.
        auto* go = Inactive("PropertyInfoBar");
        bar = go->AddComponent<PropertyInfoBar>();
        bar->textHeart = Label(go, "Heart");
        bar->textHeartInfinity = Label(go, "Infinity");
        bar->textHeartTimer = Label(go, "Timer");
        bar->textHeartUnlimitedTimer = Label(go, "Unlimited");
        bar->textHeartFull = Label(go, "Full");
        bar->textHeartFree = Label(go, "Free");
        bar->buttonHeart = Btn(go, "BtnHeart");
        bar->buttonMoney = Btn(go, "BtnMoney");
        bar->buttonRuby = Btn(go, "BtnRuby");
        bar->btnOption = Btn(go, "BtnOption");
        bar->btnMailBox = Btn(go, "BtnMail");
        auto* coin = engine().CreateObject("Coin", &go->transform());
        coinCounter = coin->AddComponent<GNBCoinDisplayController>();
        coinCounter->_propertyText = coin->AddComponent<engine::Text>();
        // The slots are fixed: 0 is the coin controller and 1 the diamond controller. Only the
        // coin one gets a text here.
        bar->_propertyControllers[0] = coinCounter;
        auto* diamond = engine().CreateObject("Diamond", &go->transform());
        bar->_propertyControllers[1] = diamond->AddComponent<GNBDiamondDisplayController>();
        bar->CoinGetRt = engine().CreateObject("CoinGet", &go->transform())->AddComponent<engine::RectTransform>();
        go->SetActive(true);
        return bar;
    }
    bool Shown(const engine::Ref<engine::Text>& t) const { return t->gameObject().activeSelf(); }
    // Cut to whole seconds, the unit in which the due moments are kept.
    std::int64_t Now() const { return static_cast<std::int64_t>(engine::Engine::Instance().time().unscaledTime()); }
    // Rounds to the nearest frame: 1.1 seconds gives 66 frames. The extra tenth carries a test
    // just past a whole-second tick.
    void Seconds(double s) { engine().RunFrames(static_cast<int>(s * 60 + 0.5), 1.0 / 60); }

    // Declared before info, which is constructed from it.
    GlobalMaster master{"/nonexistent/tavor-bar-test", [] { return std::optional<std::string>(); }};
    GlobalMyInfo info{master, {}};
    std::int32_t interval = 600;
    std::int32_t clearedMain = 20;
    ScoutState scout = ScoutState::Idle;
    proto::GameMode mode = proto::GAME_MODE_SINGLE;
    SCENE_TYPE scene = SCENE_TYPE::LobbyScene;
    std::vector<std::int32_t> regenerated;
    int clicks = 0;
    std::vector<std::vector<proto::NotificationType>> badgeRefreshes;
    std::vector<ShopType> shopOpened;
    PropertyInfoBar::PopupClosed closeShop;
    std::vector<ControllerType> effects;
    PropertyInfoBar* bar = nullptr;
    GNBCoinDisplayController* coinCounter = nullptr;
};

TEST_F(PropertyInfoBarTest, RemainingTimeLabels) {
    // 360000 seconds is 100 hours, which is capped at 99:59 under a label of its own. One second
    // less is truly 99 hours 59 minutes and uses the ordinary hour label. From 3600 up the parts
    // are hours and minutes, below it minutes and seconds, so 3599 reads 59:59. Zero takes the
    // plain text, without a size.
    struct Case {
        const char* name;
        std::int64_t seconds;
        std::string text;
    } cases[] = {
        {"capped", 360000, "Scene_Lobby[Unlimitheart_MoreThananHour_99@20]99:59"},
        {"hours_with_days", 100 * 3600 - 1, "Scene_Lobby[Unlimitheart_MoreThananHour@20]99:59"},
        {"one_hour", 3600, "Scene_Lobby[Unlimitheart_MoreThananHour@20]01:00"},
        {"minutes", 3599, "Scene_Lobby[Unlimitheart_LessThananHour@20]59:59"},
        {"zero_plain", 0, "P[Unlimitheart_LessThananHour]00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PropertyInfoBar::RemainingTimeText(c.seconds, 20), c.text);
    }
}

TEST_F(PropertyInfoBarTest, CountdownShowsMinutesPastNinetyNine) {
    // Two hours, to show that the heart timer does not switch to hours. After one tick 7199
    // seconds remain, which is 119 minutes and 59 seconds.
    interval = 7200;
    info.hearts.SetValue(2);
    MakeBar();
    Frame();
    // The due moment had passed: moved to now + interval, no heart added.
    EXPECT_EQ(info.remainingHeartTime.Value(), Now() + 7200);
    EXPECT_EQ(info.hearts.Value(), 2);
    Seconds(1.1);
    EXPECT_EQ(bar->textHeartTimer->text, "119:59");
    EXPECT_TRUE(Shown(bar->textHeartTimer));
    EXPECT_FALSE(Shown(bar->textHeartFull));
}

TEST_F(PropertyInfoBarTest, AHeartArrivesOneSecondAfterZeroAndAFullIntervalFollows) {
    // One heart short of the cap with a short interval, so a single regeneration fills the bar.
    interval = 3;
    info.hearts.SetValue(4);
    MakeBar();
    Frame();
    ASSERT_TRUE(engine().RunUntil([&] { return bar->textHeartTimer->text == "00:00"; }, 600, 1.0 / 60));
    // Reaching 00:00 does not yet add the heart; the next wait allows 90 frames, a second and a
    // half, for it to arrive.
    EXPECT_EQ(info.hearts.Value(), 4);
    ASSERT_TRUE(engine().RunUntil([&] { return info.hearts.Value() == 5; }, 90, 1.0 / 60));
    // The new balance is reported, and once only, not the amount added.
    EXPECT_EQ(regenerated, std::vector<std::int32_t>{5});
    Frame();
    // At the cap: the full label, and the due moment follows now.
    EXPECT_TRUE(Shown(bar->textHeartFull));
    EXPECT_FALSE(Shown(bar->textHeartTimer));
    EXPECT_EQ(info.remainingHeartTime.Value(), Now());
    // A further full interval passes at the cap without a sixth heart.
    Seconds(3);
    EXPECT_EQ(info.hearts.Value(), 5);
}

TEST_F(PropertyInfoBarTest, ALongAbsenceAddsOneHeartThenCountsAFullInterval) {
    interval = 100;
    info.hearts.SetValue(1);
    MakeBar();
    Frame();
    Seconds(2);
    // Ten intervals of 100 seconds overdue, yet the count goes from 1 to 2 and not to the cap.
    info.remainingHeartTime.SetValue(Now() - 1000);  // back from the background
    ASSERT_TRUE(engine().RunUntil([&] { return info.hearts.Value() == 2; }, 120, 1.0 / 60));
    Frame();
    EXPECT_EQ(info.hearts.Value(), 2);
    // The next due moment is counted from now, not from the missed one, which would still lie in
    // the past and yield another heart.
    EXPECT_EQ(info.remainingHeartTime.Value(), Now() + 100);
}

TEST_F(PropertyInfoBarTest, UnlimitedHeartsShowTheirCountdown) {
    info.hearts.SetValue(1);
    MakeBar();
    Frame();
    // An hour ahead; once a second has ticked away 3599 remain, so the text has already moved to
    // the label for less than an hour. The ordinary count is hidden although one heart is held.
    info.remainingHeartUnlimitedTime.SetValue(Now() + 3600);
    Seconds(1.1);
    EXPECT_TRUE(Shown(bar->textHeartUnlimitedTimer));
    EXPECT_TRUE(Shown(bar->textHeartInfinity));
    EXPECT_FALSE(Shown(bar->textHeart));
    EXPECT_EQ(bar->textHeartUnlimitedTimer->text, "Scene_Lobby[Unlimitheart_LessThananHour@14]59:59");
}

TEST_F(PropertyInfoBarTest, BelowTheUnlimitedStageHeartsAreFree) {
    // Below the stage of 10 that heartUnlimitedStage returns. With one heart of five a timer would
    // normally run, but both timer and full label stay hidden.
    clearedMain = 3;
    info.hearts.SetValue(1);
    MakeBar();
    Seconds(3);
    EXPECT_TRUE(Shown(bar->textHeartInfinity));
    EXPECT_TRUE(Shown(bar->textHeartFree));
    EXPECT_FALSE(Shown(bar->textHeart));
    EXPECT_FALSE(Shown(bar->textHeartTimer));
    EXPECT_FALSE(Shown(bar->textHeartFull));
}

TEST_F(PropertyInfoBarTest, HeldGainsLandOnTheWalletWithOneEffect) {
    // Set before the bar exists, so the display starts from the wallet's 100.
    info.coins.SetValue(100);
    MakeBar();
    EXPECT_EQ(bar->GetDisplayedValue(ControllerType::Coin), 100);
    EXPECT_EQ(coinCounter->_propertyText->text, "100");
    info.coins.SetValue(110);
    // With false the gain is held: the wallet already has 110 but the display stays at 100 until
    // PlayCoinAndDiamondGetDrama releases it. Two held gains of 5 produce one effect.
    bar->AddDisplayedValue(ControllerType::Coin, 5, false);
    bar->AddDisplayedValue(ControllerType::Coin, 5, false);
    EXPECT_EQ(bar->GetDisplayedValue(ControllerType::Coin), 100);
    bar->PlayCoinAndDiamondGetDrama();
    EXPECT_EQ(bar->GetDisplayedValue(ControllerType::Coin), 110);
    EXPECT_EQ(effects, std::vector<ControllerType>{ControllerType::Coin});

    // Held gains that do not add up: the wallet wins; lower means no effect.
    info.coins.SetValue(90);
    // Adding the held 50 to the wallet's 90 would give 140, but the display lands on 90. As that
    // is lower than the 110 shown before, no effect plays.
    bar->AddDisplayedValue(ControllerType::Coin, 50, false);
    bar->PlayCoinAndDiamondGetDrama();
    EXPECT_EQ(bar->GetDisplayedValue(ControllerType::Coin), 90);
    EXPECT_EQ(effects.size(), 1u);

    bar->AddDisplayedValue(ControllerType::Coin, 7, true);
    // Sets the display directly, without regard to the wallet's 90, and plays no effect.
    bar->SetDisplayedValue(ControllerType::Coin, 500);
    EXPECT_EQ(bar->GetDisplayedValue(ControllerType::Coin), 500);
    EXPECT_EQ(effects.size(), 1u);
}

TEST_F(PropertyInfoBarTest, ShopOpensOnItsTabAndRefreshesBadgesOnAResult) {
    MakeBar();
    Frame();
    int actions = 0;
    // Runs when a shop is opened, once for the click below.
    bar->OpenPopupAction([&] { ++actions; });
    std::vector<std::int32_t> results;
    bar->OnClickShop(ShopType::Diamond, [&](std::int32_t r) { results.push_back(r); });
    ASSERT_EQ(shopOpened, std::vector<ShopType>{ShopType::Diamond});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(actions, 1);
    // A result of 0 still reaches the caller's callback but refreshes no badges.
    closeShop(0);
    EXPECT_TRUE(badgeRefreshes.empty());
    bar->buttonHeart->Click();
    ASSERT_EQ(shopOpened.back(), ShopType::Heart);
    // Any refresh here comes from this non-zero result. results keeps its single 0, because the
    // heart button opened the shop without the test's callback.
    closeShop(3);
    EXPECT_EQ(results, std::vector<std::int32_t>{0});
    ASSERT_EQ(badgeRefreshes.size(), 1u);
    EXPECT_EQ(badgeRefreshes[0], (std::vector<proto::NotificationType>{proto::NOTIFICATION_TYPE_MISSION,
                                                                       proto::NOTIFICATION_TYPE_MAILBOX,
                                                                       proto::NOTIFICATION_TYPE_SHOP}));
}

TEST_F(PropertyInfoBarTest, ShopClicksDuringADrawDoNothing) {
    MakeBar();
    Frame();
    // Both states block the click entirely: no sound is played and no shop is opened.
    for (ScoutState s : {ScoutState::Scout_Wait, ScoutState::Scout}) {
        scout = s;
        bar->OnClickShop(ShopType::Heart);
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(shopOpened.empty());
}

TEST_F(PropertyInfoBarTest, OptionButtonAlphaFollowsTheFlag) {
    MakeBar();
    auto* image = bar->btnOption->GetComponent<engine::Image>();
    // Uneven channels, so a change to anything but alpha would show; green is checked as the
    // sample.
    image->color = engine::Color(0.2f, 0.4f, 0.6f, 1.0f);
    bar->SetOptionButtonAlpha(false);
    EXPECT_FLOAT_EQ(image->color.a, 70.0f / 255.0f);
    EXPECT_FLOAT_EQ(image->color.g, 0.4f);
    bar->SetOptionButtonAlpha(true);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
}

TEST_F(PropertyInfoBarTest, ButtonsTurnedOffWhileTheServerIsDownComeBackOnConnect) {
    // Set before the bar is built, so the bar must read the current state on starting and not just
    // wait for a change.
    GameServerConnected().SetValue(false);
    MakeBar();
    Frame();
    EXPECT_FALSE(bar->buttonHeart->interactable);
    EXPECT_FALSE(bar->buttonMoney->interactable);
    EXPECT_FALSE(bar->buttonRuby->interactable);
    // The option button does not depend on the connection, unlike the heart, money and ruby
    // buttons.
    EXPECT_TRUE(bar->btnOption->interactable);
    GameServerConnected().SetValue(true);
    // Checked without running a frame: the buttons must react to the change of the flag itself.
    EXPECT_TRUE(bar->buttonHeart->interactable);
    EXPECT_TRUE(bar->buttonMoney->interactable);
    EXPECT_TRUE(bar->buttonRuby->interactable);
}

TEST_F(PropertyInfoBarTest, VersusHidesTheHeartButtonAndMailboxFollowsTheLocation) {
    // Chosen before the bar wakes; the ruby button stays, so versus mode removes the heart button
    // alone of the two.
    mode = proto::GAME_MODE_MULTI;
    MakeBar();
    Frame(2);
    EXPECT_FALSE(bar->buttonHeart->gameObject().activeSelf());
    EXPECT_TRUE(bar->buttonRuby->gameObject().activeSelf());

    // In this scene the location decides: SHOP disables the mailbox button and WORLD enables it,
    // each as soon as the value changes.
    scene = SCENE_TYPE::PuxsGameScene;
    info.Location().SetValue(proto::SHOP);
    EXPECT_FALSE(bar->btnMailBox->interactable);
    info.Location().SetValue(proto::WORLD);
    EXPECT_TRUE(bar->btnMailBox->interactable);
}

}  // namespace
}  // namespace tavor
