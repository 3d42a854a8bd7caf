/*
 * Tests for sorting orders, red dot widgets and the hook that reports changes to an object's
 * children. The fixture supplies a fake text service with two languages, so the balloon tests can
 * tell from a label which language was looked up. The badge test connects a real badge store to a
 * fake server and feeds it counts through answered requests. Text service and badge source are set
 * from outside the widgets, and TearDown clears both before the base fixture goes down.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/stores/GlobalNotificationBadge.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/render/SpriteRenderer.h"
#include "support/FakeGameServer.h"
#include "assets/text/FakeTextService.h"
#include "ui/UiFixture.h"
#include "ui/widgets/RecvChildrenChangedEvent.h"
#include "ui/widgets/Reddot.h"
#include "ui/widgets/render/RenderingOrderHelper.h"
#include "ui/widgets/render/TextEffects.h"

namespace tavor {
namespace {

using Tag = ReddotBase::TAG_TYPE;

class SortingAndDotsTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        text->SetLanguage(MS_LANG_TYPE(0));
        for (const char* label : {"Reddot_Sale", "Reddot_Event", "Reddot_Bonus"}) {
            for (int lang : {0, 1}) {
                // Language 1 has the same label with an exclamation mark, so "Reddot_Sale!" proves
                // a fresh lookup after the change.
                text->AddText(MS_LANG_TYPE(lang), std::string("Base_Common/") + label,
                              std::string(label) + (lang ? "!" : ""));
            }
        }
        SetTextService(text);
    }
    void TearDown() override {
        SetTextService(nullptr);
        // The source captures a store that is local to one test, so it must not be left for the
        // next one.
        ReddotNormal::SetBadgeStoreSource(nullptr);
        UiFixture::TearDown();
    }
    std::shared_ptr<test::FakeTextService> text = std::make_shared<test::FakeTextService>();
};

TEST_F(SortingAndDotsTest, SetSortingOrderMovesTheTreeKeepingOffsets) {
    auto* root = engine().CreateObject("Popup");
    auto* rootCanvas = root->AddComponent<engine::Canvas>();
    rootCanvas->sortingOrder = 5;
    auto* child = engine().CreateObject("Child", &root->transform());
    auto* childCanvas = child->AddComponent<engine::Canvas>();
    childCanvas->sortingOrder = 7;
    auto* hidden = engine().CreateObject("Hidden", &child->transform());
    hidden->SetActive(false);
    auto* renderer = hidden->AddComponent<engine::SpriteRenderer>();
    renderer->sortingOrder = 1;

    // The root goes from 5 to 30, and the difference of 25 is added below it: 7 becomes 32 and 1
    // becomes 26. The renderer moves although its object is inactive.
    RenderingOrderHelper::SetSortingOrder(root, 30);
    EXPECT_EQ(rootCanvas->sortingOrder, 30);
    EXPECT_TRUE(rootCanvas->overrideSorting);
    EXPECT_EQ(childCanvas->sortingOrder, 32);
    EXPECT_TRUE(childCanvas->overrideSorting);
    EXPECT_EQ(renderer->sortingOrder, 26);

    // A relative shift touches the given object and its descendants only, so the root stays at 30.
    RenderingOrderHelper::AdjustSortingOrder(child, -20);
    EXPECT_EQ(childCanvas->sortingOrder, 12);
    EXPECT_EQ(renderer->sortingOrder, 6);
    EXPECT_EQ(rootCanvas->sortingOrder, 30);
}

struct Balloon {
    ReddotBalloon* dot;
    engine::GameObject* balloon;
    engine::GameObject* free;
    engine::Image* bg;
    engine::Text* text;
    Shadow* shadow;
    Outline* outline;
};

// Returns the balloon inactive, so a test can check whether SetTag shows it. Each colour list has
// four different entries, which lets a check tell the chosen index from the colour.
Balloon MakeBalloon(engine::Engine& e) {
    auto* go = e.CreateObject("Balloon");
    go->SetActive(false);
    Balloon b{};
    b.dot = go->AddComponent<ReddotBalloon>();
    b.balloon = e.CreateObject("Tag", &go->transform());
    b.free = e.CreateObject("Free", &go->transform());
    b.bg = b.balloon->AddComponent<engine::Image>();
    b.text = b.balloon->AddComponent<engine::Text>();
    b.text->fontSize = 22;
    b.shadow = b.balloon->AddComponent<Shadow>();
    b.outline = b.balloon->AddComponent<Outline>();
    b.dot->objBalloon = b.balloon;
    b.dot->objFree = b.free;
    b.dot->tagBG = b.bg;
    b.dot->tagText = b.text;
    b.dot->tagColors = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    b.dot->shadowColors = {{0.1f, 0, 0}, {0.2f, 0, 0}, {0.3f, 0, 0}, {0.4f, 0, 0}};
    b.dot->outlineColors = {{0, 0.1f, 0}, {0, 0.2f, 0}, {0, 0.3f, 0}, {0, 0.4f, 0}};
    return b;
}

TEST_F(SortingAndDotsTest, BalloonTagsColourAndLabelTheBalloon) {
    Balloon b = MakeBalloon(engine());
    // Event takes the second entry of all three colour lists. The label lookup carries the font
    // size of the text component, hence the 22 at the end of the recorded key.
    b.dot->SetTag(Tag::Event);
    EXPECT_TRUE(b.dot->gameObject().activeSelf());
    EXPECT_TRUE(b.balloon->activeSelf());
    EXPECT_FALSE(b.free->activeSelf());
    EXPECT_EQ(b.bg->color, engine::Color(0, 1, 0));
    EXPECT_EQ(b.shadow->effectColor, engine::Color(0.2f, 0, 0));
    EXPECT_EQ(b.outline->effectColor, engine::Color(0, 0.2f, 0));
    EXPECT_EQ(b.text->text, "Reddot_Event");
    EXPECT_EQ(text->lookups.back(), "Base_Common/Reddot_Event@22");
}

TEST_F(SortingAndDotsTest, FreeKeepsTheOldTagWhoseTextFollowsLanguageChanges) {
    Balloon b = MakeBalloon(engine());
    b.dot->gameObject().SetActive(true);
    Frame();  // started: listens for language changes
    b.dot->SetTag(Tag::Sale);
    // Free swaps the visible object but is not stored as the tag. The hidden balloon keeps Sale,
    // and its text is still translated when the language changes.
    b.dot->SetTag(Tag::Free);
    EXPECT_FALSE(b.balloon->activeSelf());
    EXPECT_TRUE(b.free->activeSelf());
    EXPECT_EQ(b.dot->tag(), Tag::Sale);
    text->SetLanguage(MS_LANG_TYPE(1));
    EXPECT_EQ(b.text->text, "Reddot_Sale!");

    // The listener has to go with the component, or the text service would call into a destroyed
    // object on the next language change.
    engine().Destroy(&b.dot->gameObject());
    Frame();
    EXPECT_EQ(text->ListenerCount(), 0u);
}

TEST_F(SortingAndDotsTest, BalloonWithoutTagAndTagDotLeaveTheirText) {
    Balloon b = MakeBalloon(engine());
    b.text->text = "template";
    // With no tag set there is no label to look up, so a language change must leave the text from
    // the template alone.
    b.dot->gameObject().SetActive(true);
    Frame();
    text->SetLanguage(MS_LANG_TYPE(1));
    EXPECT_EQ(b.text->text, "template");

    auto* go = engine().CreateObject("TagDot");
    auto* tagDot = go->AddComponent<ReddotTag>();
    auto* label = go->AddComponent<engine::Text>();
    label->text = "SALE";
    tagDot->tagText = label;
    tagDot->SetTag(Tag::Sale);
    EXPECT_EQ(label->text, "SALE");
}

TEST_F(SortingAndDotsTest, BadgeDotFollowsTheCountEvenWhileHidden) {
    test::FakeGameServer server;
    GlobalNotificationBadge store(server, {});
    ReddotNormal::SetBadgeStoreSource([&store] { return &store; });
    auto* go = engine().CreateObject("Dot");
    auto* dot = go->AddComponent<ReddotNormal>();
    dot->targetNotification = proto::NOTIFICATION_TYPE_MAILBOX;
    auto* untracked = engine().CreateObject("Untracked")->AddComponent<ReddotNormal>();
    untracked->targetNotification = proto::NOTIFICATION_TYPE_EVENT_VIRUS;
    // With no count received yet, the mailbox dot hides itself. The other dot's type is not
    // followed, so its object keeps the state it had, here and after each answer.
    Frame();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(untracked->gameObject().activeSelf());

    // Refresh comes first because it issues the request that the fake server then answers. A
    // failed ASSERT leaves only this lambda, and the test goes on to its next check.
    auto answer = [&](int count) {
        store.Refresh(proto::NOTIFICATION_TYPE_MAILBOX);
        proto::NotificationBadgeRes res;
        auto* entry = res.add_notificationbadgelist();
        entry->set_notificationtype(proto::NOTIFICATION_TYPE_MAILBOX);
        entry->set_count(count);
        ASSERT_TRUE(server.AnswerNextWith(test::FakeGameServer::Reply::Of(res)));
        Frame();
    };
    answer(3);
    EXPECT_TRUE(go->activeSelf());
    answer(0);
    EXPECT_FALSE(go->activeSelf());
    // The dot's object is inactive at this point, so showing it again proves that it still listens
    // to the store while hidden.
    answer(2);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(untracked->gameObject().activeSelf());
}

TEST_F(SortingAndDotsTest, ChildrenChangesRunTheAction) {
    auto* list = engine().CreateObject("List");
    auto* hook = list->AddComponent<RecvChildrenChangedEvent>();
    int calls = 0;
    // Passing true runs the action at once, which gives the first call. The frame that follows
    // must not add another.
    hook->AddAction(true, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    Frame();
    EXPECT_EQ(calls, 1);
    auto* row = engine().CreateObject("Row", &list->transform());
    Frame();
    EXPECT_EQ(calls, 2);
    // Detaching the row counts as a change in the same way as adding it.
    row->transform().SetParent(nullptr);
    Frame();
    EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace tavor
