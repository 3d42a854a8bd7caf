#pragma once
// The game-server connection as a component asks about it: whether the
// socket is up, whether it is up with the player logged in, whether the
// service is open (the service gate), and the relogin flag to subscribe to.
//
// `RecordingConnection` answers from flags a test sets and keeps a relogin
// property the test flips; it counts each pass through the service gate.
//
// Main thread only. Only the relogin flag calls back, inside the change
// that delivers it.
#include <functional>

#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Observable.h"

namespace tavor {

// A yes/no value that changes, as its subscribers see it. A subscription
// that outlives the value's source stays inert.
class FlagSink {
public:
    virtual ~FlagSink() = default;

    virtual bool Value() const = 0;
    // The current value at once, then each change.
    virtual engine::Subscription Subscribe(std::function<void(bool)> onValue) = 0;
    // Each change only.
    virtual engine::Subscription SubscribeChanges(std::function<void(bool)> onChange) = 0;
};

// A flag kept in a property of the caller's; the property outlives this.
class PropertyFlag final : public FlagSink {
public:
    explicit PropertyFlag(engine::ReactiveProperty<bool>& property) : _property(property) {}

    bool Value() const override { return _property.Value(); }
    engine::Subscription Subscribe(std::function<void(bool)> onValue) override;
    engine::Subscription SubscribeChanges(std::function<void(bool)> onChange) override;

private:
    engine::ReactiveProperty<bool>& _property;
};

class Connection {
public:
    virtual ~Connection() = default;

    // The game-server socket is up.
    virtual bool IsConnected() const = 0;
    // The socket is up and the player's user agent is logged in.
    virtual bool IsConnectedAndLoggedIn() const = 0;
    // True while the service is open. Closed (a maintenance break, an update
    // the client must take), it opens the box that says so, one at a time,
    // and gives false.
    virtual bool PassServiceGate() = 0;
    // True after the session logged in again following a drop, until the
    // recovery ends.
    virtual FlagSink& Relogin() = 0;
};

// No game server: never connected, the service never open (no box opens),
// a relogin flag that stays false.
Connection& NoConnection();

class RecordingConnection final : public Connection {
public:
    bool IsConnected() const override { return connected; }
    bool IsConnectedAndLoggedIn() const override { return connected && loggedIn; }
    bool PassServiceGate() override {
        ++gatePasses;
        return serviceOpen;
    }
    FlagSink& Relogin() override { return _reloginFlag; }

    bool connected = true;
    bool loggedIn = true;
    bool serviceOpen = true;
    int gatePasses = 0;
    // Flip it to deliver a relogin.
    engine::ReactiveProperty<bool> relogin{false};

private:
    PropertyFlag _reloginFlag{relogin};
};

}  // namespace tavor
