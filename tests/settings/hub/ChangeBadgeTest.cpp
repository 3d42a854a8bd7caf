// The badge page over a player's badge store: the worn badge's header, the
// empty state, and the update after the detail popup closed (only when the
// worn badge changed, the list keeping its place).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/player/BadgeData.h"
#include "characters/badges/BadgePopups.h"
#include "characters/badges/BadgeServices.h"
#include "engine/GameObject.h"
#include "settings/hub/PopupSettingChangeBadge.h"
#include "settings/hub/SettingHubServices.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

// Takes plain integers and casts them, so a test can count upwards from a first badge type.
proto::UserBadgeData Badge(std::int32_t type, std::int32_t grade, bool worn) {
    proto::UserBadgeData b;
    b.set_badgetype(static_cast<proto::BadgeType>(type));
    b.set_badgegradetype(static_cast<proto::BadgeGradeType>(grade));
    b.set_isequip(worn);
    return b;
}

class ChangeBadgeTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        store.Init();
        row.set_badgedescription("World_Clear");
        row.set_conditionvalue(1200);
        // The key is the group name joined to the row's description, and {0} takes the row's
        // condition value.
        texts.table["Badge_GainRoot.World_Clear"] = "World_Clear {0}";
        SettingHubServices::Set(
            SettingHubServices{.sounds = sounds, .indicator = indicator, .texts = texts, .player = NoPlayerData(),
                               .boxes = NoBoxes(), .account = NoAccount(), .tutorials = NoTutorials()});
        // The badge popups get silent sounds and a silent indicator, so what the recorders count
        // comes through the hub services alone.
        BadgeServices b{.sounds = NoSounds(), .indicator = NoBusyIndicator(), .texts = texts, .boxes = NoBoxes()};
        // Hands out the live store, so a badge added while a popup is open is seen at the next
        // read.
        b.badges = [this] { return &store; };
        // Only BADGE_TYPE_WORLD_1 has a row, whatever its grade; the other types get null, so the
        // page must also cope with a worn badge that has no row.
        b.badgeRow = [this](std::int32_t type, std::int32_t) {
            return type == proto::BADGE_TYPE_WORLD_1 ? &row : nullptr;
        };
        BadgeServices::Set(std::move(b));
        RegisterPopup<PopupBadgeDetailWrapper>();
        RegisterPopup<PopupSettingChangeBadge>({"exit"}, [](PopupSettingChangeBadge& p) {
            engine::Transform& root = p.gameObject().transform();
            auto child = [&root](const char* name) { return engine::GameObject::Create(name, &root); };
            p.objEmpty = child("Empty");
            p.objBadge = child("Badge");
            p.objNormal = child("Normal");
            p.objGold = child("Gold");
            p.objPlatinum = child("Platinum");
            p.txtGrade = child("Grade")->AddComponent<engine::Text>();
            p.txtGainRoot = child("GainRoot")->AddComponent<engine::Text>();
            p.btnUnequip = child("Unequip")->AddComponent<engine::Button>();
            engine::GameObject* listObj = child("List");
            auto* list = listObj->AddComponent<BadgeListScrollerController>();
            list->scroller = engine::GameObject::Create("Scroller", &listObj->transform())->AddComponent<RecyclingList>();
            // With a viewport one row high a short list can already scroll, which the check on the
            // list's place needs.
            list->scroller->viewportSize = BadgeListScrollerController::kRowHeight;
            p.listController = list;
        });
    }
    void TearDown() override {
        BadgeServices::Clear();
        SettingHubServices::Clear();
        PopupFixture::TearDown();
    }
    PopupSettingChangeBadge* OpenSettled() {
        auto* page = OpenAndShow<PopupSettingChangeBadge>();
        Frame(4);  // past the 0.2 s settle
        return page;
    }
    // Which grade decorations are shown: normal, gold, platinum.
    static std::vector<bool> Decorations(const PopupSettingChangeBadge& p) {
        return {p.objNormal->activeSelf(), p.objGold->activeSelf(), p.objPlatinum->activeSelf()};
    }

    BadgeData store;
    proto::BadgeBaseData row;
    RecordingBusyIndicator indicator;
    RecordingSounds sounds;
    RecordingTexts texts;
};

TEST_F(ChangeBadgeTest, NoBadgeWornShowsTheEmptyStateAndTheUnequipButtonDoesNothing) {
    // The badge is owned but not worn: the empty state depends on wearing one, not on having one.
    store.AddBadge(Badge(proto::BADGE_TYPE_WORLD_1, proto::BADGE_GRADE_TYPE_GOLD, false));
    auto* page = OpenSettled();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->objEmpty->activeSelf());
    EXPECT_FALSE(page->objBadge->activeSelf());
    EXPECT_EQ(Decorations(*page), (std::vector<bool>{false, false, false}));
    // The busy indicator was shown once for the opening and is hidden again by the time the page
    // has settled.
    EXPECT_EQ(indicator.shows.size(), 1u);
    EXPECT_FALSE(indicator.shown);

    page->btnUnequip->Click();
    Frame();
    // The click sound proves that the handler ran, so the missing detail popup is its decision and
    // not a dead button.
    EXPECT_EQ(sounds.Keys(), std::vector<std::string>{"SOUND_COMMON.Click_1"});
    EXPECT_EQ(Active<PopupBadgeDetailWrapper>(), nullptr);
}

TEST_F(ChangeBadgeTest, TheWornGradeSetsTextColourDecorationAndGainText) {
    struct Case {
        proto::BadgeGradeType grade;
        const char* text;
        std::vector<bool> decorations;
    };
    const Case cases[] = {
        {proto::BADGE_GRADE_TYPE_NORMAL, "Normal", {true, false, false}},
        {proto::BADGE_GRADE_TYPE_GOLD, "Gold", {false, true, false}},
        {proto::BADGE_GRADE_TYPE_PLATINUM, "Platinum", {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each round begins with a newly initialised store, so the badge of the round before
        // cannot count as the worn one.
        store.Init();
        store.AddBadge(Badge(proto::BADGE_TYPE_WORLD_1, c.grade, true));
        auto* page = OpenSettled();
        ASSERT_NE(page, nullptr);
        EXPECT_NE(page->txtGrade->text.find(c.text), std::string::npos);
        // The expected colour is read from the page's own fields, so changing a colour there does
        // not break the test.
        const engine::Color want = c.grade == proto::BADGE_GRADE_TYPE_PLATINUM ? page->platinumCol
                                   : c.grade == proto::BADGE_GRADE_TYPE_GOLD   ? page->goldCol
                                                                               : page->normalCol;
        EXPECT_EQ(page->txtGrade->color.r, want.r);
        EXPECT_EQ(page->txtGrade->color.b, want.b);
        EXPECT_EQ(Decorations(*page), c.decorations);
        // The condition value 1200 goes into "World_Clear {0}" with a thousands separator, giving
        // "World_Clear 1,200".
        EXPECT_EQ(page->txtGainRoot->text, "World_Clear 1,200");
        EXPECT_TRUE(page->objBadge->activeSelf());
        EXPECT_FALSE(page->objEmpty->activeSelf());
        // Closed here so that the next round opens a page that reads the new badge from the start.
        page->Close(POPUP_RESULT_ID::EXIT);
        Frame();
    }
}

TEST_F(ChangeBadgeTest, ClosingTheDetailUpdatesOnlyWhenTheWornBadgeChangedAndKeepsTheListPlace) {
    // Nine badges of consecutive types, of which only the first is worn.
    for (int i = 0; i < 9; ++i) {
        store.AddBadge(Badge(proto::BADGE_TYPE_WORLD_1 + i, proto::BADGE_GRADE_TYPE_NORMAL, i == 0));
    }
    auto* page = OpenSettled();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->LastEquippedBadgeType(), proto::BADGE_TYPE_WORLD_1);
    // One row down, because at position zero a list that jumped back to the top would look the
    // same as one that kept its place.
    page->listController->scroller->SetScrollPosition(BadgeListScrollerController::kRowHeight);

    // A detail closed without a change leaves the header as it stands.
    page->txtGrade->text = "untouched";
    page->OnClickUnequipBadge();
    Frame(3);  // the detail opens and closes
    EXPECT_EQ(page->txtGrade->text, "untouched");
    // Still the one show from the opening, so a close without a change does not start an update
    // either.
    EXPECT_EQ(indicator.shows.size(), 1u);

    // Wearing another badge while the detail is open.
    page->OpenBadgeDetail(proto::BADGE_TYPE_WORLD_3);
    ASSERT_NE(Active<PopupBadgeDetailWrapper>(), nullptr);
    // The store changes behind the open detail and nobody tells the page. It finds out when the
    // detail closes, by comparing the badge worn now with the last one it showed. The first badge
    // is not taken off by hand, yet WORLD_3 is the one the page then reads as worn.
    store.AddBadge(Badge(proto::BADGE_TYPE_WORLD_3, proto::BADGE_GRADE_TYPE_PLATINUM, true));
    Frame(3);
    EXPECT_EQ(page->LastEquippedBadgeType(), proto::BADGE_TYPE_WORLD_3);
    EXPECT_NE(page->txtGrade->text.find("Platinum"), std::string::npos);
    EXPECT_EQ(Decorations(*page), (std::vector<bool>{false, false, true}));
    // The update reloads the page's content but must leave the player at the same row.
    EXPECT_EQ(page->listController->scroller->ScrollPosition(), BadgeListScrollerController::kRowHeight);
    // One show for the opening and one for this update; the unchanged close added none.
    EXPECT_EQ(indicator.shows.size(), 2u);
    // The indicator outlasts the update for a moment, so more frames run before it is expected to
    // be hidden.
    Frame(3);
    EXPECT_FALSE(indicator.shown);
}

}  // namespace
}  // namespace tavor::test
