/*
 * Builds a menu icon by hand and checks what it shows for given star records and what its button
 * sets off. SetUp registers a gauge prototype with the loader, MakeIcon wires an icon to the
 * fixture's services, and ProcessInit then loads the background and gauge under it. Records go in
 * before MakeIcon, since the tags and characters are read right after it without a frame. The
 * button tests follow a tap through the tutorial conditions, the first-enter flag, the popup and
 * its music.
 */
#include "events/stage/MenuIconEventStage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "events/stage/EventStageFixture.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;

class MenuIconEventStageTest : public EventStageFixture {
protected:
    // The base set-up runs first because the engine and loader used below come from the fixture.
    // The gauge has to be registered before a test runs ProcessInit, which loads it.
    void SetUp() override {
        EventStageFixture::SetUp();
        engine::GameObject& gauge = engine().resources().CreateDetachedPrototype(MenuIconEventStage::kGaugeAsset);
        auto* view = gauge.AddComponent<MenuIconEventStageGauge>();
        // The order matters: the sprite is picked by round, so Gauge_3 at index 2 belongs to round
        // three.
        for (const char* colour : {"Gauge_1", "Gauge_2", "Gauge_3"})
            view->_gaugeColors.push_back(engine::Sprite::Create(colour));
        view->_gauge = engine::GameObject::Create("Slider", &gauge.transform())->AddComponent<engine::Slider>();
        view->_foreground = engine::GameObject::Create("Fill", &gauge.transform())->AddComponent<engine::Image>();
        loader.Register("popup.bundle", MenuIconEventStage::kGaugeAsset, TemplateAsset(&gauge));
    }
    MenuIconEventStage* MakeIcon() {
        engine::GameObject* object = engine::GameObject::Create("MenuIcon_EventStage");
        // The object stays inactive until its fields and services are set, so that work done on
        // activation finds them in place.
        object->SetActive(false);
        auto* icon = object->AddComponent<MenuIconEventStage>();
        auto child = [object](const char* name) { return engine::GameObject::Create(name, &object->transform()); };
        icon->_menuButton = child("Button")->AddComponent<engine::Button>();
        icon->_normalTag = child("Normal");
        icon->_clearTag = child("Clear");
        icon->_backgroundParent = child("Background");
        icon->_gaugeParent = child("Gauge");
        for (const char* name : {"Character0", "Character1", "Character2"}) icon->_characters.push_back(child(name));
        icon->SetServices(services);
        object->SetActive(true);
        return icon;
    }
    static engine::Task Track(engine::Task task, bool& done) {
        co_await task;
        done = true;
    }
};

// The icon's expected look for one set of records. character is the index of the single active
// character; cleared picks one of the two tags, which exclude each other.
struct IconRow {
    const char* name;
    std::map<std::string, int> records;
    const char* background;
    const char* colour;
    float progress;
    bool cleared;
    int character;
    friend void PrintTo(const IconRow& row, std::ostream* os) { *os << row.name; }
};

class MenuIconEventStageRowsTest : public MenuIconEventStageTest, public ::testing::WithParamInterface<IconRow> {};

TEST_P(MenuIconEventStageRowsTest, ShowsTheRoundGaugeTagAndCharacter) {
    const IconRow& row = GetParam();
    Records(row.records);
    MenuIconEventStage* icon = MakeIcon();
    EXPECT_EQ(Shown(icon->_clearTag), row.cleared);
    EXPECT_EQ(Shown(icon->_normalTag), !row.cleared);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(icon->_characters[static_cast<std::size_t>(i)]), i == row.character);
    bool done = false;
    icon->StartTask(Track(icon->ProcessInit(), done));
    for (int i = 0; i < 10 && !done; ++i) Frame();
    ASSERT_TRUE(done);
    EXPECT_EQ(Loads()[0], row.background);
    ASSERT_EQ(icon->_gaugeParent->transform().childCount(), 1);
    auto* gauge = icon->_gaugeParent->transform().GetChild(0)->gameObject().GetComponent<MenuIconEventStageGauge>();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->_foreground->sprite.name(), row.colour);
    EXPECT_FLOAT_EQ(gauge->_gauge->value(), row.progress);
    EXPECT_EQ(icon->_backgroundParent->transform().childCount(), 1);
}

// In the first row two of round 1's five stages have a record, and the one with -1 counts too: 2 /
// 5 = 0.4. With rounds 1 and 2 done the gauge starts again at 0 in round 3's colour. Completing
// everything fills it to 1 and swaps the background, the tag and the character.
INSTANTIATE_TEST_SUITE_P(
    Progress, MenuIconEventStageRowsTest,
    ::testing::Values(
        IconRow{"TwoOfFiveInRoundOne", {{"5-1-1", 1}, {"5-1-2", -1}}, "MenuIconPollution", "Gauge_1", 0.4f, false, 0},
        IconRow{"RoundThreeOpen", Merge(RoundDone(1, 1), RoundDone(2, 3)), "MenuIconPollution", "Gauge_3", 0.0f, false,
                1},
        IconRow{"AllComplete", Merge(Merge(RoundDone(1, 1), RoundDone(2, 3)), RoundDone(3, 3)), "MenuIconClean",
                "Gauge_3", 1.0f, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuIconEventStageTest, TheFirstTapPerEventAndAccountTellsTheTutorialsAndEveryTapOpensThePopup) {
    Records({});
    MenuIconEventStage* icon = MakeIcon();
    const std::string key = "[EventStageFirstEnter] EventId: 3, BaaSUserId: baas-1";
    EXPECT_FALSE(AdvancedPlayerPrefs::GetBool(key));
    icon->_menuButton->Click();
    EXPECT_THAT(conditions, ElementsAre(MenuIconEventStage::EventStageEnter));
    EXPECT_THAT(needConditions, ElementsAre(MenuIconEventStage::FirstEnterEventStage));
    EXPECT_TRUE(AdvancedPlayerPrefs::GetBool(key));
    // The popup opens a frame later, so that a tutorial can act first.
    EXPECT_EQ(Active<PopupEventEventStage>(), nullptr);
    Frame(2);
    PopupEventEventStage* popup = Active<PopupEventEventStage>();
    ASSERT_NE(popup, nullptr);
    FinishOpening();
    popup->exitButton->Click();
    Frame();
    EXPECT_THAT(bgms, ElementsAre("SOUND_EVENT_STAGE.Event_Stage_BGM", "SOUND_LOBBY.BGM"));

    icon->_menuButton->Click();
    Frame(2);
    // The flag is set by now, so the second tap adds no first-enter condition.
    EXPECT_EQ(needConditions.size(), 1u);
    EXPECT_EQ(conditions.size(), 3u);  // the second enter, and the exit's restore
    ASSERT_NE(Active<PopupEventEventStage>(), nullptr);
    Active<PopupEventEventStage>()->Close(POPUP_RESULT_ID::OK);
    Frame();

    // Another event is new again.
    ListEvent(kStart + kDay, 4);
    Records({}, 4);
    // The same icon is tapped without being rebuilt, so it has to look up the current event at the
    // tap. The key now holds event 4, whose flag is not set yet.
    icon->_menuButton->Click();
    EXPECT_EQ(needConditions.size(), 2u);
    EXPECT_TRUE(AdvancedPlayerPrefs::GetBool("[EventStageFirstEnter] EventId: 4, BaaSUserId: baas-1"));
}

TEST_F(MenuIconEventStageTest, ThePopupClosedOverAnotherSceneLeavesTheLobbyMusicOff) {
    Records({});
    MenuIconEventStage* icon = MakeIcon();
    icon->_menuButton->Click();
    Frame(2);
    PopupEventEventStage* popup = Active<PopupEventEventStage>();
    ASSERT_NE(popup, nullptr);
    FinishOpening();
    // The scene must change before the close: with BuddyPopup current at that point, the lobby
    // music is not started again.
    scenes.current = SCENE_TYPE::BuddyPopup;
    popup->Close(POPUP_RESULT_ID::OK);
    Frame();
    EXPECT_THAT(bgms, ElementsAre("SOUND_EVENT_STAGE.Event_Stage_BGM"));
}

TEST_F(MenuIconEventStageTest, WithoutAContextTheIconKeepsItsLayoutAndItsButtonDoesNothing) {
    proto::OnGoingEventSig none;
    // An empty event list takes the context away, so a tap does nothing and ProcessInit ends at
    // once without a load.
    registry.OnReceiveEventList(none);
    MenuIconEventStage* icon = MakeIcon();
    icon->_normalTag->SetActive(true);
    icon->_menuButton->Click();
    Frame(2);
    EXPECT_TRUE(conditions.empty());
    EXPECT_EQ(Active<PopupEventEventStage>(), nullptr);
    bool done = false;
    icon->StartTask(Track(icon->ProcessInit(), done));
    EXPECT_TRUE(done);
    EXPECT_TRUE(Loads().empty());
}

}  // namespace
}  // namespace tavor::test
