// The counting events' lobby icons over the registry: the bar, the dot of a
// step waiting to be taken, the clear tag, and the popup a tap opens, after
// whose close the dot and tag are read again.
#include "events/icons/MenuIconCounting.h"

#include <ostream>

#include "CountingEventFixture.h"
#include "events/icons/EventMenuIcons.h"

namespace tavor::test {
namespace {

class MenuIconCountingTest : public CountingEventFixture {
protected:
    // The object stays inactive while its parts are wired, so that nothing the icon does on
    // activation meets an unset field. The bar is preset to 0.25, a value the progress in neither
    // icon test would give, so a bar the icon left alone can be told from one it filled.
    template <class Icon>
    Icon* MakeIcon() {
        engine::GameObject* go = Eng().CreateObject("Icon");
        go->SetActive(false);
        go->AddComponent<engine::RectTransform>();
        auto* icon = go->AddComponent<Icon>();
        icon->_menuButton = ButtonOf(*go, "Button");
        icon->_progressBar = Child(*go, "Bar")->AddComponent<engine::Slider>();
        icon->_redDot = Child(*go, "Dot");
        icon->_clearTag = Child(*go, "Clear");
        icon->_progressBar->SetValue(0.25f);
        go->SetActive(true);
        return icon;
    }
};

// The list holds event 7 as VirusRemoval while the icon belongs to CollectStars, so a progress of
// 30 out of 30 must not reach it. The expected 0.25 is the preset from MakeIcon.
TEST_F(MenuIconCountingTest, WithoutItsEventTheIconKeepsItsBarAndItsTapDoesNothing) {
    List(7, {10, 30}, "VirusRemoval");
    Progress(7, 30);
    auto* icon = MakeIcon<MenuIconCollectStars>();
    EXPECT_FLOAT_EQ(icon->_progressBar->value(), 0.25f);
    EXPECT_TRUE(icon->_progressBar->gameObject().activeSelf());
    EXPECT_FALSE(icon->_redDot->activeSelf());
    EXPECT_FALSE(icon->_clearTag->activeSelf());
    // Click reports true, so the button itself takes the tap. The five steps give a popup time to
    // appear if one had been opened.
    EXPECT_TRUE(icon->_menuButton->Click());
    Step(5);
    EXPECT_EQ(stack->GetActivePopup<PopupEventCollectStars>(), nullptr);
}

// Progress 30 against the last step 50 gives 0.6. Step 10 is taken and step 30 is reached but not
// taken, which lights the dot. The map has just these two entries, so taking step 30 completes it
// although step 50 is still out of reach.
TEST_F(MenuIconCountingTest, ATakenStepHidesTheDotWhenThePopupClosesAndAFullMapShowsTheClearTag) {
    List(7, {10, 30, 50});
    Progress(7, 30, {{10, true}, {30, false}});
    auto* icon = MakeIcon<MenuIconCollectStars>();
    EXPECT_FLOAT_EQ(icon->_progressBar->value(), 0.6f);
    EXPECT_TRUE(icon->_redDot->activeSelf());
    EXPECT_FALSE(icon->_clearTag->activeSelf());

    EXPECT_TRUE(icon->_menuButton->Click());
    PopupEventCollectStars* popup = nullptr;
    // The popup comes up some frames after the tap, so poll for at most 20 frames. If it does not
    // arrive, the assertion below ends the test before the pointer is used.
    for (int i = 0; i < 20 && popup == nullptr; ++i) {
        Step();
        popup = stack->GetActivePopup<PopupEventCollectStars>();
    }
    ASSERT_NE(popup, nullptr);
    // Lets the gauge finish first: a row turns from N to C when the gauge passes it, and a claim
    // on a row still at N would send nothing.
    Step(50);
    ASSERT_EQ(States(*popup), "RCN");
    EXPECT_TRUE(popup->_rewards[1]->_requestRewardButton->Click());
    ASSERT_TRUE(server.AnswerNextWith(FakeGameServer::Reply::Raw({0x08, 0x07, 0x10, 0x1E})));
    // Stars (2): the step's reward (2), then the event done (0) at 50, flushed.
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"in-game 2 2 7 30", "in-game 2 0 7 50", "flush"}));
    closeRewardPopup();
    EXPECT_TRUE(icon->_redDot->activeSelf()) << "read again only when the popup closes";
    popup->exitButton->Click();
    for (int i = 0; i < 20 && stack->GetActivePopup<PopupEventCollectStars>() != nullptr; ++i) Step();
    ASSERT_EQ(stack->GetActivePopup<PopupEventCollectStars>(), nullptr);
    Step(3);  // the close callback follows the close
    EXPECT_FALSE(icon->_redDot->activeSelf());
    EXPECT_TRUE(icon->_clearTag->activeSelf()) << "every entry of the map is taken";
    EXPECT_FALSE(icon->_progressBar->gameObject().activeSelf());
}

TEST_F(MenuIconCountingTest, TheLobbyPlacesAnIconPerOpenEventWithATemplate) {
    const std::string folder(PopupManager::BuiltInPopupFolder);
    Eng().resources().RegisterTemplate(EventMenuIconTemplate("CollectStars"), [](engine::Transform* p) {
        engine::GameObject* go = engine::GameObject::Create("MenuIcon_CollectStars", p);
        // The template is handed out inactive, so the activeSelf check further down proves that
        // the refresh turned the icon on.
        go->SetActive(false);
        go->AddComponent<MenuIconCollectStars>();
        return go;
    });
    engine::GameObject* holder = Eng().CreateObject("PlaceHolder");
    // An icon placed from its own asset (the event stage's) is left alone.
    engine::GameObject* other = engine::GameObject::Create("MenuIcon_EventStage(Clone)", &holder->transform());
    proto::OnGoingEventSig sig;
    *sig.add_eventinfos() = Info(7, "CollectStars", R"({"Rewards": {"10": []}})");
    *sig.add_eventinfos() = Info(8, "FreeContinue");
    server.Push(sig);
    RefreshEventMenuIcons(holder->transform(), Eng().resources(), clock.now);
    // Two children are the icon that was there before plus one for CollectStars. FreeContinue is
    // in the list too, but no template is registered for it here, so it adds nothing.
    ASSERT_EQ(holder->transform().childCount(), 2);
    engine::GameObject& icon = holder->transform().children()[1]->gameObject();
    EXPECT_EQ(icon.name(), "MenuIcon_CollectStars");
    EXPECT_TRUE(icon.activeSelf());
    clock.now = ServerTimeFromEpochMilliseconds(kStart + 2 * kDay);  // closed
    // Past the close the refresh hides the icon instead of removing it, so the count stays at 2
    // and the reference taken above can still be read.
    RefreshEventMenuIcons(holder->transform(), Eng().resources(), clock.now);
    EXPECT_EQ(holder->transform().childCount(), 2) << "the same instance";
    EXPECT_FALSE(icon.activeSelf());
    EXPECT_TRUE(other->activeSelf());
}

// One reward and the label it must give. The name also becomes part of the generated test's name,
// so it has to be unique and made of letters and digits.
struct ItemCase {
    const char* name;
    proto::ItemType type;
    std::int32_t id;
    std::int32_t amount;
    const char* shown;
    friend void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }
};

class EventRewardItemInfoTest : public CountingEventFixture, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(EventRewardItemInfoTest, TheQuantityOfATimedHeartIsOne) {
    engine::GameObject* parent = Eng().CreateObject("Row");
    EventRewardItemInfo* info = MakeItemInfo(*parent, 2);
    PuxEventRewardItem item;
    item.ItemType = GetParam().type;
    item.ItemId = static_cast<proto::ItemCode>(GetParam().id);
    item.Amount = GetParam().amount;
    info->SetReward(item);
    for (const auto& label : info->_quantityTexts) EXPECT_EQ(label->text, GetParam().shown);
    proto::ItemData data;
    data.set_itemtype(GetParam().type);
    data.set_itemid(static_cast<proto::ItemCode>(GetParam().id));
    data.set_quantity(GetParam().amount);
    // Emptied so that the check below sees what the second SetReward overload writes and not the
    // text left by the first.
    info->_quantityTexts[0]->text.clear();
    info->SetReward(data);
    EXPECT_EQ(info->_quantityTexts[0]->text, GetParam().shown);
}

// The two heart cases differ in item id: id 0 shows its amount, 3 as x3, while id 1 carries 3600
// and still shows x1.
INSTANTIATE_TEST_SUITE_P(Items, EventRewardItemInfoTest,
                         ::testing::Values(ItemCase{"CountHeart", proto::ITEM_TYPE_HEART, 0, 3, "x3"},
                                           ItemCase{"TimedHeart", proto::ITEM_TYPE_HEART, 1, 3600, "x1"},
                                           ItemCase{"Coins", proto::ITEM_TYPE_COIN, 0, 300, "x300"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavor::test
