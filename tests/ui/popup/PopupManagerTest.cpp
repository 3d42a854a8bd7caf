/*
 * Drives the popup stack through opening, ordering, closing, waiting, blocking, bundle loading and
 * preloading. Default popups sit at 20 plus 10 for each position, the dim layer one below the top
 * popup and the bar eight above it. Closing takes a popup off the stack and moves the others at
 * once, while its close callback comes on a later frame. That is why many tests check the stack
 * first, run a frame and then check the results.
 */
#include "ui/popup/PopupManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/SceneManager.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

class PopupManagerTest : public PopupFixture {
protected:
    // PopupA alone asks for the bar, so the bar's visibility tells whether A is on top. The dim
    // layer and the bar belong to this stack and are gone in tests that destroy it and make
    // another.
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterPopup<PopupA>({}, [](PopupA& p) { p.wantsBar = true; });
        RegisterPopup<PopupB>();
        RegisterPopup<PopupC>();
        RegisterPopup<PopupTop>();
        AddDimLayer();
        AddBar();
    }

    // Closes that record the result each callback saw.
    PopupManager::CloseCallback Record(std::vector<std::optional<POPUP_RESULT_ID>>& results) {
        // The lambda holds a reference, so it may only run while the caller's vector is alive.
        return [&results](PopupHandle& handle) { results.push_back(handle.ResultId()); };
    }
};

TEST_F(PopupManagerTest, FirstPopupOrdersDimBarAndBlocker) {
    // Replaces the template from SetUp with one that also holds OnInit, so the test can look at
    // the stack while the popup is still opening.
    RegisterPopup<PopupA>({}, [](PopupA& p) {
        p.wantsBar = true;
        p.holdInit = true;
    });
    stack->Open<PopupA>();
    // The flag includes inactive objects; without it the hidden popup would not be found.
    PopupA* a = stack->GetComponentInChildren<PopupA>(true);
    ASSERT_NE(a, nullptr);
    // While it initialises: provisional order 20, hidden, blocker over an empty stack at 30.
    EXPECT_EQ(OrderOf(a), 20);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_TRUE(BlockerShown());
    EXPECT_EQ(BlockerOrder(), 30);
    EXPECT_TRUE(stack->Handles().empty());

    a->holdInit = false;
    // One frame is enough for the held OnInit to see the flag and for the rest of the opening to
    // run.
    Frame();
    ASSERT_EQ(Active<PopupA>(), a);
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_EQ(OrderOf(a), 20);
    EXPECT_TRUE(DimShown());
    // The dim layer is at 20 - 1 and the bar at 20 + 8.
    EXPECT_EQ(DimOrder(), 19);
    EXPECT_TRUE(BarShown());
    EXPECT_EQ(BarOrder(), 28);
    EXPECT_FALSE(stack->IsBlocking());
    EXPECT_EQ(log, (std::vector<std::string>{"PopupA.OnAwake", "PopupA.OnInit", "PopupA.OnInit.end", "PopupA.OnShow",
                                             "PopupA.OnShown"}));
    stack->ShowBlocker();
    // With one popup open the blocker moves up a step: 30 over an empty stack, 40 over one popup.
    EXPECT_EQ(BlockerOrder(), 40);
}

TEST_F(PopupManagerTest, OverTheTutorialAboveOneDefaultAndItsWait) {
    PopupA* a = OpenAndShow<PopupA>();
    PopupTop* top = OpenAndShow<PopupTop>({}, true, POPUP_DEPTH::OVER_THE_TUTORIAL);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(top, nullptr);
    // The position counts all popups below, the default one included: 55 + 10 * 1 = 65, with the
    // dim layer at 64.
    EXPECT_EQ(OrderOf(top), 65);
    EXPECT_EQ(DimOrder(), 64);

    bool waited = false;
    // The coroutine reaches its captures through the lambda object, so the lambda is a named local
    // that outlives the task. A temporary would leave the resumed task with dangling references.
    auto wait = [&]() -> engine::Task {
        co_await stack->WaitForClosedPopupOverTheTutorial();
        waited = true;
    };
    engine().tasks().Start(wait());
    stack->Close<PopupA>(POPUP_RESULT_ID::OK);
    Frame(2);
    // Closing the default popup must not end the wait, because the one above the tutorial is still
    // open.
    EXPECT_FALSE(waited);
    // The popup above moved down to the bottom position: 55 + 0.
    EXPECT_EQ(OrderOf(top), 55);
    stack->Close<PopupTop>();
    Frame();
    EXPECT_TRUE(waited);
}

TEST_F(PopupManagerTest, ClosingTheMiddlePopupMovesTheOnesAboveDown) {
    PopupA* a = OpenAndShow<PopupA>();
    // B opens without dimming. The dim layer is then placed for C, which is on top and does ask
    // for it, at 40 - 1.
    PopupB* b = OpenAndShow<PopupB>({}, false);
    PopupC* c = OpenAndShow<PopupC>();
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(OrderOf(a), 20);
    EXPECT_EQ(OrderOf(b), 30);
    EXPECT_EQ(OrderOf(c), 40);
    EXPECT_EQ(DimOrder(), 39);
    EXPECT_FALSE(BarShown());  // C does not want it

    stack->Close<PopupB>();
    // Checked before a frame runs: the move from 40 to 30 happens inside Close.
    EXPECT_EQ(OrderOf(c), 30);
    Frame();
    EXPECT_EQ(stack->Handles().size(), 2u);

    // After C closes, A is the top again with its dim layer and bar.
    stack->Close<PopupC>();
    Frame();
    EXPECT_EQ(OrderOf(a), 20);
    EXPECT_TRUE(DimShown());
    EXPECT_EQ(DimOrder(), 19);
    EXPECT_TRUE(BarShown());
    EXPECT_EQ(BarOrder(), 28);
}

// Of two popups of one class, a close by name takes the lower one, while a
// popup's own close (its buttons, the back key) takes that popup alone: a
// tap on the upper box never answers the one beneath it.
TEST_F(PopupManagerTest, TwoOfOneClassCloseByNameTheLowerAndByInstanceThemselves) {
    std::vector<std::optional<POPUP_RESULT_ID>> results;
    auto open = [&] {
        stack->Open<PopupA>({}, Record(results));
        Frame();
        return Active<PopupA>();
    };
    PopupA* lower = open();
    PopupA* upper = open();
    ASSERT_NE(upper, lower);
    ASSERT_EQ(stack->Handles().size(), 2u);
    // Both popups match the name, and the lower one goes. The upper one takes its place and moves
    // from 30 to 20.
    stack->Close<PopupA>(POPUP_RESULT_ID::CANCEL);
    ASSERT_EQ(stack->Handles().size(), 1u);
    EXPECT_EQ(stack->Handles()[0]->Popup.Get(), upper);
    EXPECT_EQ(OrderOf(upper), 20);

    // The survivor becomes the lower popup for the second half, where the upper one is closed
    // through its own instance.
    lower = upper;
    upper = open();
    ASSERT_EQ(stack->Handles().size(), 2u);
    upper->Close(POPUP_RESULT_ID::OK);
    Frame();
    ASSERT_EQ(stack->Handles().size(), 1u);
    EXPECT_EQ(stack->Handles()[0]->Popup.Get(), lower);
    EXPECT_EQ(OrderOf(lower), 20);
    // CANCEL comes from the close by name and OK from the close by instance, so each callback saw
    // its own popup's result.
    EXPECT_EQ(results, (std::vector<std::optional<POPUP_RESULT_ID>>{POPUP_RESULT_ID::CANCEL, POPUP_RESULT_ID::OK}));
}

TEST_F(PopupManagerTest, ASecondOpenInOneFrameIsQueuedToTheNextFrameWithItsCallback) {
    std::vector<std::optional<POPUP_RESULT_ID>> results;
    stack->Open<PopupA>({}, Record(results));
    stack->Open<PopupB>({}, Record(results));
    stack->Open<PopupB>({}, Record(results));
    // Only the first open starts in this frame. Both opens of B wait, and each later frame takes
    // one from the queue, so the count goes 2, 1 and the stack grows to 2, then 3.
    EXPECT_EQ(stack->QueuedOpenCount(), 2u);
    // The instance of A exists straight after Open, while a queued popup has no object yet.
    EXPECT_NE(stack->GetComponentInChildren<PopupA>(true), nullptr);
    EXPECT_EQ(stack->GetComponentInChildren<PopupB>(true), nullptr);
    Frame();
    EXPECT_EQ(stack->Handles().size(), 2u);
    EXPECT_EQ(stack->QueuedOpenCount(), 1u);
    Frame();
    ASSERT_EQ(stack->Handles().size(), 3u);
    // The third position: 20 + 10 * 2 = 40.
    EXPECT_EQ(OrderOf(stack->Handles()[2]->Popup.Get()), 40);

    stack->CloseAllPopups();
    EXPECT_TRUE(results.empty());  // callbacks come at the sequences' next check
    Frame();
    // One FORCE for each popup, which also shows that the queued opens kept their callbacks.
    EXPECT_EQ(results, (std::vector<std::optional<POPUP_RESULT_ID>>(3, POPUP_RESULT_ID::FORCE)));
}

TEST_F(PopupManagerTest, APopupIsPendingOrOpenFromItsAskUntilItCloses) {
    const std::string b = PopupNameOf<PopupB>();
    EXPECT_FALSE(stack->IsPendingOrOpen(b));
    stack->Open<PopupA>();
    stack->Open<PopupB>();
    ASSERT_EQ(stack->QueuedOpenCount(), 1u);
    EXPECT_TRUE(stack->IsPendingOrOpen(b)) << "queued";
    // The given text is matched against the start of popup names, so a shorter text matches and a
    // longer one, as in the next check, does not.
    EXPECT_TRUE(stack->IsPendingOrOpen(b.substr(0, 5))) << "by the start of its name";
    EXPECT_FALSE(stack->IsPendingOrOpen(b + "_Other"));
    Frame();
    EXPECT_TRUE(stack->IsPendingOrOpen(b)) << "opening or open";
    Frame();
    EXPECT_TRUE(stack->IsPendingOrOpen(b)) << "open";
    stack->CloseAllPopups();
    Frame();
    EXPECT_FALSE(stack->IsPendingOrOpen(b));
    EXPECT_FALSE(stack->IsPendingOrOpen(PopupNameOf<PopupA>()));
}

TEST_F(PopupManagerTest, BackKeyInItsOrder) {
    // No popup ever opened: not handled.
    EXPECT_FALSE(stack->OnBackButtonClicked());
    // Gives B an ok button, so that the back key has a button to press at the end of the test.
    RegisterPopup<PopupB>({"ok"});
    PopupB* b = OpenAndShow<PopupB>();
    ASSERT_NE(b, nullptr);
    // Less than a second of unscaled time since it began to open: swallowed.
    EXPECT_TRUE(stack->OnBackButtonClicked());
    EXPECT_EQ(Active<PopupB>(), b);
    // With the scale at 0 the scaled clock stands still. The key works after ten more frames only
    // because the one-second window is measured in unscaled time.
    engine().time().SetTimeScale(0);  // unscaled time counts, scaled does not
    Frame(10);
    // A tutorial runs: the stack does not take the key even with a popup open.
    tutorialRunning = true;
    EXPECT_FALSE(stack->OnBackButtonClicked());
    tutorialRunning = false;
    // The blocker shows: swallowed.
    stack->ShowBlocker();
    EXPECT_TRUE(stack->OnBackButtonClicked());
    EXPECT_EQ(Active<PopupB>(), b);
    stack->HideBlocker();
    // The top popup's rule: its only button, OK.
    auto handle = stack->GetCurrentPopupHandle();
    EXPECT_TRUE(stack->OnBackButtonClicked());
    EXPECT_EQ(handle->ResultId(), POPUP_RESULT_ID::OK);
    Frame();
    EXPECT_FALSE(stack->OnBackButtonClicked());  // empty again, a second after the open
    // Within a second of a new open, swallowed even after that popup closed.
    OpenAndShow<PopupC>();
    // C closes well inside the first second. The window belongs to the last open and not to an
    // open popup, so the key is still swallowed over an empty stack.
    stack->Close<PopupC>();
    Frame();
    EXPECT_TRUE(stack->Handles().empty());
    EXPECT_TRUE(stack->OnBackButtonClicked());
}

TEST_F(PopupManagerTest, SceneChangeClosesEveryPopupWithForceAndCallbacksComeLater) {
    engine().scenes().RegisterScene("Next", [](engine::Scene&) {});
    std::vector<std::optional<POPUP_RESULT_ID>> results;
    OpenAndShow<PopupA>(Record(results));
    OpenAndShow<PopupB>(Record(results));
    engine().scenes().LoadScene("Next");
    // Stops as soon as the stack is empty, which leaves the test at the point where the popups are
    // gone but their callbacks have not run.
    ASSERT_TRUE(engine().RunUntil([&] { return stack->Handles().empty(); }, 10));
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(DimShown());
    Frame();
    EXPECT_EQ(results, (std::vector<std::optional<POPUP_RESULT_ID>>(2, POPUP_RESULT_ID::FORCE)));
}

TEST_F(PopupManagerTest, ForceCloseAndCloseAllButThisCompareTheExactClass) {
    OpenAndShow<PopupA>();
    OpenAndShow<PopupB>();
    OpenAndShow<PopupA>();
    // Takes out both A popups, the one below B and the one above it.
    stack->ForceClose<PopupA>();
    ASSERT_EQ(stack->Handles().size(), 1u);
    EXPECT_NE(Active<PopupB>(), nullptr);
    Frame();
    OpenAndShow<PopupC>();
    stack->CloseAllButThis<PopupC>();
    ASSERT_EQ(stack->Handles().size(), 1u);
    // C opened at 30 over B. With B closed it is alone and drops to 20.
    EXPECT_EQ(OrderOf(Active<PopupC>()), 20);
}

TEST_F(PopupManagerTest, TheBlockerIsCountedByItsOwners) {
    // A blocking request holds a share while a popup loads and opens.
    stack->ShowBlocker();
    OpenAndShow<PopupA>();
    // The opening popup took a share of its own and gave it back. The share taken above keeps the
    // blocker up.
    EXPECT_TRUE(stack->IsBlocking());
    EXPECT_TRUE(BlockerShown());
    // A popup that fails to open gives its share back, the request's stays.
    stack->Open("NoSuchPopup");
    Frame();
    EXPECT_TRUE(stack->IsBlocking());
    EXPECT_FALSE(stack->IsLoading("NoSuchPopup"));
    stack->HideBlocker();
    EXPECT_FALSE(stack->IsBlocking());
    EXPECT_FALSE(BlockerShown());
    // The count does not go below zero. If it did, the next ShowBlocker would only bring it back
    // to zero and nothing would be blocked.
    stack->HideBlocker();  // unmatched: ignored
    EXPECT_FALSE(stack->IsBlocking());

    // A popup's own share goes when it closes.
    PopupA* a = Active<PopupA>();
    a->ShowBlocker();
    a->ShowBlocker();  // one share per popup
    EXPECT_TRUE(stack->IsBlocking());
    stack->ShowBlocker();
    // The close gives back the popup's share but not the one taken from the stack on the line
    // above, so the stack is still blocked until HideBlocker.
    a->Close(POPUP_RESULT_ID::OK);
    EXPECT_TRUE(stack->IsBlocking());
    stack->HideBlocker();
    EXPECT_FALSE(stack->IsBlocking());
}

TEST_F(PopupManagerTest, BundleTemplatesWaitForTheLoaderAndASecondOpenWaitsForTheLoad) {
    // The table has to be there before the stack is made, so the stack from SetUp is destroyed and
    // a new one takes its place. The "Bad" entry is a number and not a bundle name, and it is left
    // out without spoiling the others.
    engine().resources().AddText(PopupManager::DownloadablePopupAssetBundleTableFilename,
                                 R"({"PopupEvent": "popup.event", "PopupGone": "popup.gone", "Bad": 3})");
    engine::Destroy(&stack->gameObject());
    Frame();
    // The old pointer refers to a destroyed object, so it has to be set again before any helper
    // uses it.
    stack = PopupManager::Inst();
    Frame();
    EXPECT_TRUE(stack->IsDownloadablePopupAsset("PopupEvent"));
    EXPECT_FALSE(stack->IsDownloadablePopupAsset("Bad"));
    EXPECT_EQ(stack->GetBundleNameOfDownloadablePopupAsset("PopupGone"), "popup.gone");

    auto& templ = engine().resources().CreateDetachedPrototype("PopupEvent");
    templ.AddComponent<PopupA>();
    assets->Add("popup.event", "PopupEvent", TemplateAsset(&templ));
    assets->SetCached("popup.event");
    // The source now records requests but does not answer them until ReleaseHeld, which keeps the
    // first load in progress for as long as the test needs.
    assets->SetHold(true);
    bundlesReady = false;

    std::vector<std::optional<POPUP_RESULT_ID>> results;
    stack->Open("PopupEvent", {}, Record(results));
    Frame(3);
    EXPECT_TRUE(assets->Requests().empty());  // the loader is not ready yet
    // The blocker is already up while the open waits for the loader, before any asset is asked
    // for.
    EXPECT_TRUE(stack->IsBlocking());
    bundlesReady = true;
    Frame();
    EXPECT_EQ(assets->CountRequests("PopupEvent"), 1u);
    EXPECT_TRUE(stack->IsLoading("PopupEvent"));
    stack->Open("PopupEvent", {}, Record(results));
    Frame(2);
    EXPECT_EQ(assets->CountRequests("PopupEvent"), 1u);  // waits for the first load
    assets->ReleaseHeld();
    // The second open makes its request only after the first load ends. With the hold still on,
    // that request would never be answered.
    assets->SetHold(false);
    ASSERT_TRUE(engine().RunUntil([&] { return stack->Handles().size() == 2; }, 10));
    // The waiting open does not share the first result; it loads again for its own instance, so
    // the count goes from 1 to 2.
    EXPECT_EQ(assets->CountRequests("PopupEvent"), 2u);
    EXPECT_FALSE(stack->IsBlocking());

    // A listed bundle not held locally: nothing opens and the name may be tried again.
    stack->Open("PopupGone", {}, Record(results));
    Frame(2);
    EXPECT_EQ(stack->Handles().size(), 2u);
    EXPECT_FALSE(stack->IsLoading("PopupGone"));
    // The bundle was never marked as cached, so the open gives up before it asks the source for
    // anything.
    EXPECT_EQ(assets->CountRequests("PopupGone"), 0u);
    EXPECT_FALSE(stack->IsBlocking());
    stack->CloseAllPopups();
    Frame();
    // Three opens were given this callback, but the failed one never calls it.
    EXPECT_EQ(results.size(), 2u);
}

// The class names count here: the stack preloads popups by these names after login.
class PopupStageReady : public RecordingPopup {};
class PopupCharInfo : public RecordingPopup {};

TEST_F(PopupManagerTest, PreloadAfterLoginKeepsOneInstanceAndAFailedPreloadLeavesNothing) {
    RegisterPopup<PopupStageReady>();
    // A template without a popup: what it made is destroyed, nothing is kept.
    engine().resources().RegisterTemplate("Prefabs/Common/PopupCharInfo", [](engine::Transform* parent) {
        return engine::GameObject::Create("PopupCharInfo", parent);
    });
    bool loggedIn = false;
    // The hook works as long as this local lives, and it reads loggedIn at each call. It is
    // installed before the new stack is made, so that stack starts out logged out.
    auto hook = PopupHooks::loggedIn.Install([&] { return loggedIn; });
    engine::Destroy(&stack->gameObject());
    Frame();
    stack = PopupManager::Inst();
    Frame(2);
    // Two frames without a login preload nothing.
    EXPECT_EQ(stack->GetComponentInChildren<PopupStageReady>(true), nullptr);
    loggedIn = true;
    Frame(2);
    PopupStageReady* ready = stack->GetComponentInChildren<PopupStageReady>(true);
    ASSERT_NE(ready, nullptr);
    EXPECT_FALSE(ready->gameObject().activeSelf());
    // The object made by the bad template was put under the placeholder, so its absence shows that
    // it was cleaned up.
    EXPECT_EQ(stack->transform().Find("Placeholder/PopupCharInfo"), nullptr);

    for (int i = 0; i < 2; ++i) {
        stack->Open<PopupStageReady>();
        Frame();
        // Each open shows the preloaded instance, and a close only hides it. The log confirms it
        // afterwards: one OnAwake against two OnShow.
        EXPECT_EQ(Active<PopupStageReady>(), ready);
        stack->Close<PopupStageReady>();
        Frame();
        EXPECT_TRUE(ready->IsAlive());
        EXPECT_FALSE(ready->gameObject().activeSelf());
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), "PopupStageReady.OnAwake"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "PopupStageReady.OnShow"), 2);

    // The failed preload kept no entry, so a later one tries again.
    RegisterPopup<PopupCharInfo>();
    // Works only if the name was not left marked as preloaded by the failed attempt.
    stack->Preload<PopupCharInfo>();
    Frame();
    EXPECT_NE(stack->GetComponentInChildren<PopupCharInfo>(true), nullptr);
}

TEST_F(PopupManagerTest, WaitsForOpenAndCloseAndTheEvents) {
    std::vector<std::string> events;
    // The subscriptions are kept in locals, so the events are recorded until the test ends.
    auto shown = stack->OnShowEvent().Subscribe([&](PopupBase* p) { events.push_back("show " + p->PopupName()); });
    auto closed = stack->OnCloseEvent().Subscribe([&](PopupBase* p) { events.push_back("close " + p->PopupName()); });
    bool opened = false;
    bool done = false;
    // Goes through three waits in turn, with flags that show how far it got. B is already open
    // when the second wait begins, and that wait ends when B closes. The last one needs an empty
    // stack.
    auto waiter = [&]() -> engine::Task {
        co_await stack->WaitForOpenPopup<PopupB>();
        opened = true;
        co_await stack->WaitForOpenAndClosePopup<PopupB>();
        co_await stack->WaitForCloseAllPopups();
        done = true;
    };
    engine().tasks().Start(waiter());
    OpenAndShow<PopupA>();
    Frame();
    // Opening A must not wake a wait for B.
    EXPECT_FALSE(opened);
    OpenAndShow<PopupB>();
    Frame();
    EXPECT_TRUE(opened);
    stack->Close<PopupB>();
    Frame(2);
    // B is closed, but A still holds up the wait for an empty stack.
    EXPECT_FALSE(done);
    bool handleClosed = false;
    // Looks up the handle by instance. The local keeps it alive for the waiting task even after A
    // has left the stack.
    auto handle = stack->GetPopupHandle(Active<PopupA>());
    ASSERT_NE(handle, nullptr);
    auto closeWait = [&]() -> engine::Task {
        co_await handle->WaitForClose();
        handleClosed = true;
    };
    engine().tasks().Start(closeWait());
    Frame();
    EXPECT_FALSE(handleClosed);
    stack->Close<PopupA>();
    Frame(2);
    EXPECT_TRUE(done);
    EXPECT_TRUE(handleClosed);
    EXPECT_EQ(events, (std::vector<std::string>{"show PopupA", "show PopupB", "close PopupB", "close PopupA"}));
}

TEST_F(PopupManagerTest, NoUICameraHidesThePopupParent) {
    engine::Camera* camera = nullptr;
    // The hook returns the current value of the local, null at first, so the test can supply a
    // camera later without installing it again. Being declared after `camera`, it is removed
    // before the variable goes.
    auto hook = PopupHooks::uiCamera.Install([&] { return camera; });
    Frame();
    EXPECT_FALSE(stack->_placeholder->activeSelf());
    auto* cameraObject = engine::GameObject::Create("UICamera");
    camera = cameraObject->AddComponent<engine::Camera>();
    Frame();
    EXPECT_TRUE(stack->_placeholder->activeSelf());
    // The popup parent comes back in the same frame in which the canvas takes the new camera.
    EXPECT_EQ(stack->_canvas->worldCamera.Get(), camera);
}

}  // namespace
}  // namespace tavor::test
