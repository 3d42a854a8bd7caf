/*
 * Drives the icon widgets without any sprite or colour resources: the sources hand back null, so
 * the looks checked here come from colours set on the widget itself. The fixture builds the object
 * tree by hand, wires it into the widget's public fields, and each cell test then feeds in an item
 * and reads the resulting images and text back. The character range checks need no engine and run
 * as a plain test. The last test reuses the fixture for its engine alone, playing pointer events
 * into a list scroller.
 */
#include "ui/widgets/icons/GameItemIcon.h"

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "ui/UiFixture.h"
#include "ui/widgets/icons/CharacterHelper.h"
#include "ui/widgets/icons/ImageSelector.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {
namespace {

using BG = GameItemIcon::EBackgroundType;

class GameItemIconTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The two casts give the lambdas the pointer types the setter expects; a bare nullptr
        // would make them return nullptr_t.
        UiResources::SetSources([] { return static_cast<SpriteResource*>(nullptr); },
                                [] { return static_cast<ColorResource*>(nullptr); });
        auto* go = engine().CreateObject("ItemIcon");
        icon = go->AddComponent<GameItemIcon>();
        // Normal and receive colours differ, so a test can tell the blue look (0, 0, 1) from the
        // green look (0, 1, 0).
        icon->colStateNormal = engine::Color(0, 0, 1);
        icon->colStateReceive = engine::Color(0, 1, 0);
        icon->imgBackground = engine().CreateObject("Bg", &go->transform())->AddComponent<engine::Image>();
        icon->imgIcon = engine().CreateObject("Icon", &go->transform())->AddComponent<engine::Image>();
        icon->imgCharacterBackground = engine().CreateObject("CharBg", &go->transform())->AddComponent<engine::Image>();
        icon->imgCharacterIcon = engine().CreateObject("CharIcon", &go->transform())->AddComponent<engine::Image>();
        auto* quantity = engine().CreateObject("Quantity", &go->transform());
        box = quantity->AddComponent<engine::RectTransform>();
        // A width of 10 matches no expected width, so a passing case proves the width was written.
        // The height of 40 has to survive.
        box->sizeDelta = {10, 40};
        icon->objQuantity = quantity;
        icon->txtQuantity = quantity->AddComponent<engine::Text>();
        icon->HeartTimeHolder = &engine().CreateObject("HeartTime", &go->transform())->transform();
    }
    void TearDown() override {
        // The sources are static and outlive the fixture, so they are reset here, before the base
        // takes the engine down.
        UiResources::SetSources(nullptr, nullptr);
        UiFixture::TearDown();
    }
    // The code is a plain int cast to the enum, which lets tests use numbers such as 11001 or 1058
    // directly.
    static proto::ItemData Item(int code, proto::ItemType type, int quantity) {
        proto::ItemData item;
        item.set_itemid(static_cast<proto::ItemCode>(code));
        item.set_itemtype(type);
        item.set_quantity(quantity);
        return item;
    }

    GameItemIcon* icon = nullptr;
    engine::RectTransform* box = nullptr;
};

TEST_F(GameItemIconTest, QuantityBoxWidthFollowsTheTextLength) {
    // Widths go by the number of characters, from 56 for one up to 177 for five. Six characters
    // have no width of their own and get 56 again.
    struct Case {
        const char* name;
        int quantity;
        const char* text;
        float width;
    } cases[] = {
        {"one", 7, "7", 56},          {"two", 42, "42", 87},       {"three", 100, "100", 117},
        {"four", 1000, "1000", 147},  {"five", 99999, "99999", 177}, {"six", 123456, "123456", 56},
    };
    // The same icon serves all cases, so "123456" has to bring the box back from the 177 left by
    // "99999".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = Item(11001, proto::ITEM_TYPE_GAME_ITEM, c.quantity);
        icon->SetItem(&item, BG::Blue);
        EXPECT_EQ(icon->txtQuantity->text, c.text);
        EXPECT_FLOAT_EQ(box->sizeDelta.x, c.width);
        EXPECT_FLOAT_EQ(box->sizeDelta.y, 40);
        EXPECT_TRUE(icon->objQuantity->activeSelf());
    }
}

TEST_F(GameItemIconTest, TimedHeartsShowOneAndCountHeartsTheirQuantity) {
    // Both items are hearts and only the code decides how the quantity is read: code 5 with 30
    // shows "1", code 0 with 3 shows "3".
    auto timed = Item(5, proto::ITEM_TYPE_HEART, 30);
    icon->SetItem(&timed, BG::Green);
    EXPECT_EQ(icon->txtQuantity->text, "1");
    EXPECT_EQ(icon->imgBackground->color, engine::Color(0, 1, 0));
    auto count = Item(0, proto::ITEM_TYPE_HEART, 3);
    icon->SetItem(&count, BG::Blue);
    EXPECT_EQ(icon->txtQuantity->text, "3");
    EXPECT_EQ(icon->imgBackground->color, engine::Color(0, 0, 1));
}

TEST_F(GameItemIconTest, BackgroundLooksAndEmptyCell) {
    auto item = Item(11001, proto::ITEM_TYPE_GAME_ITEM, 0);
    // With no background the object stays active and just its image is disabled, while the
    // character background is switched off as a whole object.
    icon->SetItem(&item, BG::None);
    EXPECT_TRUE(icon->imgBackground->gameObject().activeSelf());
    EXPECT_FALSE(icon->imgBackground->enabled());
    EXPECT_FALSE(icon->imgCharacterBackground->gameObject().activeSelf());
    EXPECT_TRUE(icon->imgIcon->enabled());

    // The extra child gives the empty cell something to remove. No frame runs before the count is
    // read, so the holder must be empty as soon as the call returns.
    engine().CreateObject("Label", icon->HeartTimeHolder.Get());
    // The cast picks the RewardData overload. A null reward clears icon, quantity and heart time,
    // yet the background colour is still applied.
    icon->SetItem(static_cast<const proto::RewardData*>(nullptr), BG::Blue);
    EXPECT_FALSE(icon->imgIcon->enabled());
    EXPECT_FALSE(icon->objQuantity->activeSelf());
    EXPECT_EQ(icon->HeartTimeHolder->childCount(), 0);
    EXPECT_EQ(icon->imgCharacterBackground->color, engine::Color(0, 0, 1));
}

TEST_F(GameItemIconTest, CharacterCellsKeepOnlyCharacterCodes) {
    // Code 12 lies in the main range 1 to 35, so the picture shows; 1058 is one past the sub range
    // 1000 to 1057, so the picture is disabled.
    auto doctor = Item(12, proto::ITEM_TYPE_CHARACTER, 1);
    icon->SetCharacterItem(&doctor, BG::Green);
    EXPECT_FALSE(icon->imgBackground->gameObject().activeSelf());
    EXPECT_TRUE(icon->imgCharacterBackground->gameObject().activeSelf());
    EXPECT_TRUE(icon->imgCharacterIcon->enabled());
    // Character cells always take the blue look's colour.
    EXPECT_EQ(icon->imgCharacterBackground->color, engine::Color(0, 0, 1));
    auto marker = Item(1058, proto::ITEM_TYPE_CHARACTER, 1);
    icon->SetCharacterItem(&marker, BG::Green);
    EXPECT_FALSE(icon->imgCharacterIcon->enabled());
}

TEST(CharacterHelperTest, MainAndSubRanges) {
    // The codes sit on both sides of each limit: 0 and 1, 35 and 36, 999 and 1000, 1057 and 1058.
    // No code belongs to both ranges.
    struct Case {
        int code;
        bool main, sub;
    } cases[] = {{0, false, false},    {1, true, false},     {35, true, false},   {36, false, false},
                 {999, false, false},  {1000, false, true},  {1057, false, true}, {1058, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(CharacterHelper::IsMainCharacter(c.code), c.main) << c.code;
        EXPECT_EQ(CharacterHelper::IsSubCharacter(c.code), c.sub) << c.code;
    }
}

TEST_F(GameItemIconTest, ImageSelectorIgnoresIndicesOutsideItsLists) {
    auto* go = engine().CreateObject("Frame");
    auto* image = go->AddComponent<engine::Image>();
    auto* selector = go->AddComponent<ImageSelector>();
    selector->colors = {engine::Color(1, 0, 0), engine::Color(0, 1, 0)};
    selector->SelectColor(1);
    EXPECT_EQ(image->color, engine::Color(0, 1, 0));
    // Two colours allow indices 0 and 1. The calls with 2, one past the end, and -1 must leave the
    // green chosen before.
    selector->SelectColor(2);
    selector->SelectColor(-1);
    EXPECT_EQ(image->color, engine::Color(0, 1, 0));
    selector->SelectSprite(0);  // no sprites listed
    EXPECT_FALSE(static_cast<bool>(image->sprite));
}

}  // namespace
}  // namespace tavor

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/events/PointerEventSource.h"
#include "engine/render/Camera.h"
#include "ui/widgets/EnhancedButtonListScroller.h"

namespace tavor {
namespace {

TEST_F(GameItemIconTest, ListDragsClickShortAndHandLongDragsOverOnce) {
    auto* camGo = engine().CreateObject("Cam");
    auto* camera = camGo->AddComponent<engine::Camera>();
    camera->orthographic = true;
    // The orthographic size is half the view height, so with the camera at y 640 the view spans y
    // 0 to 1280.
    camera->orthographicSize = 640;
    camGo->transform().localPosition = {360, 640, -100};
    auto* list = engine().CreateObject("List");
    auto* canvas = list->AddComponent<engine::Canvas>();
    canvas->worldCamera = camera;
    auto* scroller = list->AddComponent<EnhancedButtonListScroller>();
    scroller->canvas = canvas;
    // Lengths count from the press position: 4 is short enough for a click, while 60 passes the 50
    // that hands the row over.
    scroller->clickLength = 10;
    scroller->dragEventLength = 50;
    std::vector<engine::GameObject*> handed;
    scroller->RecvDragEvent([&](engine::GameObject* row) { handed.push_back(row); });
    auto* row = engine().CreateObject("Row", &list->transform());
    auto* button = row->AddComponent<engine::Button>();
    int clicks = 0;
    auto sub = button->onClick.Subscribe([&] { ++clicks; });
    Frame();
    // The test adds no event source itself, so it looks one up after the first frame and stops
    // here if there is none.
    auto* source = list->GetComponent<engine::PointerEventSource>();
    ASSERT_NE(source, nullptr);

    engine::PointerEventData e;
    e.pressPosition = {100, 100};
    e.position = {104, 100};
    e.pointerPress = row;
    // The pointer moves from x 100 to 104, which stays under the click length of 10, so ending the
    // drag clicks the row's button.
    source->OnBeginDrag(e);
    source->OnDrag(e);
    source->OnEndDrag(e);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(handed.empty());

    source->OnBeginDrag(e);
    // The distances from the press are 20, 60 and 120. Two samples lie beyond 50, but the row may
    // be handed over once, and the drag's end must not add a click.
    for (float x : {120.0f, 160.0f, 220.0f}) {
        e.position = {x, 100};
        source->OnDrag(e);
    }
    source->OnEndDrag(e);
    EXPECT_EQ(handed, std::vector<engine::GameObject*>{row});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(scroller->isDrag);
}

}  // namespace
}  // namespace tavor
