/*
 * Drives the engine frame by frame and compares the hooks it calls with exact lists, then checks
 * tasks, subscriptions, errors, input and the clock in the same way. Recorders append to the
 * fixture's log, which the tests clear between phases so that a list holds just the frames under
 * check. Frame lengths are chosen against the 0.02-s fixed step: time left over carries into the
 * next frame, so changing one length can add or remove a FixedUpdate later in the same test.
 */
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
    // The first frame left 0.01 s over; about 0.0167 s more makes 0.0267 s, enough for one fixed
    // step. Start is not called again.
    engine().Frame(1.0 / 60);
    EXPECT_EQ(log, (Log{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

// Adds a Recorder to its own object while the Update pass is running. The flag limits this to the
// first Update, so later frames show one newcomer.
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
    // Awake and OnEnable have already run when AddComponent returns; setting log this late is
    // enough because Spawner first reads it in Update.
    go->AddComponent<Spawner>()->log = &log;
    engine().Frame(0.01);
    // The newcomer gets neither the Update under way nor the LateUpdate after it, since its Start
    // has not run yet.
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
    // Must be set while the owner is still inactive, because OnEnable fires inside the activation.
    // Null makes the hook do nothing.
    GameObject* target = nullptr;

protected:
    void OnEnable() override {
        if (target) target->SetActive(true);
    }
};

TEST_F(EngineTest, ARefreshInsideARefreshLeavesTheOuterSubtreeWhole) {
    GameObject* other = GameObject::Create("other");
    other->SetActive(false);
    // The child gets its Recorder before its parent does, yet the parent's hooks are expected
    // first: activation follows the hierarchy, not the order of adding.
    GameObject::Create("otherKid", &other->transform())->AddComponent<Recorder>(&log, "otherKid");
    other->AddComponent<Recorder>(&log, "other");

    GameObject* root = GameObject::Create("root");
    root->SetActive(false);
    // Comes before root's Recorder, so its OnEnable activates `other` while root's Recorder and
    // kid still wait for their turn. That is why the inner tree's four hooks lead the log.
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
    // Awake itself is held back while an ancestor is inactive, although the child's own flag is
    // on.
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
    // Start was still due when the component was disabled, so it runs now, ahead of the first
    // Update. Awake does not repeat.
    EXPECT_EQ(log, (Log{"c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(EngineTest, DestroyTakesEffectAtEndOfFrameForTheWholeSubtree) {
    GameObject* root = GameObject::Create("root");
    GameObject* kid = GameObject::Create("kid", &root->transform());
    root->AddComponent<Recorder>(&log, "root");
    kid->AddComponent<Recorder>(&log, "kid");
    // The raw pointers dangle once the objects are gone, so the checks after the last frame go
    // through these Refs, which then turn false and give null.
    Ref<GameObject> rootRef(root), kidRef(kid);
    Ref<Recorder> kidRec(kid->GetComponent<Recorder>());
    engine().Frame(0.01);
    log.clear();

    Destroy(root);
    EXPECT_TRUE(rootRef);
    EXPECT_TRUE(root->IsPendingDestroy());
    // Together with the earlier 0.01 s this completes a fixed step, hence FixedUpdate in the list.
    // At the end of the frame the whole subtree gets OnDisable first, and OnDestroy follows in a
    // second round.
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

    // A Transform stays with its object for life: the request is turned down with a logged error
    // and the object survives the frame.
    Destroy(&go->transform());
    EXPECT_TRUE(LoggedError("Transform cannot be destroyed"));
    engine().Frame(0.01);
    EXPECT_TRUE(Ref<GameObject>(go));
}

// Three roots p, a, q with recorders (a's is an Actor that acts during the
// first counted frame's Update) and an inactive root `off` without
// components. Every case changes the scene during that Update pass and
// checks what the rest of the frame and the next frame visit.
struct PassScene {
    GameObject* p = nullptr;
    GameObject* a = nullptr;
    GameObject* q = nullptr;
    GameObject* off = nullptr;
    Recorder* pRec = nullptr;
    Actor* aRec = nullptr;
    Recorder* qRec = nullptr;
};

struct PassCase {
    const char* name;
    std::function<void(PassScene&)> setup;  // before the warm-up frame; may be empty
    // Gets the log as well, so that a case creating an object can give it a Recorder that writes
    // to the same list.
    std::function<void(PassScene&, Log&)> act;
    // Hooks that the action sets off at once stand right after a.Update, because the Actor notes
    // its hook before acting.
    Log thisFrame;
    Log nextFrame;
};

TEST_F(EngineTest, APassVisitsWhatWasLiveWhenItBeganAndTheNextFollowsTheChangedScene) {
    // An undisturbed frame: the roots are visited in the order of their creation.
    const Log all{"p.Update", "a.Update", "q.Update", "p.LateUpdate", "a.LateUpdate", "q.LateUpdate"};
    // The rules behind the lists: a pass visits a component that was live when it began and still
    // is at its turn, in the order it began with, and LateUpdate looks at the scene afresh. Moving
    // q to the front thus gives p, a, q in the running Update but q, p, a in LateUpdate. A
    // component without its Start waits for the next frame, where Start precedes the whole Update
    // pass. Objects in the persistent scene come after those of the active one.
    const std::vector<PassCase> cases = {
        {"enable a later component", [](PassScene& s) { s.qRec->SetEnabled(false); },
         [](PassScene& s, Log&) { s.qRec->SetEnabled(true); },
         {"p.Update", "a.Update", "q.OnEnable", "p.LateUpdate", "a.LateUpdate"},
         {"q.Start", "p.Update", "a.Update", "q.Update", "p.LateUpdate", "a.LateUpdate", "q.LateUpdate"}},
        {"disable a later component", nullptr, [](PassScene& s, Log&) { s.qRec->SetEnabled(false); },
         {"p.Update", "a.Update", "q.OnDisable", "p.LateUpdate", "a.LateUpdate"},
         {"p.Update", "a.Update", "p.LateUpdate", "a.LateUpdate"}},
        {"disable an earlier component", nullptr, [](PassScene& s, Log&) { s.pRec->SetEnabled(false); },
         {"p.Update", "a.Update", "p.OnDisable", "q.Update", "a.LateUpdate", "q.LateUpdate"},
         {"a.Update", "q.Update", "a.LateUpdate", "q.LateUpdate"}},
        {"disable and enable a later component again", nullptr,
         [](PassScene& s, Log&) {
             // q had its Start in the warm-up frame, so after this round trip it still gets Update
             // at its usual turn. In the first case q was never started, and there the same
             // SetEnabled(true) leaves it out until the next frame.
             s.qRec->SetEnabled(false);
             s.qRec->SetEnabled(true);
         },
         {"p.Update", "a.Update", "q.OnDisable", "q.OnEnable", "q.Update", "p.LateUpdate", "a.LateUpdate",
          "q.LateUpdate"},
         all},
        {"deactivate a later object", nullptr, [](PassScene& s, Log&) { s.q->SetActive(false); },
         {"p.Update", "a.Update", "q.OnDisable", "p.LateUpdate", "a.LateUpdate"},
         {"p.Update", "a.Update", "p.LateUpdate", "a.LateUpdate"}},
        {"create a root object",  nullptr,
         [](PassScene&, Log& log) { GameObject::Create("n")->AddComponent<Recorder>(&log, "n"); },
         {"p.Update", "a.Update", "n.Awake", "n.OnEnable", "q.Update", "p.LateUpdate", "a.LateUpdate", "q.LateUpdate"},
         {"n.Start", "p.Update", "a.Update", "q.Update", "n.Update", "p.LateUpdate", "a.LateUpdate", "q.LateUpdate",
          "n.LateUpdate"}},
        {"create a child of an earlier object", nullptr,
         [](PassScene& s, Log& log) { GameObject::Create("n", &s.p->transform())->AddComponent<Recorder>(&log, "n"); },
         {"p.Update", "a.Update", "n.Awake", "n.OnEnable", "q.Update", "p.LateUpdate", "a.LateUpdate", "q.LateUpdate"},
         {"n.Start", "p.Update", "n.Update", "a.Update", "q.Update", "p.LateUpdate", "n.LateUpdate", "a.LateUpdate",
          "q.LateUpdate"}},
        {"create a child of an inactive object", nullptr,
         [](PassScene& s, Log& log) { GameObject::Create("n", &s.off->transform())->AddComponent<Recorder>(&log, "n"); },
         all, all},
        {"destroy a later object", nullptr, [](PassScene& s, Log&) { Destroy(s.q); },
         {"p.Update", "a.Update", "q.Update", "p.LateUpdate", "a.LateUpdate", "q.LateUpdate", "q.OnDisable",
          "q.OnDestroy"},
         {"p.Update", "a.Update", "p.LateUpdate", "a.LateUpdate"}},
        {"destroy a later object at once", nullptr, [](PassScene& s, Log&) { DestroyImmediate(s.q); },
         {"p.Update", "a.Update", "q.OnDisable", "q.OnDestroy", "p.LateUpdate", "a.LateUpdate"},
         {"p.Update", "a.Update", "p.LateUpdate", "a.LateUpdate"}},
        {"destroy an earlier component at once", nullptr, [](PassScene& s, Log&) { DestroyImmediate(s.pRec); },
         {"p.Update", "a.Update", "p.OnDisable", "p.OnDestroy", "q.Update", "a.LateUpdate", "q.LateUpdate"},
         {"a.Update", "q.Update", "a.LateUpdate", "q.LateUpdate"}},
        {"destroy its own object at once", nullptr, [](PassScene& s, Log&) { DestroyImmediate(s.a); },
         {"p.Update", "a.Update", "a.OnDisable", "a.OnDestroy", "q.Update", "p.LateUpdate", "q.LateUpdate"},
         {"p.Update", "q.Update", "p.LateUpdate", "q.LateUpdate"}},
        {"move a later object under an inactive parent", nullptr,
         [](PassScene& s, Log&) { s.q->transform().SetParent(&s.off->transform()); },
         {"p.Update", "a.Update", "q.OnDisable", "p.LateUpdate", "a.LateUpdate"},
         {"p.Update", "a.Update", "p.LateUpdate", "a.LateUpdate"}},
        {"move a later object under an earlier one", nullptr,
         [](PassScene& s, Log&) { s.q->transform().SetParent(&s.p->transform()); },
         {"p.Update", "a.Update", "q.Update", "p.LateUpdate", "q.LateUpdate", "a.LateUpdate"},
         {"p.Update", "q.Update", "a.Update", "p.LateUpdate", "q.LateUpdate", "a.LateUpdate"}},
        {"make a later object the first root", nullptr, [](PassScene& s, Log&) { s.q->transform().SetAsFirstSibling(); },
         {"p.Update", "a.Update", "q.Update", "q.LateUpdate", "p.LateUpdate", "a.LateUpdate"},
         {"q.Update", "p.Update", "a.Update", "q.LateUpdate", "p.LateUpdate", "a.LateUpdate"}},
        {"move an earlier object to the persistent scene", nullptr, [](PassScene& s, Log&) { DontDestroyOnLoad(s.p); },
         {"p.Update", "a.Update", "q.Update", "a.LateUpdate", "q.LateUpdate", "p.LateUpdate"},
         {"a.Update", "q.Update", "p.Update", "a.LateUpdate", "q.LateUpdate", "p.LateUpdate"}},
        {"move an object out from under an inactive parent",
         [](PassScene& s) { s.q->transform().SetParent(&s.off->transform()); },
         [](PassScene& s, Log&) { s.q->transform().SetParent(nullptr); },
         {"p.Update", "a.Update", "q.OnEnable", "p.LateUpdate", "a.LateUpdate"},
         {"q.Start", "p.Update", "a.Update", "q.Update", "p.LateUpdate", "a.LateUpdate", "q.LateUpdate"}},
        {"activate the inactive parent of an object",
         [](PassScene& s) { s.q->transform().SetParent(&s.off->transform()); },
         [](PassScene& s, Log&) { s.off->SetActive(true); },
         {"p.Update", "a.Update", "q.OnEnable", "p.LateUpdate", "a.LateUpdate"},
         {"q.Start", "p.Update", "a.Update", "q.Update", "p.LateUpdate", "a.LateUpdate", "q.LateUpdate"}},
        {"deactivate the parent of a later object",
         [](PassScene& s) { s.p->transform().SetParent(&s.off->transform()); s.off->SetActive(true); },
         [](PassScene& s, Log&) { s.off->SetActive(false); },
         {"a.Update", "p.OnDisable", "q.Update", "a.LateUpdate", "q.LateUpdate"},
         {"a.Update", "q.Update", "a.LateUpdate", "q.LateUpdate"}},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A case needs a fresh clock as well as an empty scene, or time left over from the one
        // before could bring a fixed step due. The reset also destroys the previous objects, whose
        // OnDisable and OnDestroy land in the log and are cleared next.
        Engine::ResetForTests();
        log.clear();
        PassScene s;
        s.p = GameObject::Create("p");
        s.pRec = s.p->AddComponent<Recorder>(&log, "p");
        s.a = GameObject::Create("a");
        // Sits between p and q, so when it acts p has had its Update and q has not. The last case
        // turns this round by hanging p under `off`, the last root.
        s.aRec = s.a->AddComponent<Actor>(&log, "a");
        s.q = GameObject::Create("q");
        s.qRec = s.q->AddComponent<Recorder>(&log, "q");
        s.off = GameObject::Create("off");
        s.off->SetActive(false);
        // A component switched off here misses the Start of the warm-up frame, while the others
        // have theirs behind them when the log is cleared.
        if (c.setup) c.setup(s);
        // Frames of 5 ms: no fixed step is due in the three of them.
        engine().Frame(0.005);
        log.clear();
        // Set after the warm-up so that it fires in the first compared frame. Capturing by
        // reference works because the Actor takes the function out and runs it inside that Frame
        // call, while c, s and log are in scope.
        s.aRec->onUpdate = [&] { c.act(s, log); };
        engine().Frame(0.005);
        EXPECT_EQ(log, c.thisFrame);
        log.clear();
        engine().Frame(0.005);
        EXPECT_EQ(log, c.nextFrame);
    }
}

// Enables its target in its first fixed step.
class FixedStepEnabler : public Component {
public:
    Component* target = nullptr;

protected:
    void FixedUpdate() override {
        // Taking the pointer out first makes this a one-time action, even when a frame has several
        // fixed steps.
        if (auto* t = std::exchange(target, nullptr)) t->SetEnabled(true);
    }
};

TEST_F(EngineTest, AComponentEnabledInAFixedStepStartsBeforeTheUpdateOfTheSameFrame) {
    GameObject* go = GameObject::Create("a");
    auto* enabler = go->AddComponent<FixedStepEnabler>();
    auto* rec = GameObject::Create("b")->AddComponent<Recorder>(&log, "b");
    // Disabled before any frame has run, so its Start is still due when the fixed step enables it.
    rec->SetEnabled(false);
    enabler->target = rec;
    log.clear();
    // Gives exactly one fixed step. b is enabled while that pass runs and so gets no FixedUpdate;
    // due Starts must be run again after the fixed steps, or b would miss this frame's Update.
    engine().Frame(0.02);
    EXPECT_EQ(log, (Log{"b.OnEnable", "b.Start", "b.Update", "b.LateUpdate"}));
}

TEST_F(EngineTest, ActiveInHierarchyFollowsEveryAncestorThroughMovesCopiesAndScenes) {
    GameObject* g = GameObject::Create("g");
    GameObject* p = GameObject::Create("p", &g->transform());
    GameObject* c = GameObject::Create("c", &p->transform());
    // Expected activeInHierarchy of g, p and c once act has run. The steps build on each other, so
    // their order matters: "grandparent on" gives true three times because the step before it put
    // c back under p.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool g, p, c;
    };
    const std::vector<Step> steps = {
        {"all active", [] {}, true, true, true},
        {"grandparent off", [&] { g->SetActive(false); }, false, false, false},
        {"child moved to the roots", [&] { c->transform().SetParent(nullptr); }, false, false, true},
        {"child moved back under the inactive chain", [&] { c->transform().SetParent(&p->transform()); }, false, false,
         false},
        {"grandparent on", [&] { g->SetActive(true); }, true, true, true},
        {"parent off", [&] { p->SetActive(false); }, true, false, false},
        {"child off, parent on", [&] { c->SetActive(false); p->SetActive(true); }, true, true, false},
        {"child on", [&] { c->SetActive(true); }, true, true, true},
        {"moved to the persistent scene", [&] { DontDestroyOnLoad(g); }, true, true, true},
        {"destruction asked for", [&] { Destroy(g); }, true, true, true},
    };
    // No frame runs inside this loop, so the Destroy of the last step is still pending and the
    // three pointers stay valid for its checks.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(g->activeInHierarchy(), s.g);
        EXPECT_EQ(p->activeInHierarchy(), s.p);
        EXPECT_EQ(c->activeInHierarchy(), s.c);
    }
    // Carries out that Destroy; g, p and c must not be used from here on.
    engine().Frame(0.005);

    // Copies: an inactive original stays inactive in the copy, and a copy
    // under an inactive parent is inactive throughout.
    GameObject& proto = engine().resources().CreateDetachedPrototype("proto");
    GameObject* protoKid = GameObject::Create("kid", &proto.transform());
    // A detached prototype and its child count as inactive, yet a copy placed in the scene is
    // active at once, child included.
    EXPECT_FALSE(proto.activeInHierarchy());
    EXPECT_FALSE(protoKid->activeInHierarchy());
    GameObject* copy = Instantiate(proto);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_TRUE(copy->transform().GetChild(0)->gameObject().activeInHierarchy());
    protoKid->SetActive(false);
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* second = Instantiate(proto);
    GameObject* under = Instantiate(proto, &off->transform());
    EXPECT_TRUE(second->activeInHierarchy());
    EXPECT_FALSE(second->transform().GetChild(0)->gameObject().activeInHierarchy());
    EXPECT_FALSE(under->activeInHierarchy());
    // Activating the parent brings up the copy but not the copy's child, whose own flag was copied
    // as off.
    off->SetActive(true);
    EXPECT_TRUE(under->activeInHierarchy());
    EXPECT_FALSE(under->transform().GetChild(0)->gameObject().activeInHierarchy());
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
    // Never returns by itself; the loop stops when the engine drops the task.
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
    // Starting the task runs it to its first co_await, which counts one step during Awake; three
    // frames then add one each, giving 4.
    EXPECT_EQ(w->steps, 4);
    go->SetActive(false);
    engine().RunFrames(3);
    EXPECT_EQ(w->steps, 4);
    // Deactivation removes the task instead of pausing it, so activating the object again does not
    // bring the loop back.
    EXPECT_EQ(engine().tasks().Count(), 0u);

    // Starting a task on an inactive object is refused.
    EXPECT_FALSE(w->StartTask(Task()).valid());
    EXPECT_TRUE(LoggedError("not active"));

    go->SetActive(true);
    // The worker is passed as a parameter because a coroutine keeps its parameters in its own
    // frame. A capture would live in the temporary lambda, which is gone after this statement,
    // while the task resumes in later frames.
    w->StartTask([](Worker* self) -> Task {
        for (;;) {
            ++self->steps;
            co_await NextFrame();
        }
    }(w));
    // One, not two: SetActive(true) did not run Awake again, so just the task started by hand is
    // there.
    EXPECT_EQ(engine().tasks().Count(), 1u);
    Destroy(go);
    engine().Frame(0.01);
    EXPECT_EQ(engine().tasks().Count(), 0u);
}

TEST_F(EngineTest, SubscriptionsEndWithTheirComponent) {
    Subject<int> events;
    std::vector<int> got;
    GameObject* go = GameObject::Create("w");
    // A null log keeps the Recorder silent; it is needed here just for its lifetime, which ends
    // the subscription.
    auto* c = go->AddComponent<Recorder>(nullptr, "");
    events.Subscribe([&](const int& v) { got.push_back(v); }).AddTo(c->lifetime());
    events.OnNext(1);
    Destroy(go);
    events.OnNext(2);  // still alive until the end of the frame
    engine().Frame(0.01);
    events.OnNext(3);
    EXPECT_EQ(got, (std::vector<int>{1, 2}));
    // The subscription is taken off the subject, not merely skipped, so observers do not pile up
    // as components come and go.
    EXPECT_FALSE(events.HasObservers());
}

class Thrower : public Component {
protected:
    void Update() override { throw std::runtime_error("boom in Update"); }
};

TEST_F(EngineTest, HookExceptionIsLoggedAndOthersStillRun) {
    // Created first, so its exception comes before r's turn, and r.Update in the log proves that
    // the pass went on.
    GameObject::Create("t")->AddComponent<Thrower>();
    GameObject::Create("r")->AddComponent<Recorder>(&log, "r");
    engine().Frame(0.01);
    EXPECT_TRUE(LoggedError("boom in Update"));
    EXPECT_NE(std::find(log.begin(), log.end(), "r.Update"), log.end());
}

TEST_F(EngineTest, RunUntilStopsWhenTheConditionHoldsAndFailsLoudlyAtTheBound) {
    EXPECT_TRUE(engine().RunUntil([&] { return engine().time().frame() >= 5; }, 10));
    EXPECT_EQ(engine().time().frame(), 5);
    // A condition that never holds uses up its three frames, 5 + 3 = 8, then gives false and a
    // logged error.
    EXPECT_FALSE(engine().RunUntil([] { return false; }, 3));
    EXPECT_EQ(engine().time().frame(), 8);
    EXPECT_TRUE(LoggedError("not met within 3 frames"));
}

TEST_F(EngineTest, FixedStepCallbacksRunEachStepUntilDisposed) {
    int calls = 0;
    double seenDelta = 0;
    Subscription s = engine().AddFixedStepCallback([&] {
        ++calls;
        // Read inside the callback, where deltaTime() gives the fixed step of 0.02 s and not the
        // 0.1 s of the frame.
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
    // Injecting just queues the event; the next Frame delivers it, so no handler runs inside this
    // call.
    engine().input().InjectBackKey();
    EXPECT_TRUE(order.empty());
    engine().Frame(0.01);
    EXPECT_EQ(order, (std::vector<std::string>{"router", "listener"}));
}

TEST_F(EngineTest, ResetForTestsDestroysEverythingAndRestartsTheClock) {
    GameObject::Create("a")->AddComponent<Recorder>(&log, "a");
    engine().RunFrames(3);
    log.clear();
    // Destruction happens within the reset itself, hooks included, without waiting for the end of
    // a frame.
    Engine::ResetForTests();
    EXPECT_EQ(log, (Log{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(engine().time().frame(), 0);
    EXPECT_EQ(engine().objectCount(), 0u);
}

}  // namespace
}  // namespace tavor::engine::testing
