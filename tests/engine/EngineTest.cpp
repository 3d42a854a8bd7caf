#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/EngineFixture.h"

namespace tavor::engine::testing {
namespace {

using Log = std::vector<std::string>;

TEST_F(EngineTest, FrameRunsHooksInOrderAndStartOnceBeforeTheFirstUpdate) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>(&log, "a");
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"}));
    log.clear();

    // 0.05 s asks for two 0.02-s fixed steps.
    engine().Frame(0.05);
    EXPECT_EQ(log, (Log{"a.Start", "a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    log.clear();
    engine().Frame(1.0 / 60);
    EXPECT_EQ(log, (Log{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

class Spawner : public Component {
public:
    Log* log = nullptr;
    bool spawned = false;

protected:
    void Update() override {
        if (spawned) return;
        spawned = true;
        gameObject().AddComponent<Recorder>(log, "late");
    }
};

TEST_F(EngineTest, ComponentAddedDuringUpdateStartsNextFrameBeforeItsUpdate) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Spawner>()->log = &log;
    engine().Frame(0.01);
    EXPECT_EQ(log, (Log{"late.Awake", "late.OnEnable"}));
    log.clear();
    engine().Frame(0.01);
    // The second 0.01 s completes a fixed step: Start comes before it too.
    EXPECT_EQ(log, (Log{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

// Activates another subtree from its own OnEnable: a refresh inside a
// refresh, whose list must not cut short the outer one.
class Activator : public Component {
public:
    GameObject* target = nullptr;

protected:
    void OnEnable() override {
        if (target) target->SetActive(true);
    }
};

TEST_F(EngineTest, ARefreshInsideARefreshLeavesTheOuterSubtreeWhole) {
    GameObject* other = GameObject::Create("other");
    other->SetActive(false);
    GameObject::Create("otherKid", &other->transform())->AddComponent<Recorder>(&log, "otherKid");
    other->AddComponent<Recorder>(&log, "other");

    GameObject* root = GameObject::Create("root");
    root->SetActive(false);
    root->AddComponent<Activator>()->target = other;
    root->AddComponent<Recorder>(&log, "root");
    GameObject::Create("kid", &root->transform())->AddComponent<Recorder>(&log, "kid");

    root->SetActive(true);
    EXPECT_EQ(log, (Log{"other.Awake", "other.OnEnable", "otherKid.Awake", "otherKid.OnEnable", "root.Awake",
                        "root.OnEnable", "kid.Awake", "kid.OnEnable"}));
    log.clear();
    // Both trees run every pass of the next frame, each component once.
    engine().Frame(0.02);
    for (const char* tag : {"other", "otherKid", "root", "kid"}) {
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string(tag) + ".Update"), 1) << tag;
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string(tag) + ".Start"), 1) << tag;
    }
}

TEST_F(EngineTest, InactiveObjectWaitsForAwakeAndActivationTogglesEnableState) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c", &parent->transform());
    auto* rec = child->AddComponent<Recorder>(&log, "c");
    engine().RunFrames(2);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    parent->SetActive(true);
    EXPECT_EQ(log, (Log{"c.Awake", "c.OnEnable"}));
    log.clear();
    rec->SetEnabled(false);
    engine().Frame(0.01);
    EXPECT_EQ(log, (Log{"c.OnDisable"}));
    log.clear();
    rec->SetEnabled(true);
    engine().Frame(0.01);
    EXPECT_EQ(log, (Log{"c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(EngineTest, DestroyTakesEffectAtEndOfFrameForTheWholeSubtree) {
    GameObject* root = GameObject::Create("root");
    GameObject* kid = GameObject::Create("kid", &root->transform());
    root->AddComponent<Recorder>(&log, "root");
    kid->AddComponent<Recorder>(&log, "kid");
    Ref<GameObject> rootRef(root), kidRef(kid);
    Ref<Recorder> kidRec(kid->GetComponent<Recorder>());
    engine().Frame(0.01);
    log.clear();

    Destroy(root);
    EXPECT_TRUE(rootRef);
    EXPECT_TRUE(root->IsPendingDestroy());
    engine().Frame(0.01);
    // Still updated in the frame of the Destroy call, then gone.
    EXPECT_EQ(log, (Log{"root.FixedUpdate", "kid.FixedUpdate", "root.Update", "kid.Update", "root.LateUpdate", "kid.LateUpdate", "root.OnDisable",
                        "kid.OnDisable", "root.OnDestroy", "kid.OnDestroy"}));
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(kidRef);
    EXPECT_FALSE(kidRec);
    EXPECT_EQ(kidRef.Get(), nullptr);
    EXPECT_TRUE(kidRef == nullptr);
    EXPECT_EQ(engine().scenes().GetActiveScene().rootCount(), 0);
    EXPECT_EQ(engine().objectCount(), 0u);
}

TEST_F(EngineTest, DestroyingAComponentKeepsItsObject) {
    GameObject* go = GameObject::Create("a");
    auto* rec = go->AddComponent<Recorder>(&log, "a");
    Destroy(rec);
    Destroy(rec);  // a second request changes nothing
    engine().Frame(0.01);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.OnDestroy"), 1);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(go));

    Destroy(&go->transform());
    EXPECT_TRUE(LoggedError("Transform cannot be destroyed"));
    engine().Frame(0.01);
    EXPECT_TRUE(Ref<GameObject>(go));
}

class Worker : public Component {
public:
    int steps = 0;
    int disposed = 0;

protected:
    void Awake() override {
        lifetime().Add([this] { ++disposed; });
        StartTask(Run());
    }

private:
    Task Run() {
        for (;;) {
            ++steps;
            co_await NextFrame();
        }
    }
};

TEST_F(EngineTest, TasksOfAComponentStopWhenItsObjectIsDeactivatedOrDestroyed) {
    GameObject* go = GameObject::Create("w");
    auto* w = go->AddComponent<Worker>();
    engine().RunFrames(3);
    EXPECT_EQ(w->steps, 4);
    go->SetActive(false);
    engine().RunFrames(3);
    EXPECT_EQ(w->steps, 4);
    EXPECT_EQ(engine().tasks().Count(), 0u);

    // Starting a task on an inactive object is refused.
    EXPECT_FALSE(w->StartTask(Task()).valid());
    EXPECT_TRUE(LoggedError("not active"));

    go->SetActive(true);
    w->StartTask([](Worker* self) -> Task {
        for (;;) {
            ++self->steps;
            co_await NextFrame();
        }
    }(w));
    EXPECT_EQ(engine().tasks().Count(), 1u);
    Destroy(go);
    engine().Frame(0.01);
    EXPECT_EQ(engine().tasks().Count(), 0u);
}

TEST_F(EngineTest, SubscriptionsEndWithTheirComponent) {
    Subject<int> events;
    std::vector<int> got;
    GameObject* go = GameObject::Create("w");
    auto* c = go->AddComponent<Recorder>(nullptr, "");
    events.Subscribe([&](const int& v) { got.push_back(v); }).AddTo(c->lifetime());
    events.OnNext(1);
    Destroy(go);
    events.OnNext(2);  // still alive until the end of the frame
    engine().Frame(0.01);
    events.OnNext(3);
    EXPECT_EQ(got, (std::vector<int>{1, 2}));
    EXPECT_FALSE(events.HasObservers());
}

class Thrower : public Component {
protected:
    void Update() override { throw std::runtime_error("boom in Update"); }
};

TEST_F(EngineTest, HookExceptionIsLoggedAndOthersStillRun) {
    GameObject::Create("t")->AddComponent<Thrower>();
    GameObject::Create("r")->AddComponent<Recorder>(&log, "r");
    engine().Frame(0.01);
    EXPECT_TRUE(LoggedError("boom in Update"));
    EXPECT_NE(std::find(log.begin(), log.end(), "r.Update"), log.end());
}

TEST_F(EngineTest, RunUntilStopsWhenTheConditionHoldsAndFailsLoudlyAtTheBound) {
    EXPECT_TRUE(engine().RunUntil([&] { return engine().time().frame() >= 5; }, 10));
    EXPECT_EQ(engine().time().frame(), 5);
    EXPECT_FALSE(engine().RunUntil([] { return false; }, 3));
    EXPECT_EQ(engine().time().frame(), 8);
    EXPECT_TRUE(LoggedError("not met within 3 frames"));
}

TEST_F(EngineTest, FixedStepCallbacksRunEachStepUntilDisposed) {
    int calls = 0;
    double seenDelta = 0;
    Subscription s = engine().AddFixedStepCallback([&] {
        ++calls;
        seenDelta = engine().time().deltaTime();
    });
    engine().Frame(0.1);  // five steps
    EXPECT_EQ(calls, 5);
    EXPECT_DOUBLE_EQ(seenDelta, 0.02);
    s.Dispose();
    engine().Frame(0.1);
    EXPECT_EQ(calls, 5);
}

TEST_F(EngineTest, InjectedInputReachesTheRouterThenTheListenersInTheNextFrame) {
    std::vector<std::string> order;
    engine().SetInputRouter([&](const InputEvent&) { order.push_back("router"); });
    Subscription s = engine().input().BackKey().Subscribe([&] { order.push_back("listener"); });
    engine().input().InjectBackKey();
    EXPECT_TRUE(order.empty());
    engine().Frame(0.01);
    EXPECT_EQ(order, (std::vector<std::string>{"router", "listener"}));
}

TEST_F(EngineTest, ResetForTestsDestroysEverythingAndRestartsTheClock) {
    GameObject::Create("a")->AddComponent<Recorder>(&log, "a");
    engine().RunFrames(3);
    log.clear();
    Engine::ResetForTests();
    EXPECT_EQ(log, (Log{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(engine().time().frame(), 0);
    EXPECT_EQ(engine().objectCount(), 0u);
}

}  // namespace
}  // namespace tavor::engine::testing
