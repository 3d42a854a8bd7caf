// The socket wrapper over the recording implementation.
#include "realtime/SkarnSocket.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "realtime/SkarnRecordingSocket.h"
#include "realtime/SocketEventRecorder.h"

namespace tavor::test {
namespace {

using Kind = SocketEventRecorder::Kind;
using Skarn::Socket::SkarnRecordingSocket;
using Skarn::Socket::SkarnSocket;
using Skarn::Socket::SocketException;

class SkarnSocketTest : public ::testing::Test {
protected:
    SocketEventRecorder events;
    std::shared_ptr<SkarnSocket> wrapper = events.NewWrapper();
    std::shared_ptr<SkarnRecordingSocket> fake = std::make_shared<SkarnRecordingSocket>(wrapper->EventsOfThis());
};

TEST_F(SkarnSocketTest, FreshWrapperHasNoSocket) {
    EXPECT_FALSE(wrapper->IsConnected());
    EXPECT_FALSE(wrapper->Send(std::string_view("x")));
    wrapper->Close();  // nothing to close, nothing raised
    EXPECT_TRUE(events.Events().empty());
}

TEST_F(SkarnSocketTest, ForwardsEventsWithTheLatestConnectSeq) {
    wrapper->Connect(-9, "::1", 7000, fake);
    ASSERT_EQ(fake->Connects().size(), 1u);
    EXPECT_EQ(fake->Connects()[0].ip, "::1");
    EXPECT_EQ(fake->Connects()[0].port, 7000);
    EXPECT_EQ(wrapper->ConnectSeq(), -9);
    EXPECT_FALSE(wrapper->IsConnected());

    fake->RaiseConnected();
    EXPECT_TRUE(wrapper->IsConnected());
    fake->RaiseReceived({1, 2, 3});
    fake->RaiseError(SocketException{std::make_error_code(std::errc::io_error), "boom"});
    fake->RaiseClosed();

    const auto all = events.Events();
    ASSERT_EQ(events.Kinds(), (std::vector<Kind>{Kind::Connect, Kind::Error, Kind::Disconnect}));
    EXPECT_EQ(all[0].connectSeq, -9);
    EXPECT_EQ(all[1].text, "boom");
    EXPECT_EQ(all[2].text, "Disconnected");
    EXPECT_EQ(events.Received(), std::string("\x01\x02\x03", 3));
    EXPECT_FALSE(wrapper->IsConnected());
}

TEST_F(SkarnSocketTest, SendAndCloseReachTheImplementation) {
    wrapper->Connect(-1, "10.0.0.1", 1, fake);
    EXPECT_FALSE(wrapper->Send(std::string_view("early"))) << "not connected yet";
    fake->RaiseConnected();
    const std::vector<std::uint8_t> frame{0, 0, 2, 'h', 'i'};
    ASSERT_TRUE(wrapper->Send(std::span<const std::uint8_t>(frame)));
    ASSERT_EQ(fake->Sent().size(), 1u);
    EXPECT_EQ(fake->Sent()[0], frame);

    wrapper->Close();
    EXPECT_EQ(fake->CloseCount(), 1);
    EXPECT_EQ(events.Kinds(), (std::vector<Kind>{Kind::Connect, Kind::Disconnect}));
}

TEST_F(SkarnSocketTest, ReconnectingReplacesTheImplementation) {
    wrapper->Connect(-1, "a", 1, fake);
    auto second = std::make_shared<SkarnRecordingSocket>(wrapper->EventsOfThis());
    wrapper->Connect(-2, "b", 2, second);
    EXPECT_EQ(wrapper->Implementation(), second);
    second->RaiseConnected();
    EXPECT_EQ(events.Events().back().connectSeq, -2);
}

// A wrapper that belongs to an owner (the gate that is its communicator): an
// I/O thread inside a callback holds the owner too, so the communicator cannot
// go away under it; once the owner is gone the subscription yields nothing.
TEST(SkarnSocketOwnerTest, SubscriptionSharesTheOwnerAndEndsWithIt) {
    SocketEventRecorder events;
    auto owner = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = owner;
    auto wrapper = SkarnSocket::Create(events, owner);
    const auto subscribe = wrapper->EventsOfThis();

    auto target = subscribe();
    ASSERT_EQ(target.get(), wrapper.get());
    owner.reset();
    EXPECT_FALSE(watch.expired()) << "a callback in progress keeps the owner";
    target->OnConnect();
    EXPECT_EQ(events.Count(Kind::Connect), 1u);
    target.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(subscribe(), nullptr) << "no events once the owner is gone, though the wrapper lives";
}

}  // namespace
}  // namespace tavor::test
