/*
 * Exercises the static publish and subscribe table: registration, removal by handler, target or
 * key, and delivery by message type. Handlers append to one log, so comparing it checks both who
 * was called and in what order. The table outlives a single test, so the fixture empties it before
 * and after. The later tests change the table or publish again from inside a handler, where the
 * walk in progress must cope with the change.
 */
#include "app/PubSubSystem.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/BusMessages.h"

namespace tavor {
namespace {

// A free function has no object to carry the log, so it reaches the current fixture's log through
// this pointer, which is set in SetUp and null between tests.
std::vector<std::string>* gLog = nullptr;

void FreeRemainTime(const GameRemainTimeChangedMessage& m) { gLog->push_back("free:" + std::to_string(m.RemainTime)); }

// Writes its name and the event to a shared log it does not own; the log must outlive it.
struct Listener {
    explicit Listener(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(&log) {}
    void OnRemainTime(const GameRemainTimeChangedMessage& m) {
        log->push_back(name + ":" + std::to_string(m.RemainTime));
    }
    void OnListChanged(const EventListChangedMessage&) { log->push_back(name + ":list"); }
    // Takes the base type, to test whether a handler for Message also hears derived messages.
    void OnBase(const Message&) { log->push_back(name + ":base"); }
    // Const on purpose, so that registering a const member function is covered as well.
    void OnReset(const EventDailyLimitResetMessage&) const { log->push_back(name + ":reset"); }

    std::string name;
    std::vector<std::string>* log;
};

class PubSubSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears whatever an earlier test in the same process may have left in the static table.
        PubSubSystem::RemoveAllListeners();
        gLog = &log;
    }
    void TearDown() override {
        // The table may still hold pointers to a, b and closures over this fixture, so it must be
        // emptied before they are destroyed.
        PubSubSystem::RemoveAllListeners();
        gLog = nullptr;
    }
    // Must stay declared before a and b, which take its address when they are constructed.
    std::vector<std::string> log;
    Listener a{"a", log};
    Listener b{"b", log};
};

TEST_F(PubSubSystemTest, HandlersRunInRegistrationOrderAndTwiceWhenRegisteredTwice) {
    PubSubSystem::AddListener(&a, &Listener::OnRemainTime);
    PubSubSystem::AddListener(&FreeRemainTime);
    PubSubSystem::AddListener(&b, &Listener::OnRemainTime);
    // The second registration of the same handler is kept as an entry of its own at the end, so a
    // is called first and last.
    PubSubSystem::AddListener(&a, &Listener::OnRemainTime);
    PubSubSystem::Publish(GameRemainTimeChangedMessage(3));
    EXPECT_EQ(log, (std::vector<std::string>{"a:3", "free:3", "b:3", "a:3"}));

    // One removal drops both registrations of a's handler, nothing else.
    log.clear();
    PubSubSystem::RemoveListener(&a, &Listener::OnRemainTime);
    PubSubSystem::RemoveListener(&FreeRemainTime);
    PubSubSystem::Publish(GameRemainTimeChangedMessage(4));
    EXPECT_EQ(log, (std::vector<std::string>{"b:4"}));
}

TEST_F(PubSubSystemTest, PublishWithoutHandlersDoesNothing) {
    PubSubSystem::RemoveListener(&a, &Listener::OnRemainTime);  // absent: no effect
    EXPECT_NO_THROW(PubSubSystem::Publish(EventEndMessage()));
    EXPECT_TRUE(log.empty());
}

TEST_F(PubSubSystemTest, RemoveAllListenersOfATargetSpansTypesAndSparesOthers) {
    PubSubSystem::AddListener(&a, &Listener::OnRemainTime);
    PubSubSystem::AddListener(&a, &Listener::OnListChanged);
    // The closure is registered under target a, so removing a's listeners must drop it along with
    // the member functions.
    PubSubSystem::AddListener<EventListChangedMessage>(&a, [this](const EventListChangedMessage&) {
        log.push_back("a-closure");
    });
    PubSubSystem::AddListener(&b, &Listener::OnRemainTime);
    PubSubSystem::AddListener(&b, &Listener::OnListChanged);
    // Covers two message types in one call; b's handlers for the same types must survive.
    PubSubSystem::RemoveAllListeners(&a);
    PubSubSystem::Publish(GameRemainTimeChangedMessage(1));
    PubSubSystem::Publish(EventListChangedMessage());
    EXPECT_EQ(log, (std::vector<std::string>{"b:1", "b:list"}));
}

TEST_F(PubSubSystemTest, HandlersHearOnlyTheExactType) {
    // Dispatch goes by the exact type: a handler registered for the base Message is not called for
    // a derived message.
    PubSubSystem::AddListener(&a, &Listener::OnBase);
    PubSubSystem::AddListener(&b, &Listener::OnReset);
    PubSubSystem::Publish(EventListChangedMessage());
    EXPECT_TRUE(log.empty());
    PubSubSystem::Publish(EventDailyLimitResetMessage());
    EXPECT_EQ(log, (std::vector<std::string>{"b:reset"}));
}

TEST_F(PubSubSystemTest, FullClearLeavesNothing) {
    PubSubSystem::AddListener(&a, &Listener::OnRemainTime);
    PubSubSystem::AddListener(&b, &Listener::OnListChanged);
    PubSubSystem::RemoveAllListeners();
    PubSubSystem::Publish(GameRemainTimeChangedMessage(1));
    PubSubSystem::Publish(EventListChangedMessage());
    EXPECT_TRUE(log.empty());
    // Counts the table directly, since an empty log alone would not show that the entries are
    // gone.
    EXPECT_EQ(PubSubSystem::ListenerCount<GameRemainTimeChangedMessage>(), 0u);
}

TEST_F(PubSubSystemTest, ClosuresAreRemovedByTheirKey) {
    // With a null target there is no object to remove by, so the returned key is the handle for
    // this one closure; the second closure stays.
    auto key = PubSubSystem::AddListener<EventListChangedMessage>(
        nullptr, [this](const EventListChangedMessage&) { log.push_back("first"); });
    PubSubSystem::AddListener<EventListChangedMessage>(nullptr,
                                                       [this](const EventListChangedMessage&) { log.push_back("second"); });
    PubSubSystem::RemoveListener<EventListChangedMessage>(key);
    PubSubSystem::Publish(EventListChangedMessage());
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));
}

TEST_F(PubSubSystemTest, UntypedListenerOfAnotherTypeIsSkipped) {
    PubSubSystem::Listener wrong;
    // The entry is filed under one type but declares that it accepts another. Publish must compare
    // the two and skip it, without stopping before the next handler.
    wrong.accepts = typeid(EventEndMessage);
    wrong.invoke = [this](const Message&) { log.push_back("wrong"); };
    PubSubSystem::AddListener(typeid(EventListChangedMessage), wrong);
    PubSubSystem::AddListener(&a, &Listener::OnListChanged);
    PubSubSystem::Publish(EventListChangedMessage());
    EXPECT_EQ(log, (std::vector<std::string>{"a:list"}));
}

TEST_F(PubSubSystemTest, AThrowingHandlerEndsTheWalkAndReachesThePublisher) {
    PubSubSystem::AddListener(&a, &Listener::OnRemainTime);
    PubSubSystem::AddListener<GameRemainTimeChangedMessage>(
        nullptr, [](const GameRemainTimeChangedMessage&) { throw std::runtime_error("handler failed"); });
    PubSubSystem::AddListener(&b, &Listener::OnRemainTime);
    // The exception reaches the caller of Publish, so a has already run and b, registered after
    // the throwing handler, is not reached.
    EXPECT_THROW(PubSubSystem::Publish(GameRemainTimeChangedMessage(1)), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1"}));
    // A throw removes nothing: all three registrations remain for the next publish.
    EXPECT_EQ(PubSubSystem::ListenerCount<GameRemainTimeChangedMessage>(), 3u);
}

// A screen that closes another during a publish: the closed one drops its
// handlers (and may be destroyed); the walk in progress must not call it.
TEST_F(PubSubSystemTest, HandlersMayChangeTheTableDuringAPublish) {
    // Allocated on the heap so that the handler can really destroy it in the middle of the walk.
    // It is registered after the closer, so the walk would reach it next.
    auto* later = new Listener("later", log);
    PubSubSystem::AddListener<GameRemainTimeChangedMessage>(&a, [&](const GameRemainTimeChangedMessage&) {
        log.push_back("closer");
        PubSubSystem::RemoveAllListeners(later);
        delete later;
        later = nullptr;
        // A handler added during a publish is not called for that message: b is missing from the
        // first log and appears in the second.
        PubSubSystem::AddListener(&b, &Listener::OnRemainTime);
        // Kept last in the body, because it removes the very entry that is running.
        PubSubSystem::RemoveAllListeners(&a);  // itself
    });
    PubSubSystem::AddListener(later, &Listener::OnRemainTime);
    PubSubSystem::Publish(GameRemainTimeChangedMessage(1));
    EXPECT_EQ(log, (std::vector<std::string>{"closer"}));

    log.clear();
    PubSubSystem::Publish(GameRemainTimeChangedMessage(2));
    EXPECT_EQ(log, (std::vector<std::string>{"b:2"}));
    // Normally null by now, which makes this a no-op; it frees the object if the closer did not
    // run.
    delete later;
}

TEST_F(PubSubSystemTest, FullClearDuringAPublishStopsTheRest) {
    PubSubSystem::AddListener<EventListChangedMessage>(nullptr, [](const EventListChangedMessage&) {
        PubSubSystem::RemoveAllListeners();
    });
    // Registered after the clearing handler, so it is still pending when the table is emptied and
    // must be skipped.
    PubSubSystem::AddListener(&a, &Listener::OnListChanged);
    PubSubSystem::Publish(EventListChangedMessage());
    EXPECT_TRUE(log.empty());
}

TEST_F(PubSubSystemTest, NestedPublishDelivers) {
    PubSubSystem::AddListener<EventDailyLimitResetMessage>(nullptr, [](const EventDailyLimitResetMessage&) {
        // Publishes a different type while the outer walk is still running; the inner message must
        // be delivered before the outer call returns.
        PubSubSystem::Publish(EventListChangedMessage());
    });
    PubSubSystem::AddListener(&a, &Listener::OnListChanged);
    PubSubSystem::Publish(EventDailyLimitResetMessage());
    EXPECT_EQ(log, (std::vector<std::string>{"a:list"}));
}

}  // namespace
}  // namespace tavor
